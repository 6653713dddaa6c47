// The running or last job as a page sees it: a copy of the job slot taken
// under the job lock, so drawing never holds the lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/job_slot.h"
#include "library/game_status.h"

struct EngineRuns;

// A shown log line is cut here; the engine's log file keeps the whole line.
inline constexpr size_t kShownLineBytes = 1000;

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
  // The last lines only, each cut to kShownLineBytes; lineCount says how many
  // the slot holds.
  std::deque<std::string> lines;
  size_t lineCount = 0;
  std::vector<std::string> reasons;
  int32_t result = -1;
  bool gameExited = false;
  int32_t gameExitCode = 0;
  int32_t gameSeconds = 0;
  bool stopped = false;
  bool stopRequested = false;
  // The slot's line generation this copy has seen.
  uint64_t lineSerial = 0;
};

// Copies at most `lastLines` of the output lines.
JobView jobView(JobSlot& slot, size_t lastLines);
JobView jobView(EngineRuns& runs, size_t lastLines);
// Brings a kept copy up to date; of the lines only those added since are copied.
void refreshJobView(JobSlot& slot, JobView& view, size_t lastLines);

// A log line as the log card shows it.
std::string shownLine(std::string_view line);

BuildJobView buildJobView(const JobView& job);
