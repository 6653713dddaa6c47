// The settings view: the display and controls cards of one scope, their rows
// with segments, switches and number steps, and the scope's own controls.
#include "ui/pages/settings_view.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "engine/engine_runs.h"
#include "engine/request_keys.h"
#include "settings/game_settings.h"
#include "settings/setting_change.h"
#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/navigation.h"
#include "ui/kit/open_folder.h"
#include "ui/pages/settings_line_rules.h"
#include "ui/kit/settings_row.h"

namespace {

// Before scaling, like kControlHeight; each use multiplies by uiScale. drawNumber's fixed offset
// of 74 is this width plus a gap of 10, so the two change together.
constexpr float kNumberBoxWidth = 64.0f;

std::vector<std::string> segmentLabels(const SettingDescriptor& d) {
  return {d.choiceLabels.begin(), d.choiceLabels.end()};
}

// Reserves the width that drawControl will fill, so the sums must match what is drawn there. A
// number takes 38 + 10 + 64 + 10 + 38 = 160 at scale 1. A key has no control and gives 0, which
// also tells drawSettingRow to leave out the gap before the scope controls.
float controlWidth(const LauncherState& state, const SettingDescriptor& d) {
  const float s = state.appearance.uiScale;
  switch (d.kind) {
    case SettingKind::Choice: return segmentLayout(state, segmentLabels(d)).track;
    case SettingKind::Switch: return 48.0f * s;
    case SettingKind::Number: return (kControlHeight + 10.0f + kNumberBoxWidth + 10.0f + kControlHeight) * s;
    case SettingKind::Key: break;
  }
  return 0.0f;
}

// Mirrors what drawScopeControls draws plus the gap before it: 20 for a game, 10 for the shared
// scope, and none without a control. With "Shared" 40 wide at scale 1 and a control present, a
// game row needs 40 + 10 + 48 + 20 = 118.
float scopeControlsWidth(const LauncherState& state, bool gameScope, bool hasControl) {
  const float s = state.appearance.uiScale;
  if (gameScope) {
    return measureText(state, kCaptionFont, "Shared").x + 10.0f * s + 48.0f * s + (hasControl ? 20.0f * s : 0.0f);
  }
  return buttonWidth(state, "Reset", false) + (hasControl ? 10.0f * s : 0.0f);
}

// The number control: "-", the value box, "+".
void drawNumber(LauncherState& state, const std::string& scope, const SettingDescriptor& d, const std::string& value,
                bool disabled) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const ImVec2 step(kControlHeight * s, kControlHeight * s);
  std::optional<std::string> send;
  if (drawButton(state, "-##dec", ButtonSecondary, step)) send = numberStep(d, value, -1);
  const ImVec2 box(p.x + 48.0f * s, p.y);
  const ImVec2 boxEnd(box.x + kNumberBoxWidth * s, box.y + kControlHeight * s);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // Shapes added straight to the draw list do not get ImGui's fading of disabled items, so the box
  // and its text take half alpha here.
  const float alpha = disabled ? 0.5f : 1.0f;
  dl->AddRectFilled(box, boxEnd, paletteColour(pal[PalFieldBg], alpha), 6.0f * s);
  dl->AddRect(box, boxEnd, paletteColour(pal[PalBorder], alpha), 6.0f * s, ImDrawFlags_None, 1.0f);
  const std::string shown = formatNumber(numberValue(value));
  const ImVec2 size = measureText(state, kRowTitleFont, shown);
  drawText(state, kRowTitleFont,
           ImVec2(box.x + (kNumberBoxWidth * s - size.x) / 2.0f, box.y + (kControlHeight * s - size.y) / 2.0f),
           pal[PalText], shown, 0.0f, alpha);
  ImGui::SetCursorScreenPos(ImVec2(box.x + 74.0f * s, p.y));
  if (drawButton(state, "+##inc", ButtonSecondary, step)) send = numberStep(d, value, +1);
  if (send) sendSetting(state.runs, state.places, state.settings, scope, std::string(d.key), *send);
}

