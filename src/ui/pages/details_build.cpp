// The Details page's "Build and play" card (progress row, result row, game
// rows) and the log card.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>

#include "engine/engine_runs.h"
#include "engine/job_slot.h"
#include "ui/kit/accent_palette.h"
#include "ui/pages/details_parts.h"
#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/open_folder.h"
#include "ui/kit/page_text.h"
#include "ui/kit/settings_row.h"
#include "ui/kit/status_chip.h"

namespace {

// An empty result means that no child has this id, as for a game without children; the progress
// heading then leaves out the title and its separator.
std::string childTitle(const GameEntry& game, const std::string& id) {
  for (const GameEntry& child : game.children) {
    if (child.id == id) return child.title;
  }
  return {};
}

constexpr FontRole kStepFont{FontRegular, 14.0f};
// A game row's buttons stand further apart than a settings row's controls.
constexpr float kGameButtonGap = 10.0f;

void drawProgressRow(LauncherState& state, Card& card, const GameEntry& game, const JobView& job) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  beginRow(card);
  const float top = ImGui::GetCursorScreenPos().y;
  const float x = card.topLeft.x + kRowPadding * s;
  // Measured with the longer of the two labels, so the bar and button keep their widths when
  // Cancel turns into "Stopping...".
  const float stopWidth = buttonWidth(state, "Stopping...", false);
  const int step = progressStep(job.record.progressName);

  ImGui::SetCursorScreenPos(ImVec2(x, top + 12.0f * s));
  ImGui::BeginGroup();
  std::string child = childTitle(game, job.record.currentGame);
  char head[256];
  // Steps count from 0 in the code and from 1 on screen: step 2 reads "Step 3 of 5". snprintf cuts
  // off a heading that does not fit the buffer.
  std::snprintf(head, sizeof head, "%s%sStep %d of 5: %s", child.c_str(), child.empty() ? "" : " · ", step + 1,
                progressStepLabel(step));
  flowText(state, kButtonLabelFont, pal[PalText], head, card.topLeft.x + card.width - kRowPadding * s);
  ImGui::Dummy(ImVec2(0.0f, 4.0f * s));
  const ImVec2 bar = ImGui::GetCursorScreenPos();
  // The button shares the bar's line, so its width and a gap of 16 are taken off here; the same
  // gap is used again where the button is placed.
  const float b = card.width - 2.0f * kRowPadding * s - stopWidth - 16.0f * s;
  progressBar(state, b, job.record.progressPercent / 100.0f);
  char percent[160];
  // The cast drops any fraction, so the text moves on only at whole percents while the bar can
  // move in between.
  std::snprintf(percent, sizeof percent, "%d%%   ·   step %s", static_cast<int>(job.record.progressPercent),
                job.record.progressName.empty() ? "starting" : job.record.progressName.c_str());
  flowText(state, kStepFont, pal[PalMutedText], percent);
  ImGui::Dummy(ImVec2(0.0f, 2.0f * s));
  // The step chain: done steps, the current one, those still to come.
  ImVec2 at = ImGui::GetCursorScreenPos();
  float chainHeight = 0.0f;
  std::vector<std::string> names = stepNames();
  // stepNames has to give at least five names, and the "of 5" in the heading has to agree with
  // this count.
  for (int i = 0; i < 5; ++i) {
    if (i > 0) {
      chainHeight = drawText(state, kStepFont, at, pal[PalMutedText], "›");
      at.x += measureText(state, kStepFont, "›").x + 6.0f * s;
    }
    // With step 2 current, steps 0 and 1 get the success colour, 2 the accent, and 3 and 4 stay
    // muted.
    uint32_t colour = i < step ? pal[PalSuccessText] : i == step ? pal[PalAccentText] : pal[PalMutedText];
    drawText(state, kStepFont, at, colour, names[static_cast<size_t>(i)]);
    at.x += measureText(state, kStepFont, names[static_cast<size_t>(i)]).x + 6.0f * s;
  }
  // The chain was placed by hand at `at`, so this gives the group its full width and height; the
  // row's bottom edge is taken from that group.
  ImGui::Dummy(ImVec2(at.x - x, chainHeight));
  ImGui::EndGroup();
  // Has to be read straight after EndGroup, because the button drawn next becomes the last item
  // and would replace this rectangle.
  const float groupBottom = ImGui::GetItemRectMax().y;

