/*
 * Starts, times and stops the engine's processes: one long job (build, play or kit download) and
 * short requests and checks, each kind in a slot of its own. A start claims the slot by setting
 * busy, resets what the last run left, and hands the command to a detached thread. A short run's
 * worker writes its result under the slot's lock, raises done and wakes the main loop. Busy stays
 * set until that result is folded into the state, so busy with done still 0 means a process is at
 * work. Toasts, keys and start times have no lock and are not touched by the worker threads
 * started here.
 */
#include "engine/engine_runs.h"


#include <algorithm>
#include <limits>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>

#include "engine/job_view.h"
#include "engine/launcher_checks.h"
#include "engine/main_wake.h"
#include "engine/process_runner.h"
#include "kit/build_kit.h"
#include "library/library_file.h"
#include "library/places.h"

namespace {

constexpr double kToastSeconds = 4.0;

std::vector<std::string> joined(const std::vector<std::string>& command, const std::vector<std::string>& args) {
  std::vector<std::string> all = command;
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

}  // namespace

// The caller must already hold the slot's busy flag. The thread keeps its own shared pointers to
// slot and gate, so both outlive the caller if need be.
void startCollectWorker(const std::shared_ptr<RunSlot>& slot, const std::shared_ptr<ProcessGate>& gate,
                        std::vector<std::string> argv) {
  // Done before the thread exists: a reset inside it could wipe out a stop asked for right after
  // the start.
  resetCollectRun(slot->running, *gate);
  std::thread([slot, gate, argv = std::move(argv)] {
    std::string output;
    int32_t signal = 0;
    int status = runEngineCollect(argv, output, *gate, &slot->running, &signal);
    const bool stopped = collectRunStopped(slot->running, *gate);
    {
      std::lock_guard<std::mutex> hold(slot->lock);
      slot->output = std::move(output);
      slot->exitStatus = status;
      slot->exitSignal = signal;
      slot->stopped = stopped;
    }
    // Raised only after the result is stored, so whoever sees the flag finds a complete result.
    // The wake follows, or the loop could wake and find nothing.
    slot->done.exchange(1);
    wakeMainLoop(*gate);
    releaseWorkerThread();
  }).detach();
}

void startJob(EngineRuns& runs, KitState& kit, const Places& places, const std::string& kind,
              const GameEntry& record) {
  // A build asked for while the kit is neither "none" nor "ready" is remembered, not started.
  // There is one place for it, so a later build replaces an earlier one. Only "unknown" starts a
  // status check, and only if no other check is running.
  if (kind == "build" && kit.state != "none" && kit.state != "ready") {
    kit.buildPending = true;
    kit.pendingBuildId = record.id;
    if (kit.state == "unknown" && !checkBusy(runs)) startKitStatusCheck(runs, kit);
    return;
  }
  JobSlot& job = *runs.jobSlot;
  // Claims the slot in one step. If it was taken, the running job is left as it is and the toast
  // names its kind.
  if (job.busy.exchange(1)) {
    std::string running;
    {
      std::lock_guard<std::mutex> hold(job.lock);
      running = job.record.kind;
    }
    showToast(runs, running == "kit"     ? "The build kit is downloading"
                    : running == "build" ? "A build is running; one at a time"
                                         : "A game is running");
    return;
  }
  resetJobSlot(job, kind, record.id, record.title);
  job.done.exchange(0);
  // Zero stands for "no stop asked", so the new job does not inherit the last one's waiting time.
  runs.jobStopAskedMs = 0;
  std::string stopFile = stopFilePath(places);
  std::vector<std::string> argv;
  if (kind == "kit") {
    argv = joined(kitScriptCommand(runs.engineCommand), kitFetchArguments(kit, stopFile));
  } else {
    argv = joined(runs.engineCommand, {kind == "build" ? "build" : "play", "--library", places.libraryPath, "--game",
                                       record.id, "--stop-file", stopFile});
  }
  // A stop file left from an earlier run would end the new one at once, so it goes before the
  // process starts.
  SDL_RemovePath(stopFile.c_str());
  // A capture without live mode prepares the slot's record for display but runs nothing, so the
  // slot is released here.
  if (runs.captureMode && !runs.liveMode) {
    job.busy.exchange(0);
    return;
  }
  resetCollectRun(job.running, *runs.processGate);
  std::thread([slot = runs.jobSlot, gate = runs.processGate, argv = std::move(argv)] {
    runEngineStreaming(*slot, argv, *gate);
    releaseWorkerThread();
  }).detach();
}

// Looks through games and their direct children. An id that matches nothing starts nothing.
void startBuildsFor(EngineRuns& runs, KitState& kit, const Places& places, const Library& library,
                    const std::string& id) {
  for (const GameEntry& game : library.games) {
    if (game.id == id) startJob(runs, kit, places, "build", game);
    for (const GameEntry& child : game.children) {
      if (child.id == id) startJob(runs, kit, places, "build", child);
    }
  }
}

// Asks politely, by creating the file whose path the job got as --stop-file. The job may go on for
// a while, and endJobNow is the harder way.
void requestStop(EngineRuns& runs, const Places& places) {
  JobSlot& job = *runs.jobSlot;
  if (!job.busy.load()) return;
  std::string path = stopFilePath(places);
  SDL_IOStream* file = SDL_IOFromFile(path.c_str(), "wb");
  if (!file) {
    // The engine only stops when it sees the file: without it the run goes on.
    showToast(runs, "Could not stop: the launcher cannot write " + path + " (" + SDL_GetError() + ").");
    return;
  }
  SDL_CloseIO(file);
  // Only the first request sets the time, so asking again does not postpone the offer to end the
  // job at once. The minimum of 1 keeps a tick count of 0 from reading as "not asked".
  if (runs.jobStopAskedMs == 0) runs.jobStopAskedMs = std::max<uint64_t>(SDL_GetTicks(), 1);
  std::lock_guard<std::mutex> hold(job.lock);
  job.record.stopRequested = true;
}

// Measures from the moment the stop was asked, not from the job's start. A job that is done and
// only waits to be folded no longer counts.
bool offersEndNow(const EngineRuns& runs) {
  return runLooksStuck(jobBusy(runs) && runs.jobStopAskedMs != 0 && runs.jobSlot->done.load() == 0,
                       runs.jobStopAskedMs, SDL_GetTicks(), runs.endNowAfterMs);
}

// Infinity means there is nothing to wait for: no stop was asked, or the time has already passed.
// Asked at 1000 ms with a wait of 10000, at 4000 ms it returns 7.0.
double secondsUntilEndNow(const EngineRuns& runs) {
  const uint64_t ms = msUntilStuck(jobBusy(runs) && runs.jobStopAskedMs != 0, runs.jobStopAskedMs, SDL_GetTicks(),
                                   runs.endNowAfterMs);
  return ms == UINT64_MAX ? std::numeric_limits<double>::infinity() : static_cast<double>(ms) / 1000.0;
}

void endJobNow(EngineRuns& runs) {
  JobSlot& job = *runs.jobSlot;
  if (!jobBusy(runs)) return;
  {
    // Ended by the launcher, it settles as stopped, never as a crash.
    std::lock_guard<std::mutex> hold(job.lock);
    job.record.stopRequested = true;
  }
  // Comes after the flag above, since the worker may settle the record as soon as the process
  // ends.
  stopCollectRun(job.running, *runs.processGate);
}

// startJob and requestStop must both get the path from here, or the engine would watch a different
// file. With the stop file name "stop", "games/library.json" gives "games/stop" and "library.json"
// gives "./stop".
std::string stopFilePath(const Places& places) {
  size_t cut = places.libraryPath.find_last_of("/\\");
  // A bare file name lives in the current folder, where the engine starts too.
  std::string folder = cut == std::string::npos ? "." : places.libraryPath.substr(0, cut);
  return folder + "/" + places.stopFileName;
}

// Returns false only when another request holds the slot. In that case nothing but the toast has
// changed, so the running request keeps its key and start time.
bool startRequest(EngineRuns& runs, const std::string& key, const std::vector<std::string>& args) {
  RunSlot& slot = *runs.requestSlot;
  if (slot.busy.exchange(1)) {
    showToast(runs, "The engine is still working on the last change");
    return false;
  }
  slot.done.exchange(0);
  runs.currentRequestKey = key;
  runs.requestStartedMs = SDL_GetTicks();
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.key = key;
    slot.stopped = false;
  }
  // Trying the same request again clears its old failure. A failure under another key stays on
  // show.
  if (runs.failedRequestKey == key) {
    runs.failedRequestKey.clear();
    runs.failedRequestMessage.clear();
  }
  if (runs.captureMode) {
    slot.busy.exchange(0);
    return true;
  }
  startCollectWorker(runs.requestSlot, runs.processGate, joined(runs.engineCommand, args));
  return true;
}

