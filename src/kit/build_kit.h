// The build kit: its state as the kit script reports it, the arguments of its
// runs and what their outcomes change.
#pragma once

#include <string>
#include <vector>

struct JsonValue;

// The SHA-256 the downloaded kit archive must have: the demo kit that
// scripts/make_demo_kit.py builds, until the port publishes its own.
inline constexpr const char* kKitFingerprint = "28cb635c43de149267165c0f31bb557b67563617346f59c04707e394ed275aee";

// The kit's state and the addresses of the kit script's runs.
struct KitState {
  std::string state = "unknown";
  std::string release;
  // The build gate: a build waits for the kit.
  bool buildPending = false;
  std::string pendingBuildId;

  std::string root;
  std::string url;
  std::string releaseApiUrl;
  std::string symbolsUrl;
  bool allowLocal = false;
  // Set by a release check that found a newer release.
  std::string releasePageUrl;
};

// A check's outcome as the Settings page reports it; the page gives the tone its colour.
enum class CheckTone { Muted, Accent, Error, Success };
struct CheckNote {
  std::string message;
  CheckTone tone = CheckTone::Muted;
};

// The launcher's own release, which a freshly downloaded kit belongs to.
const char* launcherRelease();

// Kit-script arguments of the three kit runs.
std::vector<std::string> kitStatusArguments(const KitState& kit);
std::vector<std::string> kitVerifyArguments(const KitState& kit);
std::vector<std::string> kitFetchArguments(const KitState& kit, const std::string& stopFile);

// `answered`: the check printed a readable "STATUS " object.
void applyKitStatusOutcome(KitState& kit, bool answered, const JsonValue& status);
CheckNote applyKitVerifyOutcome(KitState& kit, bool answered, const JsonValue& status, const std::string& reason,
                                int exitStatus);

// The Settings page's line for the kit state.
std::string kitStateText(const KitState& kit);
