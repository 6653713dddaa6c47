/*
 * Starts the kit's status and file checks, each under its own key with arguments built from the
 * kit state.
 */
#include "engine/launcher_checks.h"

#include "engine/engine_runs.h"
#include "kit/build_kit.h"

void startKitStatusCheck(EngineRuns& runs, const KitState& kit) {
  startCheck(runs, "kit|status", kitStatusArguments(kit));
}

void startKitFileCheck(EngineRuns& runs, const KitState& kit) {
  startCheck(runs, "kit|verify", kitVerifyArguments(kit));
}
