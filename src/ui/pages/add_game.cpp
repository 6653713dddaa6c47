// The add-game drawer. Sections: opening; the step header, path input and
// status line; the progress and action views; the drawer itself.
#include "ui/pages/add_game.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine_runs.h"
#include "engine/job_slot.h"
#include "engine/request_keys.h"
#include "library/output_folders.h"
#include "ui/kit/font_roles.h"
#include "ui/pages/identify_status.h"
#include "ui/kit/key_scroll.h"
#include "ui/kit/kit.h"
#include "ui/pages/kit_dialog.h"
#include "ui/pages/quit_dialog.h"
#include "ui/launcher_state.h"
#include "ui/kit/navigation.h"

namespace {

// In 0xRRGGBBAA order: almost black, with an alpha of 0x66, or 40 %.
constexpr uint32_t kDrawerDim = 0x00000666u;

// Static because the file dialog may still read the filters after the call that opened it has
// returned.
const SDL_DialogFileFilter kDiscFilters[] = {{"Disc image", "iso"}, {"All files", "*"}};

// Must run while the drawer's popup is being drawn, as the library closes the popup it is
// currently in. The flag goes down with it, so drawAddGame stops at its first test in the next
// frame. The rest of the current frame still draws.
void closeDrawer(LauncherState& state) {
  ImGui::CloseCurrentPopup();
  state.addGame.drawerOpen = false;
}

// Gives "a, b" for two children and an empty string for none.
std::string joinedPrograms(const GameEntry& game) {
  std::string text;
  for (const GameEntry& child : game.children) text += (text.empty() ? "" : ", ") + child.details().program;
  return text;
}

// Text for step 1, drawn only while the game's disc file is unknown. The title ID is left out when
// empty, and a game with children asks for one program per child instead of a single one.
void drawNeeds(LauncherState& state, const GameEntry& game, bool updateNeeded) {
  const Palette& pal = *state.appearance.paletteCurrent;
  std::string disc = "The game's disc (a folder or an ISO)";
  if (!game.details().titleId.empty()) disc += " (title ID " + game.details().titleId + ")";
  disc += ". For a digital copy, install it in RPCS3 first; the launcher finds games RPCS3 installed.";
  colouredText(state, disc, pal[PalText], 16.0f);
  if (updateNeeded) {
    colouredText(state, "The update " + game.details().needsUpdate + " (the installed update folder, game/<title ID>).",
                 pal[PalText], 16.0f);
  }
  if (game.children.empty()) {
    colouredText(state,
                 "The decrypted " + game.details().program +
                     ", made from your own copy of the game. The launcher looks for it itself; the Files page lets "
                     "you choose it.",
                 pal[PalMutedText], 15.0f);
  } else {
    colouredText(state,
                 "One decrypted program per game inside (" + joinedPrograms(game) +
                     "), made from your own copy; the disc's own EBOOT is only the Collection's menu. The launcher "
                     "matches each program to its game; the Files page lets you choose them.",
                 pal[PalMutedText], 15.0f);
  }
}

void caption(const LauncherState& state, const std::string& text) {
  flowText(state, kCaptionFont, (*state.appearance.paletteCurrent)[PalMutedText], text);
}

// The bar, the five steps and, after a finished build, the Play button. The starting values, a
// full bar and step 5, stand for a build that is over: all rows 0 to 4 then count as done. Only a
// build running for this game replaces them with the job's own numbers.
void drawProgressView(LauncherState& state, const GameEntry& game, const AddGameView& view, const JobView& job) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  float fraction = 1.0f;
  int current = 5;
  if (view.buildingHere) {
    // Capped at a full bar; values near or below zero are caught by the test before the fill is
    // drawn.
    fraction = std::min(job.record.progressPercent / 100.0f, 1.0f);
    current = progressStep(job.record.progressName);
  }
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const float w = ImGui::GetContentRegionAvail().x;
  const float h = 14.0f * s;
  dl->AddRectFilled(p, ImVec2(p.x + w, p.y + h), paletteColour(pal[PalBackground]), 7.0f * s);
  dl->AddRect(p, ImVec2(p.x + w, p.y + h), paletteColour(pal[PalBorder]), 7.0f * s, ImDrawFlags_None, 1.0f);
  if (fraction > 0.01f) {
    // A rounded fill, shaded from left to right afterwards.
    const ImVec2 q(p.x + fraction * w, p.y + h);
    // Remembers where the fill's vertices begin, so that the gradient recolours those alone and
    // not the track drawn before. The shading keeps each vertex's alpha, which preserves the
    // smooth edges.
    const int first = dl->VtxBuffer.Size;
    dl->AddRectFilled(p, q, paletteColour(pal[PalAccent]), 7.0f * s);
    ImGui::ShadeVertsLinearColorGradientKeepAlpha(dl, first, dl->VtxBuffer.Size, p, ImVec2(q.x, p.y),
                                                  paletteColour(pal[PalAccent]), paletteColour(pal[PalAccentText]));
  }
  // The library adds its item spacing after the Dummy, so that is taken off here: the list starts
  // 22 scaled units below the top of the bar.
  ImGui::Dummy(ImVec2(w, 14.0f * s + 8.0f * s - ImGui::GetStyle().ItemSpacing.y));