  ImGui::SetCursorScreenPos(ImVec2(bar.x + b + 16.0f * s, bar.y - 6.0f * s));
  // Once the record carries the stop request, the button is disabled, so a second click sends no
  // further request.
  ImGui::BeginDisabled(job.record.stopRequested);
  if (drawButton(state, job.record.stopRequested ? "Stopping...##cb" : "Cancel##cb", ButtonSecondary,
                 ImVec2(stopWidth, kControlHeight * s))) {
    requestStop(state.runs, state.places);
  }
  ImGui::EndDisabled();
  float bottom = groupBottom;
  if (offersEndNow(state.runs)) {
    ImGui::SetCursorScreenPos(ImVec2(x, groupBottom + 10.0f * s));
    ImGui::BeginGroup();
    flowText(state, kStepFont, pal[PalWarningText], kEndNowSentence, card.topLeft.x + card.width - kRowPadding * s);
    ImGui::Dummy(ImVec2(0.0f, 4.0f * s));
    drawEndItNow(state, "##endcb", kControlHeight * s);
    ImGui::EndGroup();
    // The row grows to hold the extra sentence and button; without this, endRow would close it
    // above them.
    bottom = ImGui::GetItemRectMax().y;
  }
  endRow(card, top, bottom + 12.0f * s);
}

void drawResultRow(LauncherState& state, Card& card, const ResultRow& row, bool stopRequested) {
  const Palette& pal = *state.appearance.paletteCurrent;
  const bool endNow = row.playing && offersEndNow(state.runs);
  // The order of the sizes is the order of the controls: Stop at index 0, the end-now button at 1.
  // As endNow requires row.playing, index 1 never exists without index 0.
  std::vector<ImVec2> sizes;
  if (row.playing) sizes.push_back(buttonSize(state, "Stopping...", false));
  if (endNow) sizes.push_back(buttonSize(state, kEndNowLabel, false));
  // The explanation joins the value text before the row is laid out, so beginSettingRow gets the
  // full text to place.
  RowText text{row.title, "", endNow ? row.value + " " + kEndNowSentence : row.value, pal[row.entry]};
  RowPlaces places = beginSettingRow(state, card, text, sizes);
  if (row.playing) {
    ImGui::SetCursorScreenPos(places.controls[0]);
    ImGui::BeginDisabled(stopRequested);
    if (drawButton(state, stopRequested ? "Stopping...##stopg" : "Stop##stopg", ButtonSecondary, sizes[0])) {
      requestStop(state.runs, state.places);
    }
    ImGui::EndDisabled();
  }
  if (endNow) {
    ImGui::SetCursorScreenPos(places.controls[1]);
    drawEndItNow(state, "##endg", sizes[1].y);
  }
  endSettingRow(card, places);
}

// A game's row: its compatibility in a pill after the title.
void drawGameRow(LauncherState& state, Card& card, const GameEntry& g, bool anyJob) {
  // The game's own accent palette applies as long as this object lives, so it has to stay in scope
  // until the row is finished.
  const ScopedPalette accent(state, accentPalette(*state.appearance.paletteCurrent, g.id));
  const Palette& pal = accent.palette;
  RowText text{g.title, "", gameRowStatus(g), pal[PalMutedText]};
  if (hasCompatibilityBadge(g)) {
    // The label may be absent even for a game that has a badge; the pill then reads "Not built" in
    // the muted colour.
    auto label = playabilityLabel(g.details().playability, pal, *state.appearance.paletteBase);
    text.chip = label ? label->text : "Not built";
    text.chipColour = label ? label->colour : pal[PalMutedText];
  }
  const std::vector<GameRowButton> buttons = gameRowButtons(g);
  std::vector<ImVec2> sizes;
  // One size per button, in the same order: the drawing loop uses one index for buttons, sizes and
  // places.
  for (const GameRowButton& button : buttons) sizes.push_back(buttonSize(state, button.label, false));
  RowPlaces places = beginSettingRow(state, card, text, sizes, {.controlGap = kGameButtonGap});

  DetailsAction pressed = DetailsAction::None;
  // Blocks the buttons of every row during any job, not just those of the game that is being built
  // or played.
  ImGui::BeginDisabled(anyJob);
  for (size_t i = 0; i < buttons.size(); ++i) {
    ImGui::SetCursorScreenPos(places.controls[i]);
    // A press is only noted here and acted on after the loop, so a job starts or an action runs
    // once all the buttons are drawn and the disabled state is closed.
    if (drawButton(state, buttons[i].label, buttons[i].variant, ImVec2(0.0f, sizes[i].y))) pressed = buttons[i].action;
  }
  ImGui::EndDisabled();
  // Build goes straight to startJob with this row's game, which may be a child of the page's game;
  // other actions go through runDetailsAction.
  if (pressed == DetailsAction::Build) startJob(state.runs, state.kit, state.places, "build", g);
  else if (pressed != DetailsAction::None) runDetailsAction(state, g, pressed);
  endSettingRow(card, places);
}

}  // namespace

