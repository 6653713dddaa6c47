// The on/off switch of the settings rows.
#pragma once

#include <string>

struct LauncherState;

// 48 by 26 at the cursor; a click flips `value` and returns true.
bool drawSwitch(LauncherState& state, const std::string& id, bool& value);