  for (int i = 0; i < 5; ++i) {
    const ImVec2 line = ImGui::GetCursorScreenPos();
    const ImVec2 m(line.x + 6.0f * s, line.y + 11.0f * s);
    // With current at 2 in a running build, rows 0 and 1 get a tick, row 2 a filled dot, and rows
    // 3 and 4 an empty ring.
    const bool done = i < current || view.buildComplete;
    const bool now = !done && i == current && view.buildingHere;
    const float r = 6.0f * s;
    uint32_t colour = pal[PalMutedText];
    FontSlot face = FontRegular;
    if (done) {
      const ImVec2 points[] = {{m.x - 0.7f * r, m.y}, {m.x - 0.15f * r, m.y + 0.6f * r}, {m.x + 0.8f * r, m.y - 0.6f * r}};
      dl->AddPolyline(points, 3, paletteColour(pal[PalSuccessText]), ImDrawFlags_None, 2.0f * s);
      colour = pal[PalText];
    } else if (now) {
      dl->AddCircleFilled(m, 4.2f * s, paletteColour(pal[PalAccentText]), 12);
      colour = pal[PalAccentText];
      face = FontSemiBold;
    } else {
      dl->AddCircle(m, 4.2f * s, paletteColour(pal[PalMutedText], 0.6f), 12, 1.5f * s);
    }
    ImGui::SetCursorScreenPos(ImVec2(line.x + 24.0f * s, line.y));
    flowText(state, FontRole{face, 16.0f}, colour, progressStepLabel(i));
  }
  if (!view.buildComplete) return;
  ImGui::Dummy(ImVec2(0.0f, 6.0f * s));
  colouredText(state, "Build complete. Check compatibility before playing.", pal[PalSuccessText], 16.0f);
  ImGui::Dummy(ImVec2(0.0f, 4.0f * s));
  if (drawButton(state, "Play##d", ButtonPrimary, ImVec2(160.0f * s, 48.0f * s))) {
    closeDrawer(state);
    startJob(state.runs, state.kit, state.places, "play", game);
  }
}

// Shown in step 4 in place of the progress view. Changed paths first have to be sent for checking
// with the upper button; the build button follows view.canBuild.
void drawActionView(LauncherState& state, const GameEntry& game, const AddGameView& view, const JobView& job,
                    bool pathsOk) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  AddGameSetup& setup = state.addGame;
  if (view.changed || view.checking) {
    // One request at a time: the button also waits while a request for something else is running.
    ImGui::BeginDisabled(view.checking || !pathsOk || requestBusy(state.runs));
    if (drawButton(state, "Use these files##use", ButtonPrimary, ImVec2(220.0f * s, 48.0f * s))) {
      std::pair<std::string, std::string> first;
      // On success the first changed path comes back in `first` and is sent at once; overrideQueue
      // is there for those that wait their turn.
      if (queueChangedPaths(setup, view.updateNeeded, first)) {
        startRequest(state.runs, overrideRequest(state.places, setup.setupGameId, first.first, first.second));
      }
    }
    ImGui::EndDisabled();
    mutedLine(state,
              view.checking ? "The engine is checking these files..."
                            : "The launcher checks them and remembers them; then Build is ready.",
              15.0f);
    ImGui::Dummy(ImVec2(0.0f, 6.0f * s));
  }
  const std::string failedPrefix = "g|" + game.id + "|";
  // Matches only at the start of the key. The closing "|" in the prefix keeps game "ab" from
  // showing a failure that belongs to game "abc".
  if (state.runs.failedRequestKey.rfind(failedPrefix, 0) == 0 && !state.runs.failedRequestMessage.empty()) {
    colouredText(state, state.runs.failedRequestMessage, pal[PalErrorText], 15.0f);
  }
  const bool rebuild = isBuilt(game.state);
  ImGui::BeginDisabled(!view.canBuild);
  if (drawButton(state, rebuild ? "Rebuild##go" : "Build##go", ButtonPrimary, ImVec2(180.0f * s, 48.0f * s))) {
    startJob(state.runs, state.kit, state.places, "build", game);
  }
  ImGui::EndDisabled();
  BuildLine line = buildLine(game, view, job);
  if (line.style == LineStyle::MutedWrapped) colouredText(state, line.text, pal[PalMutedText], 15.0f);
  else mutedLine(state, line.text, 15.0f);
}

