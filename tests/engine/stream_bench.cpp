// How many engine output lines per second a real child process can push
// through runEngineStreaming into the JobSlot, while this thread reads the
// slot under its lock every 16 ms as a frame would.
//   stream_bench [LINES]
//   stream_bench seconds COMMAND   (prints how long COMMAND's output took: seconds=S complete=0|1)
// The first three writers are faster than the reader, so the pipe never runs
// dry; the last is a Python script, as the setup engine is.
#include <SDL3/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/job_slot.h"
#include "engine/process_runner.h"

namespace {

struct Outcome {
  double seconds = 0;
  bool complete = false;
  long frames = 0;
};

Outcome measure(const std::string& shellCommand) {
  auto slot = std::make_shared<JobSlot>();
  auto gate = std::make_shared<ProcessGate>();
  resetJobSlot(*slot, "build", "bench", "Bench");
  slot->busy.exchange(1);
  std::vector<std::string> args = {"/bin/sh", "-c", shellCommand};
  auto start = std::chrono::steady_clock::now();
  std::thread([slot, gate, args] { runEngineStreaming(*slot, args, *gate); }).detach();
  Outcome outcome;
  std::string shown;
  while (!slot->done.load()) {
    SDL_Delay(16);
    std::lock_guard<std::mutex> hold(slot->lock);
    shown = slot->lines.empty() ? std::string() : slot->lines.back();
    ++outcome.frames;
  }
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::lock_guard<std::mutex> hold(slot->lock);
  outcome.complete = slot->record.result == 1 && !slot->lines.empty() && slot->lines.back() == "RESULT ok=1";
  return outcome;
}

std::string repeated(const std::string& line, long lines) {
  return "yes '" + line + "' | head -n " + std::to_string(lines);
}

void report(const char* what, const std::string& command, long lines) {
  Outcome o = measure(command + "; echo 'RESULT ok=1'");
  double perSecond = static_cast<double>(lines + 1) / o.seconds;
  std::printf("%-34s %9ld lines in %6.3f s = %10.0f lines/s%s\n", what, lines + 1, o.seconds, perSecond,
              o.complete ? "" : "  (INCOMPLETE)");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "seconds") {
    Outcome o = measure(std::string(argv[2]) + "; echo 'RESULT ok=1'");
    std::printf("seconds=%.3f complete=%d\n", o.seconds, o.complete ? 1 : 0);
    return o.complete ? 0 : 1;
  }
  long lines = argc > 1 ? std::atol(argv[1]) : 10000000;
  report("log lines (50 bytes, kept)", repeated("[ 42%] Building CXX object src/engine/module_0042.o", lines), lines);
  report("progress lines (kept out)", repeated("PROGRESS name=compile pct=42.5", lines), lines);
  report("short lines (10 bytes)", repeated("compile x", lines), lines);
  // A writer slower than the reader: the reader drains the pipe, and each
  // time it finds it empty it pauses 20 ms while the pipe fills up.
  long pythonLines = lines / 10;
  report("Python writer (100 bytes)",
         std::string(KV_PYTHON) + " " + KV_FAKES_DIR + "/flood.py " + std::to_string(pythonLines * 100), pythonLines);
  return 0;
}
