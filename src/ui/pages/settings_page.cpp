// The Settings page's frame and the sections that only show a preference or
// start one check: Appearance, Other projects, Building, Updates, Cover art
// and the controller test's card. The shared settings view, the folder lists
// and the online section have files of their own.
#include "ui/pages/settings_page.h"

#include <SDL3/SDL.h>
#include <imgui.h>

#include <algorithm>

#include "build_config.h"
#include "engine/engine_runs.h"
#include "engine/launcher_checks.h"
#include "engine/request_keys.h"
#include "kit/build_kit.h"
#include "ui/pages/controller_test.h"
#include "ui/pages/language_row.h"
#include "ui/engine_fold.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/settings_row.h"
#include "ui/pages/settings_view.h"
#include "ui/kit/theme.h"

namespace {

// A check that runs or has left a result takes over the line and its colour; until then `ownText`
// shows in the muted colour. `status` comes from checkStatus, whose default has `applies` false.
RowText checkRow(const LauncherState& state, const std::string& title, const CheckStatus& status,
                 const std::string& ownText) {
  if (status.applies) return {title, "", status.text, status.colour};
  return {title, "", ownText, (*state.appearance.paletteCurrent)[PalMutedText]};
}

// A row with one switch; returns whether it was clicked, with `value` flipped.
bool switchRow(LauncherState& state, Card& card, const RowText& text, const std::string& id, bool& value,
               bool disabled) {
  RowPlaces places = beginSettingRow(state, card, text, {switchSize(state)});
  ImGui::SetCursorScreenPos(places.controls[0]);
  ImGui::BeginDisabled(disabled);
  bool clicked = drawSwitch(state, id, text.title, value);
  ImGui::EndDisabled();
  endSettingRow(card, places);
  return clicked;
}

// A row with the switch of a launcher preference: its line follows the request
// that sets it, and a flip sends one.
void preferenceRow(LauncherState& state, Card& card, const RequestStatus& rs, const std::string& key,
                   const std::string& id, const std::string& title, const std::string& help, bool on) {
  // The "l|" prefix joined with the preference's name is the key its status is looked up by, so
  // the debug_info row asks for "l|debug_info".
  const RowText text = rowWithLine(state, title, requestStatusText("l|" + key, rs), help);
  // `on` is this function's own copy, so the flip changes no state here: it only gives the request
  // its new value, and the next frame draws the switch from what the caller passes then.
  if (switchRow(state, card, text, id, on, rs.running)) {
    startRequest(state.runs, switchPreferenceRequest(state.places, key, on));
  }
}

// A row with one segmented control; returns the chosen value when a segment was pressed.
std::optional<std::string> choiceRow(LauncherState& state, Card& card, const RowText& text, const std::string& id,
                                     const Choice& choice, int current) {
  // The measured size is used twice, to reserve the place and as the control's width, so the two
  // agree.
  const ImVec2 size = segmentedSize(state, choice.labels, card.width - 28.0f * state.appearance.uiScale);
  RowPlaces places = beginSettingRow(state, card, text, {size});
  ImGui::SetCursorScreenPos(places.controls[0]);
  int index = current;
  bool pressed = segmentedControl(state, id, choice.labels, index, size.x);
  endSettingRow(card, places);
  // A negative index must be turned away before the cast, which would make it a huge position in
  // `values`. Nothing here compares the result with `current`, so chooseStyle and
  // chooseInterfaceSize do that before they act.
  if (!pressed || index < 0) return std::nullopt;
  return choice.values[static_cast<size_t>(index)];
}

// Applies the style in this window first and sends the request that stores it last, so the new
// look does not wait for the request. A value equal to the current setting ends it before any
// work.
void chooseStyle(LauncherState& state, const std::string& value) {
  if (value == state.appearance.themeSetting) return;
  state.appearance.themeSetting = value;
  // Base and current palette are set together, and before applyTheme, which gets them through
  // `state`. SDL_GetSystemTheme supplies the desktop's light or dark setting at this moment.
  state.appearance.paletteBase = state.appearance.paletteCurrent = themePalette(value, SDL_GetSystemTheme());
  applyTheme(state);
  startRequest(state.runs, preferenceRequest(state.places, "theme", value));
}

void chooseInterfaceSize(LauncherState& state, const std::string& value) {
  if (value == state.appearance.interfaceSize) return;
  state.appearance.interfaceSize = value;
  startRequest(state.runs, preferenceRequest(state.places, "interface_size", value));
}

void drawAppearance(LauncherState& state, float c) {
  const RequestStatus rs = requestStatusOf(state);
  sectionHeader(state, "Appearance", "", c);
  Card card;
  beginCard(card, c);
  // Both stay enabled while a request runs: the window changes, the refused request stores nothing.
  RowText style = rowWithLine(state, "Style", requestStatusText("l|theme", rs), styleLine(state.appearance.themeSetting));
  if (auto v = choiceRow(state, card, style, "style", styleChoice(), styleSegment(state.appearance.themeSetting))) {
    chooseStyle(state, *v);
  }
  RowText size = rowWithLine(state, "Interface size", requestStatusText("l|interface_size", rs),
                             "Follows your desktop's display scale; this makes text and controls smaller or larger.");
  if (auto v = choiceRow(state, card, size, "uisize", interfaceSizeChoice(), interfaceSizeSegment(state.appearance.interfaceSize))) {
    chooseInterfaceSize(state, *v);
  }
  languageRow(state, card, rs);
  endCard(state, card);
}

void drawOtherProjects(LauncherState& state, float c) {
  const RequestStatus rs = requestStatusOf(state);
  sectionHeader(state, "Other projects", "Other people's recompiled games. Off by default.", c);
  Card card;
  beginCard(card, c);
  preferenceRow(
      state, card, rs, "unofficial", "##unofficial", "Show unofficial recomps (other projects)",
      "Adds a group below your library with other projects' recompiled games (Emberfall, Opalrift). You point each "
      "card at a build you already made; the launcher only starts it. Not supported here. Nothing is downloaded.",
      state.library.unofficialEnabled);
  endCard(state, card);
}

void drawBuilding(LauncherState& state, float c) {
  const RequestStatus rs = requestStatusOf(state);
  const bool checkRunning = checkBusy(state.runs);
  sectionHeader(state, "Building", "How the launcher builds your games on this PC.", c);
  Card card;
  beginCard(card, c);

  // Only the exact text "on" shows the switch as on; an empty or any other stored text shows it
  // off.
  preferenceRow(
      state, card, rs, "debug_info", "##debuginfo", "Debug information",
      "Off: games are built without debug information (smaller). On: each build also writes the game's debug "
      "information to a .debug file beside it, for your own crash reports. It stays on this PC and is never "
      "uploaded. Takes effect at the next build.",
      state.library.debugInfoPreference == "on");

  RowText kit = checkRow(state, "Build kit", checkStatus(state, "kit|verify"), kitStateText(state.kit));
  // The same label goes to buttonSize and drawButton so that the reserved place fits. By ImGui's
  // convention the part after "##" belongs to the id and is not shown.
  RowPlaces places = beginSettingRow(state, card, kit, {buttonSize(state, "Check files##kv", false)});
  ImGui::SetCursorScreenPos(places.controls[0]);
  ImGui::BeginDisabled(!canCheckKitFiles(state.kit.state, checkRunning));
  if (drawButton(state, "Check files##kv", ButtonSecondary, ImVec2(0, 0))) startKitFileCheck(state.runs, state.kit);
  ImGui::EndDisabled();
  endSettingRow(card, places);

  RowText symbols = checkRow(state, "Launcher debug information", checkStatus(state, "sym|get"),
                             "For reporting a launcher crash: downloads the launcher's own symbols from this "
                             "project's GitHub release, only when you choose Download. Not needed to play.");
  places = beginSettingRow(state, card, symbols, {buttonSize(state, "Download##sym", false)});
  ImGui::SetCursorScreenPos(places.controls[0]);
  // Needs an address in symbolsUrl as well as no check running, so an empty address keeps the
  // button disabled.
  ImGui::BeginDisabled(checkRunning || state.kit.symbolsUrl.empty());
  if (drawButton(state, "Download##sym", ButtonSecondary, ImVec2(0, 0))) startSymbolsDownload(state);
  ImGui::EndDisabled();
  endSettingRow(card, places);
  endCard(state, card);
}

void drawUpdates(LauncherState& state, float c) {
  const RequestStatus rs = requestStatusOf(state);
  sectionHeader(state, "Updates",
                "Game updates come from your own copy (Files). The launcher never downloads an update by itself.", c);
  Card card;
  beginCard(card, c);
  preferenceRow(
      state, card, rs, "update_check", "##updcheck", "Check for new releases",
      "Off by default. When on, the launcher asks GitHub once at start which release of the port is newest (one "
      "request, no account; nothing about you or your games is sent) and tells you here.",
      state.library.updateCheckPreference == "on");

  const std::string title = std::string("Launcher ") + launcherRelease();
  RowText launcher = checkRow(state, title, checkStatus(state, "upd|check"),
                              "Check once now, without turning the switch on.");
  // Kept in a local so that the size list and the drawing below use one answer, even though "Check
  // now" may start a check in between. `controls[1]` is asked for only when a second size was
  // pushed.
  const bool pageKnown = !state.kit.releasePageUrl.empty();
  std::vector<ImVec2> sizes = {buttonSize(state, "Check now##uc", false)};
  if (pageKnown) sizes.push_back(buttonSize(state, "Open release page##ur", false));
  RowPlaces places = beginSettingRow(state, card, launcher, sizes);
  ImGui::SetCursorScreenPos(places.controls[0]);
  ImGui::BeginDisabled(checkBusy(state.runs));
  if (drawButton(state, "Check now##uc", ButtonSecondary, ImVec2(0, 0))) startReleaseCheck(state, false);
  ImGui::EndDisabled();
  if (pageKnown) {
    ImGui::SetCursorScreenPos(places.controls[1]);
    // drawButton comes first in the condition because the button must be drawn whether or not it
    // is pressed; the prefix test runs only on a press. An address that does not start with
    // KV_RELEASE_SITE_PREFIX is not opened, though the button still shows.
    if (drawButton(state, "Open release page##ur", ButtonPrimary, ImVec2(0, 0)) &&
        releasePageAllowed(state.kit.releasePageUrl, KV_RELEASE_SITE_PREFIX)) {
      SDL_OpenURL(state.kit.releasePageUrl.c_str());
    }
  }
  endSettingRow(card, places);
  endCard(state, card);
}

void drawCoverArt(LauncherState& state, float c) {
  sectionHeader(state, "Cover art", "", c);
  Card card;
  beginCard(card, c);
  RowText text{"Fetch cover art from the internet", "", coverArtLine(), (*state.appearance.paletteCurrent)[PalMutedText]};
  // Nothing is sent, so the switch stays usable while requests run.
  switchRow(state, card, text, "##artfetch", state.coverArtFetch, false);
  endCard(state, card);
}

void drawController(LauncherState& state, float c) {
  sectionHeader(state, "Controller", "Press buttons and move the sticks to check your controller.", c);
  Card card;
  beginCard(card, c);
  drawControllerTest(state, card, SDL_GetTicks());
  endCard(state, card);
}

}  // namespace