// Draws the four steps from one view, worked out before anything is drawn, so the marks, buttons
// and progress agree within a frame. An edit or button press made while drawing shows in the view
// from the next frame.
void drawSteps(LauncherState& state, const GameEntry& game) {
  const float s = state.appearance.uiScale;
  AddGameSetup& setup = state.addGame;
  const JobView& job = state.runs.frameJob;
  const bool withUpdate = updateNeeded(game);
  const double now = ImGui::GetTime();
  const PathStatus disc = fieldStatus(state, game, PathField::GameFiles,
                                      pathStatus(field(setup, 0), game.details().discFile, "game files"), field(setup, 0), now);
  // A game without a needed update gets an ok status with no text, so the missing file cannot hold
  // back the build.
  const PathStatus update =
      withUpdate ? fieldStatus(state, game, PathField::Update,
                               pathStatus(field(setup, 1), game.details().updateFile, "update file"), field(setup, 1), now)
                 : PathStatus{true, ""};
  const std::string runningKey = requestBusy(state.runs) ? state.runs.currentRequestKey : "";
  const AddGameView view = addGameView(game, setup, job, runningKey, disc.ok, update.ok);
  const float indent = 36.0f * s;

  // A known disc file turns step 1 into a skipped header without its text.
  const bool known = !game.details().discFile.empty();
  stepHeader(state, 1, "What this game needs", known ? StepSkipped : StepToDo);
  if (!known) {
    ImGui::Indent(indent);
    drawNeeds(state, game, withUpdate);
    ImGui::Unindent(indent);
  }

  ImGui::Dummy(ImVec2(0.0f, 6.0f * s));
  // Steps 2 and 3 share this mark: both count as done as soon as the progress view takes over step
  // 4.
  const int filesMark = view.shownProgress ? StepDone : StepToDo;
  stepHeader(state, 2, "Choose your files", filesMark);
  ImGui::Indent(indent);
  caption(state, "Game files (folder or ISO)");
  pathInput(state, "##disc", 0, true);
  pathStatusLine(state, disc);
  if (withUpdate) {
    ImGui::Dummy(ImVec2(0.0f, 4.0f * s));
    caption(state, "Update " + game.details().needsUpdate + " (installed update folder)");
    pathInput(state, "##upd", 1, false);
    pathStatusLine(state, update);
  }
  ImGui::Unindent(indent);

  ImGui::Dummy(ImVec2(0.0f, 6.0f * s));
  stepHeader(state, 3, "Where it goes", filesMark);
  ImGui::Indent(indent);
  caption(state, "Build folder");
  pathInput(state, "##bld", 2, false);
  char space[128];
  if (game.hasEstimate) {
    std::snprintf(space, sizeof space, "Needs about %.1f GB of space and about %d minutes.", game.estimateDiskGb,
                  game.estimateMinutes);
  } else {
    std::snprintf(space, sizeof space, "Space and time are shown here once the files are checked.");
  }
  colouredText(state, space, (*state.appearance.paletteCurrent)[PalText], 15.0f);
  ImGui::Unindent(indent);

  ImGui::Dummy(ImVec2(0.0f, 6.0f * s));
  stepHeader(state, 4, "Build", view.buildComplete ? StepDone : StepToDo);
  ImGui::Indent(indent);
  // Exactly one of the two views fills step 4. The action view is told whether both paths are ok,
  // the progress view is not, as it offers no way to change them.
  if (view.shownProgress) drawProgressView(state, game, view, job);
  else drawActionView(state, game, view, job, disc.ok && update.ok);
  ImGui::Unindent(indent);
}

}  // namespace

