// The Details page's four fact cards, in one column or paired in two.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/pages/details_parts.h"
#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"

namespace {

// One card at the cursor; returns its bottom.
float drawFactCard(LauncherState& state, const FactCard& fact, float k) {
  const float s = state.appearance.uiScale;
  // The group turns title and card into one item, so GetItemRectMax after EndGroup gives the
  // bottom of the whole block, which the two-column layout needs to place its next row.
  ImGui::BeginGroup();
  ImGui::Dummy(ImVec2(0.0f, 10.0f * s));
  flowText(state, FontRole{FontBold, 16.0f}, (*state.appearance.paletteCurrent)[PalText], fact.title);
  ImGui::Dummy(ImVec2(0.0f, 2.0f * s));
  Card card;
  beginCard(card, k);
  for (const FactLine& line : fact.lines) factRow(state, card, line.title, line.value, line.mono);
  endCard(state, card);
  ImGui::EndGroup();
  return ImGui::GetItemRectMax().y;
}

}  // namespace

void drawFactCards(LauncherState& state, const GameEntry& game, float c) {
  const float s = state.appearance.uiScale;
  const std::vector<FactCard> cards = factCards(game);
  if (c < 820.0f * s) {
    for (const FactCard& fact : cards) drawFactCard(state, fact, c);
    return;
  }
  // Two columns share the width with a gap of 18 between them: at scale 1 and c = 1000, k is 491
  // and the right column starts 509 from the left edge.
  const float k = (c - 18.0f * s) / 2.0f;
  const ImVec2 start = ImGui::GetCursorScreenPos();
  float rowTop = start.y;
  // Steps through full pairs, so an odd last card would not be drawn; the four cards from
  // factCards fill two rows. The taller card of a pair sets the top of the next row.
  for (size_t i = 0; i + 1 < cards.size(); i += 2) {
    ImGui::SetCursorScreenPos(ImVec2(start.x, rowTop));
    float left = drawFactCard(state, cards[i], k);
    ImGui::SetCursorScreenPos(ImVec2(start.x + k + 18.0f * s, rowTop));
    float right = drawFactCard(state, cards[i + 1], k);
    rowTop = std::max(left, right);
  }
  reserveBlock(start, c, rowTop);
}
