/*
 * Drives the add-game drawer frame by frame, as a user would, and looks at the items it submitted
 * and the state it left. DrawerUi opens it for ember, with garnet as a second game. A test then
 * changes a field, the job slot or the input, runs a frame so the drawer takes it in, and looks
 * its items up again by label. Jobs and requests are checked through the job slot and the current
 * request key.
 */
#include "ui/pages/add_game.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "engine/engine_runs.h"
#include "engine/engine_support.h"
#include "ui/kit/navigation.h"
#include "ui/page_support.h"

namespace {

GameEntry game(const std::string& id, GameState state) {
  GameEntry g;
  g.id = id;
  g.title = id;
  g.state = state;
  g.editDetails().discFile = "/";  // a folder that exists everywhere
  return g;
}

// Opening is a request that the drawer takes up while it is drawn, so two frames run here and
// tests start from a settled, open drawer.
struct DrawerUi {
  UiHarness ui;
  DrawerUi() {
    ui.state.runs.captureMode = true;
    ui.state.kit.state = "ready";
    ui.state.places.gamesFolder = "/games";
    ui.state.library.games = {game("ember", GameState::ReadyToBuild), game("garnet", GameState::Built)};
    openAddGame(ui.state, ui.state.library.games[0]);
    runFrame(ui, drawAddGame);
    runFrame(ui, drawAddGame);
  }
  // Gives null when the drawer did not submit the label, hence the checks before an item is used.
  const SubmittedItem* item(const std::string& label) const { return findItem(ui.state, label); }
};

TEST(AddGameDrawer, OpensWithTheRecordedPaths) {
  DrawerUi drawer;
  const AddGameSetup& setup = drawer.ui.state.addGame;
  EXPECT_TRUE(setup.drawerOpen);
  EXPECT_FALSE(setup.openRequested);
  EXPECT_STREQ(setup.pathFields[0].data(), "/");
  // The third field is derived: the games folder, then the game's name, here /games and ember.
  EXPECT_STREQ(setup.pathFields[2].data(), "/games/ember");
  EXPECT_EQ(setup.setupGameId, "ember");
  ASSERT_NE(drawer.item("Build"), nullptr);
  EXPECT_FALSE(drawer.item("Build")->disabled);
  // This button exists only while a path differs from the remembered one.
  EXPECT_EQ(drawer.item("Use these files"), nullptr);
  EXPECT_EQ(focusedItemLabel(drawer.ui.state), "Close");
}

TEST(AddGameDrawer, AnotherGamesBuildDisablesBuild) {
  DrawerUi drawer;
  resetJobSlot(*drawer.ui.state.runs.jobSlot, "build", "garnet", "garnet");
  // No job really runs behind this flag, so the test raises it after the reset and clears it again
  // itself.
  drawer.ui.state.runs.jobSlot->busy.store(1);
  runFrame(drawer.ui, drawAddGame);
  ASSERT_NE(drawer.item("Build"), nullptr);
  EXPECT_TRUE(drawer.item("Build")->disabled);
  drawer.ui.state.runs.jobSlot->busy.store(0);
}

TEST(AddGameDrawer, AChangedPathIsSentBeforeBuild) {
  DrawerUi drawer;
  LauncherState& st = drawer.ui.state;
  setTextField(st.addGame.pathFields[0], "/tmp");
  runFrame(drawer.ui, drawAddGame);
  ASSERT_NE(drawer.item("Use these files"), nullptr);
  // The folder exists, so the new path may be used, but Build stays off until it has been.
  EXPECT_FALSE(drawer.item("Use these files")->disabled);
  EXPECT_TRUE(drawer.item("Build")->disabled);
  ASSERT_TRUE(press(drawer.ui, drawer.item("Use these files"), drawAddGame));
  EXPECT_EQ(st.runs.currentRequestKey, "g|ember|disc");
  EXPECT_EQ(st.addGame.rememberedDiscPath, "/tmp");
  // The disc is the only change and goes out at once, so nothing is left to queue.
  EXPECT_TRUE(st.addGame.overrideQueue.empty());
  runFrame(drawer.ui, drawAddGame);
  // Nothing is changed any more: Build is there again.
  EXPECT_EQ(drawer.item("Use these files"), nullptr);
  EXPECT_FALSE(drawer.item("Build")->disabled);

  // A path that is not there cannot be used.
  setTextField(st.addGame.pathFields[0], "/no/such/disc/folder");
  runFrame(drawer.ui, drawAddGame);
  // The button is still offered because the path differs, but it is disabled because nothing is
  // found there.
  ASSERT_NE(drawer.item("Use these files"), nullptr);
  EXPECT_TRUE(drawer.item("Use these files")->disabled);
}

TEST(AddGameDrawer, APastedPathIsUsedWithoutTheQuotesAndSpacesAroundIt) {
  // The folder has to be real, because the drawer looks for the typed path on the disk.
  const std::string folder = makeTempFolder();
  for (const std::string& typed : {"\"" + folder + "\"", "  " + folder + " ", "'" + folder + "'"}) {
    SCOPED_TRACE(typed);
    DrawerUi drawer;
    LauncherState& st = drawer.ui.state;
    const SubmittedItem* button = drawer.item("Folder");
    ASSERT_NE(button, nullptr);
    // Into the disc field, just left of its Folder button, with the field's old text selected.
    clickAt(drawer.ui, ImVec2(button->min.x - 40.0f, middleOf(*button).y), drawAddGame);
    // An active item shows that the click reached the text field; otherwise the typed text would
    // go nowhere.
    ASSERT_NE(ImGui::GetCurrentContext()->ActiveId, 0u);
    // Selecting all makes the typed text replace the old path instead of being added to it. Press
    // and release are in separate frames so that ImGui sees both.
    ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, true);
    ImGui::GetIO().AddKeyEvent(ImGuiKey_A, true);
    runFrame(drawer.ui, drawAddGame);
    ImGui::GetIO().AddKeyEvent(ImGuiKey_A, false);
    ImGui::GetIO().AddKeyEvent(ImGuiMod_Ctrl, false);
    runFrame(drawer.ui, drawAddGame);
    ImGui::GetIO().AddInputCharactersUTF8(typed.c_str());
    runFrame(drawer.ui, drawAddGame);
    EXPECT_STREQ(st.addGame.pathFields[0].data(), typed.c_str()) << "the field keeps what is typed while it is typed";
    // One more frame lets the buttons follow the text that was entered in the last one.
    runFrame(drawer.ui, drawAddGame);
    // The field still holds the quotes or spaces, so being enabled shows that the status is worked
    // out from the cleaned path.
    ASSERT_NE(drawer.item("Use these files"), nullptr);
    EXPECT_FALSE(drawer.item("Use these files")->disabled) << "the path was not found";
    // Enter ends the typing: the field then shows the path it uses.
    ImGui::GetIO().AddKeyEvent(ImGuiKey_Enter, true);
    runFrame(drawer.ui, drawAddGame);
    ImGui::GetIO().AddKeyEvent(ImGuiKey_Enter, false);
    runFrame(drawer.ui, drawAddGame);
    EXPECT_EQ(std::string(st.addGame.pathFields[0].data()), folder);
    ASSERT_TRUE(press(drawer.ui, drawer.item("Use these files"), drawAddGame));
    EXPECT_EQ(st.runs.currentRequestKey, "g|ember|disc");
    // The cleaned path is remembered, not the typed one; otherwise it would count as changed
    // again.
    EXPECT_EQ(st.addGame.rememberedDiscPath, folder);
  }
}

