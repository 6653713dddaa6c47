// The Files page: header, the card of the four kinds with their chips, paths
// and choosers, and the attention and program-check rows.
#include "ui/pages/files_page.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>

#include "engine/engine_runs.h"
#include "engine/request_keys.h"
#include "ui/pages/add_game_rules.h"
#include "ui/pages/details_page.h"
#include "ui/pages/files_rules.h"
#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/open_folder.h"
#include "ui/kit/settings_row.h"
#include "ui/kit/status_chip.h"

namespace {

// SDL shows a file dialog without waiting for it, so the filter arrays must outlive the call that
// opens it. At namespace scope they do; as locals of openChooser they would be gone while the
// dialog still reads them.
const SDL_DialogFileFilter kDiscFilters[] = {{"Disc image", "iso"}, {"All files", "*"}};
const SDL_DialogFileFilter kProgramFilters[] = {{"Decrypted EBOOT", "elf"}, {"All files", "*"}};

// Opens the system's chooser and returns at once. The choice arrives later in dialogCallback,
// which gets only the request, so the key made from the game's id and the file kind is what ties
// the answer to this row.
void openChooser(LauncherState& state, const GameEntry& game, size_t index, bool folder) {
  void* request = newDialogRequest(state.runs, 0, fileDialogKey(game, index));
  if (folder) {
    SDL_ShowOpenFolderDialog(dialogCallback, request, state.window, nullptr, false);
  } else {
    // Among the rows only 0 (disc) and 2 (eboot) have a file button, so every index other than 2
    // can take the disc filters.
    const SDL_DialogFileFilter* filters = index == 2 ? kProgramFilters : kDiscFilters;
    // The 2 is the length of both filter arrays; an entry added to one of them needs this count
    // changed too.
    SDL_ShowOpenFileDialog(dialogCallback, request, state.window, filters, 2, nullptr, false);
  }
}

// Carries out a press from a row's own buttons or from the "Use found" button of the note under
// it, so both take the same path.
void runRowAction(LauncherState& state, const GameEntry& game, size_t index, FileRowAction action) {
  switch (action) {
    case FileRowAction::ChooseFolder: openChooser(state, game, index, true); break;
    case FileRowAction::ChooseFile: openChooser(state, game, index, false); break;
    case FileRowAction::OpenFolder: openFolder(state, fileKindPath(game, index)); break;
    case FileRowAction::UseFound:
      // The found path is not sent. The request clears the user's choice for this kind, named by
      // the string in kRows and not by the row number.
      startRequest(state.runs, clearOverrideRequest(state.places, game.id, fileKindRow(index).kind));
      break;
  }
}

// Returns whether a request status applies to the row.
bool drawKindRow(LauncherState& state, Card& card, const GameEntry& game, size_t index, bool attention) {
  const Palette& pal = *state.appearance.paletteCurrent;
  const RequestStatus requests = requestStatusOf(state);
  // Labels such as "Browse##bf" and "Open##of" occur in several rows. The row's index on the ID
  // stack keeps their ImGui IDs apart; without it a press in one row could count for another.
  ImGui::PushID(static_cast<int>(index));
  const std::vector<FileRowButton> buttons = fileRowButtons(game, index, requests.running);
  std::vector<ImVec2> sizes;
  // sizes runs parallel to buttons: entry i here is the place controls[i] below, so no button may
  // be skipped in only one of the loops.
  for (const FileRowButton& button : buttons) sizes.push_back(buttonSize(state, button.label, button.icon != IconNone));

  const FileLine line = fileLine(game, index, attention, requests);
  const FileChip chip = fileChip(game, index);
  // A path gets the Path style, a request status is cut, and other text, such as "Nothing found
  // yet", wraps. mono is tested first, and fileLine never sets both flags.
  RowText text{fileKindTitle(game, index), chip.text, line.text, pal[line.entry],
               line.mono ? RowLine::Path : line.status ? RowLine::Cut : RowLine::Wrapped, pal[chip.entry], true};
  RowPlaces places = beginSettingRow(state, card, text, sizes);

  for (size_t i = 0; i < buttons.size(); ++i) {
    const FileRowButton& button = buttons[i];
    ImGui::SetCursorScreenPos(places.controls[i]);
    ImGui::BeginDisabled(button.disabled);
    bool pressed = drawButton(state, button.label, button.variant, ImVec2(0.0f, sizes[i].y), button.icon);
    ImGui::EndDisabled();
    // Acts only after EndDisabled, so the disabled state is already closed whatever the action
    // does.
    if (pressed) runRowAction(state, game, index, button.action);
  }
  endSettingRow(card, places);
  ImGui::PopID();
  // Tells drawFilesPage that a request status has taken this row's line, which then holds back the
  // program check's message.
  return line.status;
}

// A row of wrapped text in one colour, with an optional button under it.
void drawNoteRow(LauncherState& state, Card& card, const std::string& text, uint32_t colour,
                 const std::string& buttonLabel, bool buttonDisabled, bool& pressed) {
  std::vector<ImVec2> sizes;
  if (!buttonLabel.empty()) sizes.push_back(buttonSize(state, buttonLabel, false));
  RowPlaces places = beginSettingRow(state, card, {"", "", text, colour}, sizes, {.controlsUnder = true});
  if (!buttonLabel.empty()) {
    ImGui::SetCursorScreenPos(places.controls[0]);
    ImGui::BeginDisabled(buttonDisabled);
    // pressed is written only when there is a button. The caller has to set it to false first, as
    // a row without a label leaves it untouched.
    pressed = drawButton(state, buttonLabel, ButtonPrimary, ImVec2(0.0f, sizes[0].y));
    ImGui::EndDisabled();
  }
  endSettingRow(card, places);
}

void drawHeader(LauncherState& state, const GameEntry& game, float column) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  // The wrap edge is a screen position, taken before any text moves the cursor.
  const float right = ImGui::GetCursorScreenPos().x + column;
  char head[128];
  // The separator appears only with a title ID; without one the line is just the year. Text beyond
  // 127 bytes is cut by snprintf.
  std::snprintf(head, sizeof head, "%d%s%s", game.year, game.details().titleId.empty() ? "" : "   ·   ", game.details().titleId.c_str());
  flowText(state, FontRole{FontMono, 15.0f}, pal[PalAccentText], head);
  flowText(state, FontRole{FontBold, 30.0f}, pal[PalText], game.title, right);
  drawStatusLine(state, game, 19.0f * s);
  ImGui::Dummy(ImVec2(0.0f, 28.0f * s));
  flowText(state, kCaptionFont, pal[PalMutedText],
           "The launcher finds these by itself. Choose a place by hand when it is somewhere else; what you choose "
           "always wins, and is checked like a found file.",
           right);
  ImGui::Dummy(ImVec2(0.0f, 10.0f * s));
  flowText(state, FontRole{FontBold, 16.0f}, pal[PalText], "Game files");
  ImGui::Dummy(ImVec2(0.0f, 2.0f * s));
}

}  // namespace

