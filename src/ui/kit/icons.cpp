/*
 * Turns an icon number into strokes and filled shapes on an ImGui draw list. A Pen built from the
 * centre, half the size and the colour maps offsets of about -1 to 1 to pixels, with y pointing
 * down, and each case draws its figure through it or, for full circles and a few other shapes,
 * directly on the list. Shapes scale with the size, while stroke widths derive from one thickness
 * that has a lower bound.
 */
#include "ui/kit/icons.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void drawIcon(ImDrawList* drawList, ImVec2 centre, float size, Icon icon, ImU32 colour) {
  // A tenth of the size, but at least 1.5 pixels so that small icons stay visible: size 24 gives
  // 2.4, size 12 gives 1.5 instead of 1.2.
  const float t = std::max(size * 0.1f, 1.5f);
  const Pen pen{drawList, centre, size / 2.0f, t, colour};
  const float r = pen.r;
  constexpr float kPi = std::numbers::pi_v<float>;
  switch (icon) {
    case IconMenu:
      for (float y : {-0.55f, 0.0f, 0.55f}) pen.line(-0.7f, y, 0.7f, y, t);
      break;
    case IconBack:
      pen.polyline({{0.3f, -0.65f}, {-0.35f, 0.0f}, {0.3f, 0.65f}}, 1.1f * t);
      break;
    case IconCheck:
      pen.polyline({{-0.65f, 0.05f}, {-0.2f, 0.5f}, {0.7f, -0.5f}}, 1.1f * t);
      break;
    case IconFolder:
      pen.rect(-0.8f, -0.4f, 0.8f, 0.65f, 0.12f, t);
      // The folder's tab sits on the body's top edge at -0.4, so only its upper corners are
      // rounded.
      drawList->AddRectFilled(pen.at(-0.8f, -0.65f), pen.at(-0.1f, -0.4f), colour, 0.1f * r,
                              ImDrawFlags_RoundCornersTop);
      break;
    case IconOpen:
      pen.polyline({{0.05f, -0.7f}, {-0.7f, -0.7f}, {-0.7f, 0.7f}, {0.7f, 0.7f}, {0.7f, -0.05f}}, t);
      pen.line(-0.1f, 0.1f, 0.75f, -0.75f, t);
      pen.triangle({0.85f, -0.85f}, {0.25f, -0.85f}, {0.85f, -0.25f});
      break;
    case IconPlus:
      pen.line(-0.7f, 0.0f, 0.7f, 0.0f, t);
      pen.line(0.0f, -0.7f, 0.0f, 0.7f, t);
      break;
    case IconClose:
      pen.line(-0.6f, -0.6f, 0.6f, 0.6f, t);
      pen.line(0.6f, -0.6f, -0.6f, 0.6f, t);
      break;
    case IconController:
      pen.rect(-0.9f, -0.45f, 0.9f, 0.55f, 0.45f, t);
      pen.line(-0.6f, 0.05f, -0.2f, 0.05f, t);
      pen.line(-0.4f, -0.15f, -0.4f, 0.25f, t);
      pen.disc(0.35f, -0.05f, 0.1f * r, 8);
      pen.disc(0.6f, 0.15f, 0.1f * r, 8);
      break;
    case IconPicture:
      pen.rect(-0.85f, -0.7f, 0.85f, 0.7f, 0.12f, t);
      pen.triangle({-0.7f, 0.55f}, {-0.15f, -0.15f}, {0.4f, 0.55f});
      pen.disc(0.4f, -0.3f, 0.15f * r, 10);
      break;
    case IconAppearance:
      drawList->AddCircle(centre, 0.8f * r, colour, 24, t);
      // With y pointing down, the arc runs from the bottom through the left to the top; filling it
      // closes the path along the diameter and colours the left half.
      drawList->PathArcTo(centre, 0.8f * r, kPi / 2.0f, 3.0f * kPi / 2.0f, 16);
      drawList->PathFillConvex(colour);
      break;
    case IconInfo:
      drawList->AddCircle(centre, 0.85f * r, colour, 24, t);
      pen.line(0.0f, -0.1f, 0.0f, 0.45f, t);
      // The dot's radius follows the stroke, not the icon, so it still matches the stem when the
      // minimum thickness applies.
      pen.disc(0.0f, -0.4f, 0.75f * t, 8);
      break;
    case IconWarning:
      drawList->AddTriangle(pen.at(0.0f, -0.85f), pen.at(0.9f, 0.75f), pen.at(-0.9f, 0.75f), colour, t);
      pen.line(0.0f, -0.3f, 0.0f, 0.2f, t);
      pen.disc(0.0f, 0.48f, 0.7f * t, 8);
      break;
    case IconLibrary:
      pen.rect(-0.8f, -0.7f, -0.35f, 0.7f, 0.0f, t);
      pen.rect(-0.2f, -0.7f, 0.25f, 0.7f, 0.0f, t);
      pen.line(0.45f, -0.6f, 0.85f, 0.65f, 1.6f * t);
      break;
    case IconSettings:
      drawList->AddCircle(centre, 0.5f * r, colour, 24, 1.3f * t);
      // Eight teeth, 45 degrees apart. They start at 0.55, within the ring's stroke around 0.5, so
      // no gap shows; for k = 1 the tooth runs from about (0.39, 0.39) to (0.60, 0.60).
      for (int k = 0; k < 8; ++k) {
        float a = static_cast<float>(k) * kPi / 4.0f;
        float c = std::cos(a), s = std::sin(a);
        pen.line(0.55f * c, 0.55f * s, 0.85f * c, 0.85f * s, 1.5f * t);
      }
      break;
    default:
      break;
  }
}
