#include "engine/launcher_checks.h"

#include <utility>

#include "app/launcher_state.h"
#include "engine/engine_runs.h"
#include "engine/job_slot.h"
#include "kit/build_kit.h"
#include "kit/releases.h"
#include "library/json.h"

void startKitStatusCheck(LauncherState& state) { startCheck(state, "kit|status", kitStatusArguments(state)); }

void startKitFileCheck(LauncherState& state) { startCheck(state, "kit|verify", kitVerifyArguments(state)); }

void startReleaseCheck(LauncherState& state, bool automatic) {
  if (state.releaseApiUrl.empty()) {
    state.checkResults["upd|check"] = {kNoReleaseAddress, (*state.paletteCurrent)[PalMutedText]};
    return;
  }
  startCheck(state, automatic ? "upd|auto" : "upd|check", releaseCheckArguments(state));
}

void startSymbolsDownload(LauncherState& state) {
  if (state.symbolsUrl.empty()) {
    state.checkResults["sym|get"] = {kNoReleaseAddress, (*state.paletteCurrent)[PalMutedText]};
    return;
  }
  startCheck(state, "sym|get", symbolsArguments(state));
}

void applyCheckOutcome(LauncherState& state, const std::string& key, const std::string& output, int exitStatus) {
  std::string reason = lastPrefixedLine(output, "REASON ");
  std::string statusText = lastPrefixedLine(output, "STATUS ");
  JsonValue status;
  std::string error;
  bool answered = parseJson(statusText, status, error) && status.kind != JsonValue::Null;
  // A value the reader gave up on must not be looked into.
  if (!answered) status = JsonValue();
  if (key == "kit|status" && state.library.updateCheckPreference == "on" && !state.captureMode) {
    startReleaseCheck(state, true);
  }
  if (key == "kit|status") {
    applyKitStatusOutcome(state.kit, answered, status);
  } else if (key == "kit|verify") {
    applyKitVerifyOutcome(state, answered, status, reason, exitStatus);
  } else if (key == "upd|auto" || key == "upd|check") {
    std::string toast = applyReleaseOutcome(state, key, answered, status, reason, exitStatus);
    if (!toast.empty()) showToast(state, toast);
  } else if (key == "sym|get") {
    applySymbolsOutcome(state, reason, exitStatus);
  }
  if ((key == "kit|status" || key == "kit|verify") && state.kit.state == "ready" && state.kit.buildPending &&
      !state.kit.pendingBuildId.empty() && !jobBusy(state)) {
    state.kit.buildPending = false;
    std::string id = std::exchange(state.kit.pendingBuildId, {});
    startBuildsFor(state, id);
  }
}
