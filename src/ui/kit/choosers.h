// The system's folder and program choosers; their answers come back through
// the dialog mailbox under the given key.
#pragma once

#include <string>

struct LauncherState;

void openFolderChooser(LauncherState& state, const std::string& key);
// Filters "Game program" (exe) and "All files".
void openProgramChooser(LauncherState& state, const std::string& key);
