// The kit script's checks of the build kit: its status and its files.
#pragma once

struct EngineRuns;
struct KitState;

void startKitStatusCheck(EngineRuns& runs, const KitState& kit);
void startKitFileCheck(EngineRuns& runs, const KitState& kit);
