#include "engine/process_runner.h"

#include <string>
#include <string_view>

#include "engine/engine_slots.h"
#include "engine/job_slot.h"
#include "engine/main_wake.h"

namespace {

constexpr const char* kClosing = "the launcher is closing";
constexpr const char* kStoppedRun = "it was stopped";

// Under the gate: the run, or false with the reason in `error`. The run is
// made reachable for its Stop in the same step.
bool startUnderGate(const std::vector<std::string>& args, ProcessGate& gate, RunGroup& group, std::string& error,
                    RunProcess* running) {
  std::lock_guard<std::mutex> hold(gate.lock);
  if (gate.closed) {
    error = kClosing;
    return false;
  }
  // Stopped before its process was there: it never starts.
  if (running && running->stopped) {
    error = kStoppedRun;
    return false;
  }
  if (!startRunGroup(args, EngineErrors::Merged, group, error)) return false;
  if (running) running->group = &group;
  return true;
}

// Once the output is over: the engine's end (a Stop may still end it
// meanwhile), then what is left of the run, under the gate.
EngineEnd finishUnderGate(RunGroup& group, ProcessGate& gate, RunProcess* running) {
  waitForEngine(group);
  std::lock_guard<std::mutex> hold(gate.lock);
  if (running) running->group = nullptr;
  // After SDL_Quit the process's property sets are gone; the record ends with ours.
  return finishRunGroup(group, !gate.closed);
}

void endUnderGate(RunGroup& group, ProcessGate& gate) {
  std::lock_guard<std::mutex> hold(gate.lock);
  endRunGroup(group);
}

// How the engine ended, in the words of the settle sentences.
std::string endedWith(const EngineEnd& end) {
  return end.signal != 0 ? "signal " + std::to_string(end.signal) : "exit code " + std::to_string(end.code);
}

// Adds the sentence a run without a verdict needs; called under the job lock.
void settleOutcome(JobSlot& slot, const EngineEnd& end) {
  const int32_t status = end.code;
  slot.record.processStatus = status;
  slot.record.processSignal = end.signal;
  const std::string& logReference = !slot.record.logPath.empty() ? slot.record.logPath : slot.record.gameLogPath;
  std::string logSuffix = logReference.empty() ? " No log was reported." : " Log: " + logReference;
  // A crash says so first: the verdict it left, if any, is not to be trusted alone.
  const bool crashed = end.signal != 0 && !slot.record.stopRequested;
  if (crashed) {
    slot.record.reasons.insert(slot.record.reasons.begin(), "The setup engine crashed (signal " +
                                                                std::to_string(end.signal) + ")." + logSuffix);
  }
  if (slot.record.kind == "play") {
    if (!slot.record.gameExited && !slot.record.stopped && !slot.record.stopRequested && slot.record.reasons.empty()) {
      slot.record.reasons.push_back("The game could not be started or ended without a report (" + endedWith(end) +
                                    ")." + logSuffix);
    }
    return;
  }
  if (slot.record.result != -1 && !crashed) return;
  if (slot.record.stopRequested) {
    slot.record.stopped = true;
  } else if (!crashed) {
    const char* word = slot.record.kind == "build" ? "build" : "download";
    slot.record.reasons.push_back(std::string("The ") + word + " ended without a result (" + endedWith(end) + ")." +
                                  logSuffix);
  }
  slot.record.result = 0;
}

}  // namespace

void closeProcessGate(ProcessGate& gate) {
  std::lock_guard<std::mutex> hold(gate.lock);
  gate.closed = true;
}

void releaseWorkerThread() { SDL_CleanupTLS(); }

void LineSplitter::keep(const char* begin, const char* end) {
  if (dropping_) return;
  size_t size = static_cast<size_t>(end - begin);
  size_t room = kEngineLineCap - pending_.size();
  if (size > room) {
    pending_.append(begin, room);
    dropping_ = true;
  } else {
    pending_.append(begin, size);
  }
}

void runEngineStreaming(JobSlot& slot, const std::vector<std::string>& args, ProcessGate& gate) {
  EngineEnd end;
  std::string startError;
  RunGroup group;
  if (!startUnderGate(args, gate, group, startError, &slot.running)) {
    parseEngineLine(slot, "REASON The launcher could not start its setup engine (" + startError + ").");
  } else {
    bool lines = false;
    auto sink = [&slot, &lines](std::string_view line) {
      parseEngineLine(slot, line);
      lines = true;
    };
    LineSplitter splitter;
    readRunOutput(group, [&](const char* data, size_t size) {
      splitter.feed(data, size, sink);
      // Progress and log lines show while the engine runs, not at the next input.
      if (lines) wakeMainLoop(gate);
      lines = false;
      return true;
    });
    splitter.finish(sink);
    end = finishUnderGate(group, gate, &slot.running);
  }
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    settleOutcome(slot, end);
  }
  slot.done.exchange(1);
  wakeMainLoop(gate);
}

int collectedResult(CollectEnd end, int exitCode, std::string_view error, std::string& output) {
  switch (end) {
    case CollectEnd::Read: return exitCode;
    case CollectEnd::Failed: output = "Could not read the engine's output (" + std::string(error) + ")."; break;
    case CollectEnd::TooLarge: output = kAnswerTooLarge; break;
  }
  return -1;
}

int runEngineCollect(const std::vector<std::string>& args, std::string& output, ProcessGate& gate,
                     RunProcess* running, int32_t* signal) {
  output.clear();
  if (signal) *signal = 0;
  std::string startError;
  RunGroup group;
  if (!startUnderGate(args, gate, group, startError, running)) {
    output = args.empty() || args[0].empty() ? "Could not start the engine: " + startError
                                             : "Could not start the engine (" + args[0] + "): " + startError;
    return -1;
  }
  bool tooLarge = false;
  bool read = readRunOutput(group, [&](const char* data, size_t size) {
    tooLarge = output.size() + size > kCollectLimit;
    if (!tooLarge) output.append(data, size);
    return !tooLarge;
  });
  std::string readError = read ? std::string() : std::string(SDL_GetError());
  if (tooLarge) {
    // Nothing it says from here on could be used: end it and free the memory.
    std::string().swap(output);
    endUnderGate(group, gate);
  }
  const EngineEnd end = finishUnderGate(group, gate, running);
  // Ended by the launcher itself, it did not crash.
  if (signal) *signal = tooLarge ? 0 : end.signal;
  const CollectEnd how = tooLarge ? CollectEnd::TooLarge : read ? CollectEnd::Read : CollectEnd::Failed;
  return collectedResult(how, end.known && end.signal == 0 ? end.code : -1, readError, output);
}

void resetCollectRun(RunProcess& running, ProcessGate& gate) {
  std::lock_guard<std::mutex> hold(gate.lock);
  running = RunProcess{};
}

bool stopCollectRun(RunProcess& running, ProcessGate& gate) {
  std::lock_guard<std::mutex> hold(gate.lock);
  running.stopped = true;
  if (!running.group) return false;
  endRunGroup(*running.group);
  return true;
}

bool collectRunRunning(RunProcess& running, ProcessGate& gate) {
  std::lock_guard<std::mutex> hold(gate.lock);
  return running.group != nullptr;
}

bool collectRunStopped(RunProcess& running, ProcessGate& gate) {
  std::lock_guard<std::mutex> hold(gate.lock);
  return running.stopped;
}