// Gathers what checkStatusFor needs from `state`: the running check's key, the stored results, the
// palette in use and whether the check is stuck. Nothing is cached here, so each call asks again.
CheckStatus checkStatus(LauncherState& state, const std::string& key) {
  return checkStatusFor(key, runningCheckKey(state.runs), state.runs.checkResults, *state.appearance.paletteCurrent, checkStuck(state.runs));
}

void drawSettingsPage(LauncherState& state) {
  const float s = state.appearance.uiScale;
  const float available = ImGui::GetContentRegionAvail().x;
  // The column leaves 24 units on each side and grows no wider than 760. At scale 1 with 1000
  // available, c is 760 and the left margin 120; with 600 available, c is 552 and the margin 24.
  const float c = std::min(available - 48.0f * s, 760.0f * s);
  ImGui::SetCursorPos(ImVec2(std::max((available - c) / 2.0f, 24.0f * s), 10.0f * s));
  // Ids below are hashed under "settings", so labels that also occur elsewhere in the window do
  // not clash with them.
  ImGui::PushID("settings");
  // The group keeps the cursor's left edge, so the sections after the first one start at the same
  // margin and not at the window's left side.
  ImGui::BeginGroup();
  drawAppearance(state, c);
  // The scope must equal kSharedScope; another text would make the view draw a game's controls.
  drawSettingsView(state, "shared", c);
  drawLocationSections(state, c);
  drawOtherProjects(state, c);
  drawOutputFolders(state, c);
  drawBuilding(state, c);
  drawOnlineSection(state, c);
  drawUpdates(state, c);
  drawCoverArt(state, c);
  drawController(state, c);
  ImGui::EndGroup();
  ImGui::PopID();
}
