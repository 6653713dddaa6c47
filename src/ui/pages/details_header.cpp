// The Details page's header card: art, title, status, release line, the
// action row and the Manage menu.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>

#include "engine/engine_runs.h"
#include "library/play_history.h"
#include "ui/kit/accent_palette.h"
#include "ui/pages/add_game.h"
#include "ui/kit/cover_art.h"
#include "ui/pages/details_parts.h"
#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/navigation.h"
#include "ui/kit/open_folder.h"
#include "ui/kit/status_chip.h"

namespace {

// Runs on every frame that draws the Manage button, not just on the press: BeginPopup returns
// false until OpenPopup has been called for the same name, and EndPopup may be called only when it
// returned true.
void drawManagePopup(LauncherState& state, const GameEntry& game) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  ImGui::PushStyleColor(ImGuiCol_PopupBg, paletteColour(pal[PalPopupBg]));
  ImGui::PushStyleColor(ImGuiCol_Border, paletteColour(pal[PalBorder]));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f * s, 8.0f * s));
  ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.0f, 0.5f));
  bool open = ImGui::BeginPopup("manage");
  ImGui::PopStyleVar();
  ImGui::PopStyleColor(2);
  if (!open) {
    ImGui::PopStyleVar();
    return;
  }
  pushFont(state, FontRole{FontRegular, 17.0f});
  const ImVec2 size(240.0f * s, 30.0f * s);
  if (ImGui::Selectable("Rebuild", false, ImGuiSelectableFlags_None, size)) {
    // An empty message means the rebuild may go ahead, and it goes through the add-game flow
    // instead of starting a job here. Any other text is the reason for refusing and is shown as a
    // toast.
    std::string message = manageRebuildMessage(game);
    if (message.empty()) openAddGame(state, game);
    else showToast(state.runs, message);
  }
  if (ImGui::Selectable("Open game folder", false, ImGuiSelectableFlags_None, size)) openGameFolder(state, game);
  ImGui::Selectable("Open saves (not available)", false, ImGuiSelectableFlags_Disabled, size);
  if (ImGui::Selectable("Change game files", false, ImGuiSelectableFlags_None, size)) {
    std::string message = manageFilesMessage(game);
    if (message.empty()) goToPage(state, PageFiles);
    else showToast(state.runs, message);
  }
  if (ImGui::Selectable("Build log", false, ImGuiSelectableFlags_None, size)) goToPage(state, PageDetails);
  ImGui::Selectable("Remove build (not available)", false, ImGuiSelectableFlags_Disabled, size);
  ImGui::PopFont();
  ImGui::EndPopup();
  ImGui::PopStyleVar();
}

void manageButton(LauncherState& state, const GameEntry& game, ImVec2 at) {
  const float s = state.appearance.uiScale;
  ImGui::SetCursorScreenPos(at);
  if (drawButton(state, "Manage##m", ButtonSecondary, ImVec2(0.0f, 42.0f * s))) {
    // The position applies to the next window begun, which is the popup that drawManagePopup opens
    // in this same frame, so nothing that begins a window may come between. It lands 4 scaled
    // units below the button.
    ImGui::SetNextWindowPos(ImVec2(at.x, ImGui::GetItemRectMax().y + 4.0f * s));
    // ImGui hashes the name with the current ID stack, so this call and BeginPopup must run in the
    // same window and ID scope to mean the same popup.
    ImGui::OpenPopup("manage");
  }
  drawManagePopup(state, game);
}

