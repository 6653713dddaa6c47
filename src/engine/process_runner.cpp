#include "engine/process_runner.h"

#include <string>

#include "engine/job_slot.h"
#include "engine/main_wake.h"

namespace {

constexpr size_t kReadSize = 4096;
constexpr Uint32 kIdlePauseMs = 20;
constexpr const char* kClosing = "the launcher is closing";

// Under the gate: the process, or null with the reason in `error`.
SDL_Process* startUnderGate(const std::vector<std::string>& args, ProcessGate& gate, std::string& error) {
  std::lock_guard<std::mutex> hold(gate.lock);
  if (gate.closed) {
    error = kClosing;
    return nullptr;
  }
  SDL_Process* process = createEngineProcess(args, false);
  if (!process) error = SDL_GetError();
  return process;
}

void releaseUnderGate(SDL_Process* process, ProcessGate& gate) {
  std::lock_guard<std::mutex> hold(gate.lock);
  // After SDL_Quit the process's property sets are gone; the process ends with ours.
  if (!gate.closed) SDL_DestroyProcess(process);
}

// Adds the sentence a run without a verdict needs; called under the job lock.
void settleOutcome(JobSlot& slot, int32_t status) {
  slot.processStatus = status;
  const std::string& logReference = !slot.logPath.empty() ? slot.logPath : slot.gameLogPath;
  std::string logSuffix = logReference.empty() ? " No log was reported." : " Log: " + logReference;
  std::string code = std::to_string(status);
  if (slot.kind == "play") {
    if (!slot.gameExited && !slot.stopped && !slot.stopRequested && slot.reasons.empty()) {
      slot.reasons.push_back("The game could not be started or ended without a report (exit code " + code + ")." +
                             logSuffix);
    }
    return;
  }
  if (slot.result != -1) return;
  if (slot.stopRequested) {
    slot.stopped = true;
  } else {
    const char* word = slot.kind == "build" ? "build" : "download";
    slot.reasons.push_back(std::string("The ") + word + " ended without a result (exit code " + code + ")." +
                           logSuffix);
  }
  slot.result = 0;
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
    SDL_IOStream* output = SDL_GetProcessOutput(process);
    bool lines = false;
    auto sink = [&slot, &lines](std::string_view line) {
      parseEngineLine(slot, line);
      lines = true;
    };
    LineSplitter splitter;
    char buffer[kReadSize];
    while (output) {
      size_t got = SDL_ReadIO(output, buffer, sizeof buffer);
      if (got > 0) {
        splitter.feed(buffer, got, sink);
        // Progress and log lines show while the engine runs, not at the next input.
        if (lines) wakeMainLoop(gate);
        lines = false;
      } else if (SDL_GetIOStatus(output) == SDL_IO_STATUS_NOT_READY) {
        SDL_Delay(kIdlePauseMs);
      } else {
        output = nullptr;
      }
    }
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

int collectedResult(void* data, size_t size, int exitCode, std::string_view error, std::string& output) {
  if (!data) {
    output = "Could not read the engine's output (" + std::string(error) + ").";
    return -1;
  }
  output.assign(static_cast<const char*>(data), size);
  SDL_free(data);
  return exitCode;
}

int runEngineCollect(const std::vector<std::string>& args, std::string& output, ProcessGate& gate) {
  output.clear();
  std::string startError;
  SDL_Process* process = startUnderGate(args, gate, startError);
  if (!process) {
    output = "Could not start the engine (" + (args.empty() ? std::string() : args[0]) + "): " + startError;
    return -1;
  }
  size_t size = 0;
  int exitCode = -1;
  void* data = SDL_ReadProcess(process, &size, &exitCode);
  std::string readError = data ? std::string() : std::string(SDL_GetError());
  int result = collectedResult(data, size, exitCode, readError, output);
  releaseUnderGate(process, gate);
  return result;
}
