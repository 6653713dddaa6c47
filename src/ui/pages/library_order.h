// The order the Library shows its games in, and finding a game by typing the
// start of its title.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "library/library_file.h"
#include "ui/pages/library_rules.h"

// In the order of the sort control's segments.
enum class LibrarySort { Recent = 0, Title = 1, Year = 2, Series = 3 };

// The stored preference: "recent", "title", "year"; anything else is the series order.
LibrarySort librarySortFrom(const std::string& preference);
const char* librarySortValue(LibrarySort sort);
std::vector<std::string> librarySortLabels();

// Indexes into `games` in the order shown. Ties keep the series order; games
// never played (or at an unreadable time) follow the played ones.
std::vector<size_t> libraryOrder(const std::vector<GameEntry>& games, LibrarySort sort);

// What was typed, and when the last key came (seconds of the GUI clock).
struct TypeToFind {
  std::string text;
  double lastKeyTime = 0.0;
};
inline constexpr double kTypeToFindPause = 1.0;
// The typed text as it stands at `now`: empty after a pause.
std::string typedText(const TypeToFind& find, double now);

// Backspace, as a key of the find.
inline constexpr char kFindBackspace = '\b';
// One key typed at `now`, a printable character or kFindBackspace; returns
// whether the find took it. A letter or a digit starts a find; while one is
// under way every printable character adds to it (Space too, which otherwise
// presses the focused control) and Backspace takes the last one back.
bool typeIntoFind(TypeToFind& find, char key, double now);
// Seconds from `now` until the find's pause ends, or a negative number when
// no find is under way.
double findEndsIn(const TypeToFind& find, double now);

// The first game in `order` that passes `filter` and whose title, or its name
// after the series, starts with `text` (letters in any case); -1 when none.
int findByTitle(const std::vector<GameEntry>& games, const std::vector<size_t>& order, LibraryFilter filter,
                const std::string& text);
