// Once per frame, before drawing: apply what the engine runs finished.
#pragma once

#include <string>

struct LauncherState;

// In this order: a file-dialog answer, the finished request, the finished job
// (unless its outcome is held), the finished check and the finished identify.
void foldEngineResults(LauncherState& state);

// The sentence shown for a failed request.
std::string requestFailureMessage(const std::string& output, int exitStatus);