TEST(AddGameDrawer, EscapeEndsTypingFirstAndClosesAfter) {
  DrawerUi drawer;
  LauncherState& st = drawer.ui.state;
  const SubmittedItem* folder = drawer.item("Folder");
  ASSERT_NE(folder, nullptr);
  // The disc field is just left of its Folder button.
  clickAt(drawer.ui, ImVec2(folder->min.x - 40.0f, middleOf(*folder).y), drawAddGame);
  ASSERT_TRUE(ImGui::GetCurrentContext()->ActiveId != 0);
  // The active text field takes the first Escape. The key is released before the second press, so
  // that it counts as a new press and reaches the drawer.
  ImGui::GetIO().AddKeyEvent(ImGuiKey_Escape, true);
  runFrame(drawer.ui, drawAddGame);
  ImGui::GetIO().AddKeyEvent(ImGuiKey_Escape, false);
  runFrame(drawer.ui, drawAddGame);
  EXPECT_TRUE(st.addGame.drawerOpen);
  ImGui::GetIO().AddKeyEvent(ImGuiKey_Escape, true);
  runFrame(drawer.ui, drawAddGame);
  ImGui::GetIO().AddKeyEvent(ImGuiKey_Escape, false);
  runFrame(drawer.ui, drawAddGame);
  EXPECT_FALSE(st.addGame.drawerOpen);
}

TEST(AddGameDrawer, AFinishedBuildOffersPlay) {
  DrawerUi drawer;
  LauncherState& st = drawer.ui.state;
  // Nothing reloads the library in this test, so the state a successful build leaves is set by
  // hand. The slot is never marked busy and gets its result from the parsed line, so it looks like
  // a finished build.
  st.library.games[0].state = GameState::Built;
  resetJobSlot(*st.runs.jobSlot, "build", "ember", "ember");
  parseEngineLine(*st.runs.jobSlot, "RESULT ok=1");
  runFrame(drawer.ui, drawAddGame);
  EXPECT_EQ(drawer.item("Rebuild"), nullptr);
  ASSERT_TRUE(press(drawer.ui, drawer.item("Play"), drawAddGame));
  EXPECT_FALSE(st.addGame.drawerOpen);
  // The slot is shared with the thread that runs a job, so its record is read under the lock.
  std::lock_guard<std::mutex> hold(st.runs.jobSlot->lock);
  EXPECT_EQ(st.runs.jobSlot->record.kind, "play");
  EXPECT_EQ(st.runs.jobSlot->record.id, "ember");
}

TEST(AddGameDrawer, ClosesWhenTheSelectionGoes) {
  DrawerUi drawer;
  // The library has two games, so index 5 selects none and the drawer has no game left to show.
  drawer.ui.state.nav.selectedIndex = 5;
  runFrame(drawer.ui, drawAddGame);
  EXPECT_FALSE(drawer.ui.state.addGame.drawerOpen);
}

}  // namespace
