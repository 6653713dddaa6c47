/*
 * Runs the shutdown as a small state machine in `state.closing`: a request picks a plan and a
 * start time, and `closingStep` then ends whatever is due until no worker runs.
 */
#include "ui/closing.h"

#include <SDL3/SDL.h>

#include "engine/engine_runs.h"

void beginClosing(LauncherState& state, ClosePlan plan) {
  Closing& c = state.closing;
  c.asking = false;
  if (c.plan != ClosePlan::None) {
    c.now = true;
    return;
  }
  c.plan = plan;
  c.sinceMs = SDL_GetTicks();
}

void closeRequested(LauncherState& state) {
  Closing& c = state.closing;
  if (c.plan == ClosePlan::None && !c.asking && jobBusy(state.runs)) {
    c.asking = true;
    return;
  }
  beginClosing(state, ClosePlan::StopRuns);
}

void quitRequested(LauncherState& state) { beginClosing(state, ClosePlan::StopRuns); }

void cancelLetFinish(LauncherState& state) {
  if (state.closing.plan == ClosePlan::LetFinish && !state.closing.now) state.closing = Closing{};
}

bool closingStep(LauncherState& state, uint64_t nowMs) {
  Closing& c = state.closing;
  if (c.plan == ClosePlan::None) return false;
  EngineRuns& runs = state.runs;
  // The clock pass may be older than `sinceMs`; without the guard the unsigned difference would
  // wrap and every grace period would look expired.
  const uint64_t since = nowMs >= c.sinceMs ? nowMs - c.sinceMs : 0;
  endShortRuns(runs, c.now || since >= kWriteGraceMs);
  if (c.plan == ClosePlan::StopRuns && jobWorkerRunning(runs)) {
    bool asked = false;
    {
      // The flag is copied out so that the lock is not held during `requestStop`.
      std::lock_guard<std::mutex> hold(runs.jobSlot->lock);
      asked = runs.jobSlot->record.stopRequested;
    }
    if (!asked) requestStop(runs, state.places);
    if (c.now || since >= runs.endNowAfterMs) endJobNow(runs);
  }
  return !anyWorkerRunning(runs);
}
