// The capture set-up's replayed recording and pre-loaded settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/capture.h"
#include "engine/engine_fold.h"
#include "engine/engine_runs.h"
#include "../engine/engine_support.h"

namespace {

struct Capturing {
  LauncherState state;
  std::string folder = makeTempFolder();
  GameEntry game;
  Capturing() {
    state.captureMode = true;
    state.kit.state = "ready";
    state.libraryPath = folder + "/library.json";
    game.id = "ember";
    game.title = "Ember";
  }
  std::string replay(const std::string& text, bool kitScreen = false) {
    std::string path = folder + "/recording.txt";
    writeFile(path, text);
    replayRecording(state, path, game, kitScreen);
    std::lock_guard<std::mutex> hold(state.jobSlot->lock);
    return state.jobSlot->kind;
  }
};

TEST(Replay, TheRecordingChoosesTheKindAndWhetherItStillRuns) {
  struct Case {
    const char* what;
    std::string text;
    bool kitScreen;
    std::string kind;
    bool running;
  };
  const Case cases[] = {
      {"a build under way", "PROGRESS name=compile pct=40\nLOG path=/l\n", false, "build", true},
      {"a finished build", "RESULT ok=1", false, "build", false},
      {"a game still running", "STARTED ember\nGAMELOG path=/g\n", false, "play", true},
      {"a game that ended", "LOG path=/l\nSTARTED ember\nEXITED code=0\n", false, "play", false},
      {"STARTED inside a line", "x STARTED y\n", false, "build", true},
      {"a kit download", "STARTED ember\nPROGRESS name=download pct=10\n", true, "kit", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Capturing cap;
    EXPECT_EQ(cap.replay(c.text, c.kitScreen), c.kind);
    EXPECT_EQ(jobBusy(cap.state), c.running);
    foldEngineResults(cap.state);
    EXPECT_EQ(jobBusy(cap.state), c.running);
    EXPECT_TRUE(cap.state.toast.text.empty());
  }
}

TEST(Replay, EveryPieceIsALineAndTheLastOnlyWhenNotEmpty) {
  Capturing cap;
  cap.replay("one\r\n\nPROGRESS name=stage pct=90\nlast");
  EXPECT_EQ(slotLines(*cap.state.jobSlot), (std::vector<std::string>{"one", "", "last"}));
  Capturing ended;
  ended.replay("RESULT ok=1\n");
  EXPECT_EQ(slotLines(*ended.state.jobSlot), std::vector<std::string>{"RESULT ok=1"});
  std::lock_guard<std::mutex> hold(ended.state.jobSlot->lock);
  EXPECT_TRUE(ended.state.jobSlot->holdOutcome);
}

TEST(Replay, AnUnreadableFileChangesNothing) {
  Capturing cap;
  replayRecording(cap.state, cap.folder + "/missing.txt", cap.game, false);
  std::lock_guard<std::mutex> hold(cap.state.jobSlot->lock);
  EXPECT_TRUE(cap.state.jobSlot->kind.empty());
  EXPECT_FALSE(cap.state.jobSlot->holdOutcome);
}

TEST(LiveReport, NamesTheJobAndItsLastEightLines) {
  Capturing cap;
  EXPECT_EQ(liveReport(cap.state), "live: task=(none) result=-1 proc=0 lines=0\n");
  cap.replay("1\n2\n3\n4\n5\n6\n7\n8\n9\nRESULT ok=1\n");
  EXPECT_EQ(liveReport(cap.state),
            "live: task=build result=1 proc=0 lines=10\n"
            "live: 3\nlive: 4\nlive: 5\nlive: 6\nlive: 7\nlive: 8\nlive: 9\nlive: RESULT ok=1\n");
}

TEST(PreloadedSettings, ArriveAsAFinishedLoadForTheFirstFrame) {
  Capturing cap;
  cap.state.engineCommand = scripted({"out:{\"shared\":{\"display.mode\":\"borderless\"}}", "exit:0"});
  preloadSettings(cap.state, false);
  EXPECT_TRUE(cap.state.settings.loading);
  EXPECT_FALSE(cap.state.settings.loaded);
  EXPECT_EQ(cap.state.currentRequestKey, "s|load");
  EXPECT_TRUE(requestBusy(cap.state));
  foldEngineResults(cap.state);
  EXPECT_FALSE(requestBusy(cap.state));
  EXPECT_EQ(cap.state.settings.shared.at("display.mode"), "borderless");
}

TEST(PreloadedSettings, TheSettingsPageAlsoGetsTheOnlineAnswer) {
  Capturing cap;
  cap.state.engineCommand = scripted({"out:{\"method\":\"repsn\",\"repsn\":{\"server\":\"s.example\"}}"});
  preloadSettings(cap.state, true);
  EXPECT_TRUE(cap.state.settings.loaded);
  EXPECT_EQ(cap.state.online.method, "repsn");
  EXPECT_STREQ(cap.state.onlineFields.server.data(), "s.example");

  Capturing failing;
  failing.state.engineCommand = scripted({"out:no shared folder", "exit:4"});
  preloadSettings(failing.state, true);
  EXPECT_EQ(failing.state.online.error, "no shared folder");
  foldEngineResults(failing.state);
  EXPECT_EQ(failing.state.settings.error, "no shared folder");
}

}  // namespace
