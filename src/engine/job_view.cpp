/*
 * Copies the job slot into a plain value that can be read without the lock. Both the one-off copy
 * and the frame's kept copy go through refreshJobView, which uses running line numbers to add just
 * the lines the view lacks.
 */
#include "engine/job_view.h"

#include <algorithm>
#include <mutex>

#include "engine/engine_runs.h"

JobView jobView(JobSlot& slot, size_t lastLines) {
  JobView view;
  refreshJobView(slot, view, lastLines);
  return view;
}

void refreshFrameJob(EngineRuns& runs) { refreshJobView(*runs.jobSlot, runs.frameJob, kShownLogLines); }

void refreshJobView(JobSlot& slot, JobView& view, size_t lastLines) {
  view.busy = slot.busy.load() != 0;
  std::lock_guard<std::mutex> hold(slot.lock);
  view.record = slot.record;

  view.lineCount = slot.lines.size();
  const uint64_t held = slot.lines.size();
  const uint64_t serial = std::max<uint64_t>(slot.lineSerial, held);
  const uint64_t slotFirst = serial - held;
  // With serial 1005, 5 lines held after a reset and a view that has seen 1000, slotFirst and from
  // are both 1000: the old job's lines are dropped and 1000 to 1004 copied.
  const uint64_t from = std::max(view.lineSerial, serial - std::min<uint64_t>(lastLines, held));
  // What the view holds must be the run of lines just before `from`, and still in the slot.
  if (from > view.lineSerial) view.lines.clear();
  while (!view.lines.empty() && view.lineSerial - view.lines.size() < slotFirst) view.lines.pop_front();
  for (uint64_t n = from; n < serial; ++n) view.lines.push_back(shownLine(slot.lines[static_cast<size_t>(n - slotFirst)]));
  view.lineSerial = serial;
  while (view.lines.size() > lastLines) view.lines.pop_front();
}

std::string shownLine(std::string_view line) {
  std::string_view kept = utf8Prefix(line, kShownLineBytes);
  // The dots come on top of kShownLineBytes.
  return kept.size() == line.size() ? std::string(line) : std::string(kept) + "...";
}

BuildJobView buildJobView(const JobView& job) {
  return {job.busy, job.record.kind, job.record.id, job.record.currentGame};
}
