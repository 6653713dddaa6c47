// The kit's line icons, drawn from a centre and a size.
#pragma once

#include <imgui.h>

#include <initializer_list>

// A fixed int underneath, so that any number is an Icon (and one that names none draws nothing).
enum Icon : int {
  IconNone = 0,
  IconMenu = 1,
  IconBack = 2,
  IconCheck = 3,
  IconFolder = 4,
  IconOpen = 5,
  IconPlus = 6,
  IconClose = 7,
  IconController = 8,
  IconPicture = 9,
  IconAppearance = 10,
  IconInfo = 11,
  IconWarning = 12,
  IconLibrary = 13,
  IconSettings = 14,
};

// Icons 1 to 14; any other number draws nothing.
void drawIcon(ImDrawList* drawList, ImVec2 centre, float size, Icon icon, ImU32 colour);

// Draws a line figure whose points are offsets from a centre in units of `r`
// (half an icon's size), with the stroke `t` and one colour.
struct Pen {
  ImDrawList* list;
  ImVec2 centre;
  float r;
  float t;
  ImU32 colour;

  ImVec2 at(float x, float y) const { return ImVec2(centre.x + x * r, centre.y + y * r); }
  void line(float x0, float y0, float x1, float y1, float thickness) const {
    list->AddLine(at(x0, y0), at(x1, y1), colour, thickness);
  }
  void polyline(std::initializer_list<ImVec2> offsets, float thickness) const {
    for (ImVec2 o : offsets) list->PathLineTo(at(o.x, o.y));
    list->PathStroke(colour, ImDrawFlags_None, thickness);
  }
  void rect(float x0, float y0, float x1, float y1, float rounding, float thickness) const {
    list->AddRect(at(x0, y0), at(x1, y1), colour, rounding * r, ImDrawFlags_None, thickness);
  }
  void triangle(ImVec2 a, ImVec2 b, ImVec2 c) const {
    list->AddTriangleFilled(at(a.x, a.y), at(b.x, b.y), at(c.x, c.y), colour);
  }
  void disc(float x, float y, float radius, int segments) const {
    list->AddCircleFilled(at(x, y), radius, colour, segments);
  }
  // An arc about the centre, its radius in units of `r`.
  void arc(float radius, float from, float to, int segments, float thickness) const {
    list->PathArcTo(centre, radius * r, from, to, segments);
    list->PathStroke(colour, ImDrawFlags_None, thickness);
  }
};
