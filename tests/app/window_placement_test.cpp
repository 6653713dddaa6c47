/*
 * Checks how the launcher's window is sized for a display, first as plain arithmetic and then on
 * real SDL windows. The table feeds placeWindow a wanted size, a scale, the usable area and the
 * border widths, and compares the size and the maximise flag it returns. The other two tests pass
 * a window they create through fitToDisplay and read back what SDL reports. Both need SDL's video
 * subsystem started first, and each shuts it down again at its end.
 */
#include "app/window_placement.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include "ui/launcher_state.h"

namespace {

TEST(WindowPlacement, TheEnlargedWindowKeepsItsTitleBarOnTheScreen) {
  struct Case {
    const char* what;
    float scale;
    int usableWidth, usableHeight;
    WindowBorders borders;
    // The expected result: the size inside the borders, then whether the window is to be
    // maximised.
    WindowPlacement placed;
  };
  // 1280 by 720 at the scale; usable areas without a task bar at the bottom.
  const Case cases[] = {
      {"150 % on 1920x1080", 1.5f, 1920, 1020, {46, 12, 12, 12}, {1896, 962, true}},
      {"200 % on 2560x1440", 2.0f, 2560, 1360, {62, 16, 16, 16}, {2528, 1282, true}},
      {"125 % on 1366x768", 1.25f, 1366, 728, {39, 10, 10, 10}, {1346, 679, true}},
      {"150 % on 2560x1440 fits", 1.5f, 2560, 1380, {46, 12, 12, 12}, {1920, 1080, false}},
      {"fits with its borders to the pixel", 1.25f, 1620, 949, {39, 10, 10, 10}, {1600, 900, false}},
      {"one pixel short is maximised", 1.25f, 1620, 948, {39, 10, 10, 10}, {1600, 899, true}},
      {"an unknown display limits nothing", 2.0f, 0, 0, {62, 16, 16, 16}, {2560, 1440, false}},
      {"100 % on 1280x720", 1.0f, 1280, 720, {31, 8, 8, 8}, {1264, 681, true}},
      {"100 % on 1366x768 with a task bar", 1.0f, 1366, 728, {31, 8, 8, 8}, {1280, 689, true}},
      {"100 % on 1920x1080 fits", 1.0f, 1920, 1040, {31, 8, 8, 8}, {1280, 720, false}},
  };
  // Each side is limited on its own, and limiting either one asks for maximising. At 150 % on
  // 1920x1020 the wanted 1920x1080 becomes 1920 - 12 - 12 = 1896 by 1020 - 46 - 12 = 962. At 100 %
  // on 1366x728 the width stays 1280 and only the height drops, to 728 - 31 - 8 = 689.
  for (const Case& c : cases) {
    const WindowPlacement p = placeWindow(1280, 720, c.scale, c.usableWidth, c.usableHeight, c.borders);
    EXPECT_EQ(p.width, c.placed.width) << c.what;
    EXPECT_EQ(p.height, c.placed.height) << c.what;
    EXPECT_EQ(p.maximise, c.placed.maximise) << c.what;
  }
}

// The test driver's display is 1024 by 768 at scale 1, smaller than the window.
TEST(WindowPlacement, AtScaleOneTooLargeAWindowIsFittedWithItsCaption) {
  ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
  LauncherState state;
  state.window = SDL_CreateWindow("Korvane", 1280, 720, SDL_WINDOW_RESIZABLE);
  ASSERT_NE(state.window, nullptr) << SDL_GetError();
  SDL_Rect usable{};
  ASSERT_TRUE(SDL_GetDisplayUsableBounds(SDL_GetDisplayForWindow(state.window), &usable)) << SDL_GetError();
  // The test only means something on a display narrower than the window, so a wider one stops it
  // here.
  ASSERT_LT(usable.w, 1280);
  fitToDisplay(state, 1280, 720);
  EXPECT_EQ(state.appearance.displayScale, 1.0f);
  const WindowBorders borders = assumedBorders(1.0f);
  int w = 0, h = 0;
  SDL_GetWindowSize(state.window, &w, &h);
  // SDL's window size leaves out the borders, so they are taken off the usable area before
  // comparing.
  EXPECT_LE(w, usable.w - borders.left - borders.right);
  EXPECT_LE(h, usable.h - borders.top - borders.bottom);
  SDL_DestroyWindow(state.window);
  SDL_Quit();
}

TEST(WindowPlacement, TheWindowCannotShrinkBelowTheNarrowLayout) {
  ASSERT_TRUE(SDL_Init(SDL_INIT_VIDEO)) << SDL_GetError();
  LauncherState state;
  state.window = SDL_CreateWindow("Korvane", 1280, 720, SDL_WINDOW_RESIZABLE);
  ASSERT_NE(state.window, nullptr) << SDL_GetError();
  // The window is created with no minimum size, so the limit expected below has to come from this
  // call.
  fitToDisplay(state, 1280, 720);
  SDL_SetWindowSize(state.window, 1, 1);
  int w = 0, h = 0;
  SDL_GetWindowSize(state.window, &w, &h);
  EXPECT_EQ(w, kMinimumWindowWidth);
  EXPECT_EQ(h, kMinimumWindowHeight);
  SDL_DestroyWindow(state.window);
  SDL_Quit();
}

}  // namespace
