/*
 * Turns library data into what the Library page shows, without drawing anything. Readiness of a
 * game is decided in one place, and the filter, the kept selection and the counts all build on it,
 * so they agree with each other. Counts are cached in a record the caller owns and are redone when
 * its stamp no longer matches.
 */
#include "ui/pages/library_rules.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "library/game_status.h"

int gridColumns(float width, float scale) {
  const float gap = 16.0f * scale;
  // The rounded count aims at tiles near 300 wide, and the second, cut down, keeps them from going
  // under 260. At scale 1 and width 800, 816/316 rounds to 3 but 816/276 gives 2, so 2 columns are
  // used.
  int a = static_cast<int>(std::lround((width + gap) / (300.0f * scale + gap)));
  int b = std::max(1, static_cast<int>((width + gap) / (260.0f * scale + gap)));
  return a < 1 ? 1 : std::min(a, b);
}

bool filesReady(const GameEntry& g) {
  return g.state == GameState::ReadyToBuild || g.state == GameState::Building || g.state == GameState::Built ||
         g.state == GameState::PortUpdated;
}

bool passesFilter(const GameEntry& g, LibraryFilter filter) {
  if (filter == FilterFilesReady) return filesReady(g);
  if (filter == FilterNeedsSetup) return !filesReady(g);
  return true;
}

int selectionForFilter(const std::vector<GameEntry>& games, int selectedIndex, LibraryFilter filter) {
  std::vector<size_t> order(games.size());
  std::iota(order.begin(), order.end(), size_t{0});
  return selectionForFilter(games, order, selectedIndex, filter);
}

int selectionForFilter(const std::vector<GameEntry>& games, const std::vector<size_t>& order, int selectedIndex,
                       LibraryFilter filter) {
  if (selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < games.size() &&
      passesFilter(games[static_cast<size_t>(selectedIndex)], filter))
    return selectedIndex;
  for (size_t i : order) {
    if (passesFilter(games[i], filter)) return static_cast<int>(i);
  }
  return selectedIndex;
}

LibraryStamp libraryStamp(const Library& library, uint64_t revision) {
  return {revision, library.games.data(), library.games.size(), true};
}

const LibraryCounts& refreshCounts(LibraryCounts& counts, const Library& library, uint64_t revision) {
  const LibraryStamp stamp = libraryStamp(library, revision);
  // A default stamp has set false, so the first call counts even for an empty library at revision
  // 0.
  if (counts.stamp == stamp) return counts;
  counts = {stamp, static_cast<int>(library.games.size()), 0, 0};
  for (const GameEntry& g : library.games) {
    counts.filesReady += filesReady(g) ? 1 : 0;
    counts.built += isBuilt(g.state) ? 1 : 0;
  }
  return counts;
}

LibraryBlock libraryBlock(const Library& library, const std::string& runningRequestKey) {
  if (library.noGames) return LibraryBlock::NoGames;
  if (!library.error.empty()) return runningRequestKey == "l|first_scan" ? LibraryBlock::FirstStart : LibraryBlock::LoadError;
  return LibraryBlock::Grid;
}

std::string loadErrorMessage(const std::string& error) {
  return error + ". Check the library file or start with --library FILE.";
}

std::vector<std::string> filterLabels(const LibraryCounts& counts) {
  const int n = counts.games, r = counts.filesReady;
  // ImGui takes the part after ## as identity and doesn't show it. The second and third counts add
  // up to the first because the two filters are exact opposites.
  return {"All  " + std::to_string(n) + "##flt0", "Files ready  " + std::to_string(r) + "##flt1",
          "Needs setup  " + std::to_string(n - r) + "##flt2"};
}

std::string emptyGridMessage(LibraryFilter filter) {
  return filter == FilterFilesReady ? "No game has its files ready yet. Add a folder to begin setup."
                                    : "Every entry has its files ready.";
}

float tileProgressFraction(float percent) { return std::clamp(percent / 100.0f, 0.0f, 1.0f); }
