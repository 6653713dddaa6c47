// A run of the engine: the process the launcher starts and every process that
// one starts, kept together so that ending the run ends all of it. SDL creates
// the process; keeping its group is per platform (run_group_posix.cpp: a
// session of its own; run_group_windows.cpp: a job object).
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

struct RunSystem;

struct RunGroup {
  SDL_Process* process = nullptr;
  RunSystem* system = nullptr;
};

// A short run's or a job's group while it runs, so that the launcher can end
// it. Used only under the process gate's lock.
struct RunProcess {
  RunGroup* group = nullptr;
  // The launcher ended the run (or asked before it started, when it never starts).
  bool stopped = false;
};

// How the engine process ended.
struct EngineEnd {
  bool known = false;
  int32_t code = -1;   // its exit code; -1 when unknown or ended by a signal
  int32_t signal = 0;  // the signal that ended it, 0 when it exited
};

// After the engine has ended, what is still running of its run may hold its
// output open: the run is over once the output has been read this long.
inline constexpr int kRunDrainMs = 1000;

enum class EngineErrors {
  Merged,     // into the output pipe
  Inherited,  // the launcher's own error stream
};

// Starts args (null standard input, output piped) as the first process of a
// run of its own. False with `error` saying why in plain words.
bool startRunGroup(const std::vector<std::string>& args, EngineErrors errors, RunGroup& group, std::string& error);

// Until the run's output has bytes or has closed, the engine has ended, a
// quit signal came or `ms` passed (-1: no limit). Where reads wait by
// themselves (Windows) it returns at once.
void waitForOutput(RunGroup& group, int ms);
// The engine process has ended (its run may go on).
bool engineHasEnded(RunGroup& group);
// Blocks until the engine process has ended.
void waitForEngine(RunGroup& group);
// Ends every process of the run at once. Only before finishRunGroup.
void endRunGroup(RunGroup& group);
// Asks every process of the run to end; where the platform has no way to ask, ends them.
void askRunGroupToEnd(RunGroup& group);
// Once the engine has ended: ends what is left of the run, frees the group
// and returns how the engine ended. `sdlAlive` false: SDL has shut down and
// its process record is left alone.
EngineEnd finishRunGroup(RunGroup& group, bool sdlAlive);

// For the mode without a window: SIGINT and SIGTERM (Ctrl+C and a closing
// console on Windows) no longer end the launcher at once; they ask the run to
// end and wake waitForOutput, and quitSignalled() turns true.
void catchQuitSignals(RunGroup& group);
bool quitSignalled();
