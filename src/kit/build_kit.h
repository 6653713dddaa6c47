// The build kit: its state as the kit script reports it, the arguments of its
// runs and what their outcomes change.
#pragma once

#include <string>
#include <vector>

struct JsonValue;
struct LauncherState;

// The SHA-256 the downloaded kit archive must have: the demo kit that
// scripts/make_demo_kit.py builds, until the port publishes its own.
inline constexpr const char* kKitFingerprint = "28cb635c43de149267165c0f31bb557b67563617346f59c04707e394ed275aee";

struct KitState {
  std::string state = "unknown";
  std::string release;
  // The build gate: a build waits for the kit.
  bool buildPending = false;
  std::string pendingBuildId;
};

// The launcher's own release, which a freshly downloaded kit belongs to.
const char* launcherRelease();

// Kit-script arguments of the three kit runs.
std::vector<std::string> kitStatusArguments(const LauncherState& state);
std::vector<std::string> kitVerifyArguments(const LauncherState& state);
std::vector<std::string> kitFetchArguments(const LauncherState& state, const std::string& stopFile);

// `answered`: the check printed a readable "STATUS " object.
void applyKitStatusOutcome(KitState& kit, bool answered, const JsonValue& status);
void applyKitVerifyOutcome(LauncherState& state, bool answered, const JsonValue& status, const std::string& reason,
                           int exitStatus);

// The Settings page's line for the kit state.
std::string kitStateText(const KitState& kit);
