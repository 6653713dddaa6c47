// The running or last job as a page sees it: a copy of the job slot taken
// under the job lock, so drawing never holds the lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/job_slot.h"
#include "library/game_status.h"

struct LauncherState;

struct JobView {
  bool busy = false;
  std::string kind;
  std::string id;
  std::string label;
  std::string progressName;
  float progressPercent = 0.0f;
  std::string currentGame;
  std::string logPath;
  std::string gameLogPath;
  // The last lines only; lineCount says how many the slot holds.
  std::vector<std::string> lines;
  size_t lineCount = 0;
  std::vector<std::string> reasons;
  int32_t result = -1;
  bool gameExited = false;
  int32_t gameExitCode = 0;
  int32_t gameSeconds = 0;
  bool stopped = false;
  bool stopRequested = false;
};

// Copies at most `lastLines` of the output lines.
JobView jobView(JobSlot& slot, size_t lastLines);
JobView jobView(LauncherState& state, size_t lastLines);

BuildJobView buildJobView(const JobView& job);
