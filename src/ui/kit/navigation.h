// Keyboard and controller navigation: the per-frame record of the kit's
// items, and where the focus goes after a page change.
#pragma once

#include <cstddef>
#include <string>

#include <imgui.h>

#include "ui/navigation_state.h"

struct LauncherState;

// Records the item just submitted under the part of `label` before "##", and
// lets a pending focus request take it.
void registerItem(LauncherState& state, const std::string& label);

// Forgets the items of the last frame; the frame calls it first.
void clearItems(LauncherState& state);

// The only way pages change: the page, and a focus request for it.
void goToPage(LauncherState& state, Page page);

// Called right after the back button and after the menu button.
void headerFocusFallback(LauncherState& state);

// First and last steps of the window frame.
void navigationStartOfFrame(LauncherState& state, int framesDrawn);
void navigationEndOfFrame(LauncherState& state);

// A text field ends its edit on Escape when it is drawn, which may be before
// a key check runs: an item active at the end of the last frame counts too,
// so that Escape while editing only ends the edit.
bool itemActiveNowOrLastFrame();

// The add-game drawer or the kit dialog is shown: nothing behind it takes keys.
bool modalShown(const LauncherState& state);

// In a dialog whose items were registered from `firstItem` on: when the focus
// is on none of its usable controls (it just opened, or the focused one went
// or was disabled), `preferred` takes it and is scrolled into view.
void keepFocusInDialog(LauncherState& state, size_t firstItem, ImGuiID preferred);

// The label registered for the GUI's current navigation item, or "(none)".
std::string focusedItemLabel(const LauncherState& state);
