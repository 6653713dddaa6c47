#include "engine/engine_runs.h"

#include <imgui.h>

#include <algorithm>
#include <limits>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>

#include "app/launcher_state.h"
#include "engine/job_view.h"
#include "engine/launcher_checks.h"
#include "engine/main_wake.h"
#include "engine/process_runner.h"
#include "kit/build_kit.h"

namespace {

constexpr double kToastSeconds = 4.0;

std::vector<std::string> joined(const std::vector<std::string>& command, const std::vector<std::string>& args) {
  std::vector<std::string> all = command;
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

}  // namespace

void startCollectWorker(const std::shared_ptr<RunSlot>& slot, const std::shared_ptr<ProcessGate>& gate,
                        std::vector<std::string> argv) {
  resetCollectRun(slot->running, *gate);
  std::thread([slot, gate, argv = std::move(argv)] {
    std::string output;
    int status = runEngineCollect(argv, output, *gate, &slot->running);
    const bool stopped = collectRunStopped(slot->running, *gate);
    {
      std::lock_guard<std::mutex> hold(slot->lock);
      slot->output = std::move(output);
      slot->exitStatus = status;
      slot->stopped = stopped;
    }
    slot->done.exchange(1);
    wakeMainLoop(*gate);
    releaseWorkerThread();
  }).detach();
}

void startJob(LauncherState& state, const std::string& kind, const GameEntry& record) {
  if (kind == "build" && state.kit.state != "none" && state.kit.state != "ready") {
    state.kit.buildPending = true;
    state.kit.pendingBuildId = record.id;
    if (state.kit.state == "unknown" && !checkBusy(state)) startKitStatusCheck(state);
    return;
  }
  JobSlot& job = *state.jobSlot;
  if (job.busy.exchange(1)) {
    std::string running;
    {
      std::lock_guard<std::mutex> hold(job.lock);
      running = job.record.kind;
    }
    showToast(state, running == "kit"     ? "The build kit is downloading"
                     : running == "build" ? "A build is running; one at a time"
                                          : "A game is running");
    return;
  }
  resetJobSlot(job, kind, record.id, record.title);
  job.done.exchange(0);
  std::string stopFile = stopFilePath(state);
  std::vector<std::string> argv;
  if (kind == "kit") {
    argv = joined(kitScriptCommand(state.engineCommand), kitFetchArguments(state, stopFile));
  } else {
    argv = joined(state.engineCommand, {kind == "build" ? "build" : "play", "--library", state.libraryPath, "--game",
                                        record.id, "--stop-file", stopFile});
  }
  SDL_RemovePath(stopFile.c_str());
  if (state.captureMode && !state.liveMode) {
    job.busy.exchange(0);
    return;
  }
  std::thread([slot = state.jobSlot, gate = state.processGate, argv = std::move(argv)] {
    runEngineStreaming(*slot, argv, *gate);
    releaseWorkerThread();
  }).detach();
}

void startBuildsFor(LauncherState& state, const std::string& id) {
  for (const GameEntry& game : state.library.games) {
    if (game.id == id) startJob(state, "build", game);
    for (const GameEntry& child : game.children) {
      if (child.id == id) startJob(state, "build", child);
    }
  }
}

void requestStop(LauncherState& state) {
  JobSlot& job = *state.jobSlot;
  if (!job.busy.load()) return;
  std::string path = stopFilePath(state);
  SDL_IOStream* file = SDL_IOFromFile(path.c_str(), "wb");
  if (!file) {
    // The engine only stops when it sees the file: without it the run goes on.
    showToast(state, "Could not stop: the launcher cannot write " + path + " (" + SDL_GetError() + ").");
    return;
  }
  SDL_CloseIO(file);
  std::lock_guard<std::mutex> hold(job.lock);
  job.record.stopRequested = true;
}

std::string stopFilePath(const LauncherState& state) {
  size_t cut = state.libraryPath.find_last_of("/\\");
  // A bare file name lives in the current folder, where the engine starts too.
  std::string folder = cut == std::string::npos ? "." : state.libraryPath.substr(0, cut);
  return folder + "/.build.stop";
}

bool startRequest(LauncherState& state, const std::string& key, const std::vector<std::string>& args) {
  RunSlot& slot = *state.requestSlot;
  if (slot.busy.exchange(1)) {
    showToast(state, "The engine is still working on the last change");
    return false;
  }
  slot.done.exchange(0);
  state.currentRequestKey = key;
  state.requestStartedMs = SDL_GetTicks();
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.key = key;
    slot.stopped = false;
  }
  if (state.failedRequestKey == key) {
    state.failedRequestKey.clear();
    state.failedRequestMessage.clear();
  }
  if (state.captureMode) {
    slot.busy.exchange(0);
    return true;
  }
  startCollectWorker(state.requestSlot, state.processGate, joined(state.engineCommand, args));
  return true;
}

