// The Files page: header, the card of the four kinds with their chips, paths
// and choosers, and the attention and program-check rows.
#include "ui/files_page.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>

#include "app/launcher_state.h"
#include "engine/engine_runs.h"
#include "engine/request_keys.h"
#include "ui/add_game_rules.h"
#include "ui/details_page.h"
#include "ui/files_rules.h"
#include "ui/kit.h"
#include "ui/open_folder.h"
#include "ui/page_text.h"
#include "ui/status_chip.h"

namespace {

// SDL reads a filter list until the dialog is answered, after openChooser has returned, so both
// lists live at namespace scope. Each holds two entries, the count openChooser passes; an added
// entry needs that number changed too.
const SDL_DialogFileFilter kDiscFilters[] = {{"Disc image", "iso"}, {"All files", "*"}};
const SDL_DialogFileFilter kProgramFilters[] = {{"Decrypted EBOOT", "elf"}, {"All files", "*"}};

// The chip after a row title; returns its width.
float drawChip(const LauncherState& state, ImVec2 at, const FileChip& chip) {
  // The outline is the text plus 8 scaled pixels at each side and 2 above and below, and a corner
  // radius of half the height makes it a pill. drawKindRow works out the same height to centre the
  // chip, so the vertical padding must change in both places.
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  const ImVec2 size = measureText(state, FontSemiBold, 13.0f, chip.text);
  const ImVec2 box(size.x + 16.0f * s, size.y + 4.0f * s);
  ImGui::GetWindowDrawList()->AddRect(at, ImVec2(at.x + box.x, at.y + box.y), paletteColour(pal[PalBorder]),
                                      box.y / 2.0f, ImDrawFlags_None, 1.0f);
  drawTextAt(state, FontSemiBold, 13.0f, ImVec2(at.x + 8.0f * s, at.y + 2.0f * s), pal[chip.entry], chip.text);
  return box.x;
}

// The SDL dialog calls return without waiting for the user; the answer reaches dialogCallback
// later, possibly on another thread. The request therefore carries a key made from the game and
// the row, because the selection may have changed by then.
void openChooser(LauncherState& state, const GameEntry& game, size_t index, bool folder) {
  void* request = newDialogRequest(state, 0, fileDialogKey(game, index));
  if (folder) {
    SDL_ShowOpenFolderDialog(dialogCallback, request, state.window, nullptr, false);
  } else {
    // Only the third row (index 2) picks a program; the other rows that open a file chooser get
    // the disc image filter.
    const SDL_DialogFileFilter* filters = index == 2 ? kProgramFilters : kDiscFilters;
    SDL_ShowOpenFileDialog(dialogCallback, request, state.window, filters, 2, nullptr, false);
  }
}

// The choosers only open a dialog here and change no path. UseFound starts a request that clears
// the override of this kind instead of storing the found path as a new choice.
void runRowAction(LauncherState& state, const GameEntry& game, size_t index, FileRowAction action) {
  switch (action) {
    case FileRowAction::ChooseFolder: openChooser(state, game, index, true); break;
    case FileRowAction::ChooseFile: openChooser(state, game, index, false); break;
    case FileRowAction::OpenFolder: openFolder(state, fileKindPath(game, index)); break;
    case FileRowAction::UseFound:
      startRequest(state, clearOverrideRequest(state, game.id, fileKindRow(index).kind));
      break;
  }
}

// Returns whether a request status applies to the row.
bool drawKindRow(LauncherState& state, Card& card, const GameEntry& game, size_t index, bool attention) {
  // The row is measured completely before anything is drawn, because its height, the text width
  // and the place of the buttons depend on each other.
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  const RequestStatus requests = requestStatusOf(state);
  // Rows can hold buttons with equal labels; the row index in the ID stack keeps their ImGui IDs
  // apart.
  ImGui::PushID(static_cast<int>(index));
  beginRow(card);
  const float top = ImGui::GetCursorScreenPos().y;
  const float x = card.topLeft.x + 14.0f * s;
  const float rowWidth = card.width;

  const std::vector<FileRowButton> buttons = fileRowButtons(game, index, requests.running);
  float controls = 0.0f;
  // The gap counts only between buttons: widths of 100 and 80 at scale 1 give 186.
  for (size_t i = 0; i < buttons.size(); ++i) {
    controls += buttonWidth(state, buttons[i].label, buttons[i].icon != IconNone) + (i > 0 ? 6.0f * s : 0.0f);
  }
  const bool below = rowControlsBelow(rowWidth, controls, s);
  // The text loses a 14 pixel margin at each side and, with buttons beside it, their width and a
  // 14 pixel gap. A 600 wide row with 186 of controls leaves 372 at scale 1, or 572 when the
  // buttons go below.
  const float tw = rowWidth - 28.0f * s - (below ? 0.0f : controls + 14.0f * s);

  const std::string title = fileKindTitle(game, index);
  FileLine line = fileLine(game, index, attention, requests);
  const FontSlot face = line.mono ? FontMono : FontRegular;
  const float size = line.mono ? 14.0f : 15.0f;
  // Shortening comes before measuring, since the row height follows from the final text. A mono
  // line is fitted to the width here and then measured and drawn with wrap width 0, while other
  // lines wrap at tw.
  if (line.mono) line.text = ellipsizeLeft(line.text, tw, state.fonts[FontMono], 14.0f * s);
  if (line.status) line.text = ellipsizeLines(line.text, tw, state.fonts[FontRegular], 15.0f * s);
  const ImVec2 titleSize = measureText(state, FontRegular, 17.0f, title);
  const float lineH = measureText(state, face, size, line.text, line.mono ? 0.0f : tw).y;
  const float text = titleSize.y + 2.0f * s + lineH;
  // With 42 pixels of text at scale 1, buttons below give 20 + 42 + 8 + 38 = 108, and buttons
  // beside give 20 + 42 = 62, the taller of text and button deciding.
  float height = below ? 20.0f * s + text + 8.0f * s + 38.0f * s
                       : std::max(20.0f * s + std::max(text, 38.0f * s), 54.0f * s);
  const float textTop = below ? top + 10.0f * s : top + (height - text) / 2.0f;
  drawTextAt(state, FontRegular, 17.0f, ImVec2(x, textTop), pal[PalText], title);
  // Any capital gives the line height, so the chip can be centred on the title before its own text
  // is known.
  const float chipH = measureText(state, FontSemiBold, 13.0f, "A").y + 4.0f * s;
  drawChip(state, ImVec2(x + titleSize.x + 10.0f * s, textTop + (titleSize.y - chipH) / 2.0f), fileChip(game, index));
  drawTextAt(state, face, size, ImVec2(x, textTop + titleSize.y + 2.0f * s), pal[line.entry], line.text,
             line.mono ? 0.0f : tw);

  // Below the text the buttons start at the left margin; beside it they start so that the last one
  // ends 14 scaled pixels before the card's right edge.
  ImVec2 at = below ? ImVec2(x, textTop + text + 8.0f * s)
                    : ImVec2(card.topLeft.x + rowWidth - 14.0f * s - controls, top + (height - 38.0f * s) / 2.0f);
  for (const FileRowButton& button : buttons) {
    ImGui::SetCursorScreenPos(at);
    ImGui::BeginDisabled(button.disabled);
    bool pressed = drawButton(state, button.label, button.variant, ImVec2(0.0f, 38.0f * s), button.icon);
    ImGui::EndDisabled();
    // The step uses the same width and gap as the sum above; if they differed, the buttons would
    // miss the right margin.
    at.x += buttonWidth(state, button.label, button.icon != IconNone) + 6.0f * s;
    if (pressed) runRowAction(state, game, index, button.action);
  }
  // Placing the buttons moved the cursor, so the row is closed with its computed bounds and not
  // with the cursor's position.
  endRow(card, top, top + height);
  ImGui::PopID();
  return line.status;
}

// A row of wrapped text in one colour, with an optional button under it.
void drawNoteRow(LauncherState& state, Card& card, const std::string& text, uint32_t colour,
                 const std::string& buttonLabel, bool buttonDisabled, bool& pressed) {
  // pressed is written only when there is a button, so the caller must set it to false first. One
  // 18 pixel line at scale 1 needs 38 but gets the minimum of 54, centred; with a button the
  // content is 64 and the row 84.
  const float s = state.uiScale;
  beginRow(card);
  const float top = ImGui::GetCursorScreenPos().y;
  const float x = card.topLeft.x + 14.0f * s;
  const float tw = card.width - 28.0f * s;
  const float textH = measureText(state, FontRegular, 15.0f, text, tw).y;
  const float content = textH + (buttonLabel.empty() ? 0.0f : 8.0f * s + 38.0f * s);
  const float height = std::max(20.0f * s + content, 54.0f * s);
  const float textTop = top + (height - content) / 2.0f;
  drawTextAt(state, FontRegular, 15.0f, ImVec2(x, textTop), colour, text, tw);
  if (!buttonLabel.empty()) {
    ImGui::SetCursorScreenPos(ImVec2(x, textTop + textH + 8.0f * s));
    ImGui::BeginDisabled(buttonDisabled);
    pressed = drawButton(state, buttonLabel, ButtonPrimary, ImVec2(0.0f, 38.0f * s));
    ImGui::EndDisabled();
  }
  endRow(card, top, top + height);
}

void drawHeader(LauncherState& state, const GameEntry& game, float column) {
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  const float right = ImGui::GetCursorScreenPos().x + column;
  char head[128];
  // An empty title id drops the separator too, leaving just the year. snprintf cuts an overlong id
  // at the buffer's end and still terminates the text.
  std::snprintf(head, sizeof head, "%d%s%s", game.year, game.titleId.empty() ? "" : "   ·   ", game.titleId.c_str());
  pageText(state, FontMono, 15.0f, pal[PalAccentText], head);
  pageText(state, FontBold, 30.0f, pal[PalText], game.title, right);
  const ImVec2 chipAt = ImGui::GetCursorScreenPos();
  const float chipSize = 19.0f * s;
  drawStatus(state, ImGui::GetWindowDrawList(), chipAt, game, chipSize);
  const ImVec2 label = textSize(state.fonts[FontBold], chipSize, statusLabel(game));
  // Reserves the status line in the layout: 1.4 times the chip size for the mark, 26.6 pixels at
  // scale 1, and then the label's width.
  ImGui::Dummy(ImVec2(1.4f * chipSize + label.x, label.y));
  ImGui::Dummy(ImVec2(0.0f, 28.0f * s));
  pageText(state, FontRegular, 15.0f, pal[PalMutedText],
           "The launcher finds these by itself. Choose a place by hand when it is somewhere else; what you choose "
           "always wins, and is checked like a found file.",
           right);
  ImGui::Dummy(ImVec2(0.0f, 10.0f * s));
  pageText(state, FontBold, 16.0f, pal[PalText], "Game files");
  ImGui::Dummy(ImVec2(0.0f, 2.0f * s));
}

}  // namespace

