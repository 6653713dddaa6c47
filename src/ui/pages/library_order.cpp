/*
 * Sorts the Library's games and keeps the rules of finding one by typed text. libraryOrder returns
 * indexes and leaves the games where they are; findByTitle walks such an order and returns an
 * index into the games too. The find functions take the clock as a parameter and share typedText,
 * which alone decides whether the text still counts.
 */
#include "ui/pages/library_order.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "library/game_status.h"
#include "library/play_history.h"
#include "ui/pages/library_rules.h"

namespace {

// Changes ASCII letters alone; the bytes of other UTF-8 characters are compared as they are.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool lessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return lower(x) < lower(y); });
}

bool startsNoCase(const std::string& text, const std::string& start) {
  // An empty start matches nothing, so a find emptied by Backspace selects no game.
  if (start.empty() || text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    if (lower(text[i]) != lower(start[i])) return false;
  }
  return true;
}

std::optional<int64_t> lastStartedTime(const GameEntry& game) {
  if (!wasPlayed(game)) return std::nullopt;
  return parseUtcTime(game.details().lastStarted);
}

}  // namespace

LibrarySort librarySortFrom(const std::string& preference) {
  if (preference == "recent") return LibrarySort::Recent;
  if (preference == "title") return LibrarySort::Title;
  if (preference == "year") return LibrarySort::Year;
  return LibrarySort::Series;
}

const char* librarySortValue(LibrarySort sort) {
  switch (sort) {
    case LibrarySort::Recent: return "recent";
    case LibrarySort::Title: return "title";
    case LibrarySort::Year: return "year";
    case LibrarySort::Series: break;
  }
  return "series";
}

// The text after "##" is ImGui's id and is not shown. A label's position has to equal its
// LibrarySort value, because the page casts the chosen segment to the enum.
std::vector<std::string> librarySortLabels() {
  return {"Recently played##srt0", "Title##srt1", "Release year##srt2", "Series order##srt3"};
}

// Starts from the games' own order, which is the series order. The sort is stable, so games that
// compare equal stay in that order.
std::vector<size_t> libraryOrder(const std::vector<GameEntry>& games, LibrarySort sort) {
  std::vector<size_t> order(games.size());
  std::iota(order.begin(), order.end(), size_t{0});
  auto by = [&](auto less) {
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return less(games[a], games[b]); });
  };
  switch (sort) {
    case LibrarySort::Recent:
      by([](const GameEntry& a, const GameEntry& b) {
        const auto ta = lastStartedTime(a), tb = lastStartedTime(b);
        // Two games without a time compare as equal either way round, which the sort needs of its
        // comparison.
        if (!tb) return ta.has_value();
        return ta && *ta > *tb;
      });
      break;
    case LibrarySort::Title:
      by([](const GameEntry& a, const GameEntry& b) { return lessNoCase(a.title, b.title); });
      break;
    case LibrarySort::Year:
      // A game without a year goes last rather than first.
      by([](const GameEntry& a, const GameEntry& b) {
        // Years 0, 1998 and 1995 come out as 1995, 1998, 0.
        if (b.year <= 0) return a.year > 0;
        return a.year > 0 && a.year < b.year;
      });
      break;
    case LibrarySort::Series: break;
  }
  return order;
}

std::string typedText(const TypeToFind& find, double now) {
  return now - find.lastKeyTime < kTypeToFindPause ? find.text : std::string();
}

// Builds on the text as it stands now, so a late key starts afresh: after "ma" at 5.0 s, a 't' at
// 5.6 s gives "mat", but at 6.2 s it gives "t".
bool typeIntoFind(TypeToFind& find, char key, double now) {
  const std::string text = typedText(find, now);
  const bool starts = (key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (key == kFindBackspace) {
    if (text.empty()) return false;
    find.text = text.substr(0, text.size() - 1);
  } else if (static_cast<unsigned char>(key) < 0x20 || key == 0x7F || (text.empty() && !starts)) {
    // A refused key leaves the time alone and so does not prolong the find.
    return false;
  } else {
    find.text = text + key;
  }
  find.lastKeyTime = now;
  return true;
}

// A key at 5.0 s seen from 5.3 s leaves 0.7 s.
double findEndsIn(const TypeToFind& find, double now) {
  if (typedText(find, now).empty()) return -1.0;
  return find.lastKeyTime + kTypeToFindPause - now;
}

int findByTitle(const std::vector<GameEntry>& games, const std::vector<size_t>& order, LibraryFilter filter,
                const std::string& text) {
  for (size_t j : order) {
    const GameEntry& game = games[j];
    // Checked here as well, so that an order not yet filtered can be passed.
    if (!passesFilter(game, filter)) continue;
    if (startsNoCase(game.title, text) || startsNoCase(splitTitle(game.title).name, text)) return static_cast<int>(j);
  }
  return -1;
}
