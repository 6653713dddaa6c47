// Blocks of the drawing kit: the progress bar and the empty state.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"

// The vertical spacing is set to zero while the Dummy is submitted, since the GUI adds it to the
// cursor after an item. The Dummy also makes the window count the area as content, which drawing
// through the draw list does not. A bottom above topLeft gives a height of 0.
void reserveBlock(ImVec2 topLeft, float width, float bottom) {
  ImGui::SetCursorScreenPos(topLeft);
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
  ImGui::Dummy(ImVec2(width, std::max(bottom - topLeft.y, 0.0f)));
  ImGui::PopStyleVar();
}

void horizontalRule(ImDrawList* drawList, float x1, float x2, float y, ImU32 colour) {
  // A filled row rather than a stroked line: a stroke is a textured quad
  // whose two triangles the software renderer can round to different rows.
  const float row = std::floor(y);
  // At y 10.6 the rule fills the row from 10 to 11. The ends are floored as well, so they fall on
  // whole pixels.
  drawList->AddRectFilled(ImVec2(std::floor(x1), row), ImVec2(std::floor(x2), row + 1.0f), colour);
}

void progressBar(const LauncherState& state, float width, float fraction) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const float h = 12.0f * s;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(p, ImVec2(p.x + width, p.y + h), paletteColour(pal[PalBackground]), h / 2.0f);
  dl->AddRect(p, ImVec2(p.x + width, p.y + h), paletteColour(pal[PalBorder]), h / 2.0f, ImDrawFlags_None, 1.0f);
  // Up to 0.005 only the empty track shows. Above that the fill is at least as wide as the bar is
  // high, so its rounded ends keep their shape: at scale 1 and width 380, 0.02 gives 7.6 and is
  // raised to 12, while 0.4 gives 152. Fractions over 1 fill the bar and no more.
  if (fraction > 0.005f) {
    float fill = std::max(std::min(fraction, 1.0f) * width, h);
    dl->AddRectFilled(p, ImVec2(p.x + fill, p.y + h), paletteColour(pal[PalAccent]), h / 2.0f);
  }
  ImGui::Dummy(ImVec2(width, h));
}

PillBox pillBox(const LauncherState& state, std::string_view text) {
  const float s = state.appearance.uiScale;
  const ImVec2 size = measureText(state, kPillFont, text);
  // The size has the margin on both sides, the offset on one: at scale 1 a text of 40 by 14 gets a
  // box of 56 by 18 with the text at 8, 2.
  return {ImVec2(size.x + 16.0f * s, size.y + 4.0f * s), ImVec2(8.0f * s, 2.0f * s)};
}

// Draws at a screen position without moving the layout cursor, so the caller reserves the space.
// The box must come from pillBox for the same text, or the text sits off centre.
void drawPill(const LauncherState& state, ImVec2 at, const PillBox& box, std::string_view text, uint32_t textColour,
              uint32_t outline, uint32_t fill) {
  const ImVec2 end(at.x + box.size.x, at.y + box.size.y);
  const float rounding = box.size.y / 2.0f;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  if (fill != 0) dl->AddRectFilled(at, end, paletteColour(fill), rounding);
  dl->AddRect(at, end, paletteColour(outline), rounding, ImDrawFlags_None, 1.0f);
  drawText(state, kPillFont, ImVec2(at.x + box.text.x, at.y + box.text.y), textColour, text);
}

TextColumn emptyStateColumn(const LauncherState& state, float width) {
  const float s = state.appearance.uiScale;
  // At scale 1 a width of 700 gives a column of 560 starting at 70, and a width of 300 gives 260
  // starting at 20. The floor of 1 matters because a wrap width of 0 or less turns wrapping off.
  const float m = std::max(std::min(width - 40.0f * s, 560.0f * s), 1.0f);
  return {(width - m) / 2.0f, m};
}

// Icon, title and message go straight to the draw list, each placed from the measured height of
// the one before. Only the button is a real item, so the block is reserved as a whole at the end.
bool emptyState(LauncherState& state, Icon icon, const std::string& title, const std::string& message,
                const std::string& buttonLabel, float width) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const float w = width;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // The position is the icon's centre: a margin of 30 plus half of the 96 pixel size.
  drawIcon(dl, ImVec2(p.x + w / 2.0f, p.y + 30.0f * s + 48.0f * s), 96.0f * s, icon,
           paletteColour(pal[PalMutedText]));

  constexpr FontRole kMessageFont{FontRegular, 17.0f};
  const float titleWrap = w - 40.0f * s;
  const ImVec2 titleBlock = measureText(state, kPageTitleFont, title, titleWrap);
  const float titleTop = p.y + 30.0f * s + 96.0f * s + 26.0f * s;
  // The measured block is centred, not each line; wrapped lines share its left edge.
  drawText(state, kPageTitleFont, ImVec2(p.x + (w - std::min(titleWrap, titleBlock.x)) / 2.0f, titleTop), pal[PalText],
           title, titleWrap);

  const TextColumn column = emptyStateColumn(state, w);
  const float m = column.width;
  const ImVec2 messageBlock = measureText(state, kMessageFont, message, m);
  const float messageTop = titleTop + titleBlock.y + 10.0f * s;
  drawText(state, kMessageFont, ImVec2(p.x + (w - std::min(m, messageBlock.x)) / 2.0f, messageTop), pal[PalText],
           message, m);
  float bottom = messageTop + messageBlock.y;

  bool pressed = false;
  if (!buttonLabel.empty()) {
    // Measured without the id suffix, which is not drawn and would make the button too wide.
    const float bw = measureText(state, kButtonLabelFont, visibleLabel(buttonLabel)).x + 48.0f * s;
    const float bh = 44.0f * s;
    const float top = bottom + 22.0f * s;
    ImGui::SetCursorScreenPos(ImVec2(p.x + (w - bw) / 2.0f, top));
    pressed = drawButton(state, buttonLabel, ButtonPrimary, ImVec2(bw, bh));
    bottom = top + bh;
  }
  // Goes back to the block's start, because the button has moved the cursor. The reserved area
  // then covers everything drawn, plus a margin of 10.
  reserveBlock(p, w, bottom + 10.0f * s);
  return pressed;
}
