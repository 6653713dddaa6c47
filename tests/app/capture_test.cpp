/*
 * Checks the capture rules that need no engine: how a key list is parsed and spread over frames,
 * when captureStep stops drawing, what navLine prints and how the add screen is staged. Frame
 * numbers and clock values are passed in as plain numbers, so the timing tests neither draw nor
 * wait. captureStep keeps its progress in the LauncherState, so the order of calls within a test
 * matters.
 */
#include "app/capture.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/command_line.h"
#include "ui/launcher_state.h"

namespace {

TEST(CaptureKeys, ParsesNamesAndSkipsEmptyItems) {
  std::vector<ImGuiKey> keys;
  ASSERT_TRUE(parseKeys("down,,enter,esc,", keys));
  EXPECT_EQ(keys, (std::vector<ImGuiKey>{ImGuiKey_DownArrow, ImGuiKey_Enter, ImGuiKey_Escape}));
  // keys still holds the three from the call before, so this also shows that parsing replaces the
  // list. Names must match exactly: "Down" and " down" are refused.
  ASSERT_TRUE(parseKeys(",,,", keys));
  EXPECT_TRUE(keys.empty());
  EXPECT_FALSE(parseKeys("up,Down", keys));
  EXPECT_FALSE(parseKeys("up, down", keys));
}

TEST(CaptureKeys, InjectsEachKeyOnItsOwnSixFrames) {
  EXPECT_EQ(framesNeeded(0), 14);
  EXPECT_EQ(framesNeeded(2), 28);
  struct Case {
    int frame;
    int key;
    bool down;
  };
  // Key k goes down at frame 8 + 6k and up one frame later, so the second is pressed at 14 and
  // released at 15. Of the 28 frames the last is 27, which leaves twelve after the release for the
  // window to settle.
  const Case cases[] = {{7, -1, false}, {8, 0, true}, {9, 0, false}, {10, -1, false}, {13, -1, false},
                        {14, 1, true},  {15, 1, false}, {20, -1, false}, {21, -1, false}};
  for (const Case& c : cases) {
    KeyEvent e = keyEventForFrame(c.frame, 2);
    EXPECT_EQ(e.key, c.key) << c.frame;
    if (c.key >= 0) {
      EXPECT_EQ(e.down, c.down) << c.frame;
    }
  }
}

TEST(CaptureDecision, CapturesTheLastFrameWithoutLive) {
  LauncherState state;
  CaptureRun run;
  // Frames count from 0, so 14 needed frames make 13 the last one.
  run.framesNeeded = 14;
  EXPECT_TRUE(captureStep(state, run, 12, 1000, false).more);
  EXPECT_FALSE(captureStep(state, run, 13, 1000, false).more);
}

TEST(CaptureDecision, LiveWaitsForTheJobThenDrawsThirtyMore) {
  LauncherState state;
  state.runs.liveMode = true;
  state.liveSeconds = 30;
  CaptureRun run;
  run.framesNeeded = 14;
  // Frame 13 would be the captured one, but the running job turns it into the start of the wait,
  // and the clock value 5000 is kept as its beginning.
  CaptureStep s = captureStep(state, run, 13, 5000, true);
  EXPECT_TRUE(s.more);
  EXPECT_TRUE(s.sleep);
  EXPECT_EQ(state.liveStartTime, 5000u);
  // The job ends at frame 40: 30 more frames, 41 to 70, the last one captured.
  s = captureStep(state, run, 40, 9000, false);
  EXPECT_TRUE(s.more);
  EXPECT_FALSE(s.sleep);
  EXPECT_EQ(state.extraFramesStart, 41);
  EXPECT_TRUE(captureStep(state, run, 69, 9100, false).more);
  EXPECT_FALSE(captureStep(state, run, 70, 9200, false).more);

  // A job that runs past the live seconds stops the wait all the same.
  LauncherState slow;
  slow.runs.liveMode = true;
  slow.liveSeconds = 1;
  captureStep(slow, run, 13, 100, true);
  // The clock is in milliseconds: from 100 to 1100 is exactly the one second allowed, so reaching
  // the limit already ends the wait, and the extra frames start at the next one, 15.
  s = captureStep(slow, run, 14, 1100, true);
  EXPECT_FALSE(s.sleep);
  EXPECT_EQ(slow.extraFramesStart, 15);
}

TEST(CaptureDecision, NoOrNegativeLiveSecondsWaitForNothing) {
  // INT32_MIN would overflow if it were turned into milliseconds before its sign is checked.
  for (int seconds : {0, -1, -30, INT32_MIN}) {
    SCOPED_TRACE(seconds);
    LauncherState state;
    state.runs.liveMode = true;
    state.liveSeconds = seconds;
    CaptureRun run;
    run.framesNeeded = 14;
    CaptureStep s = captureStep(state, run, 13, 5000, true);
    EXPECT_FALSE(s.sleep);
    EXPECT_EQ(state.extraFramesStart, 14);
  }
}

TEST(CaptureNavLine, NamesScreenFocusAndSelection) {
  LauncherState state;
  state.nav.page = PageAbout;
  EXPECT_EQ(navLine(state), "nav: screen=About sidebar_page=0 collapsed=0 focus=(none) selected=(none)\n");
  // The sidebar page outranks the page number: the page is still About, yet the line says
  // Navigation.
  state.nav.sidebarPage = true;
  state.nav.sidebarCollapsed = true;
  state.library.games.resize(2);
  state.library.games[1].id = "ember";
  state.nav.selectedIndex = 1;
  EXPECT_EQ(navLine(state), "nav: screen=Navigation sidebar_page=1 collapsed=1 focus=(none) selected=ember\n");
  state.nav.sidebarPage = false;
  // A page number without a name prints as empty. Index 2 is one past the two games, so the
  // selection reads as none.
  state.nav.page = static_cast<Page>(9);
  state.nav.selectedIndex = 2;
  EXPECT_EQ(navLine(state), "nav: screen= sidebar_page=0 collapsed=1 focus=(none) selected=(none)\n");
}

}  // namespace

