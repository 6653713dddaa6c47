/*
 * Checks the rules behind the library's order, its filter and finding a game by typing, without
 * drawing a window. The order functions work on indices into the list of games: a sort yields a
 * sequence of them, and the filter and the title search walk such a sequence to pick one game.
 * Typing is tested with times handed in, so no test waits for a pause to pass. The tests build
 * their games in series order, which is the order that ties fall back to.
 */
#include "ui/pages/library_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/pages/library_rules.h"

namespace {

// An empty lastStarted leaves the game without a play record, which is how the tests make one that
// was never played.
GameEntry game(const std::string& id, const std::string& title, int year, const std::string& lastStarted = "",
               GameState state = GameState::Built) {
  GameEntry g;
  g.id = id;
  g.title = title;
  g.year = year;
  g.state = state;
  // The time goes with one counted run, since a time alone does not make a game count as played.
  if (!lastStarted.empty()) {
    g.hasPlay = true;
    g.playRuns = 1;
    g.editDetails().lastStarted = lastStarted;
  }
  return g;
}

// Turns an order of indices into ids, so that a failed comparison names the games.
std::vector<std::string> ids(const std::vector<GameEntry>& games, const std::vector<size_t>& order) {
  std::vector<std::string> out;
  for (size_t i : order) out.push_back(games[i].id);
  return out;
}

using Ids = std::vector<std::string>;

// The games hold a tie or a gap for each sort: two equal times, two equal titles, two equal years,
// a missing year, a missing play record and a time that cannot be read. One title starts in lower
// case, which a plain byte comparison would put after all the others.
TEST(LibraryOrder, EachSortWithTiesAndMissingRecords) {
  // In series order, as the library reads them.
  std::vector<GameEntry> games = {
      game("ember", "Brakkus: Ember Tide", 2007, "2026-12-01T10:00:00Z"),
      game("flint", "brakkus: Flint Ledger", 2008),
      game("garnet", "Brakkus: Garnet Crown", 2008, "2026-12-29T08:00:00Z"),
      game("jade", "Brakkus: Jade Verge", 0, "2026-12-01T10:00:00Z"),
      game("onyx", "Brakkus: Onyx Harbour", 2006, "not a time"),
      game("opal", "Brakkus: Ember Tide", 2012),
  };
  // A record that counts no run is never played, whatever its time.
  games[5].hasPlay = true;
  // This is the newest time of all, so opal would lead the Recent order if the run count were not
  // looked at. It must come last.
  games[5].editDetails().lastStarted = "2026-12-30T09:00:00Z";
  struct Case {
    LibrarySort sort;
    Ids expected;
  };
  const Case cases[] = {
      {LibrarySort::Series, {"ember", "flint", "garnet", "jade", "onyx", "opal"}},
      // Played first, newest first; equal times keep the series order; never
      // played and unreadable times after, in series order.
      {LibrarySort::Recent, {"garnet", "ember", "jade", "flint", "onyx", "opal"}},
      // Letters in any case; equal titles keep the series order.
      {LibrarySort::Title, {"ember", "opal", "flint", "garnet", "jade", "onyx"}},
      // Oldest first, equal years in series order, no year last.
      {LibrarySort::Year, {"onyx", "ember", "flint", "garnet", "opal", "jade"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(games, libraryOrder(games, c.sort)), c.expected) << librarySortValue(c.sort);
  }
}

// The stored words match exactly and in lower case; anything else, such as "Title" or no text at
// all, falls back to the series order.
TEST(LibraryOrder, TheStoredPreference) {
  const std::pair<const char*, LibrarySort> cases[] = {{"recent", LibrarySort::Recent},
                                                       {"title", LibrarySort::Title},
                                                       {"year", LibrarySort::Year},
                                                       {"series", LibrarySort::Series},
                                                       {"", LibrarySort::Series},
                                                       {"Title", LibrarySort::Series}};
  for (const auto& [text, sort] : cases) {
    EXPECT_EQ(librarySortFrom(text), sort) << text;
    // Only the stored words can come back unchanged. The empty text and "Title" were read as
    // Series, whose own word is "series", so they are left out of the way back.
    if (*text && std::string(text) != "Title") {
      EXPECT_EQ(librarySortValue(sort), std::string(text));
    }
  }
}

TEST(LibraryOrder, TheFilterSelectsTheFirstShownGame) {
  std::vector<GameEntry> games = {game("ember", "Brakkus: Ember Tide", 2007, "", GameState::Other),
                                  game("flint", "Brakkus: Flint Ledger", 2008, "", GameState::Other),
                                  game("garnet", "Brakkus: Garnet Crown", 2009)};
  const std::vector<size_t> byYearDown = {2, 1, 0};
  // Garnet at index 2 is built, so this filter hides it. The search for a new selection follows
  // the order shown, 2, 1, 0, and stops at flint, index 1; going through the list from its start
  // would give ember, 0.
  EXPECT_EQ(selectionForFilter(games, byYearDown, 2, FilterNeedsSetup), 1);
  EXPECT_EQ(selectionForFilter(games, byYearDown, 0, FilterAll), 0) << "a shown game stays selected";
}

TEST(TypeToFind, KeysCollectUntilAPauseAndSpaceOrPunctuationOnlyGoOnAFind) {
  // The time is in seconds from the start of the case, and taken is the answer expected from
  // typeIntoFind: whether the find used the key or left it for something else.
  struct Key {
    char key;
    double at;
    bool taken;
  };
  struct Case {
    const char* what;
    std::vector<Key> keys;
    const char* text;  // as it stands right after the last key
  };
  const char b = kFindBackspace;
  // Two rows sit on the edge of the pause. A Space exactly kTypeToFindPause after the last key is
  // already too late and is not taken. In the Backspace row, c comes 1.4 seconds after b but only
  // 0.6 after Backspace, so it still joins the find and gives "ac".
  const Case cases[] = {
      {"a title with spaces",
       {{'g', 0.0, true}, {'a', 0.1, true}, {' ', 0.2, true}, {'c', 0.3, true}, {' ', 0.4, true}, {'b', 0.5, true}},
       "ga c b"},
      {"digits start a find and Space goes on with it", {{'0', 0.0, true}, {' ', 0.1, true}, {'5', 0.2, true}}, "0 5"},
      {"Space with no find under way is left to press", {{' ', 0.0, false}, {'j', 0.1, true}}, "j"},
      {"punctuation starts nothing but goes on a find",
       {{'-', 0.0, false}, {'.', 0.1, false}, {'j', 0.2, true}, {':', 0.3, true}, {'\'', 0.4, true}},
       "j:'"},
      {"after a pause Space presses again", {{'g', 0.0, true}, {' ', 0.0 + kTypeToFindPause, false}}, ""},
      {"after a pause a letter starts afresh", {{'g', 0.0, true}, {'j', 2.0, true}}, "j"},
      {"Backspace takes the last key back, then ends the find",
       {{'a', 0.0, true}, {'b', 0.1, true}, {b, 0.2, true}, {b, 0.3, true}, {b, 0.4, false}, {' ', 0.5, false}},
       ""},
      {"Backspace is a key of the pause", {{'a', 0.0, true}, {'b', 0.1, true}, {b, 0.9, true}, {'c', 1.5, true}}, "ac"},
      {"control characters are no text", {{'a', 0.0, true}, {'\t', 0.1, false}, {'\x7f', 0.2, false}}, "a"},
      {"upper case is kept as typed", {{'G', 0.0, true}, {'C', 0.1, true}}, "GC"},
  };
  for (const Case& c : cases) {
    // Each case has a find of its own, so no letters or times carry over from the case before.
    TypeToFind find;
    double last = 0.0;
    for (const Key& k : c.keys) {
      EXPECT_EQ(typeIntoFind(find, k.key, 10.0 + k.at), k.taken) << c.what << ": key " << static_cast<int>(k.key);
      last = 10.0 + k.at;
    }
    // The text is read at the time of the last key, so the pause cannot have emptied it; an empty
    // result comes from the keys themselves.
    EXPECT_EQ(typedText(find, last), c.text) << c.what;
  }
}

TEST(TypeToFind, ItLastsAPauseAfterItsLastKey) {
  TypeToFind find;
  // A negative answer means that no find is under way, so a caller can tell it from time left.
  EXPECT_LT(findEndsIn(find, 5.0), 0.0) << "no find";
  typeIntoFind(find, 'e', 10.0);
  typeIntoFind(find, 'm', 10.4);
  EXPECT_EQ(typedText(find, 10.5), "em");
  // The time left counts from the last key, at 10.4, and not from the first: a tenth of a second
  // later it is the pause less 0.1.
  EXPECT_DOUBLE_EQ(findEndsIn(find, 10.5), 10.4 + kTypeToFindPause - 10.5);
  EXPECT_EQ(typedText(find, 10.4 + kTypeToFindPause), "") << "a second after the last key it is gone";
  // At the exact end the answer is already negative and not zero, in step with the text, which is
  // empty at the same moment.
  EXPECT_LT(findEndsIn(find, 10.4 + kTypeToFindPause), 0.0);
}

TEST(TypeToFind, TheFirstShownTitleThatStartsWithTheText) {
  std::vector<GameEntry> games = {game("ember", "Brakkus: Ember Tide", 2007),
                                  game("flint", "Brakkus: Flint Ledger", 2008, "", GameState::Other),
                                  game("garnet", "Brakkus: Garnet Crown", 2009),
                                  game("coll", "Brakkus Collection", 2013),
                                  game("emberfall", "Emberfall", 2014)};
  // Two orders over the same games: as the list has them, and back to front. They show that the
  // first match depends on the order shown.
  const std::vector<size_t> series = {0, 1, 2, 3, 4};
  const std::vector<size_t> reversed = {4, 3, 2, 1, 0};
  struct Case {
    const std::vector<size_t>* order;
    LibraryFilter filter;
    const char* text;
    int found;
  };
  // A text can match the whole title or the name after the series, so "ember" fits both "Brakkus:
  // Ember Tide" and "Emberfall". An empty text finds nothing, although every title could be said
  // to start with it.
  const Case cases[] = {
      {&series, FilterAll, "g", 2},            // the name after the series
      {&series, FilterAll, "GAR", 2},          // letters in any case
      {&series, FilterAll, "brakkus", 0},      // the whole title
      {&series, FilterAll, "brakkusc", -1},    // the space is part of the title
      {&series, FilterAll, "collection", 3},   // split after "Brakkus "
      {&series, FilterAll, "ember", 0},        // the first in the order shown...
      {&reversed, FilterAll, "ember", 4},      // ...whichever that is
      {&series, FilterFilesReady, "f", -1},    // a hidden game is not found
      {&series, FilterAll, "z", -1},
      {&series, FilterAll, "", -1},
  };
  for (const Case& c : cases) {
    // The result is an index into the games and not a place in the order: "ember" in the reversed
    // order is found at its first place, yet gives 4.
    EXPECT_EQ(findByTitle(games, *c.order, c.filter, c.text), c.found) << c.text;
  }
}

}  // namespace