// The action row from (x0, y) with the available width a; returns its bottom.
float drawActionRow(LauncherState& state, const GameEntry& game, const JobView& job, float x0, float y, float a) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const float h = 42.0f * s;
  // While a build is shown, the progress bar and Cancel take the place of the primary and Manage
  // buttons, and the function returns before reaching them.
  if (showsStepSentence(game, job)) {
    // Leaves 120 for the gap and Cancel, within limits. At scale 1, a = 600 gives the full 260, a
    // = 200 gives 80, and a = 100 would give -20 but is held at 40.
    const float u = std::clamp(a - 120.0f * s, 40.0f * s, 260.0f * s);
    // The fraction is clamped before scaling, so a percentage outside 0 to 100 cannot draw past
    // the track; 50% of a 260 track fills 130.
    const float fill = std::clamp(job.record.progressPercent / 100.0f, 0.0f, 1.0f) * u;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(ImVec2(x0, y + 16.0f * s), ImVec2(x0 + u, y + 23.0f * s), paletteColour(pal[PalSecondary]),
                      3.0f * s);
    if (fill > 0.0f) {
      dl->AddRectFilled(ImVec2(x0, y + 16.0f * s), ImVec2(x0 + fill, y + 23.0f * s), paletteColour(pal[PalAccent]),
                        3.0f * s);
    }
    ImGui::SetCursorScreenPos(ImVec2(x0 + u + 12.0f * s, y));
    // Once a stop is requested the button stays visible but takes no more presses, so requestStop
    // is not called again from here for the same run.
    ImGui::BeginDisabled(job.record.stopRequested);
    if (drawButton(state, job.record.stopRequested ? "Stopping...##cancel" : "Cancel##cancel", ButtonSecondary,
                   ImVec2(0.0f, h))) {
      requestStop(state.runs, state.places);
    }
    ImGui::EndDisabled();
    // Where it fits; the Build and play card below always has it, with its sentence.
    const float after = ImGui::GetItemRectMax().x + 12.0f * s;
    if (offersEndNow(state.runs) && after + buttonWidth(state, kEndNowLabel, false) <= x0 + a) {
      ImGui::SetCursorScreenPos(ImVec2(after, y));
      drawEndItNow(state, "##endhead", h);
    }
    return y + h;
  }
  PrimaryAction primary = primaryAction(game);
  // primaryAction leaves the label empty for a game that is not ported; Manage then stands alone
  // at the start of the row.
  if (primary.label.empty()) {
    manageButton(state, game, ImVec2(x0, y));
    return y + h;
  }
  const float pw = buttonWidth(state, primary.label, false);
  const float mw = buttonWidth(state, "Manage", false);
  // When both buttons and the gap do not fit, they stack. At scale 1 with pw = 100 and mw = 110
  // they need 222, so a = 200 gives a primary button 200 wide with Manage 50 below its top, and
  // the row ends at y + 92.
  const bool oneLine = a >= pw + mw + 12.0f * s;
  const float width = oneLine ? std::max(120.0f * s, pw) : a;
  ImGui::SetCursorScreenPos(ImVec2(x0, y));
  bool pressed = drawButton(state, primary.label + "##primary", ButtonPrimary, ImVec2(width, h));
  ImVec2 manageAt = oneLine ? ImVec2(x0 + width + 12.0f * s, y) : ImVec2(x0, y + h + 8.0f * s);
  manageButton(state, game, manageAt);
  // The press is acted on after Manage has been drawn, so a page change or job start does not
  // happen halfway through laying out the row.
  if (pressed) runDetailsAction(state, game, primary.action);
  return manageAt.y + h;
}

}  // namespace

