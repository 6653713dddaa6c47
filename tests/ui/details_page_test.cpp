/*
 * Draws the game details page in real ImGui frames and checks the items it submitted and the
 * vertices it drew. DetailsUi puts one game into a harness, with settings loaded and the kit
 * ready, and draws the first frame in its constructor. A test then changes the state, draws
 * another frame and looks items up by label, since a change shows only after the next runFrame.
 * Where no item exists to look up, as with the art or the title, positions come from the bounds of
 * all vertices in one palette colour.
 */
#include "ui/pages/details_page.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "engine/engine_runs.h"
#include "ui/page_support.h"

namespace {

GameEntry built(const std::string& id) {
  GameEntry g;
  g.id = id;
  g.title = "Brakkus: Garnet Crown";
  g.year = 2009;
  g.state = GameState::Built;
  g.hasBuild = true;
  g.editDetails().buildPortVersion = "0.4.3";
  return g;
}

struct DetailsUi {
  UiHarness ui;
  explicit DetailsUi(GameEntry game, float width = 1280.0f) {
    ui.displaySize = ImVec2(width, 900.0f);
    ui.state.library.games.push_back(std::move(game));
    ui.state.settings.loaded = true;
    ui.state.runs.captureMode = true;
    ui.state.kit.state = "ready";
    runFrame(ui, drawDetailsPage);
  }
  const SubmittedItem* item(const std::string& label) const { return findItem(ui.state, label); }
};

TEST(DetailsPage, ArtAndActionRowByWidth) {
  enum Art { Left, Above, None };
  struct Case {
    float width;
    Art art;
    bool manageBeside;
  };
  // Widths step the header through its layouts: art left of the text, art above it, and no art
  // with Manage pushed under Play.
  const Case cases[] = {{1000.0f, Left, true}, {700.0f, Above, true}, {300.0f, Above, true}, {210.0f, None, false}};
  for (const Case& c : cases) {
    DetailsUi page(built("garnet"), c.width);
    const SubmittedItem* play = nthItem(page.ui.state, "Play", 0);  // the header's, before the row's
    const SubmittedItem* manage = page.item("Manage");
    ASSERT_NE(play, nullptr) << c.width;
    ASSERT_NE(manage, nullptr) << c.width;
    // Width 1000 gives avail 984 and a card of min(936, 1100) = 936 starting at 24. Play then
    // starts at 24 + 24 + 128 = 176 with the art on its left, and at 48 otherwise.
    const float avail = c.width - 2.0f * 8.0f;  // less the window's padding
    const float cardLeft = std::max((avail - std::min(avail - 48.0f, 1100.0f)) / 2.0f, 24.0f);
    EXPECT_NEAR(play->min.x, cardLeft + 24.0f + (c.art == Left ? 128.0f : 0.0f), 1.0f) << c.width;
    // The generated portrait's planet ring marks where the art went.
    Bounds art = boundsOf(verticesOfColour(paletteColour(0xFFD65C8Cu)));
    EXPECT_EQ(art.empty(), c.art == None) << c.width;
    if (c.art == Left) {
      EXPECT_LT(art.max.x, play->min.x) << c.width;
    } else if (c.art == Above) {
      EXPECT_LT(art.max.y, play->min.y - 100.0f) << c.width;
    }
    // Buttons on one row share the exact same top, so the floats are compared without a tolerance.
    EXPECT_EQ(manage->min.y == play->min.y, c.manageBeside) << c.width;
    if (!c.manageBeside) {
      // At width 210 the card is 146 wide, which leaves 98 for Play after 24 of padding on both
      // sides.
      EXPECT_GT(manage->min.y, play->max.y) << c.width;
      // Play takes the whole row.
      EXPECT_NEAR(play->max.x - play->min.x, std::min(avail - 48.0f, 1100.0f) - 48.0f, 0.5f) << c.width;
    }
  }
}

TEST(DetailsPage, ALongTitleWrapsAnywhereInsideTheCard) {
  for (size_t letters : {300u, 5000u}) {
    GameEntry game = built("garnet");
    // There is no space in the title, so wrapping at word ends alone could not keep it inside the
    // card.
    game.title = std::string(letters, 'W');
    DetailsUi page(game, 1000.0f);
    const float avail = 1000.0f - 2.0f * 8.0f;
    // At this width the side margin is exactly 24, so the minimum used in the width test is not
    // needed here.
    const float cardLeft = (avail - std::min(avail - 48.0f, 1100.0f)) / 2.0f;
    const float cardRight = cardLeft + std::min(avail - 48.0f, 1100.0f);
    // The title, the status line and the facts: the page's text in the text colour.
    const Bounds title = boundsOf(verticesOfColour(paletteColour(kDarkPalette[PalText])));
    ASSERT_FALSE(title.empty()) << letters;
    EXPECT_GE(title.min.x, cardLeft) << letters;
    EXPECT_LE(title.max.x, cardRight - 24.0f + 1.0f) << letters;
    // Wrapped, not cut: the lines of the title run from the art to the card's edge.
    EXPECT_GT(title.max.y - title.min.y, 10.0f * 28.0f) << letters;
    // The room for text runs from 176 to 936, so the widest line must fill more than 0.8 * 760 =
    // 608.
    EXPECT_GT(title.max.x - title.min.x, 0.8f * (cardRight - 24.0f - (cardLeft + 24.0f + 128.0f))) << letters;
  }
}

TEST(DetailsPage, ABuildShowsItsStepsAndCancelInsteadOfThePrimaryButton) {
  GameEntry ember = built("ember");
  ember.state = GameState::ReadyToBuild;
  DetailsUi page(ember);
  EXPECT_NE(page.item("Build"), nullptr);
  {
    // The record is filled under its lock and busy is raised afterwards. The scope gives the lock
    // back before the next frame, because one thread cannot take a std::mutex twice.
    JobSlot& job = *page.ui.state.runs.jobSlot;
    resetJobSlot(job, "build", "ember", "Ember");
    std::lock_guard<std::mutex> hold(job.lock);
    job.record.progressName = "ppu-lift";
    job.record.progressPercent = 40.0f;
  }
  page.ui.state.runs.jobSlot->busy.store(1);
  runFrame(page.ui, drawDetailsPage);
  // Only the game row's Build is left, disabled.
  EXPECT_EQ(nthItem(page.ui.state, "Build", 1), nullptr);
  EXPECT_TRUE(nthItem(page.ui.state, "Build", 0)->disabled);
  // The header's Cancel and the progress row's.
  ASSERT_NE(nthItem(page.ui.state, "Cancel", 1), nullptr);
  EXPECT_EQ(page.item("Manage"), nullptr);
  {
    std::lock_guard<std::mutex> hold(page.ui.state.runs.jobSlot->lock);
    page.ui.state.runs.jobSlot->record.stopRequested = true;
  }
  runFrame(page.ui, drawDetailsPage);
  ASSERT_NE(page.item("Stopping..."), nullptr);
  EXPECT_TRUE(page.item("Stopping...")->disabled);
  // Busy was raised by hand with no run behind it, so the test lowers it again before the harness
  // is destroyed.
  page.ui.state.runs.jobSlot->busy.store(0);
}

TEST(DetailsPage, BuildWithTheKitMissingWaitsForTheKit) {
  GameEntry ember = built("ember");
  ember.state = GameState::ReadyToBuild;
  DetailsUi page(ember);
  // The first frame was drawn with the kit ready. Pressing Build now must start no job and must
  // only remember which game to build.
  page.ui.state.kit.state = "missing";
  ASSERT_TRUE(press(page.ui, page.item("Build"), drawDetailsPage));
  EXPECT_TRUE(page.ui.state.kit.buildPending);
  EXPECT_EQ(page.ui.state.kit.pendingBuildId, "ember");
  EXPECT_FALSE(jobBusy(page.ui.state.runs));
}

TEST(DetailsPage, RowButtonsAreDisabledWhileAJobRuns) {
  DetailsUi page(built("garnet"));
  ASSERT_NE(page.item("Rebuild"), nullptr);
  EXPECT_FALSE(page.item("Rebuild")->disabled);
  // The job belongs to another game, yet it blocks the buttons of this one too: one job slot
  // serves all games.
  resetJobSlot(*page.ui.state.runs.jobSlot, "play", "amber", "Amber");
  page.ui.state.runs.jobSlot->busy.store(1);
  runFrame(page.ui, drawDetailsPage);
  EXPECT_TRUE(page.item("Rebuild")->disabled);
  // Index 1 is the game row's Play; index 0 is the header's.
  EXPECT_TRUE(nthItem(page.ui.state, "Play", 1)->disabled);
  page.ui.state.runs.jobSlot->busy.store(0);
}

TEST(DetailsPage, TheLogShowsTheLast400Lines) {
  DetailsUi page(built("garnet"));
  resetJobSlot(*page.ui.state.runs.jobSlot, "build", "garnet", "Garnet");
  for (int i = 0; i < 3000; ++i) parseEngineLine(*page.ui.state.runs.jobSlot, "line " + std::to_string(i));
  parseEngineLine(*page.ui.state.runs.jobSlot, "RESULT ok=1");
  // ImGui works out a window's content size and scroll range from the frame before, so the log's
  // numbers are settled only after a second frame.
  runFrame(page.ui, drawDetailsPage);
  runFrame(page.ui, drawDetailsPage);
  ImGuiWindow* log = nullptr;
  for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows) {
    // ImGui builds a child window's name from its parent's name and an id, so the log is found by
    // a part of its name.
    if (std::string(w->Name).find("tasklog") != std::string::npos) log = w;
  }
  ASSERT_NE(log, nullptr);
  const float line = 13.0f + 2.0f;  // the mono font and the log's line spacing
  // 400 lines of 15 pixels make 6000; the tolerance of 8 lines leaves room for padding. All 3001
  // lines would give a ratio near 3001.
  EXPECT_NEAR(log->ContentSize.y / line, 400.0f, 8.0f);
  // Kept at its end.
  EXPECT_NEAR(log->Scroll.y, log->ScrollMax.y, 1.0f);
}

TEST(DetailsPage, NoSelectionDrawsTheEmptyStateOnly) {
  UiHarness ui;
  // The index points past the end of an empty library, which must count as no selection.
  ui.state.nav.selectedIndex = 3;
  runFrame(ui, drawDetailsPage);
  EXPECT_TRUE(ui.state.submittedItems.empty());
  EXPECT_FALSE(verticesOfColour(paletteColour(kDarkPalette[PalMutedText])).empty());
}

}  // namespace
