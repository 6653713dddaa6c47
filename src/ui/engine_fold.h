// Once per frame, before drawing: apply what the engine runs finished to the
// whole state; and the outcomes that reach past the engine's own records.
#pragma once

#include <string>

struct LauncherState;

// In this order: a file-dialog answer, the finished request, the finished job
// (unless its outcome is held), the finished check and the finished identify.
void foldEngineResults(LauncherState& state);

// Reads libraryPath again; on failure the old library stays and a toast says why.
void reloadLibrary(LauncherState& state);

// automatic: the check that follows a kit status check; it never reports failures.
void startReleaseCheck(LauncherState& state, bool automatic);
void startSymbolsDownload(LauncherState& state);

// Applies a finished check's output by its key.
void applyCheckOutcome(LauncherState& state, const std::string& key, const std::string& output, int exitStatus);
