#include "engine/process_runner.h"

#include <string>

#include "engine/engine_slots.h"
#include "engine/job_slot.h"
#include "engine/main_wake.h"

namespace {

constexpr size_t kReadSize = 4096;
constexpr Uint32 kIdlePauseMs = 20;
constexpr const char* kClosing = "the launcher is closing";
constexpr const char* kStoppedRun = "it was stopped";

// Under the gate: the process, or null with the reason in `error`. A short
// run's process is made reachable for its Stop in the same step.
SDL_Process* startUnderGate(const std::vector<std::string>& args, ProcessGate& gate, std::string& error,
                            RunProcess* running = nullptr) {
  std::lock_guard<std::mutex> hold(gate.lock);
  if (gate.closed) {
    error = kClosing;
    return nullptr;
  }
  // Stopped before its process was there: it never starts.
  if (running && running->stopped) {
    error = kStoppedRun;
    return nullptr;
  }
  SDL_Process* process = createEngineProcess(args, false);
  if (!process) error = SDL_GetError();
  if (running) running->process = process;
  return process;
}

void releaseUnderGate(SDL_Process* process, ProcessGate& gate, RunProcess* running = nullptr) {
  std::lock_guard<std::mutex> hold(gate.lock);
  if (running) running->process = nullptr;
  // After SDL_Quit the process's property sets are gone; the process ends with ours.
  if (!gate.closed) SDL_DestroyProcess(process);
}

void killUnderGate(SDL_Process* process, ProcessGate& gate) {
  std::lock_guard<std::mutex> hold(gate.lock);
  if (!gate.closed) SDL_KillProcess(process, true);
}

// Reads the process's output until it closes, pausing while the engine is
// silent; `take` gets each piece and returns false to read no further. False
// when the stream failed rather than ended.
template <typename Take>
bool readOutput(SDL_Process* process, Take&& take) {
  SDL_IOStream* output = SDL_GetProcessOutput(process);
  char buffer[kReadSize];
  while (output) {
    size_t got = SDL_ReadIO(output, buffer, sizeof buffer);
    if (got > 0) {
      if (!take(buffer, got)) return true;
      continue;
    }
    SDL_IOStatus status = SDL_GetIOStatus(output);
    if (status == SDL_IO_STATUS_NOT_READY) {
      SDL_Delay(kIdlePauseMs);
    } else {
      return status != SDL_IO_STATUS_ERROR;
    }
  }
  return false;
}

// Adds the sentence a run without a verdict needs; called under the job lock.
void settleOutcome(JobSlot& slot, int32_t status) {
  slot.record.processStatus = status;
  const std::string& logReference = !slot.record.logPath.empty() ? slot.record.logPath : slot.record.gameLogPath;
  std::string logSuffix = logReference.empty() ? " No log was reported." : " Log: " + logReference;
  std::string code = std::to_string(status);
  if (slot.record.kind == "play") {
    if (!slot.record.gameExited && !slot.record.stopped && !slot.record.stopRequested && slot.record.reasons.empty()) {
      slot.record.reasons.push_back("The game could not be started or ended without a report (exit code " + code +
                                    ")." + logSuffix);
    }
    return;
  }
  if (slot.record.result != -1) return;
  if (slot.record.stopRequested) {
    slot.record.stopped = true;
  } else {
    const char* word = slot.record.kind == "build" ? "build" : "download";
    slot.record.reasons.push_back(std::string("The ") + word + " ended without a result (exit code " + code + ")." +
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

SDL_Process* createEngineProcess(const std::vector<std::string>& args, bool separateErrors) {
  std::vector<const char*> pointers;
  pointers.reserve(args.size() + 1);
  for (const std::string& a : args) pointers.push_back(a.c_str());
  pointers.push_back(nullptr);
  SDL_PropertiesID props = SDL_CreateProperties();
  if (props == 0) return nullptr;
  SDL_SetPointerProperty(props, SDL_PROP_PROCESS_CREATE_ARGS_POINTER, pointers.data());
  SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDIN_NUMBER, SDL_PROCESS_STDIO_NULL);
  SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDOUT_NUMBER, SDL_PROCESS_STDIO_APP);
  if (separateErrors) {
    SDL_SetNumberProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_NUMBER, SDL_PROCESS_STDIO_APP);
  } else {
    SDL_SetBooleanProperty(props, SDL_PROP_PROCESS_CREATE_STDERR_TO_STDOUT_BOOLEAN, true);
  }
  SDL_Process* process = SDL_CreateProcessWithProperties(props);
  SDL_DestroyProperties(props);
  return process;
}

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
  int32_t status = -1;
  std::string startError;
  SDL_Process* process = startUnderGate(args, gate, startError);
  if (!process) {
    parseEngineLine(slot, "REASON The launcher could not start its setup engine (" + startError + ").");
  } else {
    bool lines = false;
    auto sink = [&slot, &lines](std::string_view line) {
      parseEngineLine(slot, line);
      lines = true;
    };
    LineSplitter splitter;
    readOutput(process, [&](const char* data, size_t size) {
      splitter.feed(data, size, sink);
      // Progress and log lines show while the engine runs, not at the next input.
      if (lines) wakeMainLoop(gate);
      lines = false;
      return true;
    });
    splitter.finish(sink);
    int exitCode = 0;
    if (SDL_WaitProcess(process, true, &exitCode)) status = exitCode;
    releaseUnderGate(process, gate);
  }
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    settleOutcome(slot, status);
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
                     RunProcess* running) {
  output.clear();
  std::string startError;
  SDL_Process* process = startUnderGate(args, gate, startError, running);
  if (!process) {
    output = "Could not start the engine (" + (args.empty() ? std::string() : args[0]) + "): " + startError;
    return -1;
  }
  bool tooLarge = false;
  bool read = readOutput(process, [&](const char* data, size_t size) {
    tooLarge = output.size() + size > kCollectLimit;
    if (!tooLarge) output.append(data, size);
    return !tooLarge;
  });
  std::string readError = read ? std::string() : std::string(SDL_GetError());
  if (tooLarge) {
    // Nothing it says from here on could be used: end it and free the memory.
    std::string().swap(output);
    killUnderGate(process, gate);
  }
  int exitCode = -1;
  SDL_WaitProcess(process, true, &exitCode);
  releaseUnderGate(process, gate, running);
  const CollectEnd end = tooLarge ? CollectEnd::TooLarge : read ? CollectEnd::Read : CollectEnd::Failed;
  return collectedResult(end, exitCode, readError, output);
}

void resetCollectRun(RunProcess& running, ProcessGate& gate) {
  std::lock_guard<std::mutex> hold(gate.lock);
  running = RunProcess{};
}

bool stopCollectRun(RunProcess& running, ProcessGate& gate) {
  std::lock_guard<std::mutex> hold(gate.lock);
  running.stopped = true;
  if (gate.closed || !running.process) return false;
  return SDL_KillProcess(running.process, true);
}

bool collectRunStopped(RunProcess& running, ProcessGate& gate) {
  std::lock_guard<std::mutex> hold(gate.lock);
  return running.stopped;
}
