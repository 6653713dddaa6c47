// Cards of rows: the rows draw first, the background goes behind them.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"

// Rows go to channel 1 so that endCard can still paint behind them in channel 0, once their total
// height is known. Each call needs its endCard before the card is begun again, and the rows must
// draw into the window that was current here.
void beginCard(Card& card, float width) {
  card.drawList = ImGui::GetWindowDrawList();
  card.topLeft = ImGui::GetCursorScreenPos();
  card.width = width;
  card.rows = 0;
  card.separators.clear();
  card.splitter.Split(card.drawList, 2);
  card.splitter.SetCurrentChannel(card.drawList, 1);
}

// Call before the row moves the cursor, whose y becomes the separator above this row. The first
// row adds none, so three rows leave two separators.
void beginRow(Card& card) {
  if (card.rows > 0) card.separators.push_back(ImGui::GetCursorScreenPos().y);
  ++card.rows;
}

void endCard(const LauncherState& state, Card& card) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  ImDrawList* dl = card.drawList;
  card.splitter.SetCurrentChannel(dl, 0);
  // Whole pixels, so that the outline and the separators are crisp rows.
  const ImVec2 a = ImFloor(card.topLeft);
  // The bottom edge is wherever the rows left the cursor, so nothing else may move it before this
  // call.
  const ImVec2 b = ImFloor(ImVec2(card.topLeft.x + card.width, ImGui::GetCursorScreenPos().y));
  dl->AddRectFilled(a, b, paletteColour(pal[PalCardBg]), 6.0f * s);
  dl->AddRect(a, b, paletteColour(pal[PalBorder]), 6.0f * s, ImDrawFlags_None, 1.0f);
  // Drawn after the fill, which shares channel 0 and would otherwise cover the rules.
  for (float y : card.separators) horizontalRule(dl, a.x, b.x, y, paletteColour(pal[PalBorder]));
  card.splitter.Merge(dl);
  ImGui::Dummy(ImVec2(0.0f, 4.0f * s));
}

void factRow(const LauncherState& state, Card& card, const std::string& title, const std::string& value, bool mono) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  beginRow(card);
  const float tw = card.width - 2.0f * kRowPadding * s;
  ImFont* titleFont = roleFont(state, kRowTitleFont);
  const float titleSize = roleSize(state, kRowTitleFont);
  const FontRole valueRole = mono ? kRowValueMonoFont : kRowValueFont;
  ImFont* valueFont = roleFont(state, valueRole);
  const float valueSize = roleSize(state, valueRole);
  const std::string shownValue = mono ? ellipsizeLeft(value, tw, valueFont, valueSize) : value;

  const float titleHeight = textSize(titleFont, titleSize, title, tw).y;
  const float valueHeight = textSize(valueFont, valueSize, shownValue, tw).y;
  // An empty value takes no line and no gap, so the title alone is centred.
  const float content = titleHeight + (shownValue.empty() ? 0.0f : kRowLineGap * s + valueHeight);
  const float rowHeight = std::max(2.0f * kRowPaddingY * s + content, kRowMinHeight * s);
  const ImVec2 top = ImGui::GetCursorScreenPos();
  const float x = card.topLeft.x + kRowPadding * s;
  // When kRowMinHeight decides the height, the spare room is split evenly: content 20 high in a
  // row of 44 starts 12 down.
  float y = top.y + (rowHeight - content) / 2.0f;

  ImDrawList* dl = ImGui::GetWindowDrawList();
  if (!title.empty()) {
    dl->AddText(titleFont, titleSize, ImFloor(ImVec2(x, y)), paletteColour(pal[PalText]), title.data(),
                title.data() + title.size(), tw);
  }
  if (!shownValue.empty()) {
    y += titleHeight + kRowLineGap * s;
    dl->AddText(valueFont, valueSize, ImFloor(ImVec2(x, y)), paletteColour(pal[PalMutedText]), shownValue.data(),
                shownValue.data() + shownValue.size(), tw);
  }
  reserveBlock(ImVec2(card.topLeft.x, top.y), card.width, top.y + rowHeight);
}
