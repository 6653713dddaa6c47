// The Library's order and type-to-find, in frames of the whole window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ui/pages/add_game.h"
#include "ui/pages/library_find.h"
#include "ui/pages/library_order.h"
#include "ui/kit/navigation.h"
#include "ui/settings_support.h"

namespace {

// A launcher with three built games, wide enough for the sort control to stand beside the filter.
// Tests may change the state before the first frame; shown() reads what the last frame submitted,
// so it needs a frame to have run.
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
    // Tops are compared exactly, so tiles of one row must share the same min.y to be ordered by
    // their left edge.
    std::sort(tiles.begin(), tiles.end(), [](const SubmittedItem* a, const SubmittedItem* b) {
      return a->min.y != b->min.y ? a->min.y < b->min.y : a->min.x < b->min.x;
    });
    std::vector<std::string> ids;
    for (const SubmittedItem* t : tiles) ids.push_back(t->label.substr(5));
    return ids;
  }
  // selectedIndex counts in library.games, not in the order on the page, which is why sorting
  // again does not change the selected game.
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
    // Only garnet has been played, so "recent" puts it first and leaves ember and flint in series
    // order behind it. The record is there for the other orders too, which must ignore it.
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
    // Under "year" ember stands last, at = 2, so Right has nowhere to go and the selection stays.
    // Under the other three orders flint follows ember.
    EXPECT_EQ(s.selected(), at + 1 < o.size() ? o[at + 1] : o[at]) << c.preference;
  }
}

TEST(LibrarySort, ChoosingAnOrderAsksTheEngineAndTheSelectionStays) {
  Shelf s;
  // Game 1 is flint, second in series order and first by year, so keeping the position instead of
  // the game would show up at the end.
  s.ui.state.nav.selectedIndex = 1;
  s.ui.state.runs.engineCommand = echoEngine();
  s.frames(2);
  const SubmittedItem* year = findItem(s.ui.state, "Release year");
  ASSERT_NE(year, nullptr);
  const SubmittedItem* filter = findItem(s.ui.state, "All  3");
  ASSERT_NE(filter, nullptr);
  EXPECT_NEAR(year->min.y, filter->min.y, 1.0f) << "beside the filter when both fit";
  // A click takes three frames: the pointer arrives, the button goes down, the button comes up.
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
  // The click only sends the request. The page sorts by librarySortPreference, which the test sets
  // by hand below in place of a reload.
  EXPECT_EQ(s.shown(), (Ids{"ember", "flint", "garnet"})) << "the stored order until the engine has answered";
  // The engine stored it: the library read again carries it.
  s.ui.state.library.librarySortPreference = "year";
  s.frames(2);
  EXPECT_EQ(s.shown(), (Ids{"flint", "garnet", "ember"}));
  EXPECT_EQ(s.selected(), "flint");
}

// At half the usual width the two controls no longer fit on one line, so the top of the sort has
// to lie below the bottom of the filter.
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
  // C finds "Brakkus: Crown of Garnet", so the find matches behind the series name that the three
  // titles share.
  pressKey(s.ui, ImGuiKey_C);
  s.frames(1);
  EXPECT_EQ(s.selected(), "garnet");
  EXPECT_EQ(focusedItemLabel(s.ui.state), "tile garnet") << "the keyboard goes on from the found tile";

  // Within a second of each other the keys add up: "ef" is no title, so the
  // selection stays, where "f" alone would have found flint.
  s.frames(70);
  // The selection comes from garnet: E moves it to ember, and F then makes "ef", which matches
  // nothing and leaves it there.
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
  // Without the Escape this key would make "fc", which no title has, and the selection would stay
  // on flint.
  pressKey(s.ui, ImGuiKey_C);
  s.frames(1);
  EXPECT_EQ(s.selected(), "garnet");
  EXPECT_EQ(s.ui.state.nav.libraryFind.text, "c");
}

// Each character as the platform backend hands on its key: down in one frame, up in the next.
void typeKeys(UiHarness& ui, const std::string& text) {
  // Takes lower-case letters, digits, space and backspace only, as any other character would be
  // counted from ImGuiKey_A and land on an unrelated key. The sums rely on the digit and letter
  // keys being consecutive: 'c' is ImGuiKey_A + 2.
  for (char c : text) {
    ImGuiKey key = c == ' '                ? ImGuiKey_Space
                   : c == '\b'             ? ImGuiKey_Backspace
                   : c >= '0' && c <= '9'  ? static_cast<ImGuiKey>(ImGuiKey_0 + (c - '0'))
                                           : static_cast<ImGuiKey>(ImGuiKey_A + (c - 'a'));
    pressKey(ui, key);
  }
}

