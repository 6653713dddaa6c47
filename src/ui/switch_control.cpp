/*
 * Lays an invisible button at the cursor for input and flips the caller's value on a click, before
 * painting track and knob, so the change shows in the same frame.
 */
#include "ui/switch_control.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "app/launcher_state.h"
#include "ui/kit.h"
#include "ui/navigation.h"

bool drawSwitch(LauncherState& state, const std::string& id, bool& value) {
  const float s = state.uiScale;
  const Palette& pal = *state.paletteCurrent;
  const ImVec2 p = ImGui::GetCursorScreenPos();
  const ImVec2 size(48.0f * s, 26.0f * s);
  // ImGui's own navigation cursor is made transparent because drawFocusRing marks the focus below.
  ImGui::PushStyleColor(ImGuiCol_NavCursor, IM_COL32(0, 0, 0, 0));
  bool clicked = ImGui::InvisibleButton(id.c_str(), size, ImGuiButtonFlags_EnableNav);
  ImGui::PopStyleColor();
  registerItem(state, id);
  if (clicked) value = !value;
  const bool hovered = ImGui::IsItemHovered();
  const float alpha = (ImGui::GetItemFlags() & ImGuiItemFlags_Disabled) ? 0.5f : 1.0f;

  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 q(p.x + size.x, p.y + size.y);
  int track = value ? (hovered ? PalAccentHover : PalAccent) : (hovered ? PalSecondaryActive : PalSecondaryHover);
  dl->AddRectFilled(p, q, paletteColour(pal[track], alpha), 13.0f * s);
  // The knob's centre stays one end radius inside the track: at scale 1 it is 13 from the left
  // when off and 35 when on.
  const ImVec2 knob(value ? q.x - 13.0f * s : p.x + 13.0f * s, p.y + size.y / 2.0f);
  dl->AddCircleFilled(ImVec2(knob.x, knob.y + 1.0f * s), 10.5f * s,
                      IM_COL32(0, 0, 6, static_cast<int>(60.0f * alpha + 0.5f)), 24);
  dl->AddCircleFilled(knob, 10.0f * s, IM_COL32(255, 255, 255, static_cast<int>(255.0f * alpha + 0.5f)), 24);
  drawFocusRing(state, p, q, 13.0f * s);
  return clicked;
}
