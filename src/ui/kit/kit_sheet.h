// A hidden capture screen that shows the drawing kit, the status chips and the
// cover art in one picture, for pixel checks and for people to look at.
#pragma once

struct LauncherState;

// Inside the root window. Uses the first four games of the library.
void drawKitSheet(LauncherState& state);
