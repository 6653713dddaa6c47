/*
 * Builds the argument lists of the kit script's status, verify and fetch runs, and stores in
 * KitState what the first two report. The three lists carry the same root and kKitFingerprint, so
 * the runs are asked about the same kit. The state stored here is what kitStateText turns into the
 * page's line.
 */
#include "kit/build_kit.h"

#include "build_config.h"
#include "library/json.h"

namespace {

// A reported state that is not a JSON string becomes "missing", so an answered check never leaves
// the old state standing.
void takeReportedState(KitState& kit, const JsonValue& status) {
  const JsonValue& reported = status.find("state");
  kit.state = reported.kind == JsonValue::String ? reported.text : "missing";
  kit.release = status.find("release").asString();
}

}  // namespace

const char* launcherRelease() { return KV_RELEASE; }

std::vector<std::string> kitStatusArguments(const KitState& kit) {
  return {"status", "--root", kit.root, "--expect", kKitFingerprint};
}

std::vector<std::string> kitVerifyArguments(const KitState& kit) {
  return {"verify", "--root", kit.root, "--expect", kKitFingerprint};
}

std::vector<std::string> kitFetchArguments(const KitState& kit, const std::string& stopFile) {
  std::vector<std::string> args = {"fetch", "--root", kit.root, "--expect", kKitFingerprint,
                                   "--url", kit.url, "--stop-file", stopFile};
  if (kit.allowLocal) args.push_back("--allow-local");
  return args;
}

void applyKitStatusOutcome(KitState& kit, bool answered, const JsonValue& status) {
  if (answered) {
    takeReportedState(kit, status);
  } else {
    // kit.release keeps its old value here, which does not show: kitStateText names the release in
    // the "ready" state only.
    kit.state = "missing";
  }
}

CheckNote applyKitVerifyOutcome(KitState& kit, bool answered, const JsonValue& status, const std::string& reason,
                                int exitStatus) {
  // Unlike a status run, a verify run without an answer leaves the state alone. The note follows
  // the exit status, so a run can update the state and still return an error.
  if (answered) takeReportedState(kit, status);
  if (exitStatus != 0) {
    return {reason.empty() ? "Files of the build kit are missing or changed." : reason, CheckTone::Error};
  }
  return {"Every file of the build kit matches its list.", CheckTone::Success};
}

std::string kitStateText(const KitState& kit) {
  const std::string& s = kit.state;
  if (s == "unknown") return "Checking...";
  if (s == "ready") return kit.release.empty() ? "In place." : "In place (release " + kit.release + ").";
  if (s == "other") return "Next to the launcher, but of another release: Build offers the right one.";
  if (s == "damaged") return "Files are missing: Build offers to download it again.";
  // Takes "missing" and every state not named above.
  return "Not next to the launcher: Build offers to download it.";
}
