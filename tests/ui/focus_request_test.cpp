/*
 * Steps a focus request through frames by passing plain frame numbers, with no window drawn. A
 * test makes a request or lets focusStartOfFrame arm one, moves it on with focusEndOfFrame, and
 * asks between those calls who may take it. All of it lives in one FocusRequest, so the order of
 * the calls is what is being tested. The last test covers the cutting of labels, which uses no
 * request.
 */
#include "ui/kit/focus_request.h"

#include <gtest/gtest.h>

namespace {

// Runs frames F+1.. with nobody taking the request and reports the state in
// which each frame is drawn, as seen by body items and header buttons.
TEST(FocusRequest, BodyThenHeaderThenDropped) {
  FocusRequest r;
  r.bodyFlag = true;
  const int f = 10;
  makeFocusRequest(r, f, false);
  EXPECT_FALSE(bodyItemMayTakeFocus(r, f, false)) << "never in the frame that made it";
  focusEndOfFrame(r);
  EXPECT_TRUE(bodyItemMayTakeFocus(r, f + 1, false));
  EXPECT_FALSE(bodyItemMayTakeFocus(r, f + 1, true)) << "a disabled item is skipped";
  EXPECT_FALSE(headerMayTakeFocus(r, f + 1));
  // The end of frame 10 left the body its turn, as the request was made in that frame; the end of
  // frame 11 passes it to the header.
  focusEndOfFrame(r);
  EXPECT_EQ(r.state, FocusState::Header);
  EXPECT_FALSE(bodyItemMayTakeFocus(r, f + 2, false));
  EXPECT_TRUE(headerMayTakeFocus(r, f + 2));
  focusEndOfFrame(r);
  EXPECT_TRUE(headerMayTakeFocus(r, f + 3));
  // The header gets two frames, 12 and 13, before the request is dropped.
  focusEndOfFrame(r);
  EXPECT_EQ(r.state, FocusState::None);
  EXPECT_FALSE(headerMayTakeFocus(r, f + 4));
}

TEST(FocusRequest, OnlyTheBodyMayTakeIt) {
  FocusRequest r;
  makeFocusRequest(r, 3, true);
  EXPECT_FALSE(bodyItemMayTakeFocus(r, 4, false));
  // Same request and same frame as the refusal above, so bodyFlag alone makes the difference.
  r.bodyFlag = true;
  EXPECT_TRUE(bodyItemMayTakeFocus(r, 4, false));
  EXPECT_TRUE(r.cursorWasVisible);
}

TEST(FocusRequest, FirstTwoFramesMayTakeItAtOnce) {
  FocusRequest r;
  r.bodyFlag = true;
  r.state = FocusState::None;
  focusStartOfFrame(r, 0, false);
  EXPECT_TRUE(bodyItemMayTakeFocus(r, 0, false));
  r.state = FocusState::None;  // taken
  focusStartOfFrame(r, 1, false);
  EXPECT_EQ(r.state, FocusState::FirstItem);
  focusStartOfFrame(r, 2, false);
  // Cleared by hand, so a FirstItem seen after the next call could only have been set by the start
  // of frame 3.
  r.state = FocusState::None;
  focusStartOfFrame(r, 3, false);
  EXPECT_EQ(r.state, FocusState::None);
}

TEST(FocusRequest, BuildPendingCancelsIt) {
  FocusRequest r;
  // Frame 0 would arm a request by itself; the last argument, true, prevents that.
  focusStartOfFrame(r, 0, true);
  EXPECT_EQ(r.state, FocusState::None);
  makeFocusRequest(r, 7, false);
  // Frame 8 is the first in which the request made in frame 7 could be taken.
  focusStartOfFrame(r, 8, true);
  EXPECT_EQ(r.state, FocusState::None);
}

TEST(FocusRequest, LabelsStopAtTheIdSuffix) {
  EXPECT_EQ(displayedLabel("Library##back"), "Library");
  EXPECT_EQ(displayedLabel("tile ember"), "tile ember");
  EXPECT_EQ(displayedLabel("##sb_Files"), "");
  // The cut is at the first "##"; a single # belongs to the label.
  EXPECT_EQ(displayedLabel("a#b##c##d"), "a#b");
}

}  // namespace
