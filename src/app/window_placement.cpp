/*
 * Sizes and centres the window before use, in whole pixels. fitToDisplay asks SDL for scale,
 * usable area and borders, replaces unusable answers with defaults, and hands the numbers to
 * placeWindow, which makes no SDL calls.
 */
#include "app/window_placement.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>

#include "ui/launcher_state.h"

WindowPlacement placeWindow(int width, int height, float scale, int usableWidth, int usableHeight,
                            const WindowBorders& borders) {
  WindowPlacement p;
  p.width = static_cast<int>(std::lroundf(scale * static_cast<float>(width)));
  p.height = static_cast<int>(std::lroundf(scale * static_cast<float>(height)));
  if (usableWidth <= 0 || usableHeight <= 0) return p;
  const int roomWidth = std::max(usableWidth - borders.left - borders.right, 1);
  const int roomHeight = std::max(usableHeight - borders.top - borders.bottom, 1);
  // For example, 1280 by 720 at scale 1.5 asks for 1920 by 1080. A usable 1920 by 1040 with
  // borders 47, 12, 12 and 12 leaves room for 1896 by 981, so that becomes the restored size and
  // maximise is set.
  if (p.width <= roomWidth && p.height <= roomHeight) return p;
  p.width = std::min(p.width, roomWidth);
  p.height = std::min(p.height, roomHeight);
  p.maximise = true;
  return p;
}

WindowBorders assumedBorders(float scale) {
  auto px = [scale](float size) { return static_cast<int>(std::lroundf(size * scale)); };
  return {px(31.0f), px(8.0f), px(8.0f), px(8.0f)};
}

void fitToDisplay(LauncherState& state, int width, int height) {
  SDL_Window* window = state.window;
  float scale = SDL_GetWindowDisplayScale(window);
  float density = SDL_GetWindowPixelDensity(window);
  // The negated comparisons also catch NaN, which would otherwise pass into the division below.
  if (!(scale > 0.0f) || !(density > 0.0f)) {
    state.appearance.displayScale = 1.0f;
  } else {
    state.appearance.displayScale = std::min(std::max(scale / density, 0.5f), 4.0f);
  }
  const float s = state.appearance.displayScale;
  SDL_SetWindowMinimumSize(window, static_cast<int>(std::lroundf(kMinimumWindowWidth * s)),
                           static_cast<int>(std::lroundf(kMinimumWindowHeight * s)));
  // Enlarged only on a display that scales, but fitted at every scale: a
  // 1280 by 720 window does not fit a 1280 by 720 screen with its caption.
  const float enlargement = s > kEnlargeAbove ? s : 1.0f;
  SDL_DisplayID display = SDL_GetDisplayForWindow(window);
  SDL_Rect usable{0, 0, 0, 0};
  // An empty area tells placeWindow to skip the fitting.
  if (display == 0 || !SDL_GetDisplayUsableBounds(display, &usable)) usable = {0, 0, 0, 0};
  WindowBorders borders;
  if (!SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) ||
      borders.top <= 0) {
    borders = assumedBorders(s);
  }
  const WindowPlacement p = placeWindow(width, height, enlargement, usable.w, usable.h, borders);
  SDL_SetWindowSize(window, p.width, p.height);
  SDL_SetWindowPosition(window, static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)),
                        static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(display)));
  // Maximising comes last, so the fitted size set above is the one to restore to.
  if (p.maximise) SDL_MaximizeWindow(window);
}
