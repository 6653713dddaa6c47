// The Details page's "Build and play" card (progress row, result row, game
// rows) and the log card.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>

#include "app/launcher_state.h"
#include "engine/engine_runs.h"
#include "engine/job_slot.h"
#include "ui/accent_palette.h"
#include "ui/details_parts.h"
#include "ui/font_roles.h"
#include "ui/kit.h"
#include "ui/open_folder.h"
#include "ui/page_text.h"
#include "ui/status_chip.h"

namespace {

// An empty result, for an id that is none of the children, makes the progress heading drop its
// prefix.
std::string childTitle(const GameEntry& game, const std::string& id) {
  for (const GameEntry& child : game.children) {
    if (child.id == id) return child.title;
  }
  return {};
}

// Shows the running build. The text, bar and step chain form one ImGui group on the left, whose
// bottom edge decides the row's height; the stop button is placed afterwards, beside the bar.
void drawProgressRow(LauncherState& state, Card& card, const GameEntry& game, const JobView& job) {
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  beginRow(card);
  const float top = ImGui::GetCursorScreenPos().y;
  const float x = card.topLeft.x + 14.0f * s;
  // Measured with the "Stopping..." label so that the button and the bar keep their widths when
  // the label changes from "Cancel".
  const float stopWidth = buttonWidth(state, "Stopping...", false);
  const int step = progressStep(job.record.progressName);

  ImGui::SetCursorScreenPos(ImVec2(x, top + 12.0f * s));
  ImGui::BeginGroup();
  std::string child = childTitle(game, job.record.currentGame);
  char head[256];
  // `step` counts from zero, so step 1 of a child titled "A" reads "A · Step 2 of 5: ...". A
  // heading that does not fit the buffer is cut.
  std::snprintf(head, sizeof head, "%s%sStep %d of 5: %s", child.c_str(), child.empty() ? "" : " · ", step + 1,
                progressStepLabel(step));
  pageText(state, FontSemiBold, 17.0f, pal[PalText], head, card.topLeft.x + card.width - 14.0f * s);
  ImGui::Dummy(ImVec2(0.0f, 4.0f * s));
  const ImVec2 bar = ImGui::GetCursorScreenPos();
  // The bar gets what is left after both 14-unit margins, the button and a 16-unit gap. At scale
  // 1, a 600 wide card with a 110 wide button leaves 446, and the button then ends 14 before the
  // card's edge.
  const float b = card.width - 28.0f * s - stopWidth - 16.0f * s;
  progressBar(state, b, job.record.progressPercent / 100.0f);
  char percent[160];
  std::snprintf(percent, sizeof percent, "%d%%   ·   step %s", static_cast<int>(job.record.progressPercent),
                job.record.progressName.empty() ? "starting" : job.record.progressName.c_str());
  pageText(state, FontRegular, 14.0f, pal[PalMutedText], percent);
  ImGui::Dummy(ImVec2(0.0f, 2.0f * s));
  // The step chain: done steps, the current one, those still to come.
  ImVec2 at = ImGui::GetCursorScreenPos();
  float chainHeight = 0.0f;
  std::vector<std::string> names = stepNames();
  for (int i = 0; i < 5; ++i) {
    if (i > 0) {
      chainHeight = drawTextAt(state, FontRegular, 14.0f, at, pal[PalMutedText], "›");
      at.x += measureText(state, FontRegular, 14.0f, "›").x + 6.0f * s;
    }
    // With `step` at 2, entries 0 and 1 take the success colour, entry 2 the accent and entries 3
    // and 4 the muted one.
    uint32_t colour = i < step ? pal[PalSuccessText] : i == step ? pal[PalAccentText] : pal[PalMutedText];
    drawTextAt(state, FontRegular, 14.0f, at, colour, names[static_cast<size_t>(i)]);
    at.x += measureText(state, FontRegular, 14.0f, names[static_cast<size_t>(i)]).x + 6.0f * s;
  }
  // Reserves the area the chain covers, so that the group, and with it the row, reaches down past
  // it.
  ImGui::Dummy(ImVec2(at.x - x, chainHeight));
  ImGui::EndGroup();
  // Must be read straight after `EndGroup`, while the group is still ImGui's last item; the button
  // below would replace it.
  const float groupBottom = ImGui::GetItemRectMax().y;

  ImGui::SetCursorScreenPos(ImVec2(bar.x + b + 16.0f * s, bar.y - 6.0f * s));
  ImGui::BeginDisabled(job.record.stopRequested);
  if (drawButton(state, job.record.stopRequested ? "Stopping...##cb" : "Cancel##cb", ButtonSecondary,
                 ImVec2(stopWidth, 38.0f * s))) {
    requestStop(state);
  }
  ImGui::EndDisabled();
  endRow(card, top, groupBottom + 12.0f * s);
}

// Measures everything first, because the text is centred in a row whose height depends on the
// wrapped text. The stop button exists only while a game is playing, and sits right of the text
// or, when `rowControlsBelow` says so, under it.
void drawResultRow(LauncherState& state, Card& card, const ResultRow& row, bool stopRequested) {
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  beginRow(card);
  const float top = ImGui::GetCursorScreenPos().y;
  const float x = card.topLeft.x + 14.0f * s;
  const float rowWidth = card.width;
  const float buttonW = row.playing ? buttonWidth(state, "Stopping...", false) : 0.0f;
  const bool below = row.playing && rowControlsBelow(rowWidth, buttonW, s);
  // Only a button beside the text narrows it; without one, or with it below, the text wraps at the
  // full inner width.
  const float tw = rowWidth - 28.0f * s - (row.playing && !below ? buttonW + 14.0f * s : 0.0f);
  const float titleH = measureText(state, FontRegular, 17.0f, row.title, tw).y;
  const float valueH = measureText(state, FontRegular, 15.0f, row.value, tw).y;
  const float text = titleH + 2.0f * s + valueH;
  const float band = row.playing && !below ? std::max(text, 38.0f * s) : text;
  // At scale 1, 30 units of text alone give 50, raised to the minimum of 54; with a 38 high button
  // beside it the row becomes 58. The stacked layout on the next line adds the button and its
  // 8-unit gap instead.
  float height = std::max(20.0f * s + band, 54.0f * s);
  if (below) height = 20.0f * s + text + 8.0f * s + 38.0f * s;
  const float textTop = below ? top + 10.0f * s : top + (height - text) / 2.0f;
  drawTextAt(state, FontRegular, 17.0f, ImVec2(x, textTop), pal[PalText], row.title, tw);
  drawTextAt(state, FontRegular, 15.0f, ImVec2(x, textTop + titleH + 2.0f * s), pal[row.entry], row.value, tw);
  if (row.playing) {
    ImVec2 at = below ? ImVec2(x, textTop + text + 8.0f * s)
                      : ImVec2(card.topLeft.x + rowWidth - 14.0f * s - buttonW, top + (height - 38.0f * s) / 2.0f);
    ImGui::SetCursorScreenPos(at);
    ImGui::BeginDisabled(stopRequested);
    if (drawButton(state, stopRequested ? "Stopping...##stopg" : "Stop##stopg", ButtonSecondary,
                   ImVec2(buttonW, 38.0f * s))) {
      requestStop(state);
    }
    ImGui::EndDisabled();
  }
  endRow(card, top, top + height);
}

// The compatibility badge after a title: its width, drawn when `at` is given.
float compatibilityBadge(const LauncherState& state, const GameEntry& game, const ImVec2* at) {
  const float s = state.uiScale;
  auto label = playabilityLabel(game.playability, *state.paletteCurrent, *state.paletteBase);
  std::string text = label ? label->text : "Not built";
  uint32_t colour = label ? label->colour : (*state.paletteCurrent)[PalMutedText];
  const ImVec2 size = measureText(state, FontSemiBold, 13.0f, text);
  // The 16 extra units are 8 of padding on each side, and the 4 are 2 above and below; the text
  // offset used when drawing has to match them.
  const ImVec2 box(size.x + 16.0f * s, size.y + 4.0f * s);
  if (at) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRect(*at, ImVec2(at->x + box.x, at->y + box.y), paletteColour((*state.paletteCurrent)[PalBorder]),
                box.y / 2.0f, ImDrawFlags_None, 1.0f);
    drawTextAt(state, FontSemiBold, 13.0f, ImVec2(at->x + 8.0f * s, at->y + 2.0f * s), colour, text);
  }
  return box.x;
}

