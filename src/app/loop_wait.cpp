#include "app/loop_wait.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "ui/frame_rules.h"

namespace {

constexpr double kBlinkOn = 0.8;
constexpr double kBlinkCycle = 1.2;

// Seconds after the last frame that the bubble needs its next one.
double bubbleIn(const LoopView& v) {
  if (!(v.bubbleExpiry > v.guiTime)) return kNoFrameNeeded;
  return std::max(v.bubbleExpiry - kBubbleFadeSeconds - v.guiTime, 0.0);
}

}  // namespace

int loopWaitMs(const LoopView& v) {
  if (v.drawEveryFrame) return 0;
  if (!v.visible) return -1;
  double in = kNoFrameNeeded;
  if (v.inputArrived || v.inputQueued || v.published || v.settleFrames > 0 || v.layoutUnsettled) in = 0.0;
  in = std::min({in, bubbleIn(v), v.keyRepeatIn, v.cursorBlinkIn, v.hoverDelayIn, v.drawnAskIn});
  if (in == kNoFrameNeeded) return -1;
  // A game in the foreground gets the machine; the launcher shows changes at a calm pace.
  if (v.gameRunning && !v.focused) in = std::max(in, kBackgroundFrameInterval);
  const double wait = in - v.sinceFrame;
  if (wait <= 0.0) return 0;
  // Rounded up, so the wait never ends just before its deadline and spins.
  const double ms = std::ceil(wait * 1000.0 - 1e-6);
  return ms < 1.0 ? 0 : static_cast<int>(std::min(ms, static_cast<double>(INT_MAX)));
}

double keyRepeatIn(double downFor, double delay, double rate) {
  if (downFor < delay || !(rate > 0.0)) return std::max(delay - downFor, 0.0);
  return rate - std::fmod(downFor - delay, rate);
}

double cursorBlinkIn(double blinkTimer) {
  if (blinkTimer <= 0.0) return kBlinkOn - blinkTimer;
  const double phase = std::fmod(blinkTimer, kBlinkCycle);
  return phase <= kBlinkOn ? kBlinkOn - phase : kBlinkCycle - phase;
}