TEST(TypeToFind, SpaceGoesOnAFindAndPressesTheTileOnlyOnceTheFindHasEnded) {
  struct Case {
    const char* what;
    int games;  // 0: the shelf's three, else that many named "Game 0000" on
    const char* typed;
    const char* found;
    const char* text;
  };
  // In the Backspace row "crown ox" loses two characters and becomes "crown ", and F makes it
  // "crown f". No title matches that, so garnet remains from the earlier keys, just as in the last
  // row.
  const Case cases[] = {
      {"a title with spaces", 0, "crown of", "garnet", "crown of"},
      {"a thousand games", 1000, "game 0500", "g0500", "game 0500"},
      {"Backspace takes keys back", 0, "crown ox\b\bf", "garnet", "crown f"},
      {"a title that runs out keeps the last found", 0, "crown of garnet by", "garnet", "crown of garnet by"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shelf s;
    if (c.games > 0) {
      s.ui.state.library.games.clear();
      for (int i = 0; i < c.games; ++i) {
        // The zero-padded number gives titles of equal length, so "game 0500" names exactly one
        // game, far down the list.
        char id[16], title[24];
        std::snprintf(id, sizeof id, "g%04d", i);
        std::snprintf(title, sizeof title, "Game %04d", i);
        s.add(id, title, 2000);
      }
    }
    s.frames(3);
    typeKeys(s.ui, c.typed);
    s.frames(1);
    // A Space taken as a press would have opened the details page, as it does below once the find
    // is over.
    EXPECT_EQ(s.ui.state.nav.page, PageLibrary) << "a key of the find pressed a tile";
    EXPECT_EQ(s.selected(), c.found);
    EXPECT_EQ(s.ui.state.nav.libraryFind.text, c.text);
    // Once the pause has ended, Space presses the found tile again.
    s.frames(70);
    pressKey(s.ui, ImGuiKey_Space);
    s.frames(1);
    EXPECT_EQ(s.ui.state.nav.page, PageDetails);
    EXPECT_EQ(s.selected(), c.found);
  }
}

TEST(TypeToFind, EnterPressesTheFoundTileAndEndsTheFind) {
  Shelf s;
  s.frames(3);
  typeKeys(s.ui, "flint");
  pressKey(s.ui, ImGuiKey_Enter);
  s.frames(1);
  EXPECT_EQ(s.ui.state.nav.page, PageDetails);
  EXPECT_EQ(s.selected(), "flint");
  // Only a few frames have passed since the last letter, too few for the pause to end the find, so
  // the empty text is the work of Enter.
  EXPECT_EQ(typedText(s.ui.state.nav.libraryFind, ImGui::GetTime()), "");
}

TEST(TypeToFind, TheChipShowsTheFindWhileItLasts) {
  Shelf s;
  s.frames(3);
  const SubmittedItem* sort = findItem(s.ui.state, "Series order");
  ASSERT_NE(sort, nullptr);
  // What the frame drew in the text colour right of the sort control, on its line.
  const ImVec2 top = sort->min, bottom = sort->max;
  // The corners are held by value because they are used after further frames, while the vertices
  // are fetched on each call and so belong to the latest frame.
  auto besideTheSort = [top, bottom, &s] {
    const std::vector<ImDrawVert> drawn =
        frameVerticesOfColour(paletteColour((*s.ui.state.appearance.paletteCurrent)[PalText]));
    return std::any_of(drawn.begin(), drawn.end(), [&](const ImDrawVert& v) {
      return v.pos.x > bottom.x && v.pos.y >= top.y && v.pos.y <= bottom.y;
    });
  };
  // The baseline: the chip can only be recognised if nothing else in the text colour stands right
  // of the sort control.
  EXPECT_FALSE(besideTheSort());
  typeKeys(s.ui, "em");
  EXPECT_TRUE(besideTheSort()) << "no chip while the find lasts";
  s.frames(70);
  EXPECT_FALSE(besideTheSort()) << "the chip outlasted the find";
}

// Shifted keys follow the US layout, 5 giving '%' and the semicolon key ':'. Keys that type
// nothing give 0, while Backspace has a marker of its own so that it can shorten the text.
TEST(TypeToFind, EachKeyTypesItsCharacter) {
  struct Case {
    ImGuiKey key;
    bool shift;
    char typed;
  };
  const Case cases[] = {
      {ImGuiKey_G, false, 'g'},         {ImGuiKey_G, true, 'G'},          {ImGuiKey_5, false, '5'},
      {ImGuiKey_5, true, '%'},          {ImGuiKey_Keypad7, false, '7'},   {ImGuiKey_Space, false, ' '},
      {ImGuiKey_Semicolon, true, ':'},  {ImGuiKey_Apostrophe, false, '\''}, {ImGuiKey_Minus, false, '-'},
      {ImGuiKey_Backspace, false, kFindBackspace}, {ImGuiKey_F1, false, 0}, {ImGuiKey_LeftArrow, false, 0},
      {ImGuiKey_Enter, false, 0},       {ImGuiKey_Tab, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findCharacter(c.key, c.shift), c.typed) << ImGui::GetKeyName(c.key) << (c.shift ? " with Shift" : "");
  }
}

TEST(TypeToFind, NothingIsFoundWhileTheDrawerIsOpen) {
  Shelf s;
  s.frames(2);
  // With the drawer closed, C would select garnet. Here the key must not even be stored, or it
  // would still count as typed once the drawer closes.
  openAddGame(s.ui.state, s.ui.state.library.games[0]);
  s.frames(2);
  pressKey(s.ui, ImGuiKey_C);
  s.frames(1);
  EXPECT_EQ(s.selected(), "ember");
  EXPECT_EQ(s.ui.state.nav.libraryFind.text, "");
}

}  // namespace
