// The Game Details page: one game set up, built and played.
#pragma once

struct LauncherState;

void drawDetailsPage(LauncherState& state);

// "No game selected", shown by the Details and Files pages without a game.
void drawNoSelection(LauncherState& state);
