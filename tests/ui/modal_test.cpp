// The two modal layers in whole launcher frames: the add-game drawer and the
// kit dialog above it take every key, and nothing behind them reacts.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "engine/engine_runs.h"
#include "ui/pages/add_game.h"
#include "ui/kit/navigation.h"
#include "ui/page_support.h"

namespace {

struct Modals {
  UiHarness ui;
  LauncherState& st = ui.state;
  // As the capture mode stages it: the drawer asked for before the first frame.
  explicit Modals(const std::string& kit = "ready") {
    st.runs.captureMode = true;
    st.kit.state = kit;
    st.places.gamesFolder = "/games";
    GameEntry ember = testGame("ember", GameState::ReadyToBuild);
    ember.editDetails().discFile = "/";
    st.library.games = {ember, testGame("jade", GameState::Built), testGame("opal", GameState::Built)};
    st.nav.selectedIndex = 1;
  }
  void open(size_t game) {
    st.nav.selectedIndex = static_cast<int>(game);
    openAddGame(st, st.library.games[game]);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runLauncherFrame(ui);
  }
  void click(const SubmittedItem* item) {
    ASSERT_NE(item, nullptr);
    const ImVec2 at = middleOf(*item);
    for (bool down : {false, true, false}) {
      setMouse(at, down);
      runLauncherFrame(ui);
    }
  }
  // The menu is opened inside the window "root".
  bool menuOpen() const {
    return ImGui::IsPopupOpen(ImHashStr("mainmenu", 0, ImHashStr("root")), ImGuiPopupFlags_AnyPopupLevel);
  }
};

TEST(Modals, TheMenuKeysDoNothingWhileADrawerOrTheKitDialogIsShown) {
  for (ImGuiKey key : {ImGuiKey_F10, ImGuiKey_GamepadStart}) {
    for (bool kitDialog : {false, true}) {
      SCOPED_TRACE(std::string(ImGui::GetKeyName(key)) + (kitDialog ? " over the kit dialog" : " over the drawer"));
      Modals m(kitDialog ? "missing" : "ready");
      m.open(0);
      m.frames(3);
      setTextField(m.st.addGame.pathFields[2], "/typed/build/folder");
      if (kitDialog) {
        m.click(findItem(m.st, "Build"));
        ASSERT_TRUE(m.st.kit.buildPending);
      }
      pressKey(m.ui, key);
      m.frames(2);
      EXPECT_FALSE(m.menuOpen());
      EXPECT_TRUE(m.st.addGame.drawerOpen);
      EXPECT_EQ(m.st.kit.buildPending, kitDialog);
      EXPECT_STREQ(m.st.addGame.pathFields[2].data(), "/typed/build/folder");
    }
  }
  // Without a modal the same key opens the menu.
  Modals m;
  m.frames(3);
  pressKey(m.ui, ImGuiKey_F10);
  EXPECT_TRUE(m.menuOpen());
}

TEST(Modals, TheKitDialogOpensAboveTheDrawerAndLeavesItThere) {
  // How the dialog goes: its own button, Escape, or the kit arriving (the build then starts).
  enum class Leave { NotNow, Escape, KitReady };
  for (Leave leave : {Leave::NotNow, Leave::Escape, Leave::KitReady}) {
    SCOPED_TRACE(static_cast<int>(leave));
    Modals m("missing");
    m.open(0);
    m.frames(3);
    m.click(findItem(m.st, "Build"));
    ASSERT_TRUE(m.st.kit.buildPending);
    m.frames(2);
    EXPECT_NE(findItem(m.st, "Not now"), nullptr);
    EXPECT_TRUE(m.st.addGame.drawerOpen);
    EXPECT_NE(findItem(m.st, "Close"), nullptr) << "the drawer is drawn under the dialog";
    if (leave == Leave::NotNow) m.click(findItem(m.st, "Not now"));
    if (leave == Leave::Escape) pressKey(m.ui, ImGuiKey_Escape);
    if (leave == Leave::KitReady) {
      m.st.kit.buildPending = false;
      m.st.kit.state = "ready";
      resetJobSlot(*m.st.runs.jobSlot, "build", "ember", "ember");
      m.st.runs.jobSlot->busy.exchange(1);
    }
    m.frames(2);
    EXPECT_FALSE(m.st.kit.buildPending);
    EXPECT_EQ(findItem(m.st, "Not now"), nullptr);
    EXPECT_TRUE(m.st.addGame.drawerOpen);
    EXPECT_NE(findItem(m.st, "Close"), nullptr);
    EXPECT_EQ(findItem(m.st, "Build") != nullptr, leave != Leave::KitReady) << "a running build shows its steps";
    m.st.runs.jobSlot->busy.exchange(0);
  }
}

TEST(Modals, TheDrawerTakesTheFocusAndNoKeyReachesThePageBehind) {
  Modals m;
  m.open(1);
  m.frames(3);
  EXPECT_EQ(focusedItemLabel(m.st), "Close");
  for (ImGuiKey key : {ImGuiKey_LeftArrow, ImGuiKey_RightArrow, ImGuiKey_DownArrow}) pressKey(m.ui, key);
  EXPECT_EQ(m.st.nav.selectedIndex, 1) << "the Library behind keeps its selection";
  EXPECT_TRUE(m.st.addGame.drawerOpen);
  // Enter presses Close, and nothing behind the drawer.
  m.frames(1);
  m.open(1);
  m.frames(3);
  pressKey(m.ui, ImGuiKey_Enter);
  pressKey(m.ui, ImGuiKey_Enter);
  EXPECT_FALSE(m.st.addGame.drawerOpen);
  EXPECT_EQ(m.st.nav.page, PageLibrary);
  EXPECT_FALSE(jobBusy(m.st.runs));
}

TEST(Modals, ALongTitleWrapsInsideTheDrawer) {
  Modals m;
  m.ui.displaySize = ImVec2(560.0f, 720.0f);
  m.st.library.games[1].title = "Brakkus: The Very Long Subtitle of a Collector's Edition With Every Extra Disc";
  m.open(1);
  m.frames(3);
  // The title is the accent text under the heading row (whose Close has the focus ring).
  const SubmittedItem* close = findItem(m.st, "Close");
  ASSERT_NE(close, nullptr);
  std::vector<ImDrawVert> title;
  for (const ImDrawVert& v : frameVerticesOfColour(paletteColour(kDarkPalette[PalAccentText]))) {
    if (v.pos.y > close->max.y + 4.0f) title.push_back(v);
  }
  const Bounds accent = boundsOf(title);
  ASSERT_FALSE(accent.empty());
  // The drawer is the whole window here; its content ends 24 from the right edge.
  EXPECT_LE(accent.max.x, 560.0f - 24.0f + 1.0f);
  EXPECT_GT(accent.max.y - accent.min.y, 40.0f) << "two lines or more";
}

}  // namespace
