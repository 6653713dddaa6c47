// The settings view: the display and controls cards of one scope, their rows
// with segments, switches and number steps, and the scope's own controls.
#include "ui/settings_view.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "app/launcher_state.h"
#include "engine/engine_runs.h"
#include "engine/request_keys.h"
#include "settings/game_settings.h"
#include "settings/setting_change.h"
#include "ui/font_roles.h"
#include "ui/kit.h"
#include "ui/navigation.h"
#include "ui/open_folder.h"
#include "ui/page_text.h"
#include "ui/settings_lines.h"

namespace {

// The descriptor holds string views, while the segmented control takes owned strings.
std::vector<std::string> segmentLabels(const SettingDescriptor& d) {
  return {d.choiceLabels.begin(), d.choiceLabels.end()};
}

// The row is laid out with this width before the control exists, so the 6 s and 32 s have to
// follow the padding the segmented control really uses.
float segmentedWidth(const LauncherState& state, const SettingDescriptor& d) {
  const float s = state.uiScale;
  float natural = 6.0f * s;
  for (std::string_view label : d.choiceLabels) {
    natural += measureText(state, FontSemiBold, 16.0f, std::string(label)).x + 32.0f * s;
  }
  return natural;
}

// The widths must match what drawControl draws. The number's 160 s is button, gap, box, gap,
// button, as in drawNumber. A key has no control of its own and returns 0, which also drops the
// gap before the scope controls.
float controlWidth(const LauncherState& state, const SettingDescriptor& d) {
  const float s = state.uiScale;
  switch (d.kind) {
    case SettingKind::Choice: return segmentedWidth(state, d);
    case SettingKind::Switch: return 48.0f * s;
    case SettingKind::Number: return (38.0f + 10.0f + 64.0f + 10.0f + 38.0f) * s;
    case SettingKind::Key: break;
  }
  return 0.0f;
}

// Includes the gap to the row's own control, 20 s in a game's scope and 10 s in the shared one.
// drawSettingRow adds the same gap when it places these controls, so change both together.
float scopeControlsWidth(const LauncherState& state, bool gameScope, bool hasControl) {
  const float s = state.uiScale;
  if (gameScope) {
    return measureText(state, FontRegular, 15.0f, "Shared").x + 10.0f * s + 48.0f * s + (hasControl ? 20.0f * s : 0.0f);
  }
  return buttonWidth(state, "Reset", false) + (hasControl ? 10.0f * s : 0.0f);
}

// The number control: "-", the value box, "+".
void drawNumber(LauncherState& state, const std::string& scope, const SettingDescriptor& d, const std::string& value,
                bool disabled) {
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  // Both buttons only note the new value here. It is sent once at the end, after the whole control
  // has been drawn.
  std::optional<std::string> send;
  if (drawButton(state, "-##dec", ButtonSecondary, ImVec2(38.0f * s, 38.0f * s))) send = numberStep(d, value, -1);
  const ImVec2 box(p.x + 48.0f * s, p.y);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  // The box goes straight to the draw list, which ImGui's disabled state does not dim, so it needs
  // its own alpha. The buttons are covered by BeginDisabled in drawControl.
  const float alpha = disabled ? 0.5f : 1.0f;
  dl->AddRectFilled(box, ImVec2(box.x + 64.0f * s, box.y + 38.0f * s), paletteColour(pal[PalFieldBg], alpha), 6.0f * s);
  dl->AddRect(box, ImVec2(box.x + 64.0f * s, box.y + 38.0f * s), paletteColour(pal[PalBorder], alpha), 6.0f * s,
              ImDrawFlags_None, 1.0f);
  // The value is parsed and formatted again for display, while the steps start from the value as
  // stored.
  const std::string shown = formatNumber(numberValue(value));
  const ImVec2 size = measureText(state, FontRegular, 17.0f, shown);
  ImFont* font = state.fonts[FontRegular];
  dl->AddText(font, 17.0f * s, ImFloor(ImVec2(box.x + (64.0f * s - size.x) / 2.0f, box.y + (38.0f * s - size.y) / 2.0f)),
              paletteColour(pal[PalText], alpha), shown.c_str());
  // The second button starts 122 s from the control's left edge: 48 s to the box, 64 s of box and
  // a 10 s gap. It ends at the 160 s that controlWidth reported.
  ImGui::SetCursorScreenPos(ImVec2(box.x + 74.0f * s, p.y));
  if (drawButton(state, "+##inc", ButtonSecondary, ImVec2(38.0f * s, 38.0f * s))) send = numberStep(d, value, +1);
  if (send) sendSetting(state, scope, std::string(d.key), *send);
}

// The row's own control at the cursor, in a band 38 s high; returns its bottom.
float drawControl(LauncherState& state, const std::string& scope, const SettingDescriptor& d, const std::string& value,
                  bool disabled, float rowWidth) {
  const float s = state.uiScale;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  ImGui::BeginDisabled(disabled);
  float bottom = p.y + 38.0f * s;
  switch (d.kind) {
    case SettingKind::Choice: {
      int selected = segmentIndex(d, value);
      // The track is 40 s high in a band of 38 s, so it is raised by 1 s to stay centred.
      ImGui::SetCursorScreenPos(ImVec2(p.x, p.y - 1.0f * s));
      // The width limit is the card's inner width, not the space beside the title. The index test
      // keeps a negative selection from being cast into a huge index.
      if (segmentedControl(state, "v", segmentLabels(d), selected, std::max(rowWidth - 28.0f * s, 40.0f * s)) &&
          selected >= 0) {
        sendSetting(state, scope, std::string(d.key), std::string(d.choiceValues[static_cast<size_t>(selected)]));
      }
      // The segments may have been drawn as a column. Its height is known only from where the
      // cursor ended, and the caller needs that to place what comes below.
      bottom = std::max(bottom, ImGui::GetCursorScreenPos().y);
      break;
    }
    case SettingKind::Switch: {
      // Compared by the text shown for the value, not by its stored spelling. What is sent back is
      // always the lower-case "on" or "off".
      bool on = shownText(d, value) == "On";
      ImGui::SetCursorScreenPos(ImVec2(p.x, p.y + 6.0f * s));
      // drawSwitch has already flipped `on` when it returns true, so the new state is what gets
      // sent. The id "##v" is the same for all rows and relies on the setting's key pushed by
      // drawSettingRow.
      if (drawSwitch(state, "##v", std::string(d.label), on)) {
        sendSetting(state, scope, std::string(d.key), std::string(on ? "on" : "off"));
      }
      break;
    }
    case SettingKind::Number: drawNumber(state, scope, d, value, disabled); break;
    case SettingKind::Key: bottom = p.y; break;
  }
  ImGui::EndDisabled();
  return bottom;
}

void drawScopeControls(LauncherState& state, const std::string& scope, const SettingDescriptor& d,
                       const SettingValue& value, bool busy) {
  const float s = state.uiScale;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const std::string key(d.key);
  ImGui::BeginDisabled(busy);
  if (scope != kSharedScope) {
    const ImVec2 word = measureText(state, FontRegular, 15.0f, "Shared");
    drawTextAt(state, FontRegular, 15.0f, ImVec2(p.x, p.y + (38.0f * s - word.y) / 2.0f),
               (*state.paletteCurrent)[PalMutedText], "Shared");
    ImGui::SetCursorScreenPos(ImVec2(p.x + word.x + 10.0f * s, p.y + 6.0f * s));
    // The switch shows the opposite of `gameHolds`: on means that the game has no value of its
    // own.
    bool follows = !value.gameHolds;
    if (drawSwitch(state, "##shared_" + key, std::string(d.label) + " (Shared)", follows)) {
      // Turning it on sends no value, which gives up the game's own one. Turning it off sends the
      // value the row shows now, so the game starts its own setting from what it was already
      // using.
      if (follows) sendSetting(state, scope, key, std::nullopt);
      else sendSetting(state, scope, key, value.value);
    }
  } else {
    // Reset has something to undo only when the shared scope holds a value. Disabled blocks nest
    // in ImGui, so a running request disables the button in either case.
    ImGui::BeginDisabled(!value.sharedHolds);
    if (drawButton(state, "Reset##r", ButtonQuiet, ImVec2(0.0f, 38.0f * s))) sendSetting(state, scope, key, std::nullopt);
    ImGui::EndDisabled();
  }
  ImGui::EndDisabled();
}

// Measures the text and controls first, because the row's height decides where both are centred.
// The values are read anew on each call, so a change shows up once `state.settings` holds it.
void drawSettingRow(LauncherState& state, Card& card, const std::string& scope, const SettingDescriptor& d) {
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  const RequestStatus requests = requestStatusOf(state);
  const SettingValue value = settingValue(state.settings, scope, d.key);
  const bool gameScope = scope != kSharedScope;
  // Keeps the repeated ids of the controls ("##v", "-##dec", "Reset##r") apart between the
  // settings of a card.
  ImGui::PushID(std::string(d.key).c_str());
  beginRow(card);
  const float top = ImGui::GetCursorScreenPos().y;
  const float x = card.topLeft.x + 14.0f * s;
  const float rowWidth = card.width;
  const float control = controlWidth(state, d);
  const float scopeWidth = scopeControlsWidth(state, gameScope, control > 0.0f);
  const float controls = control + scopeWidth;
  const bool below = rowControlsBelow(rowWidth, controls, s);
  // Beside its controls the text gets what is left after the 14 s margins and a 14 s gap. At scale
  // 1 a card 700 wide with controls of 283 leaves 375.
  const float tw = below ? rowWidth - 28.0f * s : rowWidth - 28.0f * s - controls - 14.0f * s;

  SettingLine line = settingLine(state.settings, scope, d, requests);
  const FontSlot lineFace = line.mono ? FontMono : FontRegular;
  const float lineSize = line.mono ? 14.0f : 15.0f;
  // Only status text is shortened here; an ordinary line wraps at `tw` and makes the row taller.
  if (line.status) line.text = ellipsizeLines(line.text, tw, state.fonts[lineFace], lineSize * s);
  const std::string title(d.label);
  const float titleH = measureText(state, FontRegular, 17.0f, title, tw).y;
  const float lineH = measureText(state, lineFace, lineSize, line.text, tw).y;
  const float text = titleH + (line.text.empty() ? 0.0f : 2.0f * s + lineH);

  // Text 40 high beside controls gives 60 at scale 1, and the row never gets lower than 54. This
  // height holds only when the controls are beside the text; otherwise it is replaced after
  // drawing.
  float height = std::max(20.0f * s + std::max(text, controls > 0.0f ? 38.0f * s : 0.0f), 54.0f * s);
  float textTop = top + (height - text) / 2.0f;
  ImVec2 controlsAt(card.topLeft.x + rowWidth - 14.0f * s - controls, top + (height - 38.0f * s) / 2.0f);
  if (below) {
    textTop = top + 10.0f * s;
    controlsAt = ImVec2(x, textTop + text + 8.0f * s);
  }
  drawTextAt(state, FontRegular, 17.0f, ImVec2(x, textTop), pal[PalText], title, tw);
  drawTextAt(state, lineFace, lineSize, ImVec2(x, textTop + titleH + 2.0f * s), pal[line.entry], line.text, tw);

  // A game that follows the shared value shows it but cannot edit it. The scope switch does not
  // get this flag, otherwise there would be no way to leave the shared value.
  const bool followsShared = gameScope && !value.gameHolds;
  ImGui::SetCursorScreenPos(controlsAt);
  float bottom = drawControl(state, scope, d, value.value, requests.running || followsShared, rowWidth);
  // Narrow rows whose segments became a column put the scope controls under it.
  ImVec2 scopeAt(controlsAt.x + control + (control > 0.0f ? (gameScope ? 20.0f : 10.0f) * s : 0.0f), controlsAt.y);
  // The second test catches scope controls that would cross the card's right margin: x is already
  // 14 s inside the card, so that margin lies at x + rowWidth - 28 s.
  if (below && (bottom > controlsAt.y + 40.0f * s || scopeAt.x + scopeWidth > x + rowWidth - 28.0f * s)) {
    scopeAt = ImVec2(x, bottom + 8.0f * s);
  }
  ImGui::SetCursorScreenPos(scopeAt);
  drawScopeControls(state, scope, d, value, requests.running);
  bottom = std::max(bottom, scopeAt.y + 38.0f * s);
  // The final height is known only now, since the control may have grown and the scope controls
  // may have moved below it. With 40 of text and one band of controls it is 10 + 40 + 8 + 38 + 10
  // = 106 at scale 1.
  if (below) height = bottom + 10.0f * s - top;
  endRow(card, top, top + height);
  ImGui::PopID();
}

void drawFolderRow(LauncherState& state, Card& card) {
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  beginRow(card);
  const float top = ImGui::GetCursorScreenPos().y;
  const float x = card.topLeft.x + 14.0f * s;
  // Measured with room for an icon because the button below is drawn with one.
  const float buttonW = buttonWidth(state, "Open", true);
  const bool below = rowControlsBelow(card.width, buttonW, s);
  const float tw = card.width - 28.0f * s - (below ? 0.0f : buttonW + 14.0f * s);
  const std::string title = "Shared settings folder";
  const std::string path = ellipsizeLeft(state.settings.sharedFolder, tw, state.fonts[FontMono], 14.0f * s);
  const float titleH = measureText(state, FontRegular, 17.0f, title).y;
  // An empty path is measured as one letter, so the row keeps the height of its second line.
  const float text = titleH + 2.0f * s + measureText(state, FontMono, 14.0f, path.empty() ? "A" : path).y;
  // With 40 of text at scale 1 the row is 106 high with the button below and 60 with it beside.
  float height = below ? 20.0f * s + text + 8.0f * s + 38.0f * s : std::max(20.0f * s + std::max(text, 38.0f * s), 54.0f * s);
  const float textTop = below ? top + 10.0f * s : top + (height - text) / 2.0f;
  drawTextAt(state, FontRegular, 17.0f, ImVec2(x, textTop), pal[PalText], title);
  drawTextAt(state, FontMono, 14.0f, ImVec2(x, textTop + titleH + 2.0f * s), pal[PalMutedText], path);
  ImGui::SetCursorScreenPos(below ? ImVec2(x, textTop + text + 8.0f * s)
                                  : ImVec2(card.topLeft.x + card.width - 14.0f * s - buttonW, top + (height - 38.0f * s) / 2.0f));
  if (drawButton(state, "Open##sf", ButtonSecondary, ImVec2(0.0f, 38.0f * s), IconOpen)) {
    openFolder(state, state.settings.sharedFolder);
  }
  endRow(card, top, top + height);
}

// The one-row card of a view that has no settings to show yet.
void drawWaitingCard(LauncherState& state, float width) {
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  Card card;
  beginCard(card, width);
  if (state.settings.error.empty()) {
    factRow(state, card, "Reading the settings files...", "", false);
  } else {
    beginRow(card);
    const float top = ImGui::GetCursorScreenPos().y;
    const float x = card.topLeft.x + 14.0f * s;
    const float tw = width - 28.0f * s;
    const std::string title = "The settings files could not be read";
    const float titleH = measureText(state, FontRegular, 17.0f, title, tw).y;
    const float text = titleH + 2.0f * s + measureText(state, FontRegular, 15.0f, state.settings.error, tw).y;
    const float height = std::max(20.0f * s + text, 54.0f * s);
    const float textTop = top + (height - text) / 2.0f;
    drawTextAt(state, FontRegular, 17.0f, ImVec2(x, textTop), pal[PalText], title, tw);
    drawTextAt(state, FontRegular, 15.0f, ImVec2(x, textTop + titleH + 2.0f * s), pal[PalErrorText],
               state.settings.error, tw);
    endRow(card, top, top + height);
  }
  endCard(state, card);
}

}  // namespace

