// The settings view of one scope: the shared scope ("shared") on the Settings
// page, a game's id on its Details page.
#pragma once

#include <string>

struct LauncherState;

// `width` is the column the cards fill and the section help wraps at.
void drawSettingsView(LauncherState& state, const std::string& scope, float width);

// The switch control; returns true when clicked, after flipping `value`.
bool drawSwitch(LauncherState& state, const std::string& id, const std::string& label, bool& value);
