// The per-game accent colours laid over a palette.
#pragma once

#include <string>

#include "ui/palette.h"

// A copy of `palette` with entries 15 to 19 taken from the game's accent row;
// an id outside the table (compared exactly) leaves the copy unchanged.
Palette accentPalette(const Palette& palette, const std::string& gameId);
