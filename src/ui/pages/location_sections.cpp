// Where the launcher looks and where it puts what it makes: the three folder
// lists (with "Look in the usual places") and the four output folders.
#include <SDL3/SDL.h>
#include <imgui.h>

#include <optional>

#include "engine/engine_runs.h"
#include "engine/request_keys.h"
#include "library/output_folders.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/open_folder.h"
#include "ui/pages/settings_page.h"
#include "ui/kit/settings_row.h"
#include "ui/pages/settings_view.h"

namespace {

// The text and keys of one folder list. The name does three jobs: it scopes the rows' ImGui ids,
// forms the status key after "l|", and names the list in the add and remove requests, so changing
// it in one place breaks the others.
struct FolderList {
  const char* name;
  const char* title;
  const char* help;
  const char* emptyTitle;
  const char* emptyHelp;
  const char* addTitle;
  const char* addButton;
  const char* dialogKey;
};

const FolderList kLibraryFolders{
    "library_folders",
    "Game library folders",
    "The launcher looks in these folders, and the folders inside them, for your game files.",
    "No folders yet",
    "The launcher only looks in RPCS3's folders.",
    "Add a game folder",
    "Add folder##lf",
    "loc|library_folders|--add"};
const FolderList kExcluded{"excluded",
                           "Left out",
                           "Subfolders of the game folders that the launcher skips.",
                           "Nothing is left out",
                           "",
                           "Leave out a subfolder",
                           "Exclude##ex",
                           "loc|excluded|--add"};
const FolderList kEmulatorFolders{
    "rpcs3_folders",
    "RPCS3",
    "Folders of an RPCS3 install to read: games, installed updates and saves, read only. Licence files are never "
    "touched.",
    "No RPCS3 folder chosen",
    "",
    "Add an RPCS3 folder",
    "Add folder##rf",
    "loc|rpcs3_folders|--add"};

// The answer comes back through the dialog mailbox under `key`.
void chooseFolder(LauncherState& state, const std::string& key) {
  // SDL returns at once and hands the answer to dialogCallback later, so nothing is known about
  // the choice when this returns. The last argument limits the dialog to one folder.
  SDL_ShowOpenFolderDialog(dialogCallback, newDialogRequest(state.runs, 0, key), state.window, nullptr, false);
}

// Draws one row for each folder and then the add row, all inside a card the caller has begun and
// will end. A click on Remove is only noted during the loop and sent at the end; a click on the
// add button opens the folder dialog instead of starting a request here.
void drawFolderList(LauncherState& state, Card& card, const FolderList& list, const std::vector<std::string>& folders) {
  const Palette& pal = *state.appearance.paletteCurrent;
  const RequestStatus rs = requestStatusOf(state);
  if (folders.empty()) {
    textRow(state, card, {list.emptyTitle, "", list.emptyHelp, pal[PalMutedText]});
  }
  // Holds a copy of the path, not a reference into the list, so the request sent after the loop
  // doesn't depend on the list staying as it was.
  std::optional<std::string> removed;
  // The rows' ids are numbered within their own list.
  ImGui::PushID(list.name);
  for (size_t i = 0; i < folders.size(); ++i) {
    // Every row's button has the same label, so the index is what tells them apart to ImGui.
    // Without it all the Remove buttons would share one id.
    ImGui::PushID(static_cast<int>(i));
    RowText text{folderTitle(folders[i]), "", folders[i], pal[PalMutedText], RowLine::Path};
    RowPlaces places = beginSettingRow(state, card, text, {buttonSize(state, "Remove##rm", false)});
    ImGui::SetCursorScreenPos(places.controls[0]);
    // While a request runs the button is greyed and can't be pressed, so a second change isn't
    // started from here on top of the first.
    ImGui::BeginDisabled(rs.running);
    if (drawButton(state, "Remove##rm", ButtonQuiet, ImVec2(0, 0))) removed = folders[i];
    ImGui::EndDisabled();
    endSettingRow(card, places);
    ImGui::PopID();
  }
  ImGui::PopID();
  // The add row shows only the list's request status, nothing of its own.
  StatusText status = requestStatusText(std::string("l|") + list.name, rs);
  RowText add{list.addTitle, "", status.text, pal[status.entry], RowLine::Cut};
  RowPlaces places = beginSettingRow(state, card, add, {buttonSize(state, list.addButton, true)});
  ImGui::SetCursorScreenPos(places.controls[0]);
  ImGui::BeginDisabled(rs.running);
  if (drawButton(state, list.addButton, ButtonSecondary, ImVec2(0, 0), IconPlus)) chooseFolder(state, list.dialogKey);
  ImGui::EndDisabled();
  endSettingRow(card, places);
  // Sent once the rows, the add row and their id scopes are closed, so starting the request can't
  // disturb the loop over the folders.
  if (removed) startRequest(state.runs, locationRequest(state.places, list.name, *removed, "--remove"));
}

// Wraps one list in its header and card. The switch for the usual places goes into the same card,
// below the add row, when withUsualPlaces is set.
void drawFolderListSection(LauncherState& state, const FolderList& list, const std::vector<std::string>& folders,
                           float c, bool withUsualPlaces) {
  sectionHeader(state, list.title, list.help, c);
  Card card;
  beginCard(card, c);
  drawFolderList(state, card, list, folders);
  if (withUsualPlaces) {
    const RequestStatus rs = requestStatusOf(state);
    RowText text = rowWithLine(state, "Look in the usual places", requestStatusText("l|rpcs3_auto", rs),
                               "Beside the launcher, Downloads, Desktop, Documents and the usual install folders.");
    RowPlaces places = beginSettingRow(state, card, text, {switchSize(state)});
    ImGui::SetCursorScreenPos(places.controls[0]);
    // The switch shows the stored value until the engine has stored the new one.
    bool on = state.library.emulatorAutoSearch;
    ImGui::BeginDisabled(rs.running);
    if (drawSwitch(state, "##rpcs3auto", text.title, on)) {
      // The value is read after drawSwitch, so it is the newly chosen one. The local copy is made
      // again from the library in each frame, and nothing here writes the library itself.
      startRequest(state.runs, locationRequest(state.places, "rpcs3_auto", on ? "true" : "false", ""));
    }
    ImGui::EndDisabled();
    endSettingRow(card, places);
  }
  endCard(state, card);
}

}  // namespace

