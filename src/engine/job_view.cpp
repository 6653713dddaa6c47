#include "engine/job_view.h"

#include <mutex>

#include "app/launcher_state.h"

JobView jobView(JobSlot& slot, size_t lastLines) {
  JobView view;
  view.busy = slot.busy.load() != 0;
  std::lock_guard<std::mutex> hold(slot.lock);
  view.kind = slot.kind;
  view.id = slot.id;
  view.label = slot.label;
  view.progressName = slot.progressName;
  view.progressPercent = slot.progressPercent;
  view.currentGame = slot.currentGame;
  view.logPath = slot.logPath;
  view.gameLogPath = slot.gameLogPath;
  view.lineCount = slot.lines.size();
  size_t first = slot.lines.size() > lastLines ? slot.lines.size() - lastLines : 0;
  view.lines.assign(slot.lines.begin() + static_cast<std::ptrdiff_t>(first), slot.lines.end());
  view.reasons = slot.reasons;
  view.result = slot.result;
  view.gameExited = slot.gameExited;
  view.gameExitCode = slot.gameExitCode;
  view.gameSeconds = slot.gameSeconds;
  view.stopped = slot.stopped;
  view.stopRequested = slot.stopRequested;
  return view;
}

JobView jobView(LauncherState& state, size_t lastLines) { return jobView(*state.jobSlot, lastLines); }

BuildJobView buildJobView(const JobView& job) { return {job.busy, job.kind, job.id, job.currentGame}; }
