// The one place that starts engine processes: a streaming run for jobs and a
// collecting run for requests, checks and the capture mode.
#pragma once

#include <SDL3/SDL.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_group.h"

struct JobSlot;

// SDL_Quit frees every SDL property set, the ones of a running engine process
// included, and the event queue. Workers create and release processes, and
// wake the window loop, only while the gate is open; the window closes it
// under its lock just before SDL_Quit.
struct ProcessGate {
  std::mutex lock;
  bool closed = false;
  // A wake event is on its way to the loop (set by wakeMainLoop, cleared as the loop takes it).
  std::atomic<uint8_t> wakePending{0};
};
void closeProcessGate(ProcessGate& gate);

// SDL gives every thread that sets an error a buffer of its own, which threads
// SDL did not start must free: a worker's last call. SDL keeps what this needs
// until the last such buffer is gone, SDL_Quit or not.
void releaseWorkerThread();

// A line longer than this is cut there; the rest of it is dropped.
inline constexpr size_t kEngineLineCap = size_t{1} << 20;

// Cuts a byte stream into lines, each handed over without its newline. Lines
// longer than kEngineLineCap keep their first kEngineLineCap bytes.
class LineSplitter {
 public:
  template <typename Sink>
  void feed(const char* data, size_t size, Sink&& sink);
  template <typename Sink>
  void finish(Sink&& sink);

 private:
  void keep(const char* begin, const char* end);
  std::string pending_;
  bool dropping_ = false;
};

// A job's worker: runs the engine, folds its lines into the slot, settles the
// outcome and sets `done` last.
void runEngineStreaming(JobSlot& slot, const std::vector<std::string>& args, ProcessGate& gate);

// A collected answer larger than this is no answer: the run fails with kAnswerTooLarge.
inline constexpr size_t kCollectLimit = size_t{16} << 20;
inline constexpr const char* kAnswerTooLarge = "The engine's answer was larger than 16 MiB and was dropped.";

// Runs the engine to its end; `output` gets every byte it wrote. Returns the
// exit code, or -1 when it could not be started or read or was ended by a
// signal (then `signal`, when given, names it). With `running`, the run can
// be ended meanwhile by stopCollectRun.
int runEngineCollect(const std::vector<std::string>& args, std::string& output, ProcessGate& gate,
                     RunProcess* running = nullptr, int32_t* signal = nullptr);

// Reads the run's output until it is over: the stream has closed, or the
// engine has ended and what is left of the run has had kRunDrainMs to finish
// it. `take` gets each piece and returns false to read no further. False when
// the stream failed rather than ended. While the output is silent, `idle`
// (when given) is called with SDL's ticks and returns how long the wait may
// be at most, in ms (-1: no limit).
template <typename Take>
bool readRunOutput(RunGroup& group, Take&& take);
template <typename Take, typename Idle>
bool readRunOutput(RunGroup& group, Take&& take, Idle&& idle);
// How a collect run's reading ended, and what the run then returns and holds.
enum class CollectEnd { Read, Failed, TooLarge };
int collectedResult(CollectEnd end, int exitCode, std::string_view error, std::string& output);
// Before a run starts: nothing stopped, no process.
void resetCollectRun(RunProcess& running, ProcessGate& gate);
// Marks the run stopped and ends every process of it, if it runs yet (a run
// stopped before that never starts); true when a run was ended.
bool stopCollectRun(RunProcess& running, ProcessGate& gate);
// Whether the run was stopped; its process is gone by then.
bool collectRunStopped(RunProcess& running, ProcessGate& gate);
// Whether the run's engine is there to be ended.
bool collectRunRunning(RunProcess& running, ProcessGate& gate);

template <typename Take>
bool readRunOutput(RunGroup& group, Take&& take) {
  return readRunOutput(group, take, [](uint64_t) { return -1; });
}

template <typename Take, typename Idle>
bool readRunOutput(RunGroup& group, Take&& take, Idle&& idle) {
  SDL_IOStream* output = SDL_GetProcessOutput(group.process);
  char buffer[4096];
  uint64_t drainUntil = 0;
  while (output) {
    const size_t got = SDL_ReadIO(output, buffer, sizeof buffer);
    if (got > 0) {
      if (!take(buffer, got)) return true;
      continue;
    }
    const SDL_IOStatus status = SDL_GetIOStatus(output);
    if (status != SDL_IO_STATUS_NOT_READY) return status != SDL_IO_STATUS_ERROR;
    const uint64_t now = SDL_GetTicks();
    if (drainUntil == 0 && engineHasEnded(group)) drainUntil = now + kRunDrainMs;
    // What is left of the run holds the output open: the run is over.
    if (drainUntil != 0 && now >= drainUntil) return true;
    int wait = drainUntil == 0 ? -1 : static_cast<int>(drainUntil - now);
    const int most = idle(now);
    if (most >= 0 && (wait < 0 || most < wait)) wait = most;
    waitForOutput(group, wait);
  }
  return false;
}

template <typename Sink>
void LineSplitter::feed(const char* data, size_t size, Sink&& sink) {
  const char* p = data;
  const char* end = data + size;
  while (p < end) {
    const char* newline = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!newline) {
      keep(p, end);
      return;
    }
    if (pending_.empty() && !dropping_ && static_cast<size_t>(newline - p) <= kEngineLineCap) {
      sink(std::string_view(p, static_cast<size_t>(newline - p)));
    } else {
      keep(p, newline);
      sink(std::string_view(pending_));
      pending_.clear();
      dropping_ = false;
    }
    p = newline + 1;
  }
}

template <typename Sink>
void LineSplitter::finish(Sink&& sink) {
  if (!pending_.empty()) sink(std::string_view(pending_));
  pending_.clear();
  dropping_ = false;
}
