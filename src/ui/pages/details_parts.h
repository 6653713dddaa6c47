// The Details page's parts, one file each; only the page uses them.
#pragma once

#include "library/library_file.h"
#include "ui/pages/details_rules.h"
#include "engine/job_view.h"

struct LauncherState;

// The press of a primary or a row button, after drawing.
void runDetailsAction(LauncherState& state, const GameEntry& game, DetailsAction action);

void drawHeaderCard(LauncherState& state, GameEntry& game, const JobView& job, float width);
void drawBuildAndPlay(LauncherState& state, const GameEntry& game, const JobView& job, float width);
void drawLogCard(LauncherState& state, const JobView& job, float width);
void drawFactCards(LauncherState& state, const GameEntry& game, float width);
