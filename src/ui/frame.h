// One frame of the window, drawn from the state.
#pragma once

struct LauncherState;

void frameStep(LauncherState& state, float frameTime);