// Works like startRequest, but in the check slot and with the kit script in place of the engine's.
bool startCheck(EngineRuns& runs, const std::string& key, const std::vector<std::string>& args) {
  RunSlot& slot = *runs.checkSlot;
  if (slot.busy.exchange(1)) {
    showToast(runs, "The launcher is still busy with the last check");
    return false;
  }
  slot.done.exchange(0);
  runs.checkStartedMs = SDL_GetTicks();
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.key = key;
    slot.stopped = false;
  }
  // The old answer goes at once, so it cannot pass for the result of the new check.
  runs.checkResults.erase(key);
  if (runs.captureMode) {
    slot.busy.exchange(0);
    return true;
  }
  startCollectWorker(runs.checkSlot, runs.processGate, joined(kitScriptCommand(runs.engineCommand), args));
  return true;
}

// The times are unsigned: without the first comparison, a start later than now would wrap round to
// a huge age and look stuck.
bool runLooksStuck(bool busy, uint64_t startedMs, uint64_t nowMs, uint64_t afterMs) {
  return busy && nowMs >= startedMs && nowMs - startedMs >= afterMs;
}

// Started at 5000 with a limit of 60000, a run has 45000 ms left at 20000. An idle run and one
// already past the limit both give UINT64_MAX, which loses to any real wait when the smaller is
// taken.
uint64_t msUntilStuck(bool busy, uint64_t startedMs, uint64_t nowMs, uint64_t afterMs) {
  if (!busy || nowMs < startedMs || nowMs - startedMs >= afterMs) return UINT64_MAX;
  return afterMs - (nowMs - startedMs);
}

