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

struct JobSlot;
struct RunProcess;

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

// Null standard input, output piped; the error stream is merged into the
// output, or (separateErrors) piped on its own. Null with SDL's error set.
SDL_Process* createEngineProcess(const std::vector<std::string>& args, bool separateErrors);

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
// exit code, or -1 when it could not be started or read. With `running`, the
// process can be ended meanwhile by stopCollectRun.
int runEngineCollect(const std::vector<std::string>& args, std::string& output, ProcessGate& gate,
                     RunProcess* running = nullptr);
// How a collect run's reading ended, and what the run then returns and holds.
enum class CollectEnd { Read, Failed, TooLarge };
int collectedResult(CollectEnd end, int exitCode, std::string_view error, std::string& output);
// Before a collect run starts: nothing stopped, no process.
void resetCollectRun(RunProcess& running, ProcessGate& gate);
// Marks the run stopped and ends its process, if one runs yet (a run stopped
// before that never starts); true when a process was asked to end.
bool stopCollectRun(RunProcess& running, ProcessGate& gate);
// Whether the run was stopped; its process is gone by then.
bool collectRunStopped(RunProcess& running, ProcessGate& gate);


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
