// The Library page drawn in-process inside the window frame.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "ui/kit/accent_palette.h"
#include "ui/kit/kit.h"
#include "ui/engine_fold.h"
#include "ui/frame_rules.h"
#include "ui/kit/navigation.h"
#include "ui/pages/library_rules.h"
#include "ui/ui_fixture.h"

namespace {

// Adds games to a library before its first frame. A test that changes the library after frames
// have run also raises libraryRevision, as the reload test does.
UiHarness& withGames(UiHarness& ui, std::initializer_list<std::pair<const char*, GameState>> games) {
  for (const auto& [id, state] : games) ui.state.library.games.push_back(testGame(id, state));
  ui.state.kit.state = "ready";
  return ui;
}

// The pointers lead into the list of submitted items, which frames fill anew, so the tests call
// this again after each run of frames rather than keep the result.
std::vector<const SubmittedItem*> tiles(const LauncherState& state) {
  std::vector<const SubmittedItem*> out;
  for (const SubmittedItem& item : state.submittedItems) {
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    if (item.label.rfind("tile ", 0) == 0) out.push_back(&item);
  }
  return out;
}

// The item must exist, as it is read without a check; callers pass a label they know was
// submitted.
ImVec2 centre(const SubmittedItem* item) {
  return ImVec2((item->min.x + item->max.x) / 2.0f, (item->min.y + item->max.y) / 2.0f);
}

// Whether the body, between the header and the status bar, drew this colour.
bool bodyDrew(uint32_t rgba) {
  // The limits are the header's 64 and the status bar's 36 in a window 720 high, so this is for
  // tests that keep that height.
  for (const ImDrawVert& v : frameVerticesOfColour(paletteColour(rgba))) {
    if (v.pos.y > 64.0f && v.pos.y < 720.0f - 36.0f) return true;
  }
  return false;
}

void frames(UiHarness& ui, int n) {
  for (int i = 0; i < n; ++i) runLauncherFrame(ui);
}

// Presses and releases the mouse on an item over three frames.
void click(UiHarness& ui, ImVec2 at) {
  // The first frame only moves the mouse, so the item is hovered before the button goes down. The
  // place is passed by value, and the caller's item need not outlive these frames.
  setMouse(at, false);
  runLauncherFrame(ui);
  setMouse(at, true);
  runLauncherFrame(ui);
  setMouse(at, false);
  runLauncherFrame(ui);
}

TEST(LibraryPage, ColumnsForThePageWidth) {
  struct Case {
    float w;
    int columns;
  };
  const Case cases[] = {{900, 3}, {560, 2}, {500, 1}};
  for (const Case& c : cases) {
    UiHarness ui;
    withGames(ui, {{"ember", GameState::Built}, {"flint", GameState::Built}, {"garnet", GameState::Built}});
    // The page keeps 24 on both sides; tall enough that the body needs no scroll bar.
    ui.displaySize = ImVec2(c.w + 48.0f, 1400.0f);
    frames(ui, 2);
    // Tiles of one column share their left edge, so the number of different edges is the number of
    // columns. Three games are enough to fill the widest case.
    std::set<float> lefts;
    for (const SubmittedItem* t : tiles(ui.state)) lefts.insert(t->min.x);
    EXPECT_EQ(static_cast<int>(lefts.size()), c.columns) << c.w;
    EXPECT_FLOAT_EQ(*lefts.begin(), 24.0f);
    const SubmittedItem* first = tiles(ui.state).front();
    // The gaps of 16 between columns come off the width before it is shared out: 900 gives (900 -
    // 32) / 3, about 289.33, and 560 gives (560 - 16) / 2 = 272.
    EXPECT_NEAR(first->max.x - first->min.x, (c.w - 16.0f * static_cast<float>(c.columns - 1)) / static_cast<float>(c.columns), 0.01f);
    // The rule that works out the columns must agree with the tiles actually drawn.
    EXPECT_EQ(gridColumns(c.w, 1.0f), c.columns);
  }
}

TEST(LibraryPage, TheFilterMovesTheSelection) {
  UiHarness ui;
  withGames(ui, {{"ember", GameState::Built}, {"flint", GameState::ReadyToBuild}, {"garnet", GameState::WrongVersion}});
  frames(ui, 2);
  ASSERT_EQ(tiles(ui.state).size(), 3u);
  // The filter buttons carry their counts in the label, two spaces before the number, so finding
  // the button also checks the count.
  click(ui, centre(findItem(ui.state, "Needs setup  1")));
  EXPECT_EQ(ui.state.nav.libraryFilter, FilterNeedsSetup);
  EXPECT_EQ(ui.state.nav.selectedIndex, 2) << "the built game is hidden: the first that needs setup";
  ASSERT_EQ(tiles(ui.state).size(), 1u);
  EXPECT_EQ(tiles(ui.state)[0]->label, "tile garnet");
  click(ui, centre(findItem(ui.state, "Files ready  2")));
  // Garnet is hidden again by this filter, so the selection moves to the first game that has its
  // files, ember.
  EXPECT_EQ(ui.state.nav.selectedIndex, 0);
  click(ui, centre(findItem(ui.state, "All  3")));
  EXPECT_EQ(ui.state.nav.selectedIndex, 0) << "a shown game stays selected";
  EXPECT_EQ(tiles(ui.state).size(), 3u);
}

TEST(LibraryPage, NoGamesHereKeepsTheSelection) {
  UiHarness ui;
  withGames(ui, {{"ember", GameState::Built}, {"flint", GameState::PortUpdated}});
  // The second game is selected, so that a selection reset to the first would be noticed.
  ui.state.nav.selectedIndex = 1;
  frames(ui, 2);
  click(ui, centre(findItem(ui.state, "Needs setup  0")));
  EXPECT_EQ(ui.state.nav.libraryFilter, FilterNeedsSetup);
  EXPECT_TRUE(tiles(ui.state).empty());
  // With no game shown there is nothing to move the selection to, so it stays on a game that is
  // hidden.
  EXPECT_EQ(ui.state.nav.selectedIndex, 1);
  // The block's title and message are drawn in the text colour below the filter.
  const SubmittedItem* filter = findItem(ui.state, "Needs setup  0");
  // Looking from 100 below the filter leaves out the filter's own labels, and stopping 36 above
  // the bottom leaves out the status bar.
  bool textBelow = false;
  for (const ImDrawVert& v : frameVerticesOfColour(paletteColour(kDarkPalette[PalText]))) {
    textBelow = textBelow || (v.pos.y > filter->max.y + 100.0f && v.pos.y < 720.0f - 36.0f);
  }
  EXPECT_TRUE(textBelow);
}

TEST(LibraryPage, KeyboardMovesTheSelectionAndTheMouseDoesNot) {
  UiHarness ui;
  withGames(ui, {{"ember", GameState::Built}, {"flint", GameState::ReadyToBuild}, {"garnet", GameState::WrongVersion}});
  frames(ui, 3);
  const ImVec2 flint = centre(findItem(ui.state, "tile flint"));
  setMouse(flint, false);
  frames(ui, 3);
  EXPECT_EQ(ui.state.nav.selectedIndex, 0) << "hovering does not select";
  // The mouse leaves the tile before the key is pressed, so the move that follows is the
  // keyboard's alone.
  setMouse(ImVec2(5.0f, 400.0f), false);
  pressKey(ui, ImGuiKey_RightArrow);
  runLauncherFrame(ui);
  EXPECT_EQ(ui.state.nav.selectedIndex, 1);
  click(ui, centre(findItem(ui.state, "tile garnet")));
  EXPECT_EQ(ui.state.nav.page, PageDetails);
  // A click selects the tile as well as opening its page, so Details shows the game that was
  // clicked.
  EXPECT_EQ(ui.state.nav.selectedIndex, 2);
}

TEST(LibraryPage, FirstStartLineWhileTheScanRunsThenTheErrorBlock) {
  UiHarness ui;
  LauncherState& st = ui.state;
  // A file that does not exist gives a library with an error, which is what both halves of the
  // test start from.
  st.library = readLibrary("/nonexistent/korvane/library.json");
  ASSERT_FALSE(st.library.error.empty());
  RunSlot& slot = *st.runs.requestSlot;
  // The running scan is staged by hand: the slot is busy and its key is the one the state holds as
  // the current request. No engine is started.
  slot.busy.exchange(1);
  slot.key = "l|first_scan";
  st.runs.currentRequestKey = "l|first_scan";
  frames(ui, 2);
  const Palette& pal = kDarkPalette;
  // The muted first-start line with "Checking..." under it; no block yet,
  // whose title and message are in the text colour.
  EXPECT_TRUE(bodyDrew(pal[PalMutedText]));
  EXPECT_TRUE(bodyDrew(pal[PalAccentText]));
  EXPECT_FALSE(bodyDrew(pal[PalText]));
  EXPECT_FALSE(bodyDrew(pal[PalErrorText]));
  EXPECT_EQ(libraryBlock(st.library, st.runs.currentRequestKey), LibraryBlock::FirstStart);

  {
    // The result is written under the slot's lock and done is raised only afterwards, so that
    // whoever sees done finds the output and the exit status complete.
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.output = "REASON The folder could not be scanned\n";
    slot.exitStatus = 1;
  }
  slot.done.exchange(1);
  // A single frame must take in the result, record the failed key and show the error block.
  runLauncherFrame(ui);
  EXPECT_EQ(st.runs.failedRequestKey, "l|first_scan");
  EXPECT_EQ(libraryBlock(st.library, st.runs.currentRequestKey), LibraryBlock::LoadError);
  EXPECT_TRUE(bodyDrew(pal[PalText])) << "the error block";
  EXPECT_TRUE(bodyDrew(pal[PalErrorText])) << "the scan's failure line";
  // The accent colour belonged to "Checking...", which must be gone now that the scan has ended.
  EXPECT_FALSE(bodyDrew(pal[PalAccentText]));
}

TEST(LibraryPage, AStartFailureUnderAnEmptyStateWrapsInItsColumnWithItsReasonInFull) {
  struct Case {
    const char* what;
    bool noGames;
  };
  // The failure line stands under two different empty states, each with the key of the request
  // that belongs to it.
  for (const Case& c : {Case{"the library could not be read", false}, Case{"no games yet", true}}) {
    SCOPED_TRACE(c.what);
    UiHarness ui;
    LauncherState& st = ui.state;
    if (c.noGames) {
      st.library.noGames = true;
      st.runs.failedRequestKey = "l|library_folders";
    } else {
      st.library = readLibrary("/nonexistent/korvane/library.json");
      st.runs.failedRequestKey = "l|first_scan";
    }
    // The folder's name is 162 letters without a space, so it has no place to wrap and has to be
    // shortened to stay within the column.
    const std::string engine = "C:\\" + std::string(12, 'D') + std::string(150, 'x') + "\\python\\pythonw.exe";
    st.runs.failedRequestMessage = "Could not start the engine (" + engine + "): The system cannot find the file specified.";
    frames(ui, 3);
    const Bounds red = boundsOf(frameVerticesOfColour(paletteColour(kDarkPalette[PalErrorText])));
    ASSERT_FALSE(red.empty());
    // Within the column of the empty state's title and message (drawn in the text colour).
    std::vector<ImDrawVert> text = frameVerticesOfColour(paletteColour(kDarkPalette[PalText]));
    // Texts of the header and the status bar have the same colour and would widen the bounds; 684
    // is the window's 720 less the bar's 36.
    text.erase(std::remove_if(text.begin(), text.end(), [](const ImDrawVert& v) { return v.pos.y < 64.0f || v.pos.y > 684.0f; }),
               text.end());
    const Bounds block = boundsOf(text);
    // The column is centred as they are, as wide as a wide window gives it.
    const float centre = (block.min.x + block.max.x) / 2.0f;
    // With far more room than needed, the column takes its greatest width, so half of it is the
    // farthest that the line may reach from the centre.
    const float half = emptyStateColumn(st, 10000.0f).width / 2.0f;
    EXPECT_GE(red.min.x, centre - half - 1.0f);
    EXPECT_LE(red.max.x, centre + half + 1.0f);
    // Two lines at least: the shortened path on one, the reason wrapped after it.
    EXPECT_GT(red.max.y - red.min.y, 2.0f * 15.0f);
  }
}

TEST(LibraryPage, OnlyTheTileBeingBuiltHasTheProgressLine) {
  UiHarness ui;
  withGames(ui, {{"ember", GameState::Built}, {"flint", GameState::Building}, {"garnet", GameState::ReadyToBuild}});
  JobSlot& job = *ui.state.runs.jobSlot;
  // The job names flint, and that is what ties the progress to one tile; the other two must stay
  // without a line.
  resetJobSlot(job, "build", "flint", "Brakkus: flint");
  {
    // The record is shared under the job's lock, so it is changed only while that is held. The
    // slot is marked busy after the record is complete.
    std::lock_guard<std::mutex> hold(job.lock);
    job.record.progressPercent = 50.0f;
    job.record.holdOutcome = true;
  }
  job.busy.exchange(1);
  frames(ui, 2);
  for (const SubmittedItem* t : tiles(ui.state)) {
    // Drops the five characters of "tile " and leaves the game's id, from which its accent colour
    // is taken.
    const std::string id = t->label.substr(5);
    std::vector<ImDrawVert> line;
    for (const ImDrawVert& v :
         frameVerticesOfColour(paletteColour(accentPalette(kDarkPalette, id)[PalAccent]))) {
      // Only a thin band near the tile's lower edge counts, so other things drawn in the same
      // accent colour are not taken for the progress line.
      if (v.pos.y >= t->max.y - 8.5f && v.pos.y <= t->max.y - 4.5f && v.pos.x >= t->min.x && v.pos.x <= t->max.x) {
        line.push_back(v);
      }
    }
    if (id != "flint") {
      EXPECT_TRUE(line.empty()) << id;
      continue;
    }
    ASSERT_FALSE(line.empty());
    const Bounds b = boundsOf(line);
    EXPECT_NEAR(b.min.x, t->min.x + 18.0f, 1.0f);
    // The line runs between margins of 18, and half of that length is filled at 50 percent: a tile
    // 300 wide has 264 between the margins and shows 132.
    EXPECT_NEAR(b.max.x - b.min.x, (t->max.x - t->min.x - 36.0f) * 0.5f, 1.5f);
  }
}

TEST(LibraryPage, ALongTitleIsCutAndStretchesNoTile) {
  struct Case {
    const char* what;
    std::string title;
  };
  const Case cases[] = {
      {"300 letters without a space", std::string(300, 'A')},
      {"5,000 letters without a space", std::string(5000, 'W')},
      {"many words", [] {
         std::string t;
         for (int i = 0; i < 200; ++i) t += "Garnet ";
         return t;
       }()},
  };
  for (const Case& c : cases) {
    UiHarness ui;
    ui.displaySize = ImVec2(1100.0f, 700.0f);
    withGames(ui, {{"ember", GameState::Built}, {"flint", GameState::Built}, {"garnet", GameState::Built}});
    // The long title goes to the middle one of three tiles, so it has a neighbour on either side
    // that it could run into.
    ui.state.library.games[1].title = c.title;
    frames(ui, 2);
    ASSERT_EQ(tiles(ui.state).size(), 3u) << c.what;
    // Three lines of Bold 18 at most, above the tile's fixed 160.
    for (const SubmittedItem* t : tiles(ui.state)) EXPECT_FLOAT_EQ(t->max.y - t->min.y, 160.0f + 3.0f * 18.0f) << c.what;
    // The title's letters stay inside its tile, above the status line: the
    // text drawn between its neighbours, below the art and above the status.
    const SubmittedItem* flint = findItem(ui.state, "tile flint");
    const float from = findItem(ui.state, "tile ember")->max.x, to = findItem(ui.state, "tile garnet")->min.x;
    std::vector<ImDrawVert> letters;
    for (const ImDrawVert& v : frameVerticesOfColour(paletteColour(kDarkPalette[PalText]))) {
      // The search reaches sideways to the neighbours and not just to the tile's own edges.
      // Letters that ran over the edge are thus collected, and fail the bounds below.
      if (v.pos.x > from && v.pos.x < to && v.pos.y > flint->min.y + 75.0f && v.pos.y < flint->max.y - 60.0f) {
        letters.push_back(v);
      }
    }
    ASSERT_FALSE(letters.empty()) << c.what;
    const Bounds b = boundsOf(letters);
    EXPECT_GE(b.min.x, flint->min.x + 17.0f) << c.what;
    EXPECT_LE(b.max.x, flint->max.x - 17.0f) << c.what;
    // The art ends 80 below the tile's top; three lines of 18 and 2 of tolerance put the lowest
    // letter at 136 at most.
    EXPECT_LE(b.max.y, flint->min.y + 80.0f + 3.0f * 18.0f + 2.0f) << c.what;
  }
}

// Keyboard and controller navigation reach every game of a large library,
// although a frame submits only the rows near the view.
TEST(LibraryPage, TheArrowsWalkFromTheFirstTileToTheLastOfTenThousand) {
  UiHarness ui;
  LauncherState& st = ui.state;
  for (int i = 0; i < 10000; ++i) {
    char id[16];
    // The number is padded to five digits, so the labels built further down match these ids
    // exactly.
    std::snprintf(id, sizeof id, "game-%05d", i);
    st.library.games.push_back(testGame(id, i % 3 == 0 ? GameState::Built : GameState::NotPorted));
  }
  st.kit.state = "ready";
  frames(ui, 3);
  ASSERT_EQ(focusedItemLabel(st), "tile game-00000");
  std::set<float> lefts;
  for (const SubmittedItem* t : tiles(st)) lefts.insert(t->min.x);
  // The columns are counted from the drawn tiles, since a step down moves the selection by one
  // whole row.
  const int columns = static_cast<int>(lefts.size());
  ASSERT_GE(columns, 2);
  EXPECT_LT(tiles(st).size(), 200u) << "only the rows near the view are submitted";
  // Outside the window the mouse hovers over nothing and cannot disturb the keyboard's focus.
  setMouse(ImVec2(-100.0f, -100.0f), false);
  // In view means submitted and wholly between the header and the status bar; a tile that was not
  // submitted counts as out of view.
  auto inView = [&](const std::string& label) {
    const SubmittedItem* item = findItem(st, label);
    return item && item->min.y >= 64.0f && item->max.y <= ui.displaySize.y - 36.0f;
  };
  int expected = 0;
  for (ImGuiKey key : {ImGuiKey_DownArrow, ImGuiKey_RightArrow}) {
    const int step = key == ImGuiKey_DownArrow ? columns : 1;
    // Down goes on while a whole row is left, then Right walks the rest of the last row. With 4
    // columns Down ends at 9996, as 10000 would be past the end, and Right takes the last three
    // steps.
    while (expected + step < 10000) {
      pressKey(ui, key);
      expected += step;
      char label[24];
      std::snprintf(label, sizeof label, "tile game-%05d", expected);
      // Selection and focus must have moved as soon as the key was pressed; the scrolling is given
      // one more frame before it is checked.
      ASSERT_EQ(st.nav.selectedIndex, expected) << label;
      ASSERT_EQ(focusedItemLabel(st), label);
      runLauncherFrame(ui);
      ASSERT_TRUE(inView(label)) << label << " is scrolled into view";
    }
  }
  EXPECT_EQ(st.nav.selectedIndex, 9999);
  // Back up a row, as from the last one.
  pressKey(ui, ImGuiKey_UpArrow);
  EXPECT_EQ(st.nav.selectedIndex, 9999 - columns);
  // The page keys move the focus to a tile the new view shows, rows that the
  // frame before had not submitted.
  pressKey(ui, ImGuiKey_Home);
  runLauncherFrame(ui);
  EXPECT_TRUE(inView(focusedItemLabel(st))) << focusedItemLabel(st);
  pressKey(ui, ImGuiKey_DownArrow);
  runLauncherFrame(ui);
  // The index is read after an arrow key, which selects the tile it moves to from wherever Home
  // put the focus. Home is only held to a tile near the top, so the limit is four rows.
  const int nearTop = st.nav.selectedIndex;
  EXPECT_LT(nearTop, 4 * columns);
  pressKey(ui, ImGuiKey_PageDown);
  runLauncherFrame(ui);
  EXPECT_TRUE(inView(focusedItemLabel(st))) << focusedItemLabel(st);
  pressKey(ui, ImGuiKey_DownArrow);
  // The arrow alone would add exactly one row, so anything beyond that must come from Page Down.
  EXPECT_GT(st.nav.selectedIndex, nearTop + columns);
  pressKey(ui, ImGuiKey_End);
  runLauncherFrame(ui);
  pressKey(ui, ImGuiKey_DownArrow);
  runLauncherFrame(ui);
  // End, like Home, is held to the last four rows and not to one certain tile.
  EXPECT_GE(st.nav.selectedIndex, 10000 - 4 * columns) << focusedItemLabel(st);
  EXPECT_TRUE(inView(focusedItemLabel(st))) << focusedItemLabel(st);
}

TEST(LibraryPage, TheStatusBarAndFilterCountsFollowAReload) {
  UiHarness ui;
  withGames(ui, {{"ember", GameState::Built}, {"flint", GameState::NotPorted}});
  frames(ui, 2);
  // Both games count under All, but the one that is not ported is not among those with their files
  // ready.
  ASSERT_NE(findItem(ui.state, "All  2"), nullptr);
  ASSERT_NE(findItem(ui.state, "Files ready  1"), nullptr);
  // A library read anew: one more game, and the second one built.
  Library fresh = ui.state.library;
  fresh.games[1].state = GameState::Built;
  fresh.games.push_back(testGame("garnet", GameState::NotPorted));
  ui.state.library = fresh;
  // A reload is a new library together with a raised revision; the counts below are read after
  // frames that have seen both.
  ++ui.state.libraryRevision;
  frames(ui, 2);
  EXPECT_NE(findItem(ui.state, "All  3"), nullptr);
  EXPECT_NE(findItem(ui.state, "Files ready  2"), nullptr);
  EXPECT_EQ(tiles(ui.state).size(), 3u);
  EXPECT_EQ(buildCountText(ui.state.libraryCounts), "2 of 3 builds available");
}

TEST(LibraryPage, UnofficialCardsOfferTheirButtons) {
  UiHarness ui;
  withGames(ui, {{"ember", GameState::Built}});
  Library& lib = ui.state.library;
  lib.unofficialEnabled = true;
  UnofficialProject ready;
  ready.id = "alpha";
  ready.title = "Alpha";
  ready.project = "Alpha Port";
  ready.state = "ready";
  ready.exe = "/games/alpha/alpha.exe";
  ready.reason = "Ready to start.";
  // The second project is a copy, so it keeps the first one's title, path and reason. What its
  // card offers differently comes from its state and not from a missing path.
  UnofficialProject absent = ready;
  absent.id = "beta";
  absent.state = "absent";
  lib.unofficialProjects = {ready, absent};
  frames(ui, 2);
  int plays = 0, chooses = 0, pages = 0, forgets = 0;
  for (const SubmittedItem& item : ui.state.submittedItems) {
    // Both cards use the same labels, so the buttons are counted rather than found; each
    // comparison adds 1 or 0.
    plays += item.label == "Play";
    chooses += item.label == "Choose .exe";
    pages += item.label == "Project page";
    forgets += item.label == "Forget exe";
  }
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(chooses, 1);
  // Both cards have a project page, while each of the other three buttons appears once, so those
  // depend on the project's state.
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(forgets, 1);
  EXPECT_FALSE(findItem(ui.state, "Forget exe")->disabled);

  // While a request runs, the buttons that change which file is used are disabled, but a game can
  // still be started.
  ui.state.runs.requestSlot->busy.exchange(1);
  runLauncherFrame(ui);
  EXPECT_TRUE(findItem(ui.state, "Forget exe")->disabled);
  EXPECT_TRUE(findItem(ui.state, "Choose .exe")->disabled);
  EXPECT_FALSE(findItem(ui.state, "Play")->disabled);
  ui.state.runs.requestSlot->busy.exchange(0);

  // The library is held by reference, so switching the projects off reaches the state itself, and
  // the next frame must no longer show a card.
  lib.unofficialEnabled = false;
  runLauncherFrame(ui);
  EXPECT_EQ(findItem(ui.state, "Project page"), nullptr);
}

}  // namespace
