// The interactive window's size and place on its display: enlarged with the
// display scale, kept whole on the screen, never smaller than the narrow
// layout needs.
#pragma once

struct LauncherState;

// The smallest client area, in logical pixels, at which the narrow layout
// still shows every page's controls.
inline constexpr int kMinimumWindowWidth = 560;
inline constexpr int kMinimumWindowHeight = 420;

// The display scale above which the window is enlarged by it.
inline constexpr float kEnlargeAbove = 1.01f;

struct WindowBorders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

struct WindowPlacement {
  int width = 0;
  int height = 0;
  bool maximise = false;
};

// The client size of a `width` by `height` window enlarged by `scale` on a
// display whose usable area (without the task bar) is `usableWidth` by
// `usableHeight` (0 when unknown). The caption and frame must fit too, or the
// title bar ends above the screen's top edge where nobody can drag it; an
// enlarged window that would not fit is maximised instead, with a restored
// size that fits.
WindowPlacement placeWindow(int width, int height, float scale, int usableWidth, int usableHeight,
                            const WindowBorders& borders);

// The borders assumed when the system does not tell them before the window is
// shown: a usual caption and frame at this scale.
WindowBorders assumedBorders(float scale);

// Interactive mode, right after the window is created: reads the display
// scale into `state.appearance.displayScale`, enlarges the window on a display
// that scales, fits and centres it on its display at every scale, and sets its
// minimum size.
void fitToDisplay(LauncherState& state, int width, int height);