// Draws one game with its status and action buttons in that game's own accent colours. The shared
// palette pointer is switched for the length of the row, so the helpers called here pick the
// colours up through `state`.
void drawGameRow(LauncherState& state, Card& card, const GameEntry& g, bool anyJob) {
  const float s = state.uiScale;
  const Palette* saved = state.paletteCurrent;
  const Palette accent = accentPalette(*saved, g.id);
  // This points at a local, so each way out of the function has to put `saved` back; a return
  // added in between would leave `state` with a dangling pointer.
  state.paletteCurrent = &accent;
  beginRow(card);
  const float top = ImGui::GetCursorScreenPos().y;
  const float x = card.topLeft.x + 14.0f * s;
  const float rowWidth = card.width;

  std::vector<GameRowButton> buttons = gameRowButtons(g);
  float buttonsWidth = 0.0f;
  // The 10-unit gap counts only between buttons: widths of 100 and 120 add up to 230 at scale 1.
  for (size_t i = 0; i < buttons.size(); ++i) {
    buttonsWidth += buttonWidth(state, buttons[i].label, false) + (i > 0 ? 10.0f * s : 0.0f);
  }
  float tw = rowWidth - 28.0f * s;
  const bool hasButtons = !buttons.empty();
  // The buttons drop below once fewer than 220 units would remain for the text. In a 600 wide card
  // `tw` starts at 572, so 230 of buttons leave 328 and stay beside it, while anything wider than
  // 338 goes below.
  const bool below = hasButtons && 220.0f * s > tw - buttonsWidth - 14.0f * s;
  if (hasButtons && !below) tw -= buttonsWidth + 14.0f * s;

  const bool badge = hasCompatibilityBadge(g);
  // A null position only measures. The width is needed before the title is wrapped, so that the
  // badge still fits to its right.
  const float badgeWidth = badge ? compatibilityBadge(state, g, nullptr) : 0.0f;
  const float titleWrap = badge ? tw - badgeWidth - 10.0f * s : tw;
  const std::string status = gameRowStatus(g);
  const ImVec2 titleSize = measureText(state, FontRegular, 17.0f, g.title, titleWrap);
  const float statusH = measureText(state, FontRegular, 15.0f, status, tw).y;
  const float text = titleSize.y + 2.0f * s + statusH;
  // Beside the text, the buttons set a floor of 38 for the content; below it, their height is
  // added. The 54 minimum applies to the first case only.
  const float height = below ? 20.0f * s + text + 8.0f * s + 38.0f * s
                             : std::max(20.0f * s + std::max(text, hasButtons ? 38.0f * s : 0.0f), 54.0f * s);
  const float textTop = below ? top + 10.0f * s : top + (height - text) / 2.0f;

  const Palette& pal = accent;
  drawTextAt(state, FontRegular, 17.0f, ImVec2(x, textTop), pal[PalText], g.title, titleWrap);
  if (badge) {
    // On the title's first line, after its widest part.
    const float firstLine = measureText(state, FontRegular, 17.0f, "A").y;
    const float badgeH = measureText(state, FontSemiBold, 13.0f, "A").y + 4.0f * s;
    // `titleSize.x` is the widest wrapped line, so the badge clears the whole title, and it is
    // centred on the height of a single line.
    ImVec2 at(x + titleSize.x + 10.0f * s, textTop + (firstLine - badgeH) / 2.0f);
    compatibilityBadge(state, g, &at);
  }
  drawTextAt(state, FontRegular, 15.0f, ImVec2(x, textTop + titleSize.y + 2.0f * s), pal[PalMutedText], status, tw);

  if (hasButtons) {
    ImVec2 at = below ? ImVec2(x, textTop + text + 8.0f * s)
                      : ImVec2(card.topLeft.x + rowWidth - 14.0f * s - buttonsWidth, top + (height - 38.0f * s) / 2.0f);
    // The press is remembered and acted on after the loop, once the disabled block is closed, so
    // the action does not run inside it.
    DetailsAction pressed = DetailsAction::None;
    ImGui::BeginDisabled(anyJob);
    for (const GameRowButton& button : buttons) {
      ImGui::SetCursorScreenPos(at);
      if (drawButton(state, button.label, button.variant, ImVec2(0.0f, 38.0f * s))) pressed = button.action;
      at.x += buttonWidth(state, button.label, false) + 10.0f * s;
    }
    ImGui::EndDisabled();
    // A build goes straight to `startJob` with this row's record, which for a collection is the
    // child and not the parent.
    if (pressed == DetailsAction::Build) startJob(state, "build", g);
    else if (pressed != DetailsAction::None) runDetailsAction(state, g, pressed);
  }
  endRow(card, top, top + height);
  state.paletteCurrent = saved;
}

}  // namespace

