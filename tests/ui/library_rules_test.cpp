/*
 * Checks the Library grid's arithmetic and bookkeeping without drawing a frame: the column count,
 * what the filters let through, which rows are submitted and when remembered facts are worked out
 * again. The plain rules are called straight from tables of inputs and expected results. The last
 * test instead carries one Library and one set of facts through a chain of calls, so its steps
 * build on each other and moving one changes the counts expected after it.
 */
#include "ui/pages/library_rules.h"
#include "ui/pages/library_grid_rules.h"

#include <gtest/gtest.h>

namespace {

// Width counts relative to scale: 1800 at scale 2 gives the same 3 columns as 900 at scale 1. The
// step to a fourth column is held from both sides, 1050 still giving 3 and 1120 already 4, and a
// width of 0 gives 1 column rather than none.
TEST(LibraryGrid, ColumnsFollowTheTileWidths) {
  struct Case {
    float width, scale;
    int columns;
  };
  const Case cases[] = {{900, 1, 3}, {560, 1, 2}, {500, 1, 1}, {80, 1, 1},   {1800, 2, 3},
                        {1232, 1, 4}, {260, 1, 1}, {0, 1, 1},  {1050, 1, 3}, {1120, 1, 4}};
  for (const Case& c : cases) EXPECT_EQ(gridColumns(c.width, c.scale), c.columns) << c.width << " at " << c.scale;
}

std::vector<GameEntry> games(std::initializer_list<GameState> states) {
  std::vector<GameEntry> out;
  for (GameState s : states) {
    out.emplace_back();
    out.back().state = s;
  }
  return out;
}

TEST(LibraryGrid, FilterKeepsOrMovesTheSelection) {
  // FilterNeedsSetup passes games 1 and 3, FilterFilesReady games 0 and 2. A selection that passes
  // is kept; otherwise the first passing game is taken, not the nearest: from 3 the ready filter
  // goes to 0, although 2 is closer.
  auto list = games({GameState::Built, GameState::WrongVersion, GameState::ReadyToBuild, GameState::NeedsAttention});
  EXPECT_EQ(selectionForFilter(list, 0, FilterAll), 0);
  EXPECT_EQ(selectionForFilter(list, 0, FilterNeedsSetup), 1);
  EXPECT_EQ(selectionForFilter(list, 3, FilterNeedsSetup), 3);
  EXPECT_EQ(selectionForFilter(list, 3, FilterFilesReady), 0);
  EXPECT_EQ(selectionForFilter(list, 9, FilterAll), 0);
  auto ready = games({GameState::Built, GameState::PortUpdated, GameState::Building});
  EXPECT_EQ(selectionForFilter(ready, 1, FilterNeedsSetup), 1) << "nothing passes: the selection stays";
  EXPECT_EQ(selectionForFilter({}, 0, FilterAll), 0);
}

TEST(LibraryGrid, FilesReadyStates) {
  const std::pair<GameState, bool> cases[] = {
      {GameState::Other, false},        {GameState::WrongVersion, false}, {GameState::NotPorted, false},
      {GameState::ReadyToBuild, true},  {GameState::Building, true},      {GameState::Built, true},
      {GameState::PortUpdated, true},   {GameState::NeedsAttention, false},
  };
  for (const auto& [state, ready] : cases) {
    GameEntry g;
    g.state = state;
    EXPECT_EQ(filesReady(g), ready) << static_cast<int>(state);
    // FilterNeedsSetup must stay the exact opposite of filesReady, so that a game is on one side
    // or the other.
    EXPECT_EQ(passesFilter(g, FilterNeedsSetup), !ready);
    EXPECT_TRUE(passesFilter(g, FilterAll));
  }
}

}  // namespace