// Prepares the drawer for one game and leaves the drawing to drawAddGame. That function draws the
// game at nav.selectedIndex, while the overrides go to the id stored here, so the game passed in
// must be the selected one.
void openAddGame(LauncherState& state, const GameEntry& game) {
  AddGameSetup& setup = state.addGame;
  setup.drawerOpen = true;
  // Only a request: the popup itself is opened in drawAddGame, next to the call that draws it.
  setup.openRequested = true;
  setTextField(setup.pathFields[0], game.details().discFile);
  setTextField(setup.pathFields[1], game.details().updateFile);
  setTextField(setup.pathFields[2], joinPath(state.places.gamesFolder, game.id));
  // The remembered paths start equal to the fields, so a freshly opened drawer has no changed
  // paths to send.
  setup.rememberedDiscPath = game.details().discFile;
  setup.rememberedUpdatePath = game.details().updateFile;
  setup.setupGameId = game.id;
  // Drops paths still waiting from an earlier set-up, which would otherwise remain in the queue
  // beside the new game's id.
  setup.overrideQueue.clear();
  resetIdentify(state.runs);
  // The numbers 0 and 1 are the same slots as in pathFields: game files and update.
  identifyNow(state.runs, 0, game.details().discFile);
  if (!game.details().needsUpdate.empty() || game.state == GameState::WrongVersion) identifyNow(state.runs, 1, game.details().updateFile);
}

// Draws a round badge and the title, then leaves the cursor below both at the old left edge. Done
// shows a tick, skipped a dash, and any other mark the step's number in a filled circle.
void stepHeader(LauncherState& state, int number, const std::string& title, int mark) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const float r = 13.0f * s;
  const ImVec2 c(p.x + 13.0f * s, p.y + 14.0f * s);
  const ImU32 faded = paletteColour(pal[PalMutedText], 0.6f);
  if (mark == StepDone) {
    const ImU32 green = paletteColour(pal[PalSuccessText]);
    dl->AddCircle(c, r, green, 24, 2.0f * s);
    const ImVec2 points[] = {{c.x - 0.45f * r, c.y}, {c.x - 0.1f * r, c.y + 0.38f * r}, {c.x + 0.5f * r, c.y - 0.32f * r}};
    dl->AddPolyline(points, 3, green, ImDrawFlags_None, 2.0f * s);
  } else if (mark == StepSkipped) {
    dl->AddCircle(c, r, faded, 24, 1.5f * s);
    dl->AddLine(ImVec2(c.x - 0.4f * r, c.y), ImVec2(c.x + 0.4f * r, c.y), faded, 1.5f * s);
  } else {
    dl->AddCircleFilled(c, r, paletteColour(pal[PalAccent]), 24);
    const std::string digits = std::to_string(number);
    // Measured so that the number sits in the middle of the badge, whatever its digits.
    const ImVec2 size = measureText(state, FontRole{FontBold, 18.0f}, digits);
    drawText(state, FontRole{FontBold, 18.0f}, ImVec2(c.x - size.x / 2.0f, c.y - size.y / 2.0f), pal[PalOnAccent], digits);
  }
  ImGui::SetCursorScreenPos(ImVec2(p.x + 2.0f * r + 10.0f * s, p.y));
  const float titleH = measureText(state, FontRole{FontBold, 22.0f}, title).y;
  // Grouped so that the rectangle read after EndGroup covers the title and the note together.
  ImGui::BeginGroup();
  flowText(state, FontRole{FontBold, 22.0f}, mark == StepSkipped ? pal[PalMutedText] : pal[PalText], title);
  if (mark != StepToDo) {
    ImGui::SameLine(0.0f, 0.0f);
    // Down to the title's baseline region: the smaller text sits on the same line.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float noteH = measureText(state, kCaptionFont, "A").y;
    // Moves the note down by 70 % of the height difference: with a title 22 high and a note 15
    // high, that is 4.9.
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y + (titleH - noteH) * 0.7f));
    flowText(state, kCaptionFont, pal[PalMutedText], mark == StepDone ? "  done" : "  skipped, already known");
  }
  ImGui::EndGroup();
  // The next content starts below the lower of the title and the badge, so a wrapped title is not
  // drawn over.
  ImGui::SetCursorScreenPos(ImVec2(p.x, std::max(ImGui::GetItemRectMax().y, p.y + 2.0f * r)));
  ImGui::Dummy(ImVec2(0.0f, 4.0f * s));
}

