// The settings view of one scope: the shared scope ("shared") on the Settings
// page, a game's id on its Details page.
#pragma once

#include <string>

#include "settings/game_settings.h"

struct LauncherState;

// `width` is the column the cards fill and the section help wraps at.
void drawSettingsView(LauncherState& state, const std::string& scope, float width);

// The switch control; returns true when clicked, after flipping `value`.
bool drawSwitch(LauncherState& state, const std::string& id, bool& value);

// The width a row's controls take beside its text, at the current scale.
float settingControlsWidth(const LauncherState& state, const std::string& scope, const SettingDescriptor& descriptor);
