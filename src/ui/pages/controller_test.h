// The Settings page's controller test, and the hand-back of the controllers
// to the launcher's navigation once it has ended.
#pragma once

#include <cstdint>
#include <string>

struct Card;
struct ControllerTest;
struct LauncherState;

// One frame of a running test while B is (or is not) held: the text shown,
// and whether B has been held long enough to stop it.
struct HoldStep {
  std::string text;
  bool stop = false;
};
HoldStep holdStep(ControllerTest& test, uint64_t now, bool bHeld);

// Draws the test inside the card; `now` is in SDL ticks (milliseconds).
void drawControllerTest(LauncherState& state, Card& card, uint64_t now);

// Between frames: ends a test whose card was not drawn, and gives the
// controllers back to the navigation once no button is held on any of them.
void handOverControllers(LauncherState& state);
