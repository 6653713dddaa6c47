/*
 * Draws the files page for a game whose chosen saves are gone and checks its buttons and the
 * request that a press sends. The engine command is replaced by a script that reports its
 * arguments, so a test can compare the exact command line. Requests finish in the background, so
 * their output is read only after done is set and under the slot's lock.
 */
#include "ui/pages/files_page.h"

#include <gtest/gtest.h>

#include "engine/engine_runs.h"
#include "engine/engine_support.h"
#include "engine/job_slot.h"
#include "ui/page_support.h"

namespace {

GameEntry jade() {
  GameEntry g;
  g.id = "jade";
  g.title = "Brakkus: Jade Verge";
  g.state = GameState::NeedsAttention;
  g.editDetails().reason = "The saves you chose are gone.";
  g.editDetails().discFile = "/games/jade";
  // The saves have both an override and a suggestion, which makes them the row that needs
  // attention; the update has an override only.
  g.editDetails().sources = {{"disc", "rpcs3"}, {"saves", "override"}};
  g.editDetails().savesFile = "/gone/saves";
  g.editDetails().overrides = {{"saves", "/gone/saves"}, {"update", "/u"}};
  g.editDetails().suggested = {{"saves", "/rpcs3/savedata/KVUS30404"}};
  return g;
}

struct FilesUi {
  UiHarness ui;
  FilesUi() {
    ui.state.library.games.push_back(jade());
    ui.state.places.libraryPath = "/tmp/library.json";
    ui.state.runs.engineCommand = scripted({"args"});
    runFrame(ui, drawFilesPage);
  }
  const SubmittedItem* item(const std::string& label) const { return findItem(ui.state, label); }
};

TEST(FilesPage, TheAttentionRowOffersWhatWasFound) {
  FilesUi page;
  // This label carries the found path, which tells it from the plain "Use found" buttons of the
  // rows.
  const SubmittedItem* use = page.item("Use found: /rpcs3/savedata/KVUS30404");
  ASSERT_NE(use, nullptr);
  ASSERT_TRUE(press(page.ui, use, drawFilesPage));
  ASSERT_TRUE(waitFor(page.ui.state.runs.requestSlot->done));
  EXPECT_EQ(page.ui.state.runs.currentRequestKey, "g|jade|saves");
  std::lock_guard<std::mutex> hold(page.ui.state.runs.requestSlot->lock);
  // Going back to what was found means clearing the override; the suggested path itself is not
  // sent.
  EXPECT_EQ(lastPrefixedLine(page.ui.state.runs.requestSlot->output, "ARGS "),
            R"(["clear-override", "--library", "/tmp/library.json", "--game", "jade", "--slot", "saves"])");
}

TEST(FilesPage, ButtonsOfEveryKindAndWhatARequestDisables) {
  FilesUi page;
  // Disc: folder and file; update and saves: a folder; the program: a file.
  EXPECT_NE(nthItem(page.ui.state, "Folder", 0), nullptr);
  EXPECT_NE(nthItem(page.ui.state, "File", 0), nullptr);
  // Index 2 present and index 3 absent means exactly three Browse buttons: update, program and
  // saves.
  EXPECT_NE(nthItem(page.ui.state, "Browse", 2), nullptr);
  EXPECT_EQ(nthItem(page.ui.state, "Browse", 3), nullptr);
  EXPECT_NE(nthItem(page.ui.state, "Open", 3), nullptr);
  // Only the two kinds with an override can go back to what was found.
  EXPECT_NE(nthItem(page.ui.state, "Use found", 1), nullptr);
  EXPECT_EQ(nthItem(page.ui.state, "Use found", 2), nullptr);

  page.ui.state.runs.requestSlot->busy.store(1);
  runFrame(page.ui, drawFilesPage);
  for (const SubmittedItem& item : page.ui.state.submittedItems) {
    // A running request disables every item except Open.
    EXPECT_EQ(item.disabled, item.label != "Open") << item.label;
  }
  page.ui.state.runs.requestSlot->busy.store(0);
}

TEST(FilesPage, NoSelectionSendsNothing) {
  UiHarness ui;
  runFrame(ui, drawFilesPage);
  EXPECT_TRUE(ui.state.submittedItems.empty());
  EXPECT_TRUE(ui.state.runs.currentRequestKey.empty());
}

}  // namespace
