/*
 * Draws a game's state as a small vector icon followed by its bold label. Control runs from
 * drawStatusLine, which takes the window's cursor, to drawStatus, which lays out icon and text and
 * calls drawStatusIcon for the shape. Icon ink comes from the base palette, while the label and
 * the parts cut out of an icon use the current one. A building game also lowers the shared
 * frameAskIn so that its spinner keeps moving. The playability table stands apart and only maps
 * words to text and colour.
 */
#include "ui/kit/status_chip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "library/game_status.h"
#include "ui/kit/icons.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The building spinner turns smoothly at this pace.
constexpr double kSpinnerFrame = 1.0 / 30.0;

// States not named here, Building among them, fall to the plain text colour.
uint32_t iconColour(GameState state, const Palette& base) {
  switch (state) {
    case GameState::Built:
    case GameState::PortUpdated: return base[PalSuccessText];
    case GameState::NeedsAttention: return base[PalAccentText];
    default: return base[PalText];
  }
}

// Shapes are placed in units of the icon's radius around its centre, y downwards, so they scale
// with the text. There is no default case: a new state draws no icon until it gets one here.
void drawStatusIcon(const Pen& k, GameState state, const Palette& current, float clock) {
  ImDrawList* dl = k.list;
  switch (state) {
    case GameState::NotPorted:
      // Four arcs of 45 degrees with gaps of 45 between them: q = 1 runs from 90 to 135 degrees.
      for (int q = 0; q < 4; ++q) {
        float from = static_cast<float>(q) * kPi / 2.0f;
        k.arc(0.85f, from, from + kPi / 4.0f, 4, k.t);
      }
      break;
    case GameState::ReadyToBuild:
      dl->AddCircle(k.centre, 0.9f * k.r, k.colour, 20, k.t);
      dl->AddCircleFilled(k.centre, 0.32f * k.r, k.colour, 12);
      break;
    case GameState::Building:
      // Three quarters of a circle turning at 4 radians a second, so one turn takes about 1.57
      // seconds.
      k.arc(0.85f, 4.0f * clock, 4.0f * clock + 3.0f * kPi / 2.0f, 20, 1.2f * k.t);
      break;
    case GameState::Built:
      dl->AddCircleFilled(k.centre, k.r, k.colour, 20);
      dl->PathLineTo(k.at(-0.45f, 0.02f));
      dl->PathLineTo(k.at(-0.10f, 0.38f));
      dl->PathLineTo(k.at(0.50f, -0.32f));
      // Stroked in the background colour, so the tick looks cut out of the disc; it has to come
      // after the disc.
      dl->PathStroke(paletteColour(current[PalBackground]), ImDrawFlags_None, k.t);
      break;
    case GameState::PortUpdated: {
      // The arc leaves a gap of about 72 degrees, and the arrow head sits at its 0.5 radian end,
      // the point p below.
      k.arc(0.8f, 0.5f, 5.5265f, 20, k.t);
      ImVec2 p(k.centre.x + 0.8f * k.r * std::cos(0.5f), k.centre.y + 0.8f * k.r * std::sin(0.5f));
      dl->AddTriangleFilled(ImVec2(p.x + 0.55f * k.r, p.y - 0.15f * k.r), ImVec2(p.x - 0.3f * k.r, p.y - 0.35f * k.r),
                            ImVec2(p.x + 0.05f * k.r, p.y + 0.5f * k.r), k.colour);
      break;
    }
    case GameState::NeedsAttention:
      dl->AddTriangle(k.at(0.0f, -1.0f), k.at(1.0f, 0.8f), k.at(-1.0f, 0.8f), k.colour, k.t);
      dl->AddLine(k.at(0.0f, -0.25f), k.at(0.0f, 0.2f), k.colour, k.t);
      dl->AddCircleFilled(k.at(0.0f, 0.5f), 0.7f * k.t, k.colour, 6);
      break;
    case GameState::Other:
    case GameState::WrongVersion:
      // A padlock: the shackle, the body over its feet, the keyhole.
      dl->PathArcTo(k.at(0.0f, -0.12f), 0.46f * k.r, kPi, 2.0f * kPi, 12);
      // The feet end at y 0.12. The line joining them is hidden by the body, which starts at y
      // -0.05 and is drawn later.
      dl->PathLineTo(k.at(0.46f, 0.12f));
      dl->PathLineTo(k.at(-0.46f, 0.12f));
      dl->PathStroke(k.colour, ImDrawFlags_None, k.t);
      dl->AddRectFilled(k.at(-0.72f, -0.05f), k.at(0.72f, 0.9f), k.colour, 0.15f * k.r);
      dl->AddCircleFilled(k.at(0.0f, 0.42f), 0.14f * k.r, paletteColour(current[PalBackground]), 8);
      break;
  }
}

}  // namespace

void drawStatus(LauncherState& state, ImDrawList* drawList, ImVec2 topLeft, const GameEntry& game,
                float size) {
  const Palette& current = *state.appearance.paletteCurrent;
  ImFont* font = state.appearance.fonts[FontBold];
  std::string label = statusLabel(game);
  ImVec2 labelSize = textSize(font, size, label);
  float d = size / 2.0f;
  float h = 0.86f * d;
  Pen chip{drawList, ImVec2(topLeft.x + d, topLeft.y + labelSize.y / 2.0f), h, std::max(0.17f * h, 1.5f),
            paletteColour(iconColour(game.state, *state.appearance.paletteBase))};
  drawStatusIcon(chip, game.state, current, static_cast<float>(ImGui::GetTime()));
  // The smaller value wins, so an earlier request for a sooner frame stands.
  if (game.state == GameState::Building) state.frameAskIn = std::min(state.frameAskIn, kSpinnerFrame);
  drawList->AddText(font, size, ImVec2(topLeft.x + 1.4f * size, topLeft.y), paletteColour(current[PalText]),
                    label.data(), label.data() + label.size());
}

// Drawing through the draw list moves no cursor, so the Dummy reserves the space. Its 1.4 must
// match the label offset in drawStatus, or later items overlap the label or leave a gap.
void drawStatusLine(LauncherState& state, const GameEntry& game, float size) {
  drawStatus(state, ImGui::GetWindowDrawList(), ImGui::GetCursorScreenPos(), game, size);
  const ImVec2 label = textSize(state.appearance.fonts[FontBold], size, statusLabel(game));
  ImGui::Dummy(ImVec2(1.4f * size + label.x, label.y));
}

// The words are matched exactly, case included. An empty word gives nullopt like any unknown one,
// so the caller must test the result.
std::optional<PlayabilityLabel> playabilityLabel(const std::string& playability, const Palette& current,
                                                 const Palette& base) {
  if (playability == "boots") return PlayabilityLabel{"Boots", current[PalWarningText]};
  if (playability == "menus") return PlayabilityLabel{"Menus", current[PalWarningText]};
  if (playability == "in_game") return PlayabilityLabel{"In game", base[PalAccentText]};
  if (playability == "playable") return PlayabilityLabel{"Playable", current[PalSuccessText]};
  if (playability == "completed") return PlayabilityLabel{"Completed", current[PalSuccessText]};
  if (playability == "not_built") return PlayabilityLabel{"Not built", current[PalMutedText]};
  return std::nullopt;
}
