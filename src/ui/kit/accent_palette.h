// The per-game accent colours laid over a palette.
#pragma once

#include <string>

#include "ui/kit/palette.h"

struct LauncherState;

// A copy of `palette` with entries 15 to 19 taken from the game's accent row;
// an id outside the table (compared exactly) leaves the copy unchanged.
Palette accentPalette(const Palette& palette, const std::string& gameId);

// Draws with `palette` until the scope ends, then with the one before it, on
// every way out of the scope.
struct ScopedPalette {
  ScopedPalette(LauncherState& state, const Palette& palette);
  ~ScopedPalette();
  ScopedPalette(const ScopedPalette&) = delete;
  ScopedPalette& operator=(const ScopedPalette&) = delete;

  LauncherState& state;
  const Palette* saved;
  Palette palette;
};
