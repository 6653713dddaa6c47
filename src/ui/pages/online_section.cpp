// The Online section of the Settings page: the method, the re-psn server and
// name, the community servers and the shared folder. Every change is one
// "set-online" run; the engine checks the values, not the launcher.
#include <imgui.h>

#include <algorithm>
#include <optional>

#include "engine/engine_runs.h"
#include "engine/request_keys.h"
#include "settings/setting_change.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/open_folder.h"
#include "ui/pages/settings_page.h"
#include "ui/kit/settings_row.h"

namespace {

// Looks at the first byte only, so a single space counts as filled; the text must not be null.
bool filled(const char* text) { return text[0] != '\0'; }

// Shows the method as segments and sends the chosen one. The segment is worked out from the loaded
// model in each frame, so a press doesn't stick by itself: the row follows the model.
void drawMethodRow(LauncherState& state, Card& card, const RequestStatus& rs) {
  const OnlineModel& model = state.online;
  const Choice& choice = onlineMethodChoice();
  RowText text = rowWithLine(state, "Online play", requestStatusText("o|method", rs), onlineMethodLine(model.method));
  // The width allowed for the segments is the card's width less 28 scaled pixels, and the same
  // size is given to the row and to the control so that the two agree.
  const ImVec2 size = segmentedSize(state, choice.labels, card.width - 28.0f * state.appearance.uiScale);
  RowPlaces places = beginSettingRow(state, card, text, {size});
  ImGui::SetCursorScreenPos(places.controls[0]);
  int index = onlineMethodSegment(model.method);
  ImGui::BeginDisabled(rs.running);
  // Pressing the shown segment sends it too: that is how "both" becomes one method.
  bool pressed = segmentedControl(state, "onlinemethod", choice.labels, index, size.x);
  ImGui::EndDisabled();
  endSettingRow(card, places);
  // The index is read after the control has run, so it is the pressed segment. Labels and values
  // must therefore stay in the same order and number.
  if (pressed) startRequest(state.runs, onlineMethodRequest(state.places, choice.values[static_cast<size_t>(index)]));
}

// Two text fields and one Save for both. The typed text lives in state.onlineFields, not in the
// model, so it lasts from frame to frame until something else changes it.
void drawRepsnRow(LauncherState& state, Card& card, const RequestStatus& rs, float c) {
  OnlineFields& fields = state.onlineFields;
  const float s = state.appearance.uiScale;
  // Each field takes 30% of the column up to a limit: at scale 1 a column of 700 gives 210, and
  // from 800 on it stays at 240.
  const float inputWidth = std::min(0.3f * c, 240.0f * s);
  RowText text = rowWithLine(state, "re-psn", requestStatusText("o|repsn", rs),
                             "Server (host or host:port) and your online name (3 to 16 letters, digits, - or _).");
  RowPlaces places = beginSettingRow(state, card, text,
                                     {ImVec2(inputWidth, textInputHeight()), ImVec2(inputWidth, textInputHeight()),
                                      buttonSize(state, "Save##rs", false)});
  ImGui::SetCursorScreenPos(places.controls[0]);
  textInput("##rserver", "server", fields.server.data(), fields.server.size(), inputWidth);
  ImGui::SetCursorScreenPos(places.controls[1]);
  textInput("##rname", "online name", fields.name.data(), fields.name.size(), inputWidth);
  ImGui::SetCursorScreenPos(places.controls[2]);
  // One filled field is enough to save. Both texts are passed on regardless, so the request can
  // carry an empty server or an empty name.
  ImGui::BeginDisabled(rs.running || (!filled(fields.server.data()) && !filled(fields.name.data())));
  if (drawButton(state, "Save##rs", ButtonSecondary, ImVec2(0, 0))) {
    startRequest(state.runs, onlineRepsnRequest(state.places, fields.server.data(), fields.name.data()));
  }
  ImGui::EndDisabled();
  endSettingRow(card, places);
}

// Draws a row for each community server and sends at most one request, after the loop. The row
// whose name equals the active preset gets a chip and no Use button.
void drawPresetRows(LauncherState& state, Card& card, const RequestStatus& rs) {
  const OnlineModel& model = state.online;
  enum class Action { Use, Remove };
  // Keeps the action and a copy of the name until the loop over the presets is over, so that
  // starting a request can't touch the list while it is being walked.
  std::optional<std::pair<Action, std::string>> chosen;
  for (const OnlinePreset& preset : model.presets) {
    // The name is the row's id scope, so two presets with the same name would have clashing
    // buttons.
    ImGui::PushID(preset.name.c_str());
    const bool active = preset.name == model.activePreset;
    RowText text = rowWithLine(state, preset.name, requestStatusText("o|p|" + preset.name, rs), presetLine(preset),
                               true);
    if (active) {
      text.chip = "In use";
      text.chipColour = (*state.appearance.paletteCurrent)[PalAccentText];
    }
    std::vector<ImVec2> sizes;
    // The sizes must be pushed in the order the buttons are drawn, since the places come back by
    // index. In a row with Use, Use is at 0 and Remove at 1; in the active row Remove is at 0,
    // which is what next keeps track of.
    if (!active) sizes.push_back(buttonSize(state, "Use##pu", false));
    sizes.push_back(buttonSize(state, "Remove##pr", false));
    RowPlaces places = beginSettingRow(state, card, text, sizes);
    ImGui::BeginDisabled(rs.running);
    size_t next = 0;
    if (!active) {
      ImGui::SetCursorScreenPos(places.controls[next++]);
      if (drawButton(state, "Use##pu", ButtonSecondary, ImVec2(0, 0))) chosen.emplace(Action::Use, preset.name);
    }
    ImGui::SetCursorScreenPos(places.controls[next]);
    if (drawButton(state, "Remove##pr", ButtonQuiet, ImVec2(0, 0))) chosen.emplace(Action::Remove, preset.name);
    ImGui::EndDisabled();
    endSettingRow(card, places);
    ImGui::PopID();
  }
  if (!chosen) return;
  // The names bind to the pair inside chosen, which lives until the function returns.
  const auto& [action, name] = *chosen;
  startRequest(state.runs, action == Action::Use ? onlinePresetUseRequest(state.places, name)
                                            : onlinePresetRemoveRequest(state.places, name));
}

// Unlike the re-psn row, this one needs both fields filled before its button works. The title
// depends on whether there are any servers yet.
void drawAddRow(LauncherState& state, Card& card, const RequestStatus& rs, float c) {
  OnlineFields& fields = state.onlineFields;
  const float s = state.appearance.uiScale;
  // At scale 1 a column of 700 gives fields of 182, and from about 770 on they stay at 200.
  const float inputWidth = std::min(0.26f * c, 200.0f * s);
  RowText text = rowWithLine(state, state.online.presets.empty() ? "Community server" : "Add a community server",
                             requestStatusText("o|add", rs),
                             "A short name (a-z, 0-9, - or _) and the server's address.");
  RowPlaces places = beginSettingRow(state, card, text,
                                     {ImVec2(inputWidth, textInputHeight()), ImVec2(inputWidth, textInputHeight()),
                                      buttonSize(state, "Add##pa", false)});
  ImGui::SetCursorScreenPos(places.controls[0]);
  textInput("##pname", "name", fields.presetName.data(), fields.presetName.size(), inputWidth);
  ImGui::SetCursorScreenPos(places.controls[1]);
  textInput("##paddr", "address", fields.presetAddress.data(), fields.presetAddress.size(), inputWidth);
  ImGui::SetCursorScreenPos(places.controls[2]);
  ImGui::BeginDisabled(rs.running || !filled(fields.presetName.data()) || !filled(fields.presetAddress.data()));
  if (drawButton(state, "Add##pa", ButtonSecondary, ImVec2(0, 0))) {
    // The last argument tells the request whether the list was empty at the press, that is,
    // whether this is the first server.
    startRequest(state.runs, onlineAddRequest(state.places, fields.presetName.data(), fields.presetAddress.data(),
                                              state.online.presets.empty()));
  }
  ImGui::EndDisabled();
  endSettingRow(card, places);
}

void drawFolderRow(LauncherState& state, Card& card) {
  RowText text{"Folder", "", state.online.folder, (*state.appearance.paletteCurrent)[PalMutedText], RowLine::Path};
  RowPlaces places = beginSettingRow(state, card, text, {buttonSize(state, "Open##of", true)});
  ImGui::SetCursorScreenPos(places.controls[0]);
  // Opening the file shows the folder that holds it, and says so when it is not there.
  if (drawButton(state, "Open##of", ButtonSecondary, ImVec2(0, 0), IconOpen)) {
    openFolder(state, state.online.folder + "/repsn.ini");
  }
  endSettingRow(card, places);
}

}  // namespace

