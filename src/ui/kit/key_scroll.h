// Scrolling a region with keys and the right stick alone, also where its
// lower part holds no control the navigation could move to: Page Up/Down,
// Home/End, the right stick, and an arrow with no control beyond the focus.
#pragma once

#include <cstddef>

struct ImGuiWindow;
struct LauncherState;

struct ScrollInput {
  bool pageUp = false, pageDown = false, home = false, end = false;
  bool lineUp = false, lineDown = false;  // an arrow with no control beyond the focus
  float stick = 0.0f;                     // the right stick, -1 (up) to 1 (down)
  float frameTime = 0.0f;
};
struct ScrollView {
  float scroll = 0.0f;
  float maxScroll = 0.0f;
  float page = 0.0f;  // the visible height
  float line = 0.0f;  // one arrow step
  float stickSpeed = 0.0f;  // per second at full tilt
};
// Where the region's scroll goes; the current value when nothing asks.
float scrollAfter(const ScrollInput& input, const ScrollView& view);

// Called inside the region's window after its content, for the topmost
// region only; `firstItem` is the index of its first item in the frame's
// submitted items. After a page or an end key the focus moves to the first
// control in view, so the next arrow goes on from there. `region`, when
// given, is a scrolling part of the current window that the keys move instead.
void drawKeyScroll(LauncherState& state, size_t firstItem, ImGuiWindow* region = nullptr);
