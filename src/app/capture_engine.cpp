// The capture set-up's engine parts: a replayed recording, and the settings
// and the drawer's path answers fetched before the first frame.
#include <SDL3/SDL.h>

#include <cstdio>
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
  int status = runEngineCollect(args, output, *state.runs.processGate);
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
  status = runEngineCollect(args, output, *state.runs.processGate);
  if (status != 0) {
    state.online.error = output;
  } else if (!readOnlineAnswer(state.online, state.onlineFields, output, false)) {
    state.online.error = kUnreadableAnswer;
  }
}

namespace {

// An identify that has not answered by then is ended: a capture never waits
// on an engine that hangs, and shows the drawer without the answer.
constexpr Uint64 kIdentifyWaitMs = 5000;

int identifyWithin(LauncherState& state, std::vector<std::string> args, std::string& output) {
  RunSlot& slot = *state.runs.identifySlot;
  slot.done.exchange(0);
  startCollectWorker(state.runs.identifySlot, state.runs.processGate, std::move(args));
  const Uint64 until = SDL_GetTicks() + kIdentifyWaitMs;
  while (!slot.done.load() && SDL_GetTicks() < until) SDL_Delay(5);
  if (!slot.done.load()) {
    stopCollectRun(slot.running, *state.runs.processGate);
    while (!slot.done.load()) SDL_Delay(5);
  }
  slot.done.exchange(0);
  std::lock_guard<std::mutex> hold(slot.lock);
  output = std::move(slot.output);
  return slot.stopped ? -1 : slot.exitStatus;
}

}  // namespace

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
    const int status = identifyWithin(state, std::move(args), output);
    if (status == 2) book.unsupported = true;
    book.answers[path] = status == 0 ? readIdentifyAnswer(output) : IdentifyAnswer{};
  }
}
