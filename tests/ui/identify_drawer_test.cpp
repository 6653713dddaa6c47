// The drawer asks the engine what a chosen or typed path holds, in a slot of
// its own: a slow answer shows "Checking..." and holds up no request.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/engine_runs.h"
#include "engine/engine_support.h"
#include "engine/identify.h"
#include "engine/request_keys.h"
#include "ui/pages/add_game.h"
#include "ui/engine_fold.h"
#include "ui/pages/identify_status.h"
#include "ui/page_support.h"

namespace {

void frame(LauncherState& state) {
  foldEngineResults(state);
  drawAddGame(state);
}

struct IdentifyDrawer {
  UiHarness ui;
  std::string folder = makeTempFolder();
  std::string gate = folder + "/gate";
  IdentifyDrawer() {
    LauncherState& st = ui.state;
    st.kit.state = "ready";
    st.places.libraryPath = folder + "/library.json";
    writeFile(st.places.libraryPath, R"({"games": [{"id": "jade", "title": "Brakkus: Jade Verge", "order": 1}]})");
    st.library = readLibrary(st.places.libraryPath);
    st.runs.engineCommand = {KV_PYTHON, fakePath("slow_identify.py"), gate, "--"};
    openAddGame(st, st.library.games[0]);
    runFrame(ui, frame);
  }
  ~IdentifyDrawer() { writeFile(gate, ""); }  // a worker still waiting ends
  void choose(const std::string& path) {
    {
      std::lock_guard<std::mutex> hold(ui.state.runs.dialogMailbox->lock);
      ui.state.runs.dialogMailbox->pending = true;
      ui.state.runs.dialogMailbox->slot = 0;
      ui.state.runs.dialogMailbox->key = "";
      ui.state.runs.dialogMailbox->path = path;
    }
    runFrame(ui, frame);
  }
  PathStatus line(const std::string& path) {
    const IdentifyBook& book = ui.state.runs.identify;
    return identifiedStatus({true, "Found: a folder"}, path, identifyPending(book, path), identifyAnswer(book, path),
                            PathField::GameFiles, ui.state.library.games[0]);
  }
};

TEST(IdentifyDrawer, AChosenPathIsCheckedAtOnceWhileRequestsGoOn) {
  IdentifyDrawer d;
  LauncherState& st = d.ui.state;
  d.choose("/");
  EXPECT_EQ(st.runs.identify.running, "/");
  EXPECT_EQ(d.line("/").text, "Checking...");
  EXPECT_TRUE(d.line("/").pending);

  // A preference saved meanwhile runs and ends while identify still waits.
  ASSERT_TRUE(startRequest(st.runs, preferenceRequest(st.places, "theme", "dark")));
  ASSERT_TRUE(waitFor(st.runs.requestSlot->done));
  runFrame(d.ui, frame);
  EXPECT_FALSE(requestBusy(st.runs));
  EXPECT_EQ(st.runs.failedRequestKey, "");
  EXPECT_TRUE(st.runs.identifySlot->busy.load());
  EXPECT_EQ(d.line("/").text, "Checking...");

  writeFile(d.gate, "");
  ASSERT_TRUE(framesUntil(d.ui, frame, [&] { return identifyAnswer(st.runs.identify, "/") != nullptr; }));
  EXPECT_TRUE(d.line("/").ok);
  EXPECT_EQ(d.line("/").text, "Found: Brakkus: Jade Verge, disc version 01.01");
  EXPECT_FALSE(st.runs.identifySlot->busy.load());
}

// An identify that hangs never holds up the next: at its limit it reads
// "Could not check this path." and frees the slot, and a path chosen in its
// place ends it at once.
TEST(IdentifyDrawer, AHungIdentifyEndsAtItsLimitOrWhenItsPathIsReplaced) {
  for (bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced by another path" : "at its limit");
    IdentifyDrawer d;
    LauncherState& st = d.ui.state;
    d.choose("/");
    ASSERT_EQ(st.runs.identify.running, "/");
    if (replaced) {
      d.choose(d.folder);
      EXPECT_EQ(d.line("/").text, "Found: a folder");
    } else {
      // As if it had gone on for the whole limit already.
      st.runs.identify.limitMs = 0;
      runFrame(d.ui, frame);
      EXPECT_EQ(d.line("/").text, kIdentifyTimedOut);
      EXPECT_FALSE(d.line("/").ok);
      st.runs.identify.limitMs = kIdentifyLimitMs;
      d.choose(d.folder);
    }
    // The slot is free again and the next path is asked for, with the gate still shut.
    ASSERT_TRUE(framesUntil(d.ui, frame, [&] { return st.runs.identify.running == d.folder; }));
    EXPECT_EQ(d.line(d.folder).text, "Checking...");
    EXPECT_EQ(identifyAnswer(st.runs.identify, "/") != nullptr, !replaced);
  }
}

TEST(IdentifyDrawer, ATypedPathWaitsForHalfASecondsPause) {
  IdentifyDrawer d;
  LauncherState& st = d.ui.state;
  setTextField(st.addGame.pathFields[0], "/");
  // The harness's frames are a sixtieth of a second apart.
  for (int i = 0; i < 24; ++i) runFrame(d.ui, frame);
  EXPECT_EQ(st.runs.identify.running, "") << "still typing";
  setTextField(st.addGame.pathFields[0], "/tmp");
  for (int i = 0; i < 24; ++i) runFrame(d.ui, frame);
  EXPECT_EQ(st.runs.identify.running, "") << "a changed text waits again";
  // With no input the window loop rests, so the pause itself must ask for the frame that sends it.
  st.frameAskIn = std::numeric_limits<double>::infinity();
  runFrame(d.ui, frame);
  EXPECT_LE(st.frameAskIn, kIdentifyPause - 24.0 / 60.0);
  EXPECT_GT(st.frameAskIn, 0.0);
  for (int i = 0; i < 11; ++i) runFrame(d.ui, frame);
  EXPECT_EQ(st.runs.identify.running, "/tmp");
  EXPECT_EQ(d.line("/tmp").text, "Checking...");
  EXPECT_EQ(identifyAnswer(st.runs.identify, "/"), nullptr) << "the path typed on the way is never asked for";
}

TEST(IdentifyDrawer, AnEngineWithoutIdentifyLeavesThePathLineAsItWas) {
  IdentifyDrawer d;
  LauncherState& st = d.ui.state;
  st.runs.engineCommand = scripted({"out:usage: catalog.py [-h] {scan,build,play} ...\\n", "exit:2"});
  d.choose("/");
  ASSERT_TRUE(framesUntil(d.ui, frame, [&] { return !st.runs.identifySlot->busy.load(); }));
  runFrame(d.ui, frame);
  EXPECT_TRUE(st.runs.identify.unsupported);
  EXPECT_EQ(d.line("/").text, "Found: a folder");
  EXPECT_FALSE(d.line("/").pending);
  d.choose("/tmp");
  EXPECT_EQ(st.runs.identify.running, "") << "not asked again";
  EXPECT_FALSE(st.runs.identifySlot->busy.load());
  EXPECT_EQ(d.line("/tmp").text, "Found: a folder");
}

}  // namespace
