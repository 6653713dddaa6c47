/*
 * Lays out one row of a settings card in two steps. beginSettingRow measures the text and the
 * given control sizes, draws the text and returns a position for each control. The caller draws
 * its controls there, then calls endSettingRow to reserve the row's block. The size functions
 * further down supply the measurements that have to be known before anything is drawn.
 */
#include "ui/settings_row.h"

#include <imgui_internal.h>

#include <algorithm>

#include "app/launcher_state.h"
#include "ui/font_roles.h"

namespace {

constexpr float kControlGap = 6.0f;
constexpr float kNarrowestText = 220.0f;
constexpr FontRole kChipFont{FontSemiBold, 13.0f};

}  // namespace

// A status text wins over the row's own line and brings its own colour. It is never set in the
// mono font.
RowText rowWithLine(const LauncherState& state, const std::string& title, const StatusText& status,
                    const std::string& ownText, bool ownMono) {
  const Palette& pal = *state.paletteCurrent;
  // An engine's failure text can be anything; each of its lines stays on the row.
  if (!status.text.empty()) return {title, "", status.text, pal[status.entry], false, true};
  return {title, "", ownText, pal[PalMutedText], ownMono};
}

RowPlaces beginSettingRow(const LauncherState& state, Card& card, const RowText& text,
                          const std::vector<ImVec2>& controlSizes) {
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  beginRow(card);
  RowPlaces places;
  places.top = ImGui::GetCursorScreenPos();
  const float left = card.topLeft.x + 14.0f * s;

  // Controls sit side by side with a gap between neighbours: widths of 38, 64 and 38 at scale 1
  // need 140 + 2 * 6 = 152.
  float controlsWidth = 0.0f;
  float controlsHeight = 0.0f;
  for (const ImVec2& size : controlSizes) {
    controlsWidth += size.x + (controlsWidth > 0.0f ? kControlGap * s : 0.0f);
    controlsHeight = std::max(controlsHeight, size.y);
  }
  const bool hasControls = !controlSizes.empty();
  float textWidth = card.width - 28.0f * s;
  if (hasControls) {
    // Controls stay beside the text only while at least 220 s is left for it. With 152 of controls
    // at scale 1, a card 600 wide leaves 406 and keeps them beside; one 400 wide leaves 206, so
    // they go under and the text gets the full 372.
    float beside = card.width - 28.0f * s - controlsWidth - 14.0f * s;
    places.controlsUnder = beside < kNarrowestText * s;
    if (!places.controlsUnder) textWidth = beside;
  }

  ImFont* titleFont = roleFont(state, kRowTitleFont);
  const float titleSize = roleSize(state, kRowTitleFont);
  ImFont* chipFont = roleFont(state, kChipFont);
  const float chipSize = roleSize(state, kChipFont);
  const ImVec2 chipText = textSize(chipFont, chipSize, text.chip);
  const float chipWidth = text.chip.empty() ? 0.0f : chipText.x + 16.0f * s;
  // Kept at 1 or more because ImGui takes a wrap width of 0 as no wrapping at all.
  const float titleWrap = std::max(textWidth - (chipWidth > 0.0f ? chipWidth + 10.0f * s : 0.0f), 1.0f);
  const ImVec2 titleBlock = textSize(titleFont, titleSize, text.title, titleWrap);

  const FontRole lineRole = text.lineMono ? kRowValueMonoFont : kRowValueFont;
  ImFont* lineFont = roleFont(state, lineRole);
  const float lineSize = roleSize(state, lineRole);
  const std::string line = text.lineMono  ? ellipsizeLeft(text.line, textWidth, lineFont, lineSize)
                           : text.lineCut ? ellipsizeLines(text.line, textWidth, lineFont, lineSize)
                                          : text.line;
  // A line that was already shortened to the width must not be wrapped a second time.
  const float lineWrap = text.lineMono || text.lineCut ? 0.0f : textWidth;
  const float lineHeight = textSize(lineFont, lineSize, line, lineWrap).y;
  const float titleHeight = std::max(titleBlock.y, text.chip.empty() ? 0.0f : chipText.y + 4.0f * s);
  const float content = titleHeight + (line.empty() ? 0.0f : 2.0f * s + lineHeight);

  float rowHeight = 0.0f;
  float textTop = 0.0f;
  float bandTop = 0.0f;
  const float band = 38.0f * s;
  if (places.controlsUnder) {
    textTop = places.top.y + 10.0f * s;
    bandTop = textTop + content + 8.0f * s;
    // Stacked from the top: 10 s, text, 8 s, controls, 10 s. Text 40 high over a 38 high band
    // makes a row of 106 at scale 1.
    rowHeight = std::max(10.0f * s + content + 8.0f * s + std::max(controlsHeight, band) + 10.0f * s, 54.0f * s);
  } else {
    // Text and band are each centred in the row. Text 40 high gives a row of 60 with the text 10
    // down and the band 11 down; a lone title 20 high gets the minimum of 54.
    rowHeight = std::max(20.0f * s + std::max(content, hasControls ? band : 0.0f), 54.0f * s);
    textTop = places.top.y + (rowHeight - content) / 2.0f;
    bandTop = places.top.y + (rowHeight - band) / 2.0f;
  }

  ImDrawList* dl = ImGui::GetWindowDrawList();
  if (!text.title.empty()) {
    dl->AddText(titleFont, titleSize, ImFloor(ImVec2(left, textTop)), paletteColour(pal[PalText]),
                text.title.data(), text.title.data() + text.title.size(), titleWrap);
  }
  if (!text.chip.empty()) {
    // The pill follows the title's last line; titles with chips are names, one line.
    const float x = left + std::min(titleBlock.x, titleWrap) + 10.0f * s;
    const float y = textTop + (titleSize - (chipText.y + 4.0f * s)) / 2.0f;
    const ImVec2 a(x, y);
    const ImVec2 b(x + chipWidth, y + chipText.y + 4.0f * s);
    dl->AddRect(a, b, paletteColour(pal[PalBorder]), (b.y - a.y) / 2.0f, ImDrawFlags_None, 1.0f);
    dl->AddText(chipFont, chipSize, ImFloor(ImVec2(x + 8.0f * s, y + 2.0f * s)), paletteColour(pal[PalAccentText]),
                text.chip.data(), text.chip.data() + text.chip.size());
  }
  if (!line.empty()) {
    dl->AddText(lineFont, lineSize, ImFloor(ImVec2(left, textTop + titleHeight + 2.0f * s)),
                paletteColour(text.lineColour), line.data(), line.data() + line.size(), lineWrap);
  }

  float x = places.controlsUnder ? left : card.topLeft.x + card.width - 14.0f * s - controlsWidth;
  for (const ImVec2& size : controlSizes) {
    // Places are returned in the order of `controlSizes`, each centred in the 38 s band, so a
    // switch 26 s high starts 6 s below the band's top.
    places.controls.push_back(ImVec2(x, bandTop + (band - size.y) / 2.0f));
    x += size.x + kControlGap * s;
  }
  // Whole pixels, so the separator under the row is one crisp line.
  places.bottom = ImFloor(places.top.y + rowHeight + 0.5f);
  return places;
}