// Puts at most one job row above the game rows: progress while this game is being built, otherwise
// the result if the job was aimed at this game and has something to show. A game with children
// lists those in place of itself.
void drawBuildAndPlay(LauncherState& state, const GameEntry& game, const JobView& job, float c) {
  sectionHeader(state, "Build and play", buildSectionHelp(game), c);
  Card card;
  beginCard(card, c);
  if (buildingThis(game, job)) {
    drawProgressRow(state, card, game, job);
  } else if (isJobTarget(game, job)) {
    ResultRow row = jobResultRow(job);
    if (row.shown) drawResultRow(state, card, row, job.record.stopRequested);
  }
  if (game.children.empty()) {
    // `job.busy` covers any job, so a run for another game disables the buttons here too.
    drawGameRow(state, card, game, job.busy);
  } else {
    for (const GameEntry& child : game.children) drawGameRow(state, card, child, job.busy);
  }
  endCard(state, card);
}

// Shows the job's lines in a scrolling child window, with folder buttons for the logs that exist.
// The child's colour, font and spacing are pushed around it and have to be popped in reverse
// order.
void drawLogCard(LauncherState& state, const JobView& job, float c) {
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  sectionHeader(state, "Log", "The setup engine's output; the full build log stays in the build folder.", c);
  Card card;
  beginCard(card, c);
  beginRow(card);
  const ImVec2 top = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos(ImVec2(top.x + 14.0f * s, top.y + 12.0f * s));
  ImGui::BeginGroup();
  // A transparent child background lets the card show through.
  ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
  ImGui::BeginChild("tasklog", ImVec2(c - 28.0f * s, 230.0f * s), ImGuiChildFlags_None,
                    ImGuiWindowFlags_HorizontalScrollbar);
  pushFont(state, kLogViewFont);
  // Log lines sit close together, as in a terminal.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2.0f * s));
  // Only the lines in view are laid out; each is one text line high.
  ImGuiListClipper clipper;
  // The clipper works from one line height, so a wrapped or multi-line entry would break its
  // positions; long lines scroll sideways instead.
  clipper.Begin(static_cast<int>(job.lines.size()));
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const std::string& line = job.lines[static_cast<size_t>(i)];
      ImGui::PushStyleColor(ImGuiCol_Text, paletteColour(pal[logLineEntry(line)]));
      // Passing both ends prints the line as it is: percent signs are not read as a format, and
      // the string is not measured again.
      ImGui::TextUnformatted(line.c_str(), line.c_str() + line.size());
      ImGui::PopStyleColor();
    }
  }
  // Keeps the newest line in view while a job runs, which also pulls back a user who scrolls up.
  // After the job ends the position is left to the user.
  if (job.busy || state.captureMode) ImGui::SetScrollHereY(1.0f);
  ImGui::PopStyleVar();
  ImGui::PopFont();
  // ImGui needs `EndChild` whatever `BeginChild` returned.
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
    // Joins the line only when the first button was drawn; otherwise this button would be set
    // beside the log window.
    if (!first) ImGui::SameLine();
    if (drawButton(state, "Open game log folder##glf", ButtonSecondary, ImVec2(0.0f, buttonH))) {
      openFolder(state, job.record.gameLogPath);
    }
  }
  ImGui::EndGroup();
  endRow(card, top.y, ImGui::GetItemRectMax().y + 12.0f * s);
  endCard(state, card);
}
