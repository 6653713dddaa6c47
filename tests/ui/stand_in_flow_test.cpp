// One game from its files to a game run, through the drawer and the Details
// page against the repository's stand-in engine, in in-process frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "engine/engine_runs.h"
#include "engine/engine_support.h"
#include "library/play_history.h"
#include "ui/pages/add_game.h"
#include "ui/pages/details_page.h"
#include "ui/pages/details_rules.h"
#include "ui/engine_fold.h"
#include "ui/pages/identify_status.h"
#include "ui/page_support.h"

namespace {

void frame(LauncherState& state) {
  foldEngineResults(state);
  drawDetailsPage(state);
  drawAddGame(state);
}

const GameEntry& selected(const LauncherState& state) {
  return state.library.games[static_cast<size_t>(state.nav.selectedIndex)];
}

JobView lastJob(LauncherState& state) { return jobView(*state.runs.jobSlot, 0); }

TEST(StandInFlow, FromAChangedDiscPathToAGameRun) {
  const std::string world = makeTempFolder() + "/world";
  const std::string make = std::string(KV_PYTHON) + " \"" KV_SOURCE_DIR "/scripts/make_demo_world.py\" \"" + world +
                           "\" --library > /dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  // Another copy of the disc, in a folder whose name an address would cut short.
  const std::string copy = world + "/Ember copy #2";
  std::filesystem::copy(world + "/world/Games/Brakkus Ember Tide [KVUS30101]", copy,
                        std::filesystem::copy_options::recursive);
  SDL_setenv_unsafe("KV_ENGINE_PACE", "30", 1);
  SDL_setenv_unsafe("KV_GAME_SECONDS", "1", 1);

  UiHarness ui;
  LauncherState& state = ui.state;
  state.places.libraryPath = world + "/library.json";
  state.places.baseFolder = world + "/";
  state.places.storageFolder = state.places.baseFolder;
  state.runs.engineCommand = {KV_PYTHON, KV_SOURCE_DIR "/tools/release/catalog.py"};
  state.kit.state = "ready";
  state.settings.loaded = true;
  reloadLibrary(state);
  ASSERT_EQ(state.library.error, "");
  for (size_t i = 0; i < state.library.games.size(); ++i) {
    if (state.library.games[i].id == "ember") state.nav.selectedIndex = static_cast<int>(i);
  }
  ASSERT_EQ(selected(state).id, "ember");
  ASSERT_EQ(selected(state).state, GameState::ReadyToBuild);

  // The drawer, and the other disc chosen with its folder chooser.
  openAddGame(state, selected(state));
  runFrame(ui, frame);
  {
    std::lock_guard<std::mutex> hold(state.runs.dialogMailbox->lock);
    state.runs.dialogMailbox->pending = true;
    state.runs.dialogMailbox->slot = 0;
    state.runs.dialogMailbox->key = "";
    state.runs.dialogMailbox->path = copy;
  }
  runFrame(ui, frame);
  ASSERT_NE(findItem(state, "Build"), nullptr);
  EXPECT_TRUE(findItem(state, "Build")->disabled);
  ASSERT_TRUE(press(ui, findItem(state, "Use these files"), frame));
  EXPECT_EQ(state.runs.currentRequestKey, "g|ember|disc");

  // The engine takes the override; the reloaded library records it and Build is there.
  ASSERT_TRUE(framesUntil(ui, frame, [&] { return !requestBusy(state.runs); }));
  EXPECT_EQ(state.runs.failedRequestMessage, "");
  EXPECT_EQ(selected(state).details().discFile, copy);
  EXPECT_EQ(selected(state).details().sources.at("disc"), "override");
  // Meanwhile the engine has said what the chosen folder holds.
  ASSERT_TRUE(framesUntil(ui, frame, [&] { return identifyAnswer(state.runs.identify, copy) != nullptr; }));
  const PathStatus line = identifiedStatus({}, copy, false, identifyAnswer(state.runs.identify, copy), PathField::GameFiles,
                                           selected(state));
  EXPECT_TRUE(line.ok);
  EXPECT_EQ(line.text, "Found: Brakkus: Ember Tide, disc version 01.00");
  runFrame(ui, frame);
  ASSERT_NE(findItem(state, "Build"), nullptr);
  ASSERT_FALSE(findItem(state, "Build")->disabled);

  // A slow build, stopped once its steps show.
  ASSERT_TRUE(press(ui, findItem(state, "Build"), frame));
  ASSERT_TRUE(framesUntil(ui, frame, [&] { return progressStep(lastJob(state).record.progressName) >= 1; }));
  EXPECT_TRUE(beingBuilt(selected(state), lastJob(state)));
  // The drawer shows the steps instead of its Build: the one left is the page's, disabled.
  EXPECT_EQ(nthItem(state, "Build", 1), nullptr);
  EXPECT_TRUE(nthItem(state, "Build", 0)->disabled);
  ASSERT_TRUE(press(ui, findItem(state, "Close"), frame));
  ASSERT_FALSE(state.addGame.drawerOpen);
  ASSERT_TRUE(press(ui, findItem(state, "Cancel"), frame));
  ASSERT_TRUE(framesUntil(ui, frame, [&] { return !jobBusy(state.runs); }));
  EXPECT_EQ(state.runs.toast.text, "Build stopped. Build again to continue where it stopped.");
  ResultRow stopped = jobResultRow(lastJob(state));
  EXPECT_EQ(stopped.value, "Stopped. Build again to continue where it stopped.");

  // Built again, quickly this time, from where it stopped.
  SDL_setenv_unsafe("KV_ENGINE_PACE", "1", 1);
  runFrame(ui, frame);
  ASSERT_EQ(primaryAction(selected(state)).label, "Build");
  ASSERT_TRUE(press(ui, findItem(state, "Build"), frame));
  ASSERT_TRUE(framesUntil(ui, frame, [&] { return !jobBusy(state.runs); }));
  EXPECT_EQ(state.runs.toast.text, selected(state).title + " is built");
  EXPECT_EQ(selected(state).state, GameState::Built);
  EXPECT_EQ(jobResultRow(lastJob(state)).title, "Last build");

  // The Details page offers Play; the game runs a second and closes.
  runFrame(ui, frame);
  ASSERT_NE(findItem(state, "Play"), nullptr);
  ASSERT_TRUE(press(ui, nthItem(state, "Play", 0), frame));
  ASSERT_TRUE(framesUntil(ui, frame, [&] { return !jobBusy(state.runs); }));
  ResultRow run = jobResultRow(lastJob(state));
  EXPECT_EQ(run.title, "Last game run");
  EXPECT_TRUE(std::regex_search(run.value, std::regex("^Closed with exit code 0 after [0-9]+ s\\.")))
      << run.value;
  // The run is in the game's play history, and the page says so.
  EXPECT_EQ(selected(state).playRuns, 1);
  EXPECT_EQ(selected(state).playSeconds, selected(state).lastPlaySeconds);
  EXPECT_EQ(selected(state).playSeconds, lastJob(state).record.gameSeconds);
  EXPECT_TRUE(std::regex_match(playedLine(selected(state), playClockNow()),
                               std::regex("^Played (under a minute|[0-9]+ min) \xC2\xB7 last played today$")))
      << playedLine(selected(state), playClockNow());
  SDL_unsetenv_unsafe("KV_ENGINE_PACE");
  SDL_unsetenv_unsafe("KV_GAME_SECONDS");
}

}  // namespace
