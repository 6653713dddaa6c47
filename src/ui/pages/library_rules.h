// The Library page's decisions: columns, the filter and the selection it keeps.
#pragma once

#include <cstddef>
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

// The filter's three segment labels, with their counts.
std::vector<std::string> filterLabels(const std::vector<GameEntry>& games);
// The message of "No games here" under this filter.
std::string emptyGridMessage(LibraryFilter filter);

// The tile's progress line as a fraction of its width.
float tileProgressFraction(float percent);
