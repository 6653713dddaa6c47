// The release check and the launcher's debug symbols: arguments and outcomes.
#pragma once

#include <string>
#include <vector>

struct JsonValue;
struct LauncherState;

inline constexpr const char* kNoReleaseAddress = "This launcher was built without a release address.";

std::vector<std::string> releaseCheckArguments(const LauncherState& state);

// The first of the launcher's program names that exists in `baseFolder`.
std::string symbolsProgramPath(const std::string& baseFolder);
std::vector<std::string> symbolsArguments(const LauncherState& state);

// For "upd|auto" and "upd|check"; returns the toast to show, or an empty text.
std::string applyReleaseOutcome(LauncherState& state, const std::string& key, bool answered, const JsonValue& status,
                                const std::string& reason, int exitStatus);
void applySymbolsOutcome(LauncherState& state, const std::string& reason, int exitStatus);