// The block comes from the places alone, so it does not matter where drawing the controls left the
// cursor.
void endSettingRow(Card& card, const RowPlaces& places) {
  reserveBlock(ImVec2(card.topLeft.x, places.top.y), card.width, places.bottom);
}

void textRow(const LauncherState& state, Card& card, const RowText& text) {
  endSettingRow(card, beginSettingRow(state, card, text, {}));
}

ImVec2 switchSize(const LauncherState& state) { return ImVec2(48.0f * state.uiScale, 26.0f * state.uiScale); }

ImVec2 buttonSize(const LauncherState& state, const std::string& label, bool hasIcon) {
  return ImVec2(buttonWidth(state, label, hasIcon), 38.0f * state.uiScale);
}

// 6 s for the track and 32 s around each label: labels 50 and 60 wide at scale 1 give 6 + 82 + 92
// = 180.
float segmentedWidth(const LauncherState& state, const std::vector<std::string>& labels) {
  const float s = state.uiScale;
  float natural = 6.0f * s;
  for (const std::string& label : labels) {
    natural += textSize(roleFont(state, kSegmentLabelFont), roleSize(state, kSegmentLabelFont), visibleLabel(label)).x +
               32.0f * s;
  }
  return natural;
}

ImVec2 segmentedSize(const LauncherState& state, const std::vector<std::string>& labels, float maxWidth) {
  const float s = state.uiScale;
  float natural = segmentedWidth(state, labels);
  if (natural <= maxWidth) return ImVec2(natural, 40.0f * s);
  // Too narrow for the track: the control becomes a column of buttons.
  float n = static_cast<float>(labels.size());
  // One button of 34 s per label, with ImGui's item spacing between them: four labels with a
  // spacing of 8 come to 4 * 34 + 3 * 8 = 160 at scale 1.
  return ImVec2(std::max(maxWidth, 40.0f * s), n * 34.0f * s + (n - 1.0f) * ImGui::GetStyle().ItemSpacing.y);
}

// Depends on ImGui's current font and frame padding, so ask while the same ones are set as when
// the field is drawn.
float textInputHeight() { return ImGui::GetFrameHeight(); }

// ImGui edits `buffer` in place; `size` is its full capacity, including the terminating zero.
void textInput(const char* id, const char* hint, char* buffer, size_t size, float width) {
  ImGui::SetNextItemWidth(width);
  ImGui::InputTextWithHint(id, hint, buffer, size);
}
