// The capture set-up's engine parts: a replayed recording, and the settings
// and the drawer's path answers fetched before the first frame.
#include <SDL3/SDL.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "app/capture.h"
#include "engine/engine_answers.h"
#include "engine/engine_runs.h"
#include "engine/identify.h"
#include "engine/request_keys.h"
#include "settings/settings_models.h"
#include "ui/launcher_state.h"

void replayRecording(LauncherState& state, const std::string& path, const GameEntry& game, bool kitScreen) {
  size_t size = 0;
  void* data = SDL_LoadFile(path.c_str(), &size);
  if (!data) {
    std::fprintf(stderr, "--replay: cannot read %s\n", path.c_str());
    return;
  }
  std::string text(static_cast<const char*>(data), size);
  SDL_free(data);
  bool played = text.rfind("STARTED ", 0) == 0 || text.find("\nSTARTED ") != std::string::npos;
  startJob(state.runs, state.kit, state.places, kitScreen ? "kit" : played ? "play" : "build", game);
  JobSlot& job = *state.runs.jobSlot;
  std::string_view rest = text;
  for (size_t newline; (newline = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(newline + 1)) {
    parseEngineLine(job, rest.substr(0, newline));
  }
  if (!rest.empty()) parseEngineLine(job, rest);
  bool running = false;
  {
    std::lock_guard<std::mutex> hold(job.lock);
    job.record.holdOutcome = true;
    running = job.record.result == -1 && !job.record.gameExited;
  }
  job.busy.exchange(running ? 1 : 0);
}

namespace {

// A capture never waits on an engine that hangs: an answer that has not come
// by then is drawn as the wait it is, and the run is ended.
constexpr Uint64 kAnswerWaitMs = 5000;

enum class Waited { Answered, TooLong, Quit };

// Runs the engine on a worker of its own and waits for its answer, at most
// kAnswerWaitMs and no longer than until a quit comes (which stays queued for
// the frame loop). When it did not answer, its run is ended.
Waited collectWithin(LauncherState& state, std::vector<std::string> args, std::string& output, int& status) {
  auto slot = std::make_shared<RunSlot>();
  startCollectWorker(slot, state.runs.processGate, std::move(args));
  const Uint64 until = SDL_GetTicks() + kAnswerWaitMs;
  Waited waited = Waited::Answered;
  while (!slot->done.load()) {
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_EVENT_QUIT)) waited = Waited::Quit;
    else if (SDL_GetTicks() >= until) waited = Waited::TooLong;
    if (waited != Waited::Answered) break;
    SDL_Delay(5);
  }
  if (waited != Waited::Answered) {
    stopCollectRun(slot->running, *state.runs.processGate);
    while (!slot->done.load()) SDL_Delay(5);
  }
  std::lock_guard<std::mutex> hold(slot->lock);
  output = std::move(slot->output);
  status = slot->exitStatus;
  return waited;
}

void sayTooLong(const char* what) {
  std::fprintf(stderr, "launcher: no %s came within %d seconds; the capture shows it still loading.\n", what,
               static_cast<int>(kAnswerWaitMs / 1000));
}

}  // namespace

void preloadSettings(LauncherState& state, bool settingsPage) {
  RequestCall load = settingsLoadRequest(state.places);
  std::vector<std::string> args = state.runs.engineCommand;
  args.insert(args.end(), load.args.begin(), load.args.end());
  RunSlot& slot = *state.runs.requestSlot;
  slot.busy.exchange(1);
  state.runs.currentRequestKey = load.key;
  state.settings.loading = true;
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.key = load.key;
  }
  std::string output;
  int status = 0;
  const Waited settings = collectWithin(state, args, output, status);
  // Not answered: the request stays under way, as the pages draw it.
  if (settings == Waited::TooLong) sayTooLong("settings answer");
  if (settings != Waited::Answered) return;
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.output = output;
    slot.exitStatus = status;
  }
  slot.done.exchange(1);
  if (!settingsPage) return;
  if (status == 0) readSettingsAnswer(state.settings, output);
  RequestCall online = onlineLoadRequest(state.places);
  args = state.runs.engineCommand;
  args.insert(args.end(), online.args.begin(), online.args.end());
  const Waited onlineWait = collectWithin(state, args, output, status);
  if (onlineWait != Waited::Answered) {
    if (onlineWait == Waited::TooLong) sayTooLong("online answer");
    state.online.loading = true;
  } else if (status != 0) {
    state.online.error = output;
  } else if (!readOnlineAnswer(state.online, state.onlineFields, output, false)) {
    state.online.error = kUnreadableAnswer;
  }
}

void preloadIdentify(LauncherState& state) {
  IdentifyBook& book = state.runs.identify;
  for (size_t field = 0; field < book.seen.size(); ++field) {
    const std::string path = state.addGame.pathFields[field].data();
    book.seen[field] = path;
    SDL_PathInfo info;
    if (path.empty() || book.unsupported || book.answers.count(path) || !SDL_GetPathInfo(path.c_str(), &info)) continue;
    std::vector<std::string> args = state.runs.engineCommand;
    args.insert(args.end(), {"identify", "--path", path});
    std::string output;
    int status = 0;
    const Waited waited = collectWithin(state, std::move(args), output, status);
    if (waited == Waited::Quit) return;
    if (waited == Waited::TooLong) {
      book.answers[path].timedOut = true;
      continue;
    }
    if (status == 2) book.unsupported = true;
    book.answers[path] = status == 0 ? readIdentifyAnswer(output) : IdentifyAnswer{};
  }
}
