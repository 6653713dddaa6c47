// A replayed recording drawn on the Details page: the steps of a build still
// running, the log, and the verdict of one that ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/capture.h"
#include "ui/pages/details_page.h"
#include "ui/ui_fixture.h"

namespace {

struct ReplayFrames : UiHarness {
  std::string folder;
  ReplayFrames() {
    // One folder per test, in the platform's temporary folder.
    folder = (std::filesystem::temp_directory_path() /
              ("kv-replay-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                 .string();
    std::filesystem::create_directories(folder);
    state.runs.captureMode = true;
    state.kit.state = "ready";
    state.places.libraryPath = folder + "/library.json";
    state.library.games = {testGame("ember", GameState::ReadyToBuild)};
    state.nav.page = PageDetails;
  }
  void replay(const std::string& text) {
    std::string path = folder + "/recording.txt";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    replayRecording(state, path, state.library.games[0], false);
    runFrame(*this, [](LauncherState& st) { drawDetailsPage(st); });
  }
};

const char* kBuildAt40 =
    "LOG path=/tmp/kv/logs/ember-build.log\nGAME id=ember\nPROGRESS name=ppu-lift pct=40.0\n"
    "ppu-lift: 348 of 1221 functions lifted\n";

TEST(ReplayFrames, ABuildStillRunningShowsItsStepsAndLog) {
  ReplayFrames ui;
  ui.replay(kBuildAt40);
  // The progress row's Cancel, and the log card's folder button.
  EXPECT_NE(findItem(ui.state, "Cancel"), nullptr);
  EXPECT_NE(findItem(ui.state, "Open log folder"), nullptr);
}

TEST(ReplayFrames, AFinishedBuildShowsItsVerdictAndKeepsItsLog) {
  ReplayFrames ui;
  ui.replay(std::string(kBuildAt40) + "REASON The compiler stopped.\nRESULT ok=0 step=compile game=ember\n");
  EXPECT_EQ(findItem(ui.state, "Cancel"), nullptr);
  EXPECT_NE(findItem(ui.state, "Open log folder"), nullptr);
}

TEST(ReplayFrames, ARecordingThatStartsAGameIsAGameRun) {
  ReplayFrames ui;
  ui.state.library.games[0].state = GameState::Built;
  ui.replay("STARTED ember\nGAMELOG path=/tmp/kv/logs/ember-game.log\n");
  EXPECT_NE(findItem(ui.state, "Stop"), nullptr);
}

}  // namespace