// Rows that touch the view are submitted with one more on either side: 50050 to 50350 touches rows
// 500 to 503, so 499 to 504 are expected. Paging widens that margin to three rows, the height of
// the view, which gives 497 to 506, and adds the last page.
TEST(LibraryGrid, SubmitsTheRowsNearTheViewTheLastPageAndTheSelection) {
  // Rows 100 apart from y 0, a view 300 high.
  auto view = [](float top, int rows, int selected, bool paging = false) {
    GridView v;
    v.rows = rows;
    v.rowStep = 100.0f;
    v.viewTop = top;
    v.viewBottom = top + 300.0f;
    v.selectedRow = selected;
    v.paging = paging;
    return v;
  };
  auto range = [](int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
  };
  // The vectors are compared element by element, so the lower rows have to be passed first.
  auto joined = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Case {
    const char* what;
    GridView view;
    std::vector<int> rows;
  };
  // The region from 2050 to 2250 touches rows 20 to 22 and gets no margin of its own, unlike the
  // view.
  GridView asked = view(0.0f, 1000, 0);
  asked.extraTop = 2050.0f;
  asked.extraBottom = 2250.0f;
  const Case cases[] = {
      {"a grid that fits", view(0.0f, 3, 0), range(0, 2)},
      {"no rows", view(0.0f, 0, -1), {}},
      {"the top of a long grid", view(0.0f, 1000, 0), range(0, 4)},
      {"the middle, the selection in view", view(50050.0f, 1000, 501), range(499, 504)},
      {"the middle, the selection far above", view(50050.0f, 1000, 10), joined({10}, range(499, 504))},
      {"the end", view(99700.0f, 1000, 999), range(996, 999)},
      {"a page key at the top", view(0.0f, 1000, 0, true), joined(range(0, 6), range(996, 999))},
      {"a page key in the middle", view(50050.0f, 1000, 501, true), joined(range(497, 506), range(996, 999))},
      {"a region the navigation asks for", asked, joined(range(0, 4), range(20, 22))},
  };
  for (const Case& c : cases) EXPECT_EQ(rowsToSubmit(c.view), c.rows) << c.what;
}

TEST(LibraryGrid, FactsAreWorkedOutAgainOnlyWhenWhatTheyDependOnChanges) {
  Library library;
  for (const char* title : {"Brakkus: Onyx Gate", "Brakkus: Ember Road", "Brakkus: Flint Hollow"}) {
    GameEntry g;
    g.title = title;
    // The list is empty on the first pass only, so game 0 is Built and the other two are
    // NotPorted.
    g.state = library.games.empty() ? GameState::Built : GameState::NotPorted;
    library.games.push_back(g);
  }
  LibraryGridFacts facts;
  refreshGridOrder(facts, library, 1, FilterAll, LibrarySort::Title);
  // shown holds library indices in display order and place is its inverse: Ember Road is game 1
  // and comes first, so shown[0] is 1 and place[1] is 0. A game that the filter hides has place
  // -1.
  EXPECT_EQ(facts.shown, (std::vector<size_t>{1, 2, 0}));
  EXPECT_EQ(facts.place, (std::vector<int>{2, 0, 1}));
  refreshGridOrder(facts, library, 1, FilterNeedsSetup, LibrarySort::Title);
  EXPECT_EQ(facts.shown, (std::vector<size_t>{1, 2}));
  EXPECT_EQ(facts.place, (std::vector<int>{-1, 0, 1}));
  // The same library, filter and sort: kept as it was, even where the records changed underneath.
  library.games[1].state = GameState::Built;
  refreshGridOrder(facts, library, 1, FilterNeedsSetup, LibrarySort::Title);
  EXPECT_EQ(facts.shown, (std::vector<size_t>{1, 2}));
  // A reload counts the revision up.
  refreshGridOrder(facts, library, 2, FilterNeedsSetup, LibrarySort::Title);
  EXPECT_EQ(facts.shown, (std::vector<size_t>{2}));

  int measured = 0;
  auto lines = [&](const std::string& title) {
    ++measured;
    return title.size() > 18 ? 2 : 1;
  };
  // shown holds only game 2 by now, yet three titles are measured: the line count covers the whole
  // library, whatever the filter. The titles have 18, 19 and 21 characters, so the callback
  // answers 1, 2 and 2, and the largest is kept.
  refreshTitleLines(facts, library, 2, 200.0f, 18.0f, lines);
  EXPECT_EQ(facts.titleLines, 2);
  EXPECT_EQ(measured, 3);
  refreshTitleLines(facts, library, 2, 200.0f, 18.0f, lines);
  EXPECT_EQ(measured, 3) << "nothing changed";
  refreshTitleLines(facts, library, 2, 210.0f, 18.0f, lines);
  EXPECT_EQ(measured, 6) << "a new width";
  // Once a title takes every line a tile keeps, the rest need no measuring.
  library.games[0].title = std::string(100, 'x');
  // Game 0 is measured first and already reaches the limit, so the new revision costs one call: 6
  // + 1 = 7.
  refreshTitleLines(facts, library, 3, 210.0f, 18.0f, [&](const std::string& title) {
    ++measured;
    return title.size() > 50 ? kTileTitleLines : 1;
  });
  EXPECT_EQ(facts.titleLines, kTileTitleLines);
  EXPECT_EQ(measured, 7);

  LibraryCounts counts;
  EXPECT_EQ(refreshCounts(counts, library, 3).built, 2);
  EXPECT_EQ(counts.filesReady, 2);
  EXPECT_EQ(counts.games, 3);
}
