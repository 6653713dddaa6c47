// The group of other projects' games: cards that can only start a build the
// user already has.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "engine/engine_runs.h"
#include "engine/request_keys.h"
#include "ui/kit/choosers.h"
#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/pages/library_rules.h"
#include "ui/pages/library_page.h"
#include "ui/kit/open_address.h"
#include "ui/pages/unofficial_rules.h"

namespace {

constexpr float kGap = 16.0f;

constexpr FontRole kProjectLine{FontRegular, 13.0f};
constexpr FontRole kStatus{FontRegular, 14.0f};
constexpr FontRole kExe{FontMono, 13.0f};
constexpr FontRole kWarning{FontRegular, 13.0f};

// Used both to size the cards in drawUnofficialGroup and to step down the lines in drawCard. The
// two agree only while they measure with the same font role and the same wrap width.
float heightOf(const LauncherState& state, FontRole role, const std::string& text, float wrap) {
  return measureText(state, role, text, wrap).y;
}

// Draws wrapped text at `y` and returns its bottom.
float textAt(const LauncherState& state, FontRole role, uint32_t colour, const std::string& text, float x, float y,
             float wrap) {
  drawText(state, role, ImVec2(x, y), colour, text, wrap);
  return y + heightOf(state, role, text, wrap);
}

// The pill is the measured word plus 10 s on either side and 22 s high. The word is centred by its
// measured height: at scale 1 a word 14 high starts 4 below the pill's top.
void drawBadge(const LauncherState& state, ImVec2 at) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const ImVec2 word = measureText(state, kPillFont, "Unofficial");
  const PillBox box{ImVec2(word.x + 20.0f * s, 22.0f * s), ImVec2(10.0f * s, (22.0f * s - word.y) / 2.0f)};
  drawPill(state, at, box, "Unofficial", pal[PalOnWarning], pal[PalWarningText], pal[PalWarningFill]);
}

void act(LauncherState& state, const UnofficialProject& project, UnofficialAction action) {
  switch (action) {
    case UnofficialAction::Stop: requestStop(state.runs, state.places); break;
    case UnofficialAction::EndNow: endJobNow(state.runs); break;
    // Only the id and title are filled in; the other fields of the record keep their defaults. The
    // kind "play" and this id are what unofficialCardView later compares with the running job to
    // turn the card's buttons into Stop.
    case UnofficialAction::Play: {
      GameEntry record;
      record.id = project.id;
      record.title = project.title;
      startJob(state.runs, state.kit, state.places, "play", record);
      break;
    }
    case UnofficialAction::ChooseExe: openProgramChooser(state, "unofficial|" + project.id + "|exe"); break;
    case UnofficialAction::Forget: startRequest(state.runs, unofficialClearRequest(state.places, project.id)); break;
    case UnofficialAction::ProjectPage: openAddressUnder(project.url, codeSitePrefix()); break;
  }
}

// Draws from the top down for text and from the bottom up for buttons, so the buttons of a row of
// cards line up whatever their text lengths. `height` has to come from drawUnofficialGroup, which
// measures the same lines.
void drawCard(LauncherState& state, const UnofficialProject& project, float width, float height,
              const BuildJobView& job, const RequestStatus& requests) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const UnofficialCardView view = unofficialCardView(project, job, requests, offersEndNow(state.runs));
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const ImVec2 q(p.x + width, p.y + height);
  const float x = p.x + 18.0f * s;
  const float wrap = width - 36.0f * s;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  dl->AddRectFilled(ImFloor(p), ImFloor(q), paletteColour(pal[PalCardBg]), 6.0f * s);
  dl->AddRect(ImFloor(p), ImFloor(q), paletteColour(pal[PalBorder]), 6.0f * s, ImDrawFlags_None, 1.0f * s);
  drawBadge(state, ImVec2(x, p.y + 18.0f * s));

  float y = textAt(state, kTileTitleFont, pal[PalText], project.title, x, p.y + 48.0f * s, wrap);
  y = textAt(state, kProjectLine, pal[PalMutedText], unofficialCaption(project), x, y + 4.0f * s, wrap);
  y = textAt(state, kStatus, pal[view.statusEntry], view.status, x, y + 8.0f * s, wrap);
  if (view.showExe) {
    const std::string exe = ellipsizeLeft(project.exe, wrap, roleFont(state, kExe), roleSize(state, kExe));
    textAt(state, kExe, pal[PalMutedText], exe, x, y + 4.0f * s, wrap);
    // The path takes a fixed 19.5 s, which is 1.5 times its 13 s font size, instead of a measured
    // height. The 211 s in drawUnofficialGroup counts on a fixed step here.
    y += 4.0f * s + 19.5f * s;
  }
  if (!project.warning.empty()) textAt(state, kWarning, pal[PalWarningText], project.warning, x, y, wrap);

  // Cards repeat the same button labels, such as "Play##u". The project's id on the ID stack keeps
  // their ImGui ids apart.
  ImGui::PushID(project.id.c_str());
  // Presses are collected and carried out after the card is drawn. An action therefore runs with
  // ImGui's ID and disabled stacks balanced, and with the layout cursor already past the card.
  std::vector<UnofficialAction> pressed;
  for (int row = 0; row < 2; ++row) {
    float bx = x;
    // The two rows start 100 s and 56 s above the card's bottom edge.
    const float by = q.y - 100.0f * s + static_cast<float>(row) * 44.0f * s;
    for (const UnofficialButton& b : view.rows[row]) {
      ImGui::SetCursorScreenPos(ImVec2(bx, by));
      ImGui::BeginDisabled(b.disabled);
      if (drawButton(state, b.label, b.variant, ImVec2(0.0f, kControlHeight * s))) pressed.push_back(b.action);
      ImGui::EndDisabled();
      bx += buttonWidth(state, b.label, false) + 6.0f * s;
    }
  }
  ImGui::PopID();
  // The card is one block for the placing of the next one.
  ImGui::SetCursorScreenPos(p);
  // ImGui's SameLine works from the last item, which would otherwise be a button. This item of the
  // card's full size makes the next card start beside the card or below it.
  ImGui::Dummy(ImVec2(width, height));
  for (UnofficialAction action : pressed) act(state, project, action);
}

}  // namespace