// The row's own control at the cursor, in a band 38 s high; returns its bottom.
float drawControl(LauncherState& state, const std::string& scope, const SettingDescriptor& d, const std::string& value,
                  bool disabled, float rowWidth) {
  const float s = state.appearance.uiScale;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImGui::BeginDisabled(disabled);
  float bottom = p.y + kControlHeight * s;
  switch (d.kind) {
    case SettingKind::Choice: {
      int selected = segmentIndex(d, value);
      ImGui::SetCursorScreenPos(ImVec2(p.x, p.y - 1.0f * s));
      if (segmentedControl(state, "v", segmentLabels(d), selected, std::max(rowWidth - 2.0f * kRowPadding * s, kSegmentColumnMinWidth * s)) &&
          selected >= 0) {
        sendSetting(state.runs, state.places, state.settings, scope, std::string(d.key), std::string(d.choiceValues[static_cast<size_t>(selected)]));
      }
      // The segments may have become a column, so the cursor after them gives the real end; the
      // band's height is the least.
      bottom = std::max(bottom, ImGui::GetCursorScreenPos().y);
      break;
    }
    case SettingKind::Switch: {
      bool on = shownText(d, value) == "On";
      // Centres the 26-high switch in the 38-high band: (38 - 26) / 2 = 6.
      ImGui::SetCursorScreenPos(ImVec2(p.x, p.y + 6.0f * s));
      if (drawSwitch(state, "##v", std::string(d.label), on)) {
        sendSetting(state.runs, state.places, state.settings, scope, std::string(d.key), std::string(on ? "on" : "off"));
      }
      break;
    }
    case SettingKind::Number: drawNumber(state, scope, d, value, disabled); break;
    case SettingKind::Key: bottom = p.y; break;
  }
  ImGui::EndDisabled();
  return bottom;
}

// A game row gets a "Shared" switch, a shared row a Reset button. Both can send std::nullopt in
// place of a value: the switch when turned on, Reset on a press. Turning the switch off sends the
// value the row already shows, so the game starts from that value as its own.
void drawScopeControls(LauncherState& state, const std::string& scope, const SettingDescriptor& d,
                       const SettingValue& value, bool busy) {
  const float s = state.appearance.uiScale;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const std::string key(d.key);
  ImGui::BeginDisabled(busy);
  if (scope != kSharedScope) {
    const ImVec2 word = measureText(state, kCaptionFont, "Shared");
    drawText(state, kCaptionFont, ImVec2(p.x, p.y + (kControlHeight * s - word.y) / 2.0f),
               (*state.appearance.paletteCurrent)[PalMutedText], "Shared");
    ImGui::SetCursorScreenPos(ImVec2(p.x + word.x + 10.0f * s, p.y + 6.0f * s));
    bool follows = !value.gameHolds;
    // The id carries the setting's key, and the name ends in " (Shared)" to tell this switch from
    // the setting's own, which is registered under the same label.
    if (drawSwitch(state, "##shared_" + key, std::string(d.label) + " (Shared)", follows)) {
      if (follows) sendSetting(state.runs, state.places, state.settings, scope, key, std::nullopt);
      else sendSetting(state.runs, state.places, state.settings, scope, key, value.value);
    }
  } else {
    // Nested inside the outer block: ImGui keeps an item disabled if either condition asks for it,
    // so a running request disables Reset even when a shared value is held.
    ImGui::BeginDisabled(!value.sharedHolds);
    if (drawButton(state, "Reset##r", ButtonQuiet, ImVec2(0.0f, kControlHeight * s))) sendSetting(state.runs, state.places, state.settings, scope, key, std::nullopt);
    ImGui::EndDisabled();
  }
  ImGui::EndDisabled();
}