void drawFilesPage(LauncherState& state) {
  auto& games = state.library.games;
  // The negative test comes before the cast, since -1 as size_t would be a huge number. The second
  // test catches an index beyond the end of the list, an empty one included.
  if (state.nav.selectedIndex < 0 || static_cast<size_t>(state.nav.selectedIndex) >= games.size()) {
    drawNoSelection(state);
    return;
  }
  const GameEntry& game = games[static_cast<size_t>(state.nav.selectedIndex)];
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const float avail = ImGui::GetContentRegionAvail().x;
  // At scale 1 a region 1200 wide gives min(1152, 1000) = 1000 and a left edge of 100. One 800
  // wide gives 752 and a left edge of 24, so the margin never falls below 24.
  const float column = std::min(avail - 48.0f * s, 1000.0f * s);
  ImGui::SetCursorPos(ImVec2(std::max((avail - column) / 2.0f, 24.0f * s), 14.0f * s));
  ImGui::BeginGroup();
  drawHeader(state, game, column);

  // The disk test is handed in, which keeps attentionKind free of file access. At most one row is
  // marked, and -1 matches none of them.
  const int attention = attentionKind(game, [](const std::string& path) { return pathKind(path) != PathKind::Missing; });
  const bool busy = requestBusy(state.runs);
  Card card;
  beginCard(card, column);
  for (size_t i = 0; i < kFileKindCount; ++i) {
    const bool marked = static_cast<int>(i) == attention;
    const bool statusApplies = drawKindRow(state, card, game, i, marked);
    bool pressed = false;
    // The marked row is followed by the reason the game needs attention, with a button only when
    // another path was found for that kind.
    if (marked) {
      const std::string suggested = suggestedPath(game, i);
      std::string label;
      if (!suggested.empty()) {
        // Cut from the left, so the end of the path, its most telling part, stays readable. The
        // 180 scaled pixels are kept free for the rest of the button and row.
        label = "Use found: " + ellipsizeLeft(suggested, column - 180.0f * s, state.appearance.fonts[FontSemiBold], 17.0f * s) +
                "##usefound";
      }
      drawNoteRow(state, card, game.details().reason, pal[PalErrorText], label, busy, pressed);
    }
    // Only the eboot row can pass this test, and an empty message draws no empty row.
    if (showsCheckRow(game, i, statusApplies) && !game.details().programCheckMessage.empty()) {
      // drawNoteRow needs a variable for the press, but this row has no button to set it.
      bool unused = false;
      drawNoteRow(state, card, game.details().programCheckMessage, pal[checkRowEntry(game)], "", false, unused);
    }
    // Held back until the rows that read this game's texts are drawn.
    if (pressed) runRowAction(state, game, i, FileRowAction::UseFound);
  }
  endCard(state, card);
  ImGui::EndGroup();
}
