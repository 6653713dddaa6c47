// The Library page: the games' tiles under their filter, the states before
// there is a grid, and the group of other projects' games.
#pragma once

struct LauncherState;

void drawLibraryPage(LauncherState& state);
// `width` is the page's content width, in pixels.
void drawUnofficialGroup(LauncherState& state, float width);
