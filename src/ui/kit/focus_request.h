// Where the keyboard and controller focus goes after a page change: the first
// usable body control, else a header button, else nowhere.
#pragma once

#include <string>

enum class FocusState { None, FirstItem, Header };

struct FocusRequest {
  FocusState state = FocusState::FirstItem;
  int stamp = -1;  // GUI frame count when made; -1 may be taken in the same frame
  bool cursorWasVisible = false;
  int waitedFrames = 0;
  bool bodyFlag = false;  // true only while the body is drawn
};

void makeFocusRequest(FocusRequest& request, int frameCount, bool cursorVisible);

// Whether a body item just submitted may take the request.
bool bodyItemMayTakeFocus(const FocusRequest& request, int frameCount, bool itemDisabled);
bool headerMayTakeFocus(const FocusRequest& request, int frameCount);

// `framesDrawn` counts the frames drawn before this one. While a modal (the
// drawer or the kit dialog) is shown the pages behind it take no focus.
void focusStartOfFrame(FocusRequest& request, int framesDrawn, bool modalShown);
void focusEndOfFrame(FocusRequest& request);

// The part of a label the GUI displays: up to the first "##".
std::string displayedLabel(const char* label);
