/*
 * Lays out one card row in two steps. beginSettingRow measures the title, pill, line and controls,
 * picks the place of the controls, draws the texts and returns positions; the caller draws its
 * controls there and passes the same places to endSettingRow, which reserves the row's block. The
 * size functions at the end give callers the control sizes that the first step needs. Layout
 * constants are multiplied by the interface scale.
 */
#include "ui/kit/settings_row.h"

#include <imgui_internal.h>

#include <algorithm>

#include "ui/kit/font_roles.h"
#include "ui/launcher_state.h"


// A non-empty status replaces the row's own text together with its colour and fit.
RowText rowWithLine(const LauncherState& state, const std::string& title, const StatusText& status,
                    const std::string& ownText, bool ownMono) {
  const Palette& pal = *state.appearance.paletteCurrent;
  // An engine's failure text can be anything; each of its lines stays on the row.
  if (!status.text.empty()) return {title, "", status.text, pal[status.entry], RowLine::Cut};
  return {title, "", ownText, pal[PalMutedText], ownMono ? RowLine::Path : RowLine::Wrapped};
}

// Everything is measured before anything is drawn, because centring the texts needs the final row
// height.
RowPlaces beginSettingRow(const LauncherState& state, Card& card, const RowText& text,
                          const std::vector<ImVec2>& controlSizes, const RowOptions& options) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  beginRow(card);
  RowPlaces places;
  places.top = ImGui::GetCursorScreenPos();
  const float left = card.topLeft.x + kRowPadding * s;

  float controlsWidth = 0.0f;
  float controlsHeight = 0.0f;
  for (const ImVec2& size : controlSizes) {
    // The gap is added from the second control on: widths 80 and 40 with a gap of 8 make 128 at
    // scale 1.
    controlsWidth += size.x + (controlsWidth > 0.0f ? options.controlGap * s : 0.0f);
    controlsHeight = std::max(controlsHeight, size.y);
  }
  const bool hasControls = !controlSizes.empty();
  float textWidth = card.width - 2.0f * kRowPadding * s;
  if (hasControls) {
    // The third padding keeps the text column apart from the controls.
    float beside = card.width - 2.0f * kRowPadding * s - controlsWidth - kRowPadding * s;
    places.controlsUnder = options.controlsUnder || beside < kNarrowestText * s;
    // With the controls underneath, the text keeps the full width between the paddings.
    if (!places.controlsUnder) textWidth = beside;
  }

  const PillBox chip = pillBox(state, text.chip);
  const float chipWidth = text.chip.empty() ? 0.0f : chip.size.x;
  // The pill's room comes off the title's width. The floor of 1 matters because a wrap width of 0
  // means no wrapping.
  const float titleWrap =
      std::max(textWidth - (chipWidth > 0.0f ? chipWidth + kTitleChipGap * s : 0.0f), 1.0f);
  const float titleDrawWrap = text.titleOneLine ? 0.0f : titleWrap;
  const ImVec2 titleBlock = measureText(state, kRowTitleFont, text.title, titleDrawWrap);

  const bool mono = text.lineFit == RowLine::Path || text.lineFit == RowLine::MonoWrapped;
  const FontRole lineRole = mono ? kRowValueMonoFont : kRowValueFont;
  ImFont* lineFont = roleFont(state, lineRole);
  const float lineSize = roleSize(state, lineRole);
  // Shortened before measuring, so the height below is that of the text really drawn.
  const std::string line = text.lineFit == RowLine::Path  ? ellipsizeLeft(text.line, textWidth, lineFont, lineSize)
                           : text.lineFit == RowLine::Cut ? ellipsizeLines(text.line, textWidth, lineFont, lineSize)
                                                          : text.line;
  const bool wraps = text.lineFit == RowLine::Wrapped || text.lineFit == RowLine::MonoWrapped;
  const float lineWrap = wraps ? textWidth : 0.0f;
  const bool hasLine = !line.empty() || text.lineKept;
  // "A" lends its height to an empty line, which counts only when `lineKept` is set.
  const float lineHeight = measureText(state, lineRole, line.empty() ? "A" : line, lineWrap).y;
  const float titleHeight = std::max(titleBlock.y, text.chip.empty() ? 0.0f : chip.size.y);
  // Without a title there is no gap to leave above the line.
  const float lineGap = text.title.empty() ? 0.0f : kRowLineGap * s;
  const float content = titleHeight + (hasLine ? lineGap + lineHeight : 0.0f);

  float rowHeight = 0.0f;
  float textTop = 0.0f;
  float bandTop = 0.0f;
  const float band = kControlHeight * s;
  if (places.controlsUnder) {
    // Stacked from the top: padding, texts, gap, control band, padding. A control taller than the
    // band makes the row grow.
    textTop = places.top.y + kRowPaddingY * s;
    bandTop = textTop + content + kRowControlsUnder * s;
    rowHeight = std::max(kRowPaddingY * s + content + kRowControlsUnder * s + std::max(controlsHeight, band) +
                             kRowPaddingY * s,
                         kRowMinHeight * s);
  } else {
    rowHeight = std::max(2.0f * kRowPaddingY * s + std::max(content, hasControls ? band : 0.0f), kRowMinHeight * s);
    // Texts and band are centred separately: content 40 high in a row of 60 starts 10 below the
    // top, a band of 32 starts 14 below.
    textTop = places.top.y + (rowHeight - content) / 2.0f;
    bandTop = places.top.y + (rowHeight - band) / 2.0f;
  }

  drawText(state, kRowTitleFont, ImVec2(left, textTop), pal[PalText], text.title, titleDrawWrap);
  if (!text.chip.empty()) {
    // The pill follows the title's last line; titles with chips are names, one line.
    const float titleRight = text.titleOneLine ? titleBlock.x : std::min(titleBlock.x, titleWrap);
    // Centres the pill on a text line of the title's font size; the offset is negative when the
    // pill is taller.
    const ImVec2 at(left + titleRight + kTitleChipGap * s, textTop + (roleSize(state, kRowTitleFont) - chip.size.y) / 2.0f);
    drawPill(state, at, chip, text.chip, text.chipColour, pal[PalBorder]);
  }
  drawText(state, lineRole, ImVec2(left, textTop + titleHeight + lineGap), text.lineColour, line, lineWrap);

  // Beside the text, the group starts so that its last control ends one padding before the card's
  // right edge.
  float x = places.controlsUnder ? left : card.topLeft.x + card.width - kRowPadding * s - controlsWidth;
  for (const ImVec2& size : controlSizes) {
    // Controls of different heights share a centre line: one 26 high in a band of 32 starts 3
    // below the band's top.
    places.controls.push_back(ImVec2(x, bandTop + (band - size.y) / 2.0f));
    x += size.x + options.controlGap * s;
  }
  // Whole pixels, so the separator under the row is one crisp line.
  places.bottom = ImFloor(places.top.y + rowHeight + 0.5f);
  return places;
}