// Measures first, reserves one place for both control groups, draws them, then corrects the row's
// end. The widths from controlWidth and scopeControlsWidth decide the layout before anything is
// drawn, so they have to agree with drawControl and drawScopeControls.
void drawSettingRow(LauncherState& state, Card& card, const std::string& scope, const SettingDescriptor& d) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const RequestStatus requests = requestStatusOf(state);
  const SettingValue value = settingValue(state.settings, scope, d.key);
  const bool gameScope = scope != kSharedScope;
  // Rows reuse ids such as "v", "##v", "-##dec" and "Reset##r"; without the setting's key on the
  // id stack they would collide.
  ImGui::PushID(std::string(d.key).c_str());
  const float control = controlWidth(state, d);
  const float scopeWidth = scopeControlsWidth(state, gameScope, control > 0.0f);

  const SettingLine line = settingLine(state.settings, scope, d, requests);
  const RowLine fit = line.status ? RowLine::Cut : line.mono ? RowLine::MonoWrapped : RowLine::Wrapped;
  RowPlaces places = beginSettingRow(state, card, {std::string(d.label), "", line.text, pal[line.entry], fit},
                                     {ImVec2(control + scopeWidth, kControlHeight * s)});
  const ImVec2 controlsAt = places.controls[0];
  const float x = card.topLeft.x + kRowPadding * s;

  // Locks only the value control. The scope controls below get `requests.running` alone, so the
  // "Shared" switch stays usable and can release the control.
  const bool followsShared = gameScope && !value.gameHolds;
  ImGui::SetCursorScreenPos(controlsAt);
  float bottom = drawControl(state, scope, d, value.value, requests.running || followsShared, card.width);
  // Narrow rows whose segments became a column put the scope controls under it.
  ImVec2 scopeAt(controlsAt.x + control + (control > 0.0f ? (gameScope ? 20.0f : 10.0f) * s : 0.0f), controlsAt.y);
  const bool under = places.controlsUnder;
  // Two reasons to move the scope controls to a line of their own: the control came out taller
  // than a segment track, or they would cross the card's inner right edge.
  if (under && (bottom > controlsAt.y + kSegmentTrackHeight * s ||
                scopeAt.x + scopeWidth > x + card.width - 2.0f * kRowPadding * s)) {
    scopeAt = ImVec2(x, bottom + kRowControlsUnder * s);
  }
  ImGui::SetCursorScreenPos(scopeAt);
  drawScopeControls(state, scope, d, value, requests.running);
  // The lower of the two groups counts, wherever the scope controls ended up; places.bottom has to
  // be set from it before endSettingRow gets `places`.
  bottom = std::max(bottom, scopeAt.y + kControlHeight * s);
  // Under the texts, the row ends under whatever the controls became.
  if (under) places.bottom = std::round(places.top.y + (bottom + kRowPaddingY * s - places.top.y));
  endSettingRow(card, places);
  ImGui::PopID();
}

void drawFolderRow(LauncherState& state, Card& card) {
  RowText text{"Shared settings folder", "", state.settings.sharedFolder, (*state.appearance.paletteCurrent)[PalMutedText],
               RowLine::Path};
  text.titleOneLine = true;
  text.lineKept = true;
  RowPlaces places = beginSettingRow(state, card, text, {buttonSize(state, "Open##sf", true)});
  ImGui::SetCursorScreenPos(places.controls[0]);
  if (drawButton(state, "Open##sf", ButtonSecondary, ImVec2(0.0f, kControlHeight * state.appearance.uiScale), IconOpen)) {
    openFolder(state, state.settings.sharedFolder);
  }
  endSettingRow(card, places);
}

// The one-row card of a view that has no settings to show yet.
void drawWaitingCard(LauncherState& state, float width) {
  const Palette& pal = *state.appearance.paletteCurrent;
  Card card;
  beginCard(card, width);
  if (state.settings.error.empty()) {
    factRow(state, card, "Reading the settings files...", "", false);
  } else {
    textRow(state, card, {"The settings files could not be read", "", state.settings.error, pal[PalErrorText]});
  }
  endCard(state, card);
}

}  // namespace

