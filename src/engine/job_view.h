// The running or last job as a frame sees it: a copy of the slot's record and
// its last lines, taken under the job lock, so drawing never holds the lock.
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
  JobRecord record;
  // The last lines only, each cut to kShownLineBytes; lineCount says how many
  // the slot holds.
  std::deque<std::string> lines;
  size_t lineCount = 0;
  // The slot's line generation this copy has seen.
  uint64_t lineSerial = 0;
};

// As many lines as the log card shows.
inline constexpr size_t kShownLogLines = 400;

// Copies at most `lastLines` of the output lines.
JobView jobView(JobSlot& slot, size_t lastLines);
// Brings a kept copy up to date; of the lines only those added since are copied.
void refreshJobView(JobSlot& slot, JobView& view, size_t lastLines);

// Brings the frame's copy up to date, once a frame after the engine fold; every
// part of the frame reads that copy, so they all see the same job.
void refreshFrameJob(EngineRuns& runs);

// A log line as the log card shows it.
std::string shownLine(std::string_view line);

BuildJobView buildJobView(const JobView& job);
