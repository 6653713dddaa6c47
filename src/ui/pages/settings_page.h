// The Settings page: one scrolling column of sections, from the launcher's
// look to the controller test.
#pragma once

#include <string>

#include "ui/pages/settings_rules.h"

struct Card;
struct LauncherState;

void drawSettingsPage(LauncherState& state);

// The waiting text while a launcher check with this key (or, for an empty
// key, any check) runs, else the check's last result.
CheckStatus checkStatus(LauncherState& state, const std::string& key);

// The sections kept in files of their own.
void drawLocationSections(LauncherState& state, float columnWidth);
void drawOutputFolders(LauncherState& state, float columnWidth);
void drawOnlineSection(LauncherState& state, float columnWidth);