// Draws the switch over an invisible button and flips `value` in place, returning true in the
// frame of the press. Its size of 48 by 26 is also assumed by controlWidth and by the 6-unit
// offsets in the rows above.
bool drawSwitch(LauncherState& state, const std::string& id, const std::string& label, bool& value) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const ImVec2 size(48.0f * s, 26.0f * s);
  // ImGui's own navigation outline is made transparent for this item because drawFocusRing is
  // called for it at the end.
  ImGui::PushStyleColor(ImGuiCol_NavCursor, IM_COL32(0, 0, 0, 0));
  // Without EnableNav, an InvisibleButton is skipped by keyboard and gamepad navigation.
  bool pressed = ImGui::InvisibleButton(id.c_str(), size, ImGuiButtonFlags_EnableNav);
  ImGui::PopStyleColor();
  // The id names no thing a person reads; the row's title does.
  registerItem(state, label);
  // Flipped before the colours and the knob are worked out, so the new state shows in the same
  // frame.
  if (pressed) value = !value;
  const bool hovered = ImGui::IsItemHovered();
  const float alpha = (ImGui::GetItemFlags() & ImGuiItemFlags_Disabled) ? 0.5f : 1.0f;
  int track = value ? (hovered ? PalAccentHover : PalAccent) : (hovered ? PalSecondaryActive : PalSecondaryHover);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 q(p.x + size.x, p.y + size.y);
  dl->AddRectFilled(p, q, paletteColour(pal[track], alpha), 13.0f * s);
  // 13 is half the height of 26, so at scale 1 the knob's centre is 13 from the left when off and
  // 48 - 13 = 35 when on.
  const ImVec2 knob(value ? q.x - 13.0f * s : p.x + 13.0f * s, p.y + 13.0f * s);
  dl->AddCircleFilled(ImVec2(knob.x, knob.y + 1.0f * s), 10.5f * s, paletteColour(0x0000063Cu, alpha), 24);
  dl->AddCircleFilled(knob, 10.0f * s, paletteColour(0xFFFFFFFFu, alpha), 24);
  drawFocusRing(state, p, q, 13.0f * s);
  return pressed;
}

void drawSettingsView(LauncherState& state, const std::string& scope, float width) {
  const bool gameScope = scope != kSharedScope;
  sectionHeader(state, gameScope ? "Display for this game" : "All games: display",
                gameScope ? "Turn \"Shared\" off to give this game its own value; on, it follows Settings > All games."
                          : "Every game uses these unless its own page says otherwise. Read when a game starts; the "
                            "window's place stays with each game.",
                width);
  if (!state.settings.loaded) {
    // Asked again in each frame until the settings are loaded; settingsLoadWanted decides whether
    // a load starts, with the busy flag as input. The return keeps rows from being drawn from
    // values not yet read.
    if (settingsLoadWanted(state.settings, requestBusy(state.runs))) startSettingsLoad(state.runs, state.places, state.settings);
    drawWaitingCard(state, width);
    return;
  }
  Card display;
  beginCard(display, width);
  for (const SettingDescriptor& d : displaySettings()) drawSettingRow(state, display, scope, d);
  endCard(state, display);

  sectionHeader(state, gameScope ? "Controls for this game" : "All games: controls",
                gameScope ? "Keys are changed in the game's keybinds.ini for now; here a key can follow the shared one "
                            "or keep this game's."
                          : "The mouse and the keys every game has (move, camera, jump, pause). Other keys stay with "
                            "each game. Keys are changed in keybinds.ini for now.",
                width);
  Card controls;
  beginCard(controls, width);
  for (const SettingDescriptor& d : controlSettings()) drawSettingRow(state, controls, scope, d);
  // The folder belongs to the shared scope, so a game's view has no such row.
  if (!gameScope) drawFolderRow(state, controls);
  endCard(state, controls);
}
