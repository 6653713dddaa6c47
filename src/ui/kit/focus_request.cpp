/*
 * Steps a focus request from the first body item to the header and then to none, and cuts labels
 * at their ImGui id marker.
 */
#include "ui/kit/focus_request.h"

#include <cstring>

void makeFocusRequest(FocusRequest& r, int frameCount, bool cursorVisible) {
  r.state = FocusState::FirstItem;
  r.waitedFrames = 0;
  r.stamp = frameCount;
  r.cursorWasVisible = cursorVisible;
}

bool bodyItemMayTakeFocus(const FocusRequest& r, int frameCount, bool itemDisabled) {
  return r.state == FocusState::FirstItem && r.stamp < frameCount && r.bodyFlag && !itemDisabled;
}

bool headerMayTakeFocus(const FocusRequest& r, int frameCount) {
  return r.state == FocusState::Header && r.stamp < frameCount;
}

void focusStartOfFrame(FocusRequest& r, int framesDrawn, bool modalShown) {
  if (framesDrawn < 2) {
    r.state = FocusState::FirstItem;
    // Lies below every frame number, so focus can be taken even in frame 0.
    r.stamp = -1;
    r.waitedFrames = 0;
    r.cursorWasVisible = true;
  }
  if (modalShown) r.state = FocusState::None;
}

void focusEndOfFrame(FocusRequest& r) {
  // A request made during frame 10 is open to body items in frame 11, to the header in 12 and 13,
  // then lapses.
  if (r.state == FocusState::FirstItem && r.waitedFrames >= 1) {
    r.state = FocusState::Header;
    r.waitedFrames = 0;
  } else if (r.state != FocusState::None) {
    if (r.waitedFrames++ >= 1) r.state = FocusState::None;
  }
}

std::string displayedLabel(const char* label) {
  const char* cut = std::strstr(label, "##");
  return cut ? std::string(label, static_cast<size_t>(cut - label)) : std::string(label);
}
