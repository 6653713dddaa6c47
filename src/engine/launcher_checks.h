// The launcher checks run through the kit script: kit status, kit files,
// release check and debug symbols, and how their outcomes are applied.
#pragma once

#include <string>

struct LauncherState;

void startKitStatusCheck(LauncherState& state);
void startKitFileCheck(LauncherState& state);
// automatic: the check that follows a kit status check; it never reports failures.
void startReleaseCheck(LauncherState& state, bool automatic);
void startSymbolsDownload(LauncherState& state);

// Applies a finished check's output by its key.
void applyCheckOutcome(LauncherState& state, const std::string& key, const std::string& output, int exitStatus);