// Only the last list, the emulator folders, gets the switch for the usual places.
void drawLocationSections(LauncherState& state, float columnWidth) {
  const Library& library = state.library;
  drawFolderListSection(state, kLibraryFolders, library.libraryFolders, columnWidth, false);
  drawFolderListSection(state, kExcluded, library.excluded, columnWidth, false);
  drawFolderListSection(state, kEmulatorFolders, library.emulatorFolders, columnWidth, true);
}

// Draws one card with a row for each output folder. The stored path and the default are worked out
// anew in each frame, and both the shown line and the Open button are built from that same pair.
void drawOutputFolders(LauncherState& state, float columnWidth) {
  const Palette& pal = *state.appearance.paletteCurrent;
  const RequestStatus rs = requestStatusOf(state);
  sectionHeader(state, "Folders", "Where the launcher puts what it makes. Each one can go back to its default.",
                columnWidth);
  Card card;
  beginCard(card, columnWidth);
  for (const OutputFolder& folder : outputFolders()) {
    // The three button labels repeat in each row, so the folder's name keeps their ids apart.
    ImGui::PushID(folder.name);
    const std::string stored = storedOutputFolder(state.library, folder.name);
    const std::string defaultPath = defaultOutputFolder(state.places.libraryPath, folder.subfolder);
    StatusText status = requestStatusText(std::string("l|") + folder.name, rs);
    // A status for this folder takes the place of its path while there is one. With no status
    // text, the row goes back to showing the path.
    RowText text = !status.text.empty()
                       ? RowText{folder.title, "", status.text, pal[status.entry], RowLine::Cut}
                       : RowText{folder.title, "", outputFolderLine(stored, defaultPath), pal[PalMutedText], RowLine::Path};
    RowPlaces places = beginSettingRow(state, card, text,
                                       {buttonSize(state, "Browse##b", true), buttonSize(state, "Open##o", true),
                                        buttonSize(state, "Reset##r", false)});
    ImGui::SetCursorScreenPos(places.controls[0]);
    ImGui::BeginDisabled(rs.running);
    if (drawButton(state, "Browse##b", ButtonSecondary, ImVec2(0, 0), IconFolder)) {
      // The third part of the key is left empty here, where the folder lists carry "--add". For a
      // folder named "x" the key would be "loc|x|".
      chooseFolder(state, std::string("loc|") + folder.name + "|");
    }
    ImGui::EndDisabled();
    ImGui::SetCursorScreenPos(places.controls[1]);
    // Open stays outside the disabled blocks because it starts no engine request, so it can be
    // used while one runs.
    if (drawButton(state, "Open##o", ButtonSecondary, ImVec2(0, 0), IconOpen)) {
      openFolder(state, outputFolderTarget(stored, defaultPath));
    }
    ImGui::SetCursorScreenPos(places.controls[2]);
    // With nothing stored there is nothing to reset, so the button is greyed then as well as
    // during a request.
    ImGui::BeginDisabled(stored.empty() || rs.running);
    if (drawButton(state, "Reset##r", ButtonQuiet, ImVec2(0, 0))) {
      startRequest(state.runs, locationRequest(state.places, folder.name, "", "--reset"));
    }
    ImGui::EndDisabled();
    endSettingRow(card, places);
    ImGui::PopID();
  }
  endCard(state, card);
}