// A path field with its dialog buttons. `slot` indexes pathFields, so it must be 0 to 2, and the
// same number travels with the dialog request. `id` has to differ between fields, as it also ends
// the buttons' labels and keeps their ids apart.
void pathInput(LauncherState& state, const std::string& id, size_t slot, bool filesAllowed) {
  const float s = state.appearance.uiScale;
  // The room kept for the buttons: at scale 1 with a spacing of 10, two buttons take 204 and one
  // takes 102.
  const float buttons = (ImGui::GetStyle().ItemSpacing.x + 92.0f * s) * (filesAllowed ? 2.0f : 1.0f);
  std::array<char, 512>& value = state.addGame.pathFields[slot];
  pushFont(state, FontRole{FontRegular, 16.0f});
  ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - buttons - 2.0f * s);
  // The library edits the array in place and stays within its 512 bytes, the closing zero
  // included.
  ImGui::InputText(id.c_str(), value.data(), value.size());
  // The field shows the path as it is used once the typing or pasting is done.
  if (ImGui::IsItemDeactivatedAfterEdit()) setTextField(value, cleanPath(value.data()));
  // Read before the buttons are drawn, since each of them becomes the last item in turn. It gives
  // them the height of the field.
  const float fieldHeight = ImGui::GetItemRectSize().y;
  ImGui::PopFont();
  const int32_t dialogSlot = static_cast<int32_t>(slot);
  ImGui::SameLine();
  if (drawButton(state, std::string(filesAllowed ? "Folder" : "Browse") + "##f" + id, ButtonSecondary,
                 ImVec2(92.0f * s, fieldHeight))) {
    // The call returns without waiting for the user. The choice reaches dialogCallback later,
    // possibly on another thread, and the request carries the slot it is meant for.
    SDL_ShowOpenFolderDialog(dialogCallback, newDialogRequest(state.runs, dialogSlot, ""), state.window, nullptr, false);
  }
  // Picking a folder and picking a file are separate dialogs, so a field that takes both needs a
  // second button.
  if (filesAllowed) {
    ImGui::SameLine();
    if (drawButton(state, "File##g" + id, ButtonSecondary, ImVec2(92.0f * s, fieldHeight))) {
      // The 2 is the number of entries in kDiscFilters and must change with it.
      SDL_ShowOpenFileDialog(dialogCallback, newDialogRequest(state.runs, dialogSlot, ""), state.window, kDiscFilters, 2,
                             nullptr, false);
    }
  }
}

// `pending` is tested before `ok`, so a path still being checked stays muted and without a mark
// whatever `ok` holds.
void pathStatusLine(LauncherState& state, const PathStatus& status) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const float c = 7.0f * s;
  const ImVec2 m(p.x + 7.0f * s, p.y + 10.0f * s);
  const uint32_t colour = status.pending ? pal[PalMutedText] : status.ok ? pal[PalSuccessText] : pal[PalErrorText];
  const ImU32 ink = paletteColour(colour);
  if (status.pending) {
    // No mark until the engine has said.
  } else if (status.ok) {
    const ImVec2 points[] = {{m.x - 0.6f * c, m.y}, {m.x - 0.1f * c, m.y + 0.5f * c}, {m.x + 0.7f * c, m.y - 0.5f * c}};
    dl->AddPolyline(points, 3, ink, ImDrawFlags_None, 2.0f * s);
  } else {
    dl->AddLine(ImVec2(m.x - 0.5f * c, m.y - 0.5f * c), ImVec2(m.x + 0.5f * c, m.y + 0.5f * c), ink, 2.0f * s);
    dl->AddLine(ImVec2(m.x + 0.5f * c, m.y - 0.5f * c), ImVec2(m.x - 0.5f * c, m.y + 0.5f * c), ink, 2.0f * s);
  }
  // Taken before the cursor moves to the right, because the available width is counted from the
  // cursor.
  const float right = p.x + ImGui::GetContentRegionAvail().x;
  ImGui::SetCursorScreenPos(ImVec2(p.x + 2.0f * c + 6.0f * s, p.y));
  flowText(state, kCaptionFont, colour, status.text, right);
}

