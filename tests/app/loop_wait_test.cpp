/*
 * Checks how long the frame loop may sleep, given a view of what is pending. Each case starts from
 * a resting window and changes only the fields it is about. A result of -1 waits for an event, 0
 * draws at once, and a positive number is the milliseconds left until the soonest deadline. Two
 * further tests cover the helpers that work out key repeat and cursor deadlines.
 */
#include "app/loop_wait.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window left alone: shown, focused, nothing timed, the last frame 5 ms ago.
LoopView resting() {
  LoopView v;
  v.sinceFrame = 0.005;
  v.guiTime = 100.0;
  return v;
}

TEST(LoopWait, DrawsOnlyWhatNeedsAFrameAndWaitsNoLongerThanItsDeadline) {
  struct Case {
    const char* what;
    std::function<void(LoopView&)> set;
    int waitMs;
  };
  // Deadlines count from the last frame, 5 ms ago, and round up to whole milliseconds. A bubble
  // expiring at 103.0 starts its fade 0.3 s earlier, 2.7 s after the GUI time, which leaves 2695
  // ms.
  const Case cases[] = {
      {"nothing changes: wait for an event", [](LoopView&) {}, -1},
      {"an input or window event", [](LoopView& v) { v.inputArrived = true; }, 0},
      {"frames still owed to the last event", [](LoopView& v) { v.settleFrames = 2; }, 0},
      {"keys the GUI has not taken yet", [](LoopView& v) { v.inputQueued = true; }, 0},
      {"a popup being laid out", [](LoopView& v) { v.layoutUnsettled = true; }, 0},
      {"a worker published", [](LoopView& v) { v.published = true; }, 0},
      {"the bubble at full strength waits for its fade", [](LoopView& v) { v.bubbleExpiry = 103.0; }, 2695},
      {"the bubble while it fades", [](LoopView& v) { v.bubbleExpiry = 100.2; }, 0},
      {"the bubble's fade starting in under a millisecond",
       [](LoopView& v) { v.bubbleExpiry = 100.3054; }, 1},
      {"a bubble that has gone", [](LoopView& v) { v.bubbleExpiry = 99.0; }, -1},
      {"a spinner asks for its next turn", [](LoopView& v) { v.drawnAskIn = 1.0 / 30.0; }, 29},
      {"a deadline already past", [](LoopView& v) { v.drawnAskIn = 0.002; }, 0},
      {"a text field's cursor blinks", [](LoopView& v) { v.cursorBlinkIn = 0.4; }, 395},
      {"a tooltip's hover delay", [](LoopView& v) { v.hoverDelayIn = 0.15; }, 145},
      {"a held key repeats", [](LoopView& v) { v.keyRepeatIn = 0.05; }, 45},
      {"the soonest of several wins",
       [](LoopView& v) {
         // The fade would start in 1.7 s and the drawn item asks in 0.5 s, so the key repeat at
         // 0.2 s wins: 200 less 5 is 195.
         v.bubbleExpiry = 102.0;
         v.keyRepeatIn = 0.2;
         v.drawnAskIn = 0.5;
       },
       195},
      {"hidden: even an event draws nothing",
       [](LoopView& v) {
         v.visible = false;
         v.inputArrived = true;
         v.published = true;
       },
       -1},
      {"hidden while the bubble fades",
       [](LoopView& v) {
         v.visible = false;
         v.bubbleExpiry = 100.1;
       },
       -1},
      {"a game runs in the foreground: a change waits for the calm pace",
       [](LoopView& v) {
         // The calm pace is 250 ms between frames, of which 5 have passed.
         v.gameRunning = true;
         v.focused = false;
         v.published = true;
       },
       245},
      {"a game runs in the foreground and nothing changes",
       [](LoopView& v) {
         v.gameRunning = true;
         v.focused = false;
       },
       -1},
      {"a game runs in the foreground and the pace has passed",
       [](LoopView& v) {
         v.gameRunning = true;
         v.focused = false;
         v.inputArrived = true;
         v.sinceFrame = 0.3;
       },
       0},
      {"a game runs but the launcher has the focus",
       [](LoopView& v) {
         v.gameRunning = true;
         v.published = true;
       },
       0},
      {"a long wait stays a long wait", [](LoopView& v) { v.drawnAskIn = 1e12; }, 2147483647},
      {"drawing every frame", [](LoopView& v) { v.drawEveryFrame = true; }, 0},
      {"drawing every frame, hidden too",
       [](LoopView& v) {
         // Drawing every frame is the one setting here that overrides a hidden window.
         v.drawEveryFrame = true;
         v.visible = false;
       },
       0},
  };
  for (const Case& c : cases) {
    LoopView v = resting();
    c.set(v);
    EXPECT_EQ(loopWaitMs(v), c.waitMs) << c.what;
  }
}

TEST(LoopWait, AHeldKeyRepeatsAfterTheDelayAndThenAtTheRate) {
  struct Case {
    double downFor, in;
  };
  // The first repeat comes at 0.275 s and the next ones every 0.05 s. A key down for 0.3 s waits
  // for 0.325, so 0.025 remains; at exactly 0.275 the answer is the following repeat.
  const Case cases[] = {{0.0, 0.275}, {0.2, 0.075}, {0.275, 0.05}, {0.3, 0.025}, {1.0, 0.025}};
  for (const Case& c : cases) EXPECT_NEAR(keyRepeatIn(c.downFor, 0.275, 0.05), c.in, 1e-9) << c.downFor;
}

TEST(LoopWait, ATextCursorNeedsAFrameWhenItTurnsOnOrOff) {
  struct Case {
    double timer, in;
  };
  // After typing the timer starts at -0.3: on until 0.8, off until 1.2, on again until 2.0.
  const Case cases[] = {{-0.3, 1.1}, {0.0, 0.8}, {0.5, 0.3}, {0.8, 0.0}, {0.9, 0.3}, {1.3, 0.7}, {2.3, 0.1}};
  for (const Case& c : cases) EXPECT_NEAR(cursorBlinkIn(c.timer), c.in, 1e-9) << c.timer;
}

}  // namespace
