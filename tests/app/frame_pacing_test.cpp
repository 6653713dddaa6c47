/*
 * Checks the wait added after a present and the frame interval used when no display is known.
 */
#include "app/frame_pacing.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kMs = 1000000;

TEST(FramePacing, WaitsOnlyWhenThePresentCameBackEarly) {
  const uint64_t interval = 16 * kMs;
  struct Case {
    const char* what;
    uint64_t previous, now, wait;
  };
  // Times are in nanoseconds. In the second case 2 of the 16 ms have passed, leaving 14; a
  // previous time of 0 means no wait.
  const Case cases[] = {
      {"the first present", 0, 5 * kMs, 0},
      {"a present that returned at once", 100 * kMs, 102 * kMs, 14 * kMs},
      {"a present that vertical sync held back", 100 * kMs, 116 * kMs, 0},
      {"a frame slower than the display", 100 * kMs, 148 * kMs, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(paceDelay(c.previous, c.now, interval), c.wait) << c.what;
}

TEST(FramePacing, SixtyHertzWhenTheDisplayIsUnknown) { EXPECT_EQ(frameInterval(nullptr), 16666666u); }

}  // namespace
