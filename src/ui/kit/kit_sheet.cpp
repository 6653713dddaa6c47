/*
 * Lays out samples of the kit at fixed places in the current window. drawKitSheet builds a Sheet
 * from the window's position, and the helpers turn logical coordinates into screen positions
 * through it. Chips, icons and cover art are drawn through the window's draw list, while the
 * controls are placed by moving the layout cursor first. Moving a sample here changes what the
 * capture checks find at that place.
 */
#include "ui/kit/kit_sheet.h"

#include <imgui.h>

#include <string>
#include <vector>

#include "ui/kit/cover_art.h"
#include "ui/kit/icons.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/status_chip.h"

namespace {

// Positions are logical pixels from the window's top-left; the capture
// checks read the same places.
struct Sheet {
  // A reference, so a Sheet must not outlive the state; drawKitSheet makes a new one for each
  // call.
  LauncherState& state;
  ImVec2 origin;

  // Only the offset is scaled, not the origin: at scale 2 and origin 10, 10 the point 16, 16 lands
  // on 42, 42.
  ImVec2 at(float x, float y) const { return ImVec2(origin.x + x * state.appearance.uiScale, origin.y + y * state.appearance.uiScale); }
  void moveTo(float x, float y) const { ImGui::SetCursorScreenPos(at(x, y)); }
};

// One chip per listed state, 26 logical pixels apart. Each sample entry has the same update
// version and untested mark, so the state is the one thing that differs between rows.
void drawChips(const Sheet& sheet, ImDrawList* dl) {
  const GameState states[] = {GameState::Other,     GameState::WrongVersion, GameState::NotPorted,
                              GameState::ReadyToBuild, GameState::Building,  GameState::Built,
                              GameState::PortUpdated,  GameState::NeedsAttention};
  float y = 16.0f;
  for (GameState s : states) {
    GameEntry game;
    game.state = s;
    game.editDetails().needsUpdate = "01.03";
    game.untested = true;
    drawStatus(sheet.state, dl, sheet.at(16.0f, y), game, 18.0f * sheet.state.appearance.uiScale);
    y += 26.0f;
  }
}

void drawIcons(const Sheet& sheet, ImDrawList* dl) {
  ImU32 ink = paletteColour((*sheet.state.appearance.paletteCurrent)[PalAccentText]);
  // Walks the enum by value, so an icon added between the two ends appears by itself and shifts
  // those after it by 44 pixels.
  for (int icon = IconMenu; icon <= IconSettings; ++icon) {
    drawIcon(dl, sheet.at(316.0f + static_cast<float>(icon - 1) * 44.0f, 40.0f), 32.0f * sheet.state.appearance.uiScale,
             static_cast<Icon>(icon), ink);
  }
}

void drawArt(LauncherState& state, const Sheet& sheet, ImDrawList* dl, std::vector<GameEntry>& games) {
  // The tiles below index games 0 to 3, so a smaller library shows no art at all.
  if (games.size() < 4) return;
  const float s = state.appearance.uiScale;
  // Covers are loaded at the sizes they are drawn in, before any drawing. Games 0 and 1 are loaded
  // twice, as they appear both as 200 by 60 tiles and as 104 by 144 portraits.
  for (size_t i = 0; i < 4; ++i) loadCover(state, games[i], ImVec2(200.0f * s, 60.0f * s));
  for (size_t i = 0; i < 2; ++i) loadCover(state, games[i], ImVec2(104.0f * s, 144.0f * s));
  struct Tile {
    float x, y;
    size_t game;
    float f;
  };
  // Two rows of three, the columns 220 apart, which leaves 20 between tiles. Game 0 starts both
  // rows.
  const Tile tiles[] = {{300, 90, 0, 0.0f}, {520, 90, 0, 1.0f}, {740, 90, 1, 1.0f},
                        {300, 170, 0, 0.0f}, {520, 170, 2, 1.0f}, {740, 170, 3, 1.0f}};
  for (const Tile& t : tiles) {
    drawTileArt(sheet.state, dl, sheet.at(t.x, t.y), sheet.at(t.x + 200.0f, t.y + 60.0f), games[t.game], t.f);
  }
  drawPortraitArt(sheet.state, dl, sheet.at(300, 250), sheet.at(404, 394), games[0]);
  drawPortraitArt(sheet.state, dl, sheet.at(420, 250), sheet.at(524, 394), games[1]);
}

void drawControls(LauncherState& state, const Sheet& sheet) {
  sheet.moveTo(16, 250);
  emptyState(state, IconLibrary, "No games yet", "Add a folder that holds your game files.", "Add games##empty",
             260.0f * state.appearance.uiScale);

  sheet.moveTo(560, 250);
  Card card;
  beginCard(card, 380.0f * state.appearance.uiScale);
  // The three rows pass a long path, a short value and an empty one.
  factRow(state, card, "Disc folder", "/home/player/games/Brakkus Ember Road/PS3_GAME/USRDIR/EBOOT.BIN", true);
  factRow(state, card, "Update", "01.02", false);
  factRow(state, card, "Saves", "", false);
  endCard(state, card);

  sheet.moveTo(560, 430);
  // The part after "##" sets the id without being shown, and it keeps controls with equal or empty
  // labels apart.
  drawButton(state, "Secondary##s", ButtonSecondary, ImVec2(0, 0));
  ImGui::SameLine();
  drawButton(state, "Build##go", ButtonPrimary, ImVec2(0, 0), IconCheck);
  ImGui::SameLine();
  drawButton(state, "Quiet##q", ButtonQuiet, ImVec2(0, 0));
  ImGui::SameLine();
  drawButton(state, "Remove##d", ButtonDanger, ImVec2(0, 0));

  sheet.moveTo(560, 480);
  std::vector<std::string> sizes = {"Small", "Normal", "Large"};
  // Set anew on every call, so a press on another segment does not last and the picture stays the
  // same.
  int chosen = 1;
  segmentedControl(state, "size", sizes, chosen, 0.0f);

  sheet.moveTo(560, 530);
  progressBar(state, 380.0f * state.appearance.uiScale, 0.4f);
  sheet.moveTo(560, 550);
  // 0.004 is under the 0.005 at which progressBar starts to fill, so this bar shows the bare
  // track.
  progressBar(state, 380.0f * state.appearance.uiScale, 0.004f);

  sheet.moveTo(560, 570);
  drawButton(state, "##menu", ButtonSecondary, ImVec2(0, 0), IconMenu);
  ImGui::SameLine();
  // Has to be closed by EndDisabled before the next button, which would otherwise be disabled too.
  ImGui::BeginDisabled();
  drawButton(state, "Play##off", ButtonPrimary, ImVec2(0, 0));
  ImGui::EndDisabled();
  ImGui::SameLine();
  drawButton(state, "Light##sel", ButtonSecondary, ImVec2(0, 0), IconNone, true);
}

}  // namespace

void drawKitSheet(LauncherState& state) {
  Sheet sheet{state, ImGui::GetWindowPos()};
  ImDrawList* dl = ImGui::GetWindowDrawList();
  drawChips(sheet, dl);
  drawIcons(sheet, dl);
  drawArt(state, sheet, dl, state.library.games);
  drawControls(state, sheet);
}