namespace {

TEST(CaptureSetUp, TheAddScreenOpensTheDrawerWithAHeldBuild) {
  struct Case {
    float progress;
    const char* step;
    float percent;
  };
  // The negative progress still opens the drawer on ember, but leaves the job slot idle with an
  // empty step and 0 percent.
  for (Case c : {Case{-1.0f, "", 0.0f}, Case{0.5f, "ppu-lift", 50.0f}, Case{0.95f, "stage", 95.0f}}) {
    LauncherState state;
    state.runs.captureMode = true;
    state.library.games.resize(3);
    state.library.games[0].id = "garnet";
    state.library.games[0].state = GameState::Built;
    // ember is neither the first game nor the only one ready, so index 1 shows that the first
    // ready game is chosen.
    state.library.games[1].id = "ember";
    state.library.games[1].state = GameState::ReadyToBuild;
    state.library.games[1].editDetails().discFile = "/games/ember";
    state.library.games[2].id = "slate";
    state.library.games[2].state = GameState::ReadyToBuild;
    LaunchOptions options;
    options.screen = "add";
    options.progress = c.progress;
    captureSetUp(state, options);
    EXPECT_EQ(state.nav.selectedIndex, 1);
    EXPECT_TRUE(state.addGame.drawerOpen);
    EXPECT_EQ(state.addGame.setupGameId, "ember");
    EXPECT_STREQ(state.addGame.pathFields[0].data(), "/games/ember");
    JobSlot& job = *state.runs.jobSlot;
    EXPECT_EQ(job.busy.load() != 0, c.progress >= 0.0f) << c.progress;
    std::lock_guard<std::mutex> hold(job.lock);
    EXPECT_EQ(job.record.progressName, c.step);
    EXPECT_FLOAT_EQ(job.record.progressPercent, c.percent);
    if (c.progress >= 0.0f) {
      EXPECT_EQ(job.record.kind, "build");
      EXPECT_EQ(job.record.id, "ember");
      EXPECT_TRUE(job.record.holdOutcome);
    }
  }
}

}  // namespace
