// Small text and layout helpers the pages share: text in a named face and
// size, wrapped at a screen x, and the card-row rule that moves a row's
// controls under its text when the text column would be too narrow.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <string>

#include "ui/launcher_state.h"

// `size` is logical (scaled here); `colour` is 0xRRGGBBAA; `wrapRight` is a
// screen x, or 0 for one unwrapped line.
void pageText(const LauncherState& state, FontSlot face, float size, uint32_t colour, const std::string& text,
              float wrapRight = 0.0f);

// Draws at a screen position without moving the cursor; returns the height.
float drawTextAt(const LauncherState& state, FontSlot face, float size, ImVec2 at, uint32_t colour,
                 const std::string& text, float wrapWidth = 0.0f);
ImVec2 measureText(const LauncherState& state, FontSlot face, float size, const std::string& text,
                   float wrapWidth = 0.0f);

struct Card;
// Ends a card row that began at `top`: the cursor goes to `bottom`, rounded to
// a whole pixel so that the separator lines between rows stay crisp.
void endRow(const Card& card, float top, float bottom);

// Card rows: 14 s margins; controls go under the text when the text column
// (row width - 28 s - controls - 14 s) would be narrower than 220 s.
bool rowControlsBelow(float rowWidth, float controlsWidth, float scale);