void drawBuildAndPlay(LauncherState& state, const GameEntry& game, const JobView& job, float c) {
  sectionHeader(state, "Build and play", buildSectionHelp(game), c);
  Card card;
  beginCard(card, c);
  // At most one job row comes before the game rows: progress while this game builds, otherwise the
  // result if the job was for this game and has something to show. A job for another game adds no
  // row, but still disables the buttons below through job.busy.
  if (buildingThis(game, job)) {
    drawProgressRow(state, card, game, job);
  } else if (isJobTarget(game, job)) {
    ResultRow row = jobResultRow(job);
    if (row.shown) drawResultRow(state, card, row, job.record.stopRequested);
  }
  if (game.children.empty()) {
    drawGameRow(state, card, game, job.busy);
  } else {
    // A game with children gets no row of its own; each child is built and played from its own
    // row.
    for (const GameEntry& child : game.children) drawGameRow(state, card, child, job.busy);
  }
  endCard(state, card);
}

void drawLogCard(LauncherState& state, const JobView& job, float c) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  sectionHeader(state, "Log", "The setup engine's output; the full build log stays in the build folder.", c);
  Card card;
  beginCard(card, c);
  beginRow(card);
  const ImVec2 top = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos(ImVec2(top.x + kRowPadding * s, top.y + 12.0f * s));
  ImGui::BeginGroup();
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  // Long lines scroll sideways instead of wrapping, because the clipper below relies on equal line
  // heights.
  ImGui::BeginChild("tasklog", ImVec2(c - 2.0f * kRowPadding * s, 230.0f * s), ImGuiChildFlags_None,
                    ImGuiWindowFlags_HorizontalScrollbar);
  pushFont(state, kLogViewFont);
  // Log lines sit close together, as in a terminal.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2.0f * s));
  // Only the lines in view are laid out; each is one text line high.
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(job.lines.size()));
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const std::string& line = job.lines[static_cast<size_t>(i)];
      ImGui::PushStyleColor(ImGuiCol_Text, paletteColour(pal[logLineEntry(line)]));
      // Printed without a format, so percent signs in the engine's output appear as they are.
      ImGui::TextUnformatted(line.c_str(), line.c_str() + line.size());
      ImGui::PopStyleColor();
    }
  }
  // After its last step the clipper leaves the cursor at the end of the list, so this keeps the
  // newest line at the bottom. It repeats each frame during a job, which pulls the view back down;
  // once the job ends, the log can be scrolled freely, except in capture mode.
  if (job.busy || state.runs.captureMode) ImGui::SetScrollHereY(1.0f);
  ImGui::PopStyleVar();
  ImGui::PopFont();
  // ImGui needs EndChild whatever BeginChild returned, which is why its result is not checked.
  ImGui::EndChild();
  ImGui::PopStyleColor();
  const float buttonH = 36.0f * s;
  bool first = true;
  if (!job.record.logPath.empty()) {
    if (drawButton(state, "Open log folder##lf", ButtonSecondary, ImVec2(0.0f, buttonH))) {
      openFolder(state, job.record.logPath);
    }
    first = false;
  }
  if (!job.record.gameLogPath.empty()) {
    // Only joins the line of a first button that was drawn; without one, SameLine would put this
    // button beside the log view instead of under it.
    if (!first) ImGui::SameLine();
    if (drawButton(state, "Open game log folder##glf", ButtonSecondary, ImVec2(0.0f, buttonH))) {
      openFolder(state, job.record.gameLogPath);
    }
  }
  ImGui::EndGroup();
  endRow(card, top.y, ImGui::GetItemRectMax().y + 12.0f * s);
  endCard(state, card);
}
