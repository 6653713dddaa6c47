/*
 * Decides the grid's column count, which games a filter lets through and which game stays
 * selected.
 */
#include "ui/library_grid.h"

#include <algorithm>
#include <cmath>

// The smaller of two counts: cards near 300 wide, rounded, and cards at least 260 wide, rounded
// down. At width 780, scale 1, these are 3 and 2, giving 2.
int gridColumns(float width, float scale) {
  const float gap = 16.0f * scale;
  int a = static_cast<int>(std::lround((width + gap) / (300.0f * scale + gap)));
  int b = std::max(1, static_cast<int>((width + gap) / (260.0f * scale + gap)));
  return a < 1 ? 1 : std::min(a, b);
}

bool filesReady(const GameEntry& g) {
  return g.state == GameState::ReadyToBuild || g.state == GameState::Building || g.state == GameState::Built ||
         g.state == GameState::PortUpdated;
}

bool passesFilter(const GameEntry& g, int filter) {
  if (filter == FilterFilesReady) return filesReady(g);
  if (filter == FilterNeedsSetup) return !filesReady(g);
  return true;
}

int selectionForFilter(const std::vector<GameEntry>& games, int selectedIndex, int filter) {
  if (selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < games.size() &&
      passesFilter(games[static_cast<size_t>(selectedIndex)], filter))
    return selectedIndex;
  // When no game passes, the old index returns unchanged, even if out of range.
  for (size_t i = 0; i < games.size(); ++i) {
    if (passesFilter(games[i], filter)) return static_cast<int>(i);
  }
  return selectedIndex;
}
