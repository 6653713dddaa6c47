/*
 * Draws and measures text at logical sizes, multiplying each by the interface scale, and holds two
 * layout rules for card rows. pageText goes through the window's cursor, while drawTextAt paints
 * straight to the draw list and leaves the layout to its caller. measureText uses the same font
 * and scale, so its result fits what drawTextAt paints.
 */
#include "ui/page_text.h"

#include <imgui_internal.h>

#include <cmath>

#include "ui/kit.h"
#include "ui/palette.h"

void pageText(const LauncherState& state, FontSlot face, float size, uint32_t colour, const std::string& text,
              float wrapRight) {
  ImGui::PushFont(state.appearance.fonts[face], size * state.appearance.uiScale);
  ImGui::PushStyleColor(ImGuiCol_Text, paletteColour(colour));
  // The wrap position is in window-local space.
  if (wrapRight > 0.0f) ImGui::PushTextWrapPos(wrapRight - ImGui::GetWindowPos().x + ImGui::GetScrollX());
  ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
  if (wrapRight > 0.0f) ImGui::PopTextWrapPos();
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

float drawTextAt(const LauncherState& state, FontSlot face, float size, ImVec2 at, uint32_t colour,
                 const std::string& text, float wrapWidth) {
  // Empty text takes no height, not the height of one line.
  if (text.empty()) return 0.0f;
  ImFont* font = state.appearance.fonts[face];
  const float px = size * state.appearance.uiScale;
  ImGui::GetWindowDrawList()->AddText(font, px, ImFloor(at), paletteColour(colour), text.data(),
                                      text.data() + text.size(), wrapWidth);
  return textSize(font, px, text, wrapWidth).y;
}

ImVec2 measureText(const LauncherState& state, FontSlot face, float size, const std::string& text, float wrapWidth) {
  return textSize(state.appearance.fonts[face], size * state.appearance.uiScale, text, wrapWidth);
}

// With a row of 500, controls of 240 and scale 1, the text would get 218, so the controls go
// below.
bool rowControlsBelow(float rowWidth, float controlsWidth, float scale) {
  return rowWidth - 28.0f * scale - controlsWidth - 14.0f * scale < 220.0f * scale;
}

void endRow(const Card& card, float top, float bottom) {
  reserveBlock(ImVec2(card.topLeft.x, top), card.width, std::round(bottom));
}