void drawUnofficialGroup(LauncherState& state, float w) {
  const float s = state.appearance.uiScale;
  // SetCursorPosX and PushTextWrapPos both count from the window's left edge, so the wrap position
  // has to be the margin plus the column width.
  const float left = 24.0f * s;
  ImGui::Dummy(ImVec2(0.0f, 24.0f * s));
  ImGui::SetCursorPosX(left);
  const Palette& pal = *state.appearance.paletteCurrent;
  flowText(state, kGroupTitleFont, pal[PalText], "Unofficial (other projects)");
  ImGui::SetCursorPosX(left);
  ImGui::PushTextWrapPos(left + w);
  flowText(state, kCaptionFont, pal[PalMutedText],
           "Games other projects recompiled. They are not part of this port and not supported here: the launcher "
           "only starts a build you already made, from its own folder. Nothing is downloaded, built or changed.");
  ImGui::PopTextWrapPos();
  ImGui::Dummy(ImVec2(0.0f, 8.0f * s));

  // The cards hold references into this vector while their actions run, so nothing called from act
  // may add or remove projects in place.
  const std::vector<UnofficialProject>& projects = state.library.unofficialProjects;
  const int c = gridColumns(w, s);
  // The gaps between columns are taken off first and the rest is shared equally. At scale 1 a
  // width of 1000 in 3 columns gives (1000 - 2 * 16) / 3, about 322.7 for each card.
  const float u = (w - static_cast<float>(c - 1) * kGap * s) / static_cast<float>(c);
  const float wrap = u - 36.0f * s;
  const BuildJobView job = buildJobView(state.runs.frameJob);
  const RequestStatus requests = requestStatusOf(state);
  // All cards get the height of the one that needs most, so the grid's rows stay even. The 211 s
  // covers the fixed parts: 60 s of offsets above and between the texts, 23.5 s for the path line,
  // 100 s for the buttons, and 27.5 s left over. The path's share is kept even for a card that
  // shows no path.
  float height = 0.0f;
  for (const UnofficialProject& project : projects) {
    const UnofficialCardView view = unofficialCardView(project, job, requests, offersEndNow(state.runs));
    height = std::max(height, heightOf(state, kTileTitleFont, project.title, wrap) +
                                  heightOf(state, kProjectLine, unofficialCaption(project), wrap) +
                                  heightOf(state, kStatus, view.status, wrap) + 211.0f * s);
  }
  for (size_t k = 0; k < projects.size(); ++k) {
    if (k % static_cast<size_t>(c) != 0) {
      ImGui::SameLine(0.0f, kGap * s);
    } else {
      // After a card ImGui has already moved down by ItemSpacing.y. Taking that off again makes
      // the space between rows exactly the gap used between columns.
      if (k > 0) ImGui::SetCursorPosY(ImGui::GetCursorPosY() + kGap * s - ImGui::GetStyle().ItemSpacing.y);
      ImGui::SetCursorPosX(left);
    }
    drawCard(state, projects[k], u, height, job, requests);
  }
}