bool startCheck(LauncherState& state, const std::string& key, const std::vector<std::string>& args) {
  RunSlot& slot = *state.checkSlot;
  if (slot.busy.exchange(1)) {
    showToast(state, "The launcher is still busy with the last check");
    return false;
  }
  slot.done.exchange(0);
  state.checkStartedMs = SDL_GetTicks();
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.key = key;
    slot.stopped = false;
  }
  state.checkResults.erase(key);
  if (state.captureMode) {
    slot.busy.exchange(0);
    return true;
  }
  startCollectWorker(state.checkSlot, state.processGate, joined(kitScriptCommand(state.engineCommand), args));
  return true;
}

bool runLooksStuck(bool busy, uint64_t startedMs, uint64_t nowMs, uint64_t afterMs) {
  return busy && nowMs >= startedMs && nowMs - startedMs >= afterMs;
}

uint64_t msUntilStuck(bool busy, uint64_t startedMs, uint64_t nowMs, uint64_t afterMs) {
  if (!busy || nowMs < startedMs || nowMs - startedMs >= afterMs) return UINT64_MAX;
  return afterMs - (nowMs - startedMs);
}

double secondsUntilAStuckRun(const LauncherState& state) {
  const uint64_t now = SDL_GetTicks();
  const uint64_t ms = std::min(msUntilStuck(requestBusy(state), state.requestStartedMs, now, state.stuckRunMs),
                               msUntilStuck(checkBusy(state), state.checkStartedMs, now, state.stuckRunMs));
  return ms == UINT64_MAX ? std::numeric_limits<double>::infinity() : static_cast<double>(ms) / 1000.0;
}

bool requestStuck(const LauncherState& state) {
  return runLooksStuck(requestBusy(state), state.requestStartedMs, SDL_GetTicks(), state.stuckRunMs);
}

bool checkStuck(const LauncherState& state) {
  return runLooksStuck(checkBusy(state), state.checkStartedMs, SDL_GetTicks(), state.stuckRunMs);
}

void stopRequest(LauncherState& state) { stopCollectRun(state.requestSlot->running, *state.processGate); }

void stopCheck(LauncherState& state) { stopCollectRun(state.checkSlot->running, *state.processGate); }

std::vector<std::string> kitScriptCommand(const std::vector<std::string>& engineCommand) {
  std::vector<std::string> command = engineCommand;
  const std::string ending = "catalog.py";
  for (auto it = command.rbegin(); it != command.rend(); ++it) {
    if (it->size() >= ending.size() && it->compare(it->size() - ending.size(), ending.size(), ending) == 0) {
      it->replace(it->size() - ending.size(), ending.size(), "kit.py");
      return command;
    }
  }
  command.push_back("tools/release/kit.py");
  return command;
}

void appendDataFolder(const LauncherState& state, std::vector<std::string>& args) {
  if (state.dataFolder.empty()) return;
  args.push_back("--data");
  args.push_back(state.dataFolder);
}

void appendSharedFolder(const LauncherState& state, std::vector<std::string>& args) {
  if (state.sharedFolder.empty()) return;
  args.push_back("--shared-dir");
  args.push_back(state.sharedFolder);
}

void showToast(LauncherState& state, const std::string& text) {
  double now = ImGui::GetCurrentContext() ? ImGui::GetTime() : 0.0;
  state.toast.text = text;
  state.toast.expiry = now + kToastSeconds;
}

bool jobBusy(const LauncherState& state) { return state.jobSlot->busy.load() != 0; }
bool requestBusy(const LauncherState& state) { return state.requestSlot->busy.load() != 0; }
bool checkBusy(const LauncherState& state) { return state.checkSlot->busy.load() != 0; }

JobProgress jobProgress(const JobView& job) { return {job.record.progressName, job.record.progressPercent}; }

std::string runningCheckKey(LauncherState& state) {
  if (!checkBusy(state)) return {};
  std::lock_guard<std::mutex> hold(state.checkSlot->lock);
  return state.checkSlot->key;
}

void* newDialogRequest(LauncherState& state, int32_t slot, const std::string& key) {
  return new DialogRequest{slot, key, state.dialogMailbox, state.processGate};
}

void SDLCALL dialogCallback(void* userdata, const char* const* filelist, int filter) {
  (void)filter;
  std::unique_ptr<DialogRequest> request(static_cast<DialogRequest*>(userdata));
  // An empty answer (a virtual folder the system cannot name) is a cancel too.
  if (!request || !filelist || !filelist[0] || !filelist[0][0]) return;
  {
    DialogMailbox& mailbox = *request->mailbox;
    std::lock_guard<std::mutex> hold(mailbox.lock);
    mailbox.slot = request->slot;
    mailbox.key = request->key;
    mailbox.path = filelist[0];
    mailbox.pending = true;
  }
  wakeMainLoop(*request->gate);
}
