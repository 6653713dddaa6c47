// Finding a game on the Library by typing the start of its title, as file
// managers do: the keys the grid gets while nothing else takes them, and the
// chip that shows what was typed while the find lasts.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <vector>

struct LauncherState;

// The character a key types (punctuation as on a US keyboard), 0 for a key
// that types none; Backspace gives kFindBackspace.
char findCharacter(ImGuiKey key, bool shift);

// Takes this frame's keys in the order they came and moves the selection to
// the first shown title that starts with the text. While a find is under way
// it holds Space, so that Space adds to the text instead of pressing the
// focused tile; Enter still presses it, and ends the find.
void findByTyping(LauncherState& state, const std::vector<size_t>& order);

// The typed text in a chip at the right end of `row` (the filter's line),
// within `right` (screen x); nothing when no find is under way.
void drawFindChip(LauncherState& state, const ImRect& row, float right);
