// The Library's order and type-to-find, in frames of the whole window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/pages/add_game.h"
#include "ui/kit/navigation.h"
#include "ui/settings_support.h"

namespace {

struct Shelf {
  UiHarness ui;
  Shelf() {
    // Series order; titles and years that sort otherwise.
    add("ember", "Brakkus: Ember Tide", 2009);
    add("flint", "Brakkus: Flint Ledger", 2007);
    add("garnet", "Brakkus: Crown of Garnet", 2008);
    ui.state.kit.state = "ready";
    ui.displaySize = ImVec2(1400.0f, 900.0f);
  }
  void add(const std::string& id, const std::string& title, int year) {
    GameEntry g = testGame(id, GameState::Built);
    g.title = title;
    g.year = year;
    ui.state.library.games.push_back(g);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runLauncherFrame(ui);
  }
  // The tiles' game ids as they stand on the page: left to right, top to bottom.
  std::vector<std::string> shown() {
    std::vector<const SubmittedItem*> tiles;
    for (const SubmittedItem& item : ui.state.submittedItems) {
      if (item.label.rfind("tile ", 0) == 0) tiles.push_back(&item);
    }
    std::sort(tiles.begin(), tiles.end(), [](const SubmittedItem* a, const SubmittedItem* b) {
      return a->min.y != b->min.y ? a->min.y < b->min.y : a->min.x < b->min.x;
    });
    std::vector<std::string> ids;
    for (const SubmittedItem* t : tiles) ids.push_back(t->label.substr(5));
    return ids;
  }
  std::string selected() { return ui.state.library.games[static_cast<size_t>(ui.state.nav.selectedIndex)].id; }
};

using Ids = std::vector<std::string>;

TEST(LibrarySort, TheStoredOrderAppliesToTheTilesAndTheKeyboard) {
  struct Case {
    const char* preference;
    Ids order;
  };
  const Case cases[] = {{"", {"ember", "flint", "garnet"}},
                        {"year", {"flint", "garnet", "ember"}},
                        {"recent", {"garnet", "ember", "flint"}},
                        {"title", {"garnet", "ember", "flint"}}};
  for (const Case& c : cases) {
    Shelf s;
    s.ui.state.library.games[2].hasPlay = true;
    s.ui.state.library.games[2].playRuns = 1;
    s.ui.state.library.games[2].editDetails().lastStarted = "2026-12-29T20:00:00Z";
    s.ui.state.library.librarySortPreference = c.preference;
    s.frames(3);
    EXPECT_EQ(s.shown(), c.order) << c.preference;
    EXPECT_EQ(s.selected(), "ember") << "the selection is the game it was";
    // Right moves to the tile shown next, not to the next game of the series.
    pressKey(s.ui, ImGuiKey_RightArrow);
    runLauncherFrame(s.ui);
    const Ids& o = c.order;
    const size_t at = static_cast<size_t>(std::find(o.begin(), o.end(), "ember") - o.begin());
    EXPECT_EQ(s.selected(), at + 1 < o.size() ? o[at + 1] : o[at]) << c.preference;
  }
}

TEST(LibrarySort, ChoosingAnOrderAsksTheEngineAndTheSelectionStays) {
  Shelf s;
  s.ui.state.nav.selectedIndex = 1;
  s.ui.state.runs.engineCommand = echoEngine();
  s.frames(2);
  const SubmittedItem* year = findItem(s.ui.state, "Release year");
  ASSERT_NE(year, nullptr);
  const SubmittedItem* filter = findItem(s.ui.state, "All  3");
  ASSERT_NE(filter, nullptr);
  EXPECT_NEAR(year->min.y, filter->min.y, 1.0f) << "beside the filter when both fit";
  setMouse(centreOf(*year), false);
  runLauncherFrame(s.ui);
  setMouse(centreOf(*year), true);
  runLauncherFrame(s.ui);
  setMouse(centreOf(*year), false);
  runLauncherFrame(s.ui);
  std::string key;
  EXPECT_EQ(sentRequest(s.ui.state, &key),
            (std::vector<std::string>{"set-pref", "--library", s.ui.state.places.libraryPath, "library_sort", "year"}));
  EXPECT_EQ(key, "l|library_sort");
  EXPECT_EQ(s.shown(), (Ids{"ember", "flint", "garnet"})) << "the stored order until the engine has answered";
  // The engine stored it: the library read again carries it.
  s.ui.state.library.librarySortPreference = "year";
  s.frames(2);
  EXPECT_EQ(s.shown(), (Ids{"flint", "garnet", "ember"}));
  EXPECT_EQ(s.selected(), "flint");
}

TEST(LibrarySort, TheSortGoesUnderTheFilterInANarrowWindow) {
  Shelf s;
  s.ui.displaySize = ImVec2(700.0f, 900.0f);
  s.frames(2);
  const SubmittedItem* year = findItem(s.ui.state, "Release year");
  const SubmittedItem* filter = findItem(s.ui.state, "All  3");
  ASSERT_NE(year, nullptr);
  ASSERT_NE(filter, nullptr);
  EXPECT_GT(year->min.y, filter->max.y);
}

TEST(TypeToFind, LettersMoveTheSelectionAndTheFocus) {
  Shelf s;
  s.frames(3);
  ASSERT_EQ(s.selected(), "ember");
  pressKey(s.ui, ImGuiKey_C);
  s.frames(1);
  EXPECT_EQ(s.selected(), "garnet");
  EXPECT_EQ(focusedItemLabel(s.ui.state), "tile garnet") << "the keyboard goes on from the found tile";

  // Within a second of each other the keys add up: "ef" is no title, so the
  // selection stays, where "f" alone would have found flint.
  s.frames(70);
  pressKey(s.ui, ImGuiKey_E);
  pressKey(s.ui, ImGuiKey_F);
  s.frames(1);
  EXPECT_EQ(s.selected(), "ember");
  EXPECT_EQ(s.ui.state.nav.libraryFind.text, "ef");

  // After a pause of a second, a key starts afresh.
  s.frames(70);
  pressKey(s.ui, ImGuiKey_F);
  s.frames(1);
  EXPECT_EQ(s.selected(), "flint");
  EXPECT_EQ(s.ui.state.nav.libraryFind.text, "f");

  // Escape clears what was typed at once.
  pressKey(s.ui, ImGuiKey_Escape);
  pressKey(s.ui, ImGuiKey_C);
  s.frames(1);
  EXPECT_EQ(s.selected(), "garnet");
  EXPECT_EQ(s.ui.state.nav.libraryFind.text, "c");
}

TEST(TypeToFind, NothingIsFoundWhileTheDrawerIsOpen) {
  Shelf s;
  s.frames(2);
  openAddGame(s.ui.state, s.ui.state.library.games[0]);
  s.frames(2);
  pressKey(s.ui, ImGuiKey_C);
  s.frames(1);
  EXPECT_EQ(s.selected(), "ember");
  EXPECT_EQ(s.ui.state.nav.libraryFind.text, "");
}

}  // namespace
