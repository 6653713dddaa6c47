// Helpers of the page tests: items by label and order or by GUI id, presses,
// and frames run until something holds.
#pragma once

#include <SDL3/SDL.h>

#include <functional>
#include <string>

#include "ui/ui_fixture.h"

inline ImVec2 middleOf(const SubmittedItem& item) {
  return ImVec2((item.min.x + item.max.x) / 2.0f, (item.min.y + item.max.y) / 2.0f);
}

// The n-th item (from 0) registered this frame under this label, or null.
inline const SubmittedItem* nthItem(const LauncherState& state, const std::string& label, int n) {
  for (const SubmittedItem& item : state.submittedItems) {
    if (item.label == label && n-- == 0) return &item;
  }
  return nullptr;
}

inline const SubmittedItem* itemWithId(const LauncherState& state, ImGuiID id) {
  for (const SubmittedItem& item : state.submittedItems) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

// Clicks the item (as found after a frame) and returns whether it was there.
inline bool press(UiHarness& ui, const SubmittedItem* item, const DrawFn& draw) {
  if (!item) return false;
  clickAt(ui, middleOf(*item), draw);
  return true;
}

// Frames until `done` holds; the limit only guards against a hang.
inline bool framesUntil(UiHarness& ui, const DrawFn& draw, const std::function<bool()>& done) {
  for (int i = 0; i < 12000; ++i) {
    runFrame(ui, draw);
    if (done()) return true;
    SDL_Delay(10);
  }
  return false;
}