double secondsUntilAStuckRun(const EngineRuns& runs) {
  const uint64_t now = SDL_GetTicks();
  const uint64_t ms = std::min(msUntilStuck(requestBusy(runs), runs.requestStartedMs, now, runs.stuckRunMs),
                               msUntilStuck(checkBusy(runs), runs.checkStartedMs, now, runs.stuckRunMs));
  return ms == UINT64_MAX ? std::numeric_limits<double>::infinity() : static_cast<double>(ms) / 1000.0;
}

bool requestStuck(const EngineRuns& runs) {
  return runLooksStuck(requestBusy(runs), runs.requestStartedMs, SDL_GetTicks(), runs.stuckRunMs);
}

bool checkStuck(const EngineRuns& runs) {
  return runLooksStuck(checkBusy(runs), runs.checkStartedMs, SDL_GetTicks(), runs.stuckRunMs);
}

// Only asks for the end. The slot stays busy until the worker has stored its result and the next
// fold has taken it.
void stopRequest(EngineRuns& runs) { stopCollectRun(runs.requestSlot->running, *runs.processGate); }

void stopCheck(EngineRuns& runs) { stopCollectRun(runs.checkSlot->running, *runs.processGate); }

// Each key except the two loads counts as writing. The key is read under the lock that guards it.
bool writingRequestRunning(EngineRuns& runs) {
  if (!requestBusy(runs)) return false;
  std::lock_guard<std::mutex> hold(runs.requestSlot->lock);
  return runs.requestSlot->key != "s|load" && runs.requestSlot->key != "o|load";
}

