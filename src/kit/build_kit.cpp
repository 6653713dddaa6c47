#include "kit/build_kit.h"

#include "app/build_config.h"
#include "app/launcher_state.h"
#include "library/json.h"

namespace {

void takeReportedState(KitState& kit, const JsonValue& status) {
  const JsonValue& reported = status.find("state");
  kit.state = reported.kind == JsonValue::String ? reported.text : "missing";
  kit.release = status.find("release").asString();
}

}  // namespace

const char* launcherRelease() { return KV_RELEASE; }

std::vector<std::string> kitStatusArguments(const LauncherState& state) {
  return {"status", "--root", state.kitRoot, "--expect", kKitFingerprint};
}

std::vector<std::string> kitVerifyArguments(const LauncherState& state) {
  return {"verify", "--root", state.kitRoot, "--expect", kKitFingerprint};
}

std::vector<std::string> kitFetchArguments(const LauncherState& state, const std::string& stopFile) {
  std::vector<std::string> args = {"fetch", "--root", state.kitRoot, "--expect", kKitFingerprint,
                                   "--url", state.kitUrl, "--stop-file", stopFile};
  if (state.kitAllowLocal) args.push_back("--allow-local");
  return args;
}

void applyKitStatusOutcome(KitState& kit, bool answered, const JsonValue& status) {
  if (answered) {
    takeReportedState(kit, status);
  } else {
    kit.state = "missing";
  }
}

void applyKitVerifyOutcome(LauncherState& state, bool answered, const JsonValue& status, const std::string& reason,
                           int exitStatus) {
  if (answered) takeReportedState(state.kit, status);
  const Palette& palette = *state.paletteCurrent;
  if (exitStatus != 0) {
    state.checkResults["kit|verify"] = {reason.empty() ? "Files of the build kit are missing or changed." : reason,
                                        palette[PalErrorText]};
  } else {
    state.checkResults["kit|verify"] = {"Every file of the build kit matches its list.", palette[PalSuccessText]};
  }
}

std::string kitStateText(const KitState& kit) {
  const std::string& s = kit.state;
  if (s == "unknown") return "Checking...";
  if (s == "ready") return kit.release.empty() ? "In place." : "In place (release " + kit.release + ").";
  if (s == "other") return "Next to the launcher, but of another release: Build offers the right one.";
  if (s == "damaged") return "Files are missing: Build offers to download it again.";
  return "Not next to the launcher: Build offers to download it.";
}
