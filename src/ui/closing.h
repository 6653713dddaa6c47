// Closing the launcher while engines run. Every way out ends what runs:
// short runs at once (a request that writes a file gets a few seconds), a
// job by its stop file first and, when it has not ended in time, at once;
// unless the user chose to let the job finish, when the window goes and the
// launcher quits once the job has ended.
#pragma once

#include <cstdint>

#include "ui/launcher_state.h"

// A request that writes a file may finish this long before it is ended.
inline constexpr uint64_t kWriteGraceMs = 3000;

// The window was asked to close: the question while a job runs, else
// closing. Asked again while closing, everything is ended at once.
void closeRequested(LauncherState& state);
// A quit from outside the window (SIGTERM, SIGINT, the session ending): no
// question; runs end as "Stop and quit" ends them. Again: at once.
void quitRequested(LauncherState& state);
void beginClosing(LauncherState& state, ClosePlan plan);
// The window was brought back while it let a job finish: it stays.
void cancelLetFinish(LauncherState& state);

// Once a loop pass while closing: ends what is due. True once nothing runs
// any more and the launcher may quit.
bool closingStep(LauncherState& state, uint64_t nowMs);