// Runs each frame and returns early while the drawer is closed. From top to bottom it opens the
// popup if asked to, draws the title row, handles closing, then draws the steps in a scrolling
// child and any dialog above them. After a successful BeginPopupModal each way out must pass
// EndPopup.
void drawAddGame(LauncherState& state) {
  AddGameSetup& setup = state.addGame;
  if (!setup.drawerOpen) return;
  auto& games = state.library.games;
  // The library can change while the drawer is open, so the index is checked before the reference
  // is taken; with no game at that index the drawer closes.
  if (state.nav.selectedIndex < 0 || static_cast<size_t>(state.nav.selectedIndex) >= games.size()) {
    setup.drawerOpen = false;
    return;
  }
  const GameEntry& game = games[static_cast<size_t>(state.nav.selectedIndex)];
  if (setup.openRequested) {
    // The name must equal the one given to BeginPopupModal, and both calls are made from the same
    // window, as the library derives the popup's id from the two. Clearing the request afterwards
    // keeps the popup from being opened again each frame.
    ImGui::OpenPopup("add_game");
    setup.openRequested = false;
  }
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // At scale 1 a display 1280 wide gives 580, the upper limit; 800 gives 480, the lower one; 400
  // gives 400, the whole width.
  const float d = std::min(580.0f * s, std::max(0.56f * display.x, std::min(display.x, 480.0f * s)));
  ImGui::SetNextWindowPos(ImVec2(display.x - d, 0.0f));
  ImGui::SetNextWindowSize(ImVec2(d, display.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(24.0f * s, 20.0f * s));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, paletteColour(pal[PalModalBg]));
  ImGui::PushStyleColor(ImGuiCol_PopupBg, paletteColour(pal[PalModalBg]));
  ImGui::PushStyleColor(ImGuiCol_Border, paletteColour(pal[PalBorder]));
  ImGui::PushStyleColor(ImGuiCol_ModalWindowDimBg, paletteColour(kDrawerDim));
  bool shown = ImGui::BeginPopupModal("add_game", nullptr,
                                      ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                          ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
  // The window has taken its padding, rounding and background by now. Popping here, before the
  // test, keeps the stacks balanced on both paths and the drawer's contents free of these values.
  ImGui::PopStyleColor(4);
  ImGui::PopStyleVar(2);
  // The popup was closed by something other than closeDrawer, so the flag follows. EndPopup must
  // not be called in this case.
  if (!shown) {
    setup.drawerOpen = false;
    return;
  }
  const bool rebuild = isBuilt(game.state);
  flowText(state, FontRole{FontBold, 30.0f}, pal[PalText], rebuild ? "Rebuild game" : "Add game");
  // The button begins 112 scaled units from the right edge: its own width of 88 and the window
  // padding of 24.
  ImGui::SameLine(d - 112.0f * s);
  bool close = drawButton(state, "Close", ButtonSecondary, ImVec2(88.0f * s, 0.0f));
  // Gives keyboard and controller users a starting point when the drawer appears.
  if (ImGui::IsWindowAppearing() || state.nav.firstFrame) ImGui::SetItemDefaultFocus();
  // The kit dialog above takes the keys while it is shown.
  const bool keysHere = !state.kit.buildPending;
  // Escape pressed while a field is being edited belongs to that field and leaves the drawer open.
  // The controller button has no such exception.
  close = close || (keysHere && ImGui::IsKeyPressed(ImGuiKey_Escape) && !itemActiveNowOrLastFrame()) ||
          (keysHere && ImGui::IsKeyPressed(ImGuiKey_GamepadFaceRight));
  if (close) {
    closeDrawer(state);
    ImGui::EndPopup();
    return;
  }
  // A screen position, taken while the cursor is at the left edge, at which a long title wraps.
  const float contentRight = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
  flowText(state, FontRole{FontBold, 20.0f}, pal[PalAccentText], game.title, contentRight);
  const ImVec2 p = ImGui::GetCursorScreenPos();
  // Rounded down to a whole pixel so that the line, one pixel high, stays sharp.
  const float lineY = std::floor(p.y);
  ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(p.x, lineY), ImVec2(p.x + ImGui::GetContentRegionAvail().x, lineY + 1.0f),
                                            paletteColour(pal[PalBorder]));
  ImGui::Dummy(ImVec2(0.0f, 8.0f * s));
  // Fills the rest of the drawer and scrolls by itself, so the title and Close stay in view. The
  // flag lets keyboard and controller focus move between the steps and the Close button as if they
  // were in one window.
  ImGui::BeginChild("steps", ImVec2(0.0f, 0.0f), ImGuiChildFlags_NavFlattened);
  // Taken before drawSteps, so the items recorded from this index on are those of the steps and
  // not the Close button.
  const size_t firstStepItem = state.submittedItems.size();
  drawSteps(state, game);
  if (keysHere) drawKeyScroll(state, firstStepItem);
  ImGui::EndChild();
  drawKitDialog(state);
  // Over the drawer, so the drawer stays; over the kit dialog when that is open.
  if (!state.kit.buildPending) drawQuitDialog(state);
  ImGui::EndPopup();
}
