/*
 * Draws the settings row for the display language and turns a pick from its list into a stored
 * preference. languageRow draws the button and opens the popup when it is pressed;
 * drawLanguagePopup then fills the list from the paired vectors of languageChoices. A pick sets
 * state.language.wanted and starts a request, while state.language.setting is just read here: it
 * decides the button's text, the hint and the marked entry.
 */
#include "ui/pages/language_row.h"

#include <imgui.h>

#include <algorithm>

#include "engine/request_keys.h"
#include "ui/kit/font_roles.h"
#include "ui/kit/navigation.h"
#include "ui/kit/settings_row.h"
#include "ui/launcher_state.h"
#include "ui/texts.h"

namespace {

// OpenPopup and BeginPopup meet through this name, hashed with the ID stack, so both have to use
// it at the same stack level.
constexpr const char* kPopup = "languages";
// The button keeps one id whatever language its label is in, so the focus
// stays on it when the language changes.
constexpr const char* kButtonId = "###language";

void drawLanguagePopup(LauncherState& state, const LanguageChoices& choices) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  ImGui::PushStyleColor(ImGuiCol_PopupBg, paletteColour(pal[PalPopupBg]));
  ImGui::PushStyleColor(ImGuiCol_Border, paletteColour(pal[PalBorder]));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f * s, 8.0f * s));
  const bool open = ImGui::BeginPopup(kPopup);
  // BeginPopup has read the colours and the padding by now; popping them before the early return
  // keeps the style stacks balanced while the list is closed.
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(2);
  if (!open) return;
  pushFont(state, FontRole{FontRegular, 17.0f});
  ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.0f, 0.5f));
  // Wide enough for the longest label: 250 pixels of text at scale 1 give 274, while short labels
  // keep 220.
  float width = 220.0f * s;
  for (const std::string& label : choices.labels) {
    width = std::max(width, ImGui::CalcTextSize(label.c_str()).x + 24.0f * s);
  }
  for (size_t i = 0; i < choices.labels.size(); ++i) {
    const std::string& setting = choices.settings[i];
    const std::string label = choices.labels[i] + "##" + setting;
    const bool current = setting == state.language.setting;
    if (ImGui::Selectable(label.c_str(), current, 0, ImVec2(width, 32.0f * s))) {
      // Picking the entry in force just closes the list and starts no request.
      if (!current) {
        state.language.wanted = setting;
        startRequest(state.runs, preferenceRequest(state.places, "language", setting));
      }
      ImGui::CloseCurrentPopup();
    }
    registerItem(state, label);
  }
  ImGui::PopStyleVar();
  ImGui::PopFont();
  ImGui::EndPopup();
}

}  // namespace

LanguageChoices languageChoices(const LauncherState& state) {
  LanguageChoices choices;
  choices.labels.push_back(tr(state, "Follow the system"));
  choices.settings.push_back(kFollowSystem);
  for (const LanguageInfo& l : kLanguages) {
    choices.labels.push_back(l.ownName);
    choices.settings.push_back(l.code);
  }
  return choices;
}

std::string languageButtonText(const LauncherState& state) {
  // Null when the setting names no known language, which counts as following the system.
  const LanguageInfo* chosen = findLanguage(state.language.setting);
  return chosen ? chosen->ownName : tr(state, "Follow the system");
}

void languageRow(LauncherState& state, Card& card, const RequestStatus& status) {
  const bool following = !findLanguage(state.language.setting);
  const RowText text = rowWithLine(state, tr(state, "Language"), requestStatusText("l|language", status),
                                   following ? tr(state, "Follows the languages your system prefers.")
                                             : tr(state, "Always this language, whatever the system uses."));
  const std::string label = languageButtonText(state) + kButtonId;
  RowPlaces places = beginSettingRow(state, card, text, {buttonSize(state, label, false)});
  ImGui::SetCursorScreenPos(places.controls[0]);
  // Stays enabled while a request runs, as the other look choices do: the window changes, the refused request stores nothing.
  if (drawButton(state, label, ButtonSecondary, ImVec2(0.0f, 0.0f))) {
    // Set in the frame of the press, for the popup drawn below; the button's rectangle has to be
    // read while it is still the last item.
    ImGui::SetNextWindowPos(ImVec2(places.controls[0].x, ImGui::GetItemRectMax().y + 4.0f * state.appearance.uiScale));
    ImGui::OpenPopup(kPopup);
  }
  endSettingRow(card, places);
  drawLanguagePopup(state, languageChoices(state));
}