// An invisible ImGui button takes the mouse and keyboard input, and the draw list paints the
// switch over its area. Nothing is stored here: the caller passes the state in and acts on the
// flipped value when this returns true.
bool drawSwitch(LauncherState& state, const std::string& id, const std::string& label, bool& value) {
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const ImVec2 size(48.0f * s, 26.0f * s);
  // ImGui's own keyboard cursor is made transparent for this item because drawFocusRing draws the
  // focus mark at the end.
  ImGui::PushStyleColor(ImGuiCol_NavCursor, IM_COL32(0, 0, 0, 0));
  bool pressed = ImGui::InvisibleButton(id.c_str(), size, ImGuiButtonFlags_EnableNav);
  ImGui::PopStyleColor();
  // The id names no thing a person reads; the row's title does.
  registerItem(state, label);
  // Flipped before the colours and the knob's place are chosen, so the new state already shows in
  // the frame of the click.
  if (pressed) value = !value;
  const bool hovered = ImGui::IsItemHovered();
  // The drawn shapes take no notice of BeginDisabled, so the item's flag is read back to dim them.
  const float alpha = (ImGui::GetItemFlags() & ImGuiItemFlags_Disabled) ? 0.5f : 1.0f;
  int track = value ? (hovered ? PalAccentHover : PalAccent) : (hovered ? PalSecondaryActive : PalSecondaryHover);
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 q(p.x + size.x, p.y + size.y);
  dl->AddRectFilled(p, q, paletteColour(pal[track], alpha), 13.0f * s);
  // The knob's centre is 13 s from either end: 13 when off and 35 when on, at scale 1. Its radius
  // of 10 s leaves a rim of 3 s.
  const ImVec2 knob(value ? q.x - 13.0f * s : p.x + 13.0f * s, p.y + 13.0f * s);
  // Drawn before the knob, slightly larger and 1 s lower, so only its edge shows around the knob.
  dl->AddCircleFilled(ImVec2(knob.x, knob.y + 1.0f * s), 10.5f * s, paletteColour(0x0000063Cu, alpha), 24);
  dl->AddCircleFilled(knob, 10.0f * s, paletteColour(0xFFFFFFFFu, alpha), 24);
  drawFocusRing(state, p, q, 13.0f * s);
  return pressed;
}

// Runs anew for each frame the view is shown. The scope decides the wording, the kind of scope
// controls and whether the folder row appears; both scopes go through the same rows.
void drawSettingsView(LauncherState& state, const std::string& scope, float width) {
  const bool gameScope = scope != kSharedScope;
  sectionHeader(state, gameScope ? "Display for this game" : "All games: display",
                gameScope ? "Turn \"Shared\" off to give this game its own value; on, it follows Settings > All games."
                          : "Every game uses these unless its own page says otherwise. Read when a game starts; the "
                            "window's place stays with each game.",
                width);
  // The rows read `state.settings`, so none is drawn until it is loaded. The load is started from
  // here when settingsLoadWanted agrees, which is told whether a request is already busy.
  if (!state.settings.loaded) {
    if (settingsLoadWanted(state.settings, requestBusy(state))) startSettingsLoad(state);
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
  // The folder belongs to the shared scope, so a game's view ends with its last key.
  if (!gameScope) drawFolderRow(state, controls);
  endCard(state, controls);
}
