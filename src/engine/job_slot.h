// The engine's output line protocol and the job record it fills.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run_group.h"

inline constexpr size_t kJobLineLimit = 3000;
// The kept lines together stay within this many bytes, the oldest going first.
inline constexpr size_t kJobLineBytes = size_t{4} << 20;
// Reasons after the first ones repeat what the log already says.
inline constexpr size_t kJobReasonLimit = 32;

// The running or last job as its output describes it, all but its lines.
struct JobRecord {
  std::string kind;
  std::string id;
  std::string label;
  std::string progressName;
  float progressPercent = 0.0f;
  std::string currentGame;
  std::string logPath;
  std::string gameLogPath;
  std::vector<std::string> reasons;
  int32_t result = -1;
  bool gameExited = false;
  int32_t gameExitCode = 0;
  int32_t gameSeconds = 0;
  int32_t processStatus = 0;
  // The signal that ended the engine, 0 when it exited.
  int32_t processSignal = 0;
  bool stopped = false;
  bool stopRequested = false;
  bool holdOutcome = false;

  bool operator==(const JobRecord&) const = default;
};

// The job's record and its output lines. Every field is read and written
// under `lock`; `busy` and `done` are used without it.
struct JobSlot {
  std::mutex lock;
  JobRecord record;
  std::deque<std::string> lines;
  size_t lineBytes = 0;
  // The lines' generation: how many were ever added, resets included (the
  // newest is number lineSerial - 1), so that a reader copies only new ones.
  uint64_t lineSerial = 0;
  // The run while it goes on, for "End it now" (under the process gate's lock).
  RunProcess running;

  std::atomic<uint8_t> busy{0};
  std::atomic<uint8_t> done{0};
};

// Under the lock: a fresh record for a job of this kind, no lines (their
// generation goes on); `done` is left alone.
void resetJobSlot(JobSlot& slot, const std::string& kind, const std::string& id, const std::string& label);

// Folds one output line (line end included or not) into the slot, under its lock.
void parseEngineLine(JobSlot& slot, std::string_view line);

// A percentage as drawn: 0 to 100 (past the float range too), and 0 for what is no number.
float boundedPercent(float percent);

// The longest start of `text` within `maxBytes` that ends on a whole UTF-8 character.
std::string_view utf8Prefix(std::string_view text, size_t maxBytes);

// The value of `key=` in a line: after a space first, else at the line's start.
std::string lineField(std::string_view line, std::string_view key);

// The rest of the last line of `text` that starts with `prefix`.
std::string lastPrefixedLine(std::string_view text, std::string_view prefix);

// The build step, 0 to 4, that a progress name belongs to, and its label.
int progressStep(std::string_view name);
const char* progressStepLabel(int step);
