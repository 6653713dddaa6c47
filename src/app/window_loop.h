// The window: start-up, the frame loop and the shutdown.
#pragma once

#include <string>
#include <vector>

struct GameEntry;
struct LaunchOptions;
struct LauncherState;

// The game selected when the window opens: the one named on the command line,
// else the first built one, else the first.
int initialSelection(const std::vector<GameEntry>& games, const std::string& selectId);

// Returns the process exit code.
int runWindow(LauncherState& state, const LaunchOptions& options, const std::string& baseFolder,
              const std::vector<std::string>& engineCommand);
