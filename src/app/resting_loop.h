// The interactive loop's rest between frames: what came since the last frame,
// what the last frame says about the next one, and the wait itself. Capture
// modes never rest.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <string>

#include "app/loop_wait.h"

struct LauncherState;

struct LoopRest {
  // KV_DRAW_EVERY_FRAME set (and not "0"): no rest, a frame every display refresh.
  bool drawEveryFrame = false;
  // KV_FRAME_COUNTER: a file that holds the number of frames presented, for tests.
  std::string frameCounterFile;
  bool inputArrived = false;
  bool published = false;
  int settleFrames = 0;
  uint64_t lastFrameNs = 0;
  uint64_t framesPresented = 0;
};

LoopRest loopRestFromEnvironment();

// What an event asks of the next frame. Controller events while another
// window has the focus (a game's player at work) ask nothing: the launcher
// ignores that input then.
void noteEvent(LoopRest& rest, const SDL_Event& event, bool focused);

// The loop's view now: the window, the runs, and the timed things the last
// frame left behind (GUI state included).
LoopView loopView(LauncherState& state, const LoopRest& rest, uint64_t nowNs);

// After a present.
void noteFramePresented(LoopRest& rest, uint64_t nowNs);