// Draws the contents before the background, because the card's height is known only after the text
// has wrapped and the action row has chosen its layout. Two draw channels then put the background
// underneath.
void drawHeaderCard(LauncherState& state, GameEntry& game, const JobView& job, float c) {
  const float s = state.appearance.uiScale;
  const ScopedPalette accent(state, accentPalette(*state.appearance.paletteCurrent, game.id));
  // This is a reference into accent, so accent must stay in scope for as long as pal is used.
  const Palette& pal = accent.palette;

  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const float X = origin.x, Y = origin.y;
  const float Z = std::min(ImGui::GetContentRegionAvail().x, c);
  // The width picks one of three layouts. At scale 1, 800 puts the art left of the text, 500 puts
  // it above, and 200 shows no art at all.
  const bool wide = Z >= 720.0f * s;
  const bool artAbove = Z >= 220.0f * s && !wide;
  // Beside the art, the text moves right by 128: the art's width of 104 and a gap of 24.
  const float x0 = X + 24.0f * s + (wide ? 128.0f * s : 0.0f);
  const float wrapRight = X + Z - 24.0f * s;

  ImDrawList* dl = ImGui::GetWindowDrawList();
  ImDrawListSplitter splitter;
  splitter.Split(dl, 2);
  splitter.SetCurrentChannel(dl, 1);

  // With the art above, the text moves down by 164: the art's height of 144 and a gap of 20.
  ImGui::SetCursorScreenPos(ImVec2(x0, Y + 24.0f * s + (artAbove ? 164.0f * s : 0.0f)));
  ImGui::BeginGroup();
  char yearLine[160];
  // The separator appears only when there is a title ID to follow it. snprintf cuts an overlong
  // line to fit the buffer.
  std::snprintf(yearLine, sizeof yearLine, "%d%s%s", game.year, game.details().titleId.empty() ? "" : "   /   ",
                game.details().titleId.c_str());
  flowText(state, FontRole{FontRegular, 14.0f}, pal[PalMutedText], yearLine);
  flowText(state, FontRole{FontBold, 28.0f}, pal[PalText], game.title, wrapRight);
  drawStatusLine(state, game, 18.0f * s);
  ImGui::Dummy(ImVec2(0.0f, 28.0f * s));
  flowText(state, FontRole{FontRegular, 16.0f}, pal[PalMutedText], statusSentence(game, job), wrapRight);
  std::string release = releaseLine(game);
  flowText(state, kCaptionFont, pal[PalMutedText],
           release.empty() ? "Compatibility: not recorded for this entry." : release, wrapRight);
  const std::string played = playedLine(game, playClockNow());
  if (!played.empty()) flowText(state, kCaptionFont, pal[PalMutedText], played, wrapRight);
  ImGui::EndGroup();
  const float groupBottom = ImGui::GetItemRectMax().y;

  // The row sits 18 below the text, but not higher than Y + 194 at scale 1. With its height of 42
  // and a margin of 24, that gives the card a minimum height of 260.
  const float y = std::max(groupBottom + 18.0f * s, Y + 260.0f * s - 24.0f * s - 42.0f * s);
  const float rowBottom = drawActionRow(state, game, job, x0, y, X + Z - 24.0f * s - x0);
  const float bottom = std::max(groupBottom + 24.0f * s, rowBottom + 24.0f * s);

  // The limit of 220 must match the one in artAbove, or the art would be drawn without room kept
  // for it. The current channel is still 1, so it lands above the background.
  if (Z >= 220.0f * s) {
    const float artX = wide ? X + 24.0f * s : X + (Z - 104.0f * s) / 2.0f;
    const ImVec2 artMin(artX, Y + 24.0f * s);
    const ImVec2 artMax(artX + 104.0f * s, std::min(Y + 168.0f * s, bottom - 24.0f * s));
    loadCover(state, game, ImVec2(artMax.x - artMin.x, artMax.y - artMin.y));
    drawPortraitArt(state, dl, artMin, artMax, game);
  }
  // Channel 0 is merged beneath channel 1, so the fill drawn now does not cover the text, buttons
  // and art already recorded.
  splitter.SetCurrentChannel(dl, 0);
  dl->AddRectFilled(origin, ImVec2(X + Z, bottom), paletteColour(pal[PalCardBg]), 6.0f * s);
  dl->AddRect(origin, ImVec2(X + Z, bottom), paletteColour(pal[PalBorder]), 6.0f * s, ImDrawFlags_None, 1.0f);
  dl->AddRectFilled(ImVec2(X + 24.0f * s, Y + 8.0f * s), ImVec2(X + Z - 24.0f * s, Y + 11.0f * s),
                    paletteColour(pal[PalAccentText]), 1.5f * s);
  splitter.Merge(dl);

  reserveBlock(origin, Z, bottom);
  ImGui::Dummy(ImVec2(Z, 20.0f * s));
}