// With writesToo false, a running "s|load" is stopped but a change such as "g|a|x" is left to
// finish. Checks and identify runs are stopped either way.
void endShortRuns(EngineRuns& runs, bool writesToo) {
  if (checkBusy(runs)) stopCheck(runs);
  if (runs.identifySlot->busy.load()) stopCollectRun(runs.identifySlot->running, *runs.processGate);
  if (requestBusy(runs) && (writesToo || !writingRequestRunning(runs))) stopRequest(runs);
}

// Busy alone is not enough: it stays set after the process has ended, until the outcome is folded.
bool jobWorkerRunning(const EngineRuns& runs) {
  return jobBusy(runs) && runs.jobSlot->done.load() == 0 && (!runs.captureMode || runs.liveMode);
}

bool anyWorkerRunning(const EngineRuns& runs) {
  auto running = [](const RunSlot& slot) { return slot.busy.load() != 0 && slot.done.load() == 0; };
  // A capture runs no short run from its frames; one it staged has no worker.
  return jobWorkerRunning(runs) || (!runs.captureMode && (running(*runs.requestSlot) || running(*runs.checkSlot) ||
                                                          running(*runs.identifySlot)));
}

// Swaps the script name in the last argument that ends with it and keeps the folder: "python
// tools/catalog.py" becomes "python tools/kit.py". If no argument matches, the script's relative
// path is added at the end.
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

// With no folder set, the option is left out together with its value.
void appendDataFolder(const Places& places, std::vector<std::string>& args) {
  if (places.dataFolder.empty()) return;
  args.push_back("--data");
  args.push_back(places.dataFolder);
}

void appendSharedFolder(const Places& places, std::vector<std::string>& args) {
  if (places.sharedFolder.empty()) return;
  args.push_back("--shared-dir");
  args.push_back(places.sharedFolder);
}

// There is one toast, so a new text replaces the old one and starts its own time: shown at clock
// 12.5, it expires at 16.5.
void showToast(EngineRuns& runs, const std::string& text) {
  runs.toast.text = text;
  runs.toast.expiry = runs.guiClock + kToastSeconds;
}

bool jobBusy(const EngineRuns& runs) { return runs.jobSlot->busy.load() != 0; }
bool requestBusy(const EngineRuns& runs) { return runs.requestSlot->busy.load() != 0; }
bool checkBusy(const EngineRuns& runs) { return runs.checkSlot->busy.load() != 0; }

JobProgress jobProgress(const JobView& job) { return {job.record.progressName, job.record.progressPercent}; }

// Returns a copy, so the caller needs no lock. It is empty when no check holds the slot.
std::string runningCheckKey(EngineRuns& runs) {
  if (!checkBusy(runs)) return {};
  std::lock_guard<std::mutex> hold(runs.checkSlot->lock);
  return runs.checkSlot->key;
}

// The caller gets a raw pointer to pass as the dialog's userdata; dialogCallback takes ownership
// and frees it. The request shares the mailbox and gate, so a late answer still finds them.
void* newDialogRequest(EngineRuns& runs, int32_t slot, const std::string& key) {
  return new DialogRequest{slot, key, runs.dialogMailbox, runs.processGate};
}

// SDL may call this from another thread, so it touches only the locked mailbox and the gate, never
// the launcher state.
void SDLCALL dialogCallback(void* userdata, const char* const* filelist, int filter) {
  (void)filter;
  // Takes ownership before the early return, so a cancelled dialog frees its request too.
  std::unique_ptr<DialogRequest> request(static_cast<DialogRequest*>(userdata));
  // An empty answer (a virtual folder the system cannot name) is a cancel too.
  if (!request || !filelist || !filelist[0] || !filelist[0][0]) return;
  {
    DialogMailbox& mailbox = *request->mailbox;
    std::lock_guard<std::mutex> hold(mailbox.lock);
    mailbox.slot = request->slot;
    mailbox.key = request->key;
    mailbox.path = filelist[0];
    // The mailbox holds one answer: a second one arriving before the next fold replaces the first.
    mailbox.pending = true;
  }
  wakeMainLoop(*request->gate);
}