void drawFilesPage(LauncherState& state) {
  auto& games = state.library.games;
  // The negative test comes before the cast to an unsigned type. An empty library ends here for
  // every index.
  if (state.selectedIndex < 0 || static_cast<size_t>(state.selectedIndex) >= games.size()) {
    drawNoSelection(state);
    return;
  }
  // This reference points into the games list and is still used after a row's action has run, so
  // nothing called from the loop may add, remove or replace games.
  const GameEntry& game = games[static_cast<size_t>(state.selectedIndex)];
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  const float avail = ImGui::GetContentRegionAvail().x;
  // The column keeps 24 scaled pixels free at each side and stops growing at 1000. At scale 1, 800
  // available gives a column of 752 at 24, and 1400 gives 1000 at 200.
  const float column = std::min(avail - 48.0f * s, 1000.0f * s);
  ImGui::SetCursorPos(ImVec2(std::max((avail - column) / 2.0f, 24.0f * s), 14.0f * s));
  ImGui::BeginGroup();
  drawHeader(state, game, column);

  // The result is compared with the row indexes, so a value outside them marks no row. The test
  // passed in accepts whatever exists at a path, be it a file or a folder.
  const int attention = attentionKind(game, [](const std::string& path) { return pathKind(path) != PathKind::Missing; });
  const bool busy = requestBusy(state);
  Card card;
  beginCard(card, column);
  for (size_t i = 0; i < kFileKindCount; ++i) {
    const bool marked = static_cast<int>(i) == attention;
    const bool statusApplies = drawKindRow(state, card, game, i, marked);
    // The press is kept until the check row is drawn too, and acted on at the end of the pass.
    bool pressed = false;
    if (marked) {
      const std::string suggested = suggestedPath(game, i);
      // An empty label makes drawNoteRow leave the button out, so the reason stands alone when no
      // path is suggested. The suffix is added after the shortening, which therefore cannot cut it
      // off.
      std::string label;
      if (!suggested.empty()) {
        label = "Use found: " + ellipsizeLeft(suggested, column - 180.0f * s, state.fonts[FontSemiBold], 17.0f * s) +
                "##usefound";
      }
      drawNoteRow(state, card, game.reason, pal[PalErrorText], label, busy, pressed);
    }
    if (showsCheckRow(game, i, statusApplies) && !game.programCheckMessage.empty()) {
      bool unused = false;
      drawNoteRow(state, card, game.programCheckMessage, pal[checkRowEntry(game)], "", false, unused);
    }
    if (pressed) runRowAction(state, game, i, FileRowAction::UseFound);
  }
  endCard(state, card);
  ImGui::EndGroup();
}
