// The window: start-up, the frame loop and the shutdown.
#pragma once

#include <string>
#include <vector>

struct LaunchOptions;
struct LauncherState;

// Returns the process exit code.
int runWindow(LauncherState& state, const LaunchOptions& options, const std::string& baseFolder,
              const std::vector<std::string>& engineCommand);