void endSettingRow(Card& card, const RowPlaces& places) {
  // Covers the row from its recorded top, wherever the caller's last control left the cursor.
  reserveBlock(ImVec2(card.topLeft.x, places.top.y), card.width, places.bottom);
}

void textRow(const LauncherState& state, Card& card, const RowText& text) {
  // The inner call finishes drawing before endSettingRow runs; the empty size list leaves the
  // whole width to the text.
  endSettingRow(card, beginSettingRow(state, card, text, {}));
}

// 48 x 26 at scale 1, so 72 x 39 at scale 1.5.
ImVec2 switchSize(const LauncherState& state) { return ImVec2(48.0f * state.appearance.uiScale, 26.0f * state.appearance.uiScale); }

ImVec2 buttonSize(const LauncherState& state, const std::string& label, bool hasIcon) {
  return ImVec2(buttonWidth(state, label, hasIcon), kControlHeight * state.appearance.uiScale);
}

float segmentedWidth(const LauncherState& state, const std::vector<std::string>& labels) {
  return segmentLayout(state, labels).track;
}

ImVec2 segmentedSize(const LauncherState& state, const std::vector<std::string>& labels, float maxWidth) {
  const float s = state.appearance.uiScale;
  float natural = segmentedWidth(state, labels);
  if (natural <= maxWidth) return ImVec2(natural, kSegmentTrackHeight * s);
  // Too narrow for the track: the control becomes a column of buttons.
  float n = static_cast<float>(labels.size());
  // The minimum width wins over `maxWidth`, so the result can be wider than asked. Three labels
  // need three segment heights and two spacings.
  return ImVec2(std::max(maxWidth, kSegmentColumnMinWidth * s),
                n * kSegmentHeight * s + (n - 1.0f) * ImGui::GetStyle().ItemSpacing.y);
}

float textInputHeight() { return ImGui::GetFrameHeight(); }

void textInput(const char* id, const char* hint, char* buffer, size_t size, float width) {
  ImGui::SetNextItemWidth(width);
  // `size` is the whole buffer, including the terminating zero.
  ImGui::InputTextWithHint(id, hint, buffer, size);
}
