// The Game Files page: where each kind of the user's files was found, and
// the places the user chose by hand.
#pragma once

struct LauncherState;

void drawFilesPage(LauncherState& state);