// Starts the load when it is wanted, then draws the card for the state the model is in. The check
// runs in each frame the section is drawn, so onlineLoadWanted is what holds back repeated loads.
void drawOnlineSection(LauncherState& state, float columnWidth) {
  const Palette& pal = *state.appearance.paletteCurrent;
  if (onlineLoadWanted(state.online, requestBusy(state.runs))) startOnlineLoad(state.runs, state.places, state.online);
  // Read after the load may have started, and then shared by all the rows, so they agree within
  // the frame on whether a request is running.
  const RequestStatus rs = requestStatusOf(state);
  sectionHeader(state, "Online",
                "Shared by every game, in a folder other ports read too. Off by default. The games of this port do "
                "not go online yet: these settings are kept for when they do.",
                columnWidth);
  Card card;
  beginCard(card, columnWidth);
  const OnlineModel& model = state.online;
  // Not loaded has two meanings, told apart by the error text: empty means the answer is still
  // awaited, anything else is shown as the failure. The rows that change settings appear only once
  // the model is loaded.
  if (!model.loaded) {
    if (model.error.empty()) {
      textRow(state, card, {"Reading the online settings...", "", "", pal[PalMutedText]});
    } else {
      textRow(state, card, {"The online settings could not be read", "", model.error, pal[PalErrorText]});
    }
  } else {
    drawMethodRow(state, card, rs);
    drawRepsnRow(state, card, rs, columnWidth);
    drawPresetRows(state, card, rs);
    drawAddRow(state, card, rs, columnWidth);
    drawFolderRow(state, card);
  }
  endCard(state, card);
}
