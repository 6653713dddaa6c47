// The Library page's decisions: columns, the filter and the selection it keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/library_file.h"

enum LibraryFilter { FilterAll = 0, FilterFilesReady = 1, FilterNeedsSetup = 2 };

// `width` and `scale` in pixels; sizes of the grid are logical pixels times scale.
int gridColumns(float width, float scale);

bool filesReady(const GameEntry& game);
bool passesFilter(const GameEntry& game, LibraryFilter filter);

// The selection the page keeps for this filter: the current one when its game
// passes, else the first game that passes, else unchanged.
int selectionForFilter(const std::vector<GameEntry>& games, int selectedIndex, LibraryFilter filter);
// The same with the games shown in `order` (indexes into `games`).
int selectionForFilter(const std::vector<GameEntry>& games, const std::vector<size_t>& order, int selectedIndex,
                       LibraryFilter filter);

// What the page shows instead of, or as, the grid.
enum class LibraryBlock { NoGames, FirstStart, LoadError, Grid };
// `runningRequestKey` is empty while no request runs.
LibraryBlock libraryBlock(const Library& library, const std::string& runningRequestKey);
std::string loadErrorMessage(const std::string& error);

// The library a fact was worked out from: its revision (counted up at every
// reload), and where and how many its games are, which a record replaced
// in place also changes.
struct LibraryStamp {
  uint64_t revision = 0;
  const GameEntry* games = nullptr;
  size_t count = 0;
  bool set = false;
  bool operator==(const LibraryStamp&) const = default;
};
LibraryStamp libraryStamp(const Library& library, uint64_t revision);

struct LibraryCounts {
  LibraryStamp stamp;
  int games = 0;
  int filesReady = 0;
  int built = 0;
};
// Counts anew only when the library changed.
const LibraryCounts& refreshCounts(LibraryCounts& counts, const Library& library, uint64_t revision);

// The filter's three segment labels, with their counts.
std::vector<std::string> filterLabels(const LibraryCounts& counts);
// The message of "No games here" under this filter.
std::string emptyGridMessage(LibraryFilter filter);

// The tile's progress line as a fraction of its width.
float tileProgressFraction(float percent);
