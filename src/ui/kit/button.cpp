// Buttons, the focus ring and the segmented control of the drawing kit.
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/kit/font_roles.h"
#include "engine/engine_runs.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/navigation.h"

namespace {

// The numbers index the palette; -1 stands for no colour and must be tested before the lookup.
struct VariantColours {
  int idle;  // -1: no background
  int hovered;
  int pressed;
  int selected;  // -1: selection not shown
  int content;
};

// Primary and danger buttons have no selected colour, so the selected flag changes nothing on
// them. A quiet button shows a background only while hovered, pressed or selected.
VariantColours variantColours(ButtonVariant variant) {
  switch (variant) {
    case ButtonPrimary: return {PalAccent, PalAccentHover, PalAccentActive, -1, PalOnAccent};
    case ButtonQuiet: return {-1, PalSecondaryHover, PalSecondaryActive, PalSecondaryActive, PalText};
    case ButtonDanger: return {PalDanger, PalDangerHover, PalDangerActive, -1, PalOnDanger};
    default: return {PalSecondary, PalSecondaryHover, PalSecondaryActive, PalSecondaryActive, PalText};
  }
}

// Reads the flags of the item submitted last, so call it before another item follows.
bool lastItemDisabled() { return (ImGui::GetItemFlags() & ImGuiItemFlags_Disabled) != 0; }

// The kit's controls take input and focus but hide the library's highlight.
bool invisibleButton(LauncherState& state, const std::string& label, ImVec2 size) {
  // ImGui leaves invisible buttons out of keyboard and gamepad navigation unless EnableNav is
  // given. Its own cursor is made transparent because drawFocusRing draws the kit's.
  ImGui::PushStyleColor(ImGuiCol_NavCursor, IM_COL32(0, 0, 0, 0));
  bool pressed = ImGui::InvisibleButton(label.c_str(), size, ImGuiButtonFlags_EnableNav);
  ImGui::PopStyleColor();
  registerItem(state, label);
  return pressed;
}

}  // namespace

bool drawButton(LauncherState& state, const std::string& label, ButtonVariant variant, ImVec2 size, Icon icon,
                bool selected) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  ImFont* font = roleFont(state, kButtonLabelFont);
  const float fontSize = roleSize(state, kButtonLabelFont);
  // Only the visible part is measured and drawn, while the whole label forms the ID. A label with
  // no visible part makes an icon-only button.
  std::string_view shown = visibleLabel(label);
  ImVec2 labelSize = textSize(font, fontSize, shown);
  bool hasLabel = labelSize.x > 0.0f;
  float iconSize = icon != IconNone ? 18.0f * s : 0.0f;
  float gap = icon != IconNone && hasLabel ? 8.0f * s : 0.0f;
  float content = iconSize + gap + labelSize.x;
  float height = size.y > 0.0f ? size.y : kControlHeight * s;
  // A 60 pixel label with an icon at scale 1 has 18 + 8 + 60 = 86 of content and a width of 110.
  // Without a label the width comes out equal to the height, a square.
  float width = size.x > 0.0f ? size.x : hasLabel ? content + 24.0f * s : (height - iconSize) + content;

  ImVec2 p = ImGui::GetCursorScreenPos();
  // The item comes first because the hover, active, disabled and focus queries below all refer to
  // the last item. The drawing goes to the draw list and adds no item, so the focus ring at the
  // end still belongs to this button.
  bool pressed = invisibleButton(state, label, ImVec2(width, height));
  bool hovered = ImGui::IsItemHovered();
  bool active = ImGui::IsItemActive();
  float alpha = lastItemDisabled() ? 0.5f : 1.0f;

  VariantColours vc = variantColours(variant);
  // Pressed wins over selected, and selected over hovered, so a selected button does not change
  // under the pointer until it is pressed.
  int fill = active ? vc.pressed : (selected && vc.selected >= 0) ? vc.selected : hovered ? vc.hovered : vc.idle;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  ImVec2 q(p.x + width, p.y + height);
  if (fill >= 0) dl->AddRectFilled(p, q, paletteColour(pal[fill], alpha), 6.0f * s);

  ImU32 ink = paletteColour(pal[vc.content], alpha);
  float start = p.x + (width - content) / 2.0f;
  if (icon != IconNone) drawIcon(dl, ImVec2(start + iconSize / 2.0f, p.y + height / 2.0f), iconSize, icon, ink);
  if (hasLabel) {
    ImVec2 at(start + iconSize + gap, p.y + (height - labelSize.y) / 2.0f);
    // The text is a view into the label and need not end in a null, so both ends are passed.
    // Flooring the position keeps the glyphs on whole pixels.
    dl->AddText(font, fontSize, ImFloor(at), ink, shown.data(), shown.data() + shown.size());
  }
  drawFocusRing(state, p, q, 6.0f * s);
  return pressed;
}

// Repeats drawButton's paddings and icon size so that callers can lay out a row before drawing it;
// change both together. A label without visible text gives the standard control height, whatever
// height the button is later drawn with.
float buttonWidth(const LauncherState& state, const std::string& label, bool hasIcon) {
  const float s = state.appearance.uiScale;
  float w = textSize(roleFont(state, kButtonLabelFont), roleSize(state, kButtonLabelFont), visibleLabel(label)).x;
  if (!(w > 0.0f)) return kControlHeight * s;
  return w + 24.0f * s + (hasIcon ? 18.0f * s + 8.0f * s : 0.0f);
}

// Must follow the item it marks, before any other item. The ring lies 3 scaled pixels outside the
// box, and its radius grows by the same amount to stay parallel to the corners.
void drawFocusRing(const LauncherState& state, ImVec2 min, ImVec2 max, float rounding) {
  if (!ImGui::IsItemFocused() || !ImGui::GetCurrentContext()->NavCursorVisible) return;
  const float s = state.appearance.uiScale;
  const float pad = 3.0f * s;
  ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x - pad, min.y - pad), ImVec2(max.x + pad, max.y + pad),
                                      paletteColour((*state.appearance.paletteCurrent)[PalAccentText]),
                                      rounding + 3.0f * s, ImDrawFlags_None, 2.0f * s);
}

// The track starts with 3 scaled pixels at each end, and each label gets 16 at each side. Labels
// of 40 and 50 at scale 1 make segments of 72 and 82 in a track of 160.
SegmentLayout segmentLayout(const LauncherState& state, const std::vector<std::string>& labels) {
  const float s = state.appearance.uiScale;
  SegmentLayout layout;
  layout.track = 6.0f * s;
  for (const std::string& label : labels) {
    layout.widths.push_back(measureText(state, kSegmentLabelFont, visibleLabel(label)).x + 32.0f * s);
    layout.track += layout.widths.back();
  }
  return layout;
}

// Returns true for any press, including one on the segment already selected. An index outside the
// labels highlights nothing.
bool segmentedControl(LauncherState& state, const std::string& id, const std::vector<std::string>& labels,
                      int& selected, float width) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const SegmentLayout layout = segmentLayout(state, labels);
  const std::vector<float>& widths = layout.widths;
  const float natural = layout.track;
  float available = ImGui::GetContentRegionAvail().x;
  // A width of zero or less, or one wider than the space left, means all the space left.
  if (width <= 0.0f || width > available) width = available;
  const float segmentHeight = kSegmentHeight * s;
  bool changed = false;
  ImGui::PushID(id.c_str());

  // When the labels do not fit side by side, they become a column of ordinary buttons of one
  // width. This path returns early and so needs its own PopID.
  if (width < natural) {
    const float left = ImGui::GetCursorScreenPos().x;
    for (size_t i = 0; i < labels.size(); ++i) {
      int index = static_cast<int>(i);
      ImGui::SetCursorScreenPos(ImVec2(left, ImGui::GetCursorScreenPos().y));
      if (drawButton(state, labels[i], ButtonSecondary, ImVec2(std::max(width, kSegmentColumnMinWidth * s), segmentHeight),
                     IconNone, index == selected)) {
        selected = index;
        changed = true;
      }
    }
    ImGui::PopID();
    return changed;
  }

  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 top = ImGui::GetCursorScreenPos();
  // No segment has been submitted yet, so the disabled state comes from the flags for coming items
  // and not from the last item.
  const float trackAlpha = (ImGui::GetCurrentContext()->CurrentItemFlags & ImGuiItemFlags_Disabled) ? 0.5f : 1.0f;
  dl->AddRectFilled(top, ImVec2(top.x + natural, top.y + kSegmentTrackHeight * s), paletteColour(pal[PalSecondary], trackAlpha),
                    9.0f * s);
  float x = top.x + 3.0f * s;
  for (size_t i = 0; i < labels.size(); ++i) {
    int index = static_cast<int>(i);
    ImVec2 p(x, top.y + 3.0f * s);
    ImVec2 q(x + widths[i], p.y + segmentHeight);
    ImGui::SetCursorScreenPos(p);
    if (invisibleButton(state, labels[i], ImVec2(widths[i], segmentHeight))) {
      selected = index;
      changed = true;
    }
    float alpha = lastItemDisabled() ? 0.5f : 1.0f;
    if (index == selected) {
      // The same shape one scaled pixel lower, drawn first, shows as a thin shadow under the
      // selected segment.
      dl->AddRectFilled(ImVec2(p.x, p.y + 1.0f * s), ImVec2(q.x, q.y + 1.0f * s),
                        paletteColour(pal[PalDimOverlay], alpha), 6.0f * s);
      dl->AddRectFilled(p, q, paletteColour(pal[PalSegmentSelected], alpha), 6.0f * s);
    }
    std::string_view shown = visibleLabel(labels[i]);
    ImVec2 size = measureText(state, kSegmentLabelFont, shown);
    drawText(state, kSegmentLabelFont, ImVec2(p.x + (widths[i] - size.x) / 2.0f, p.y + (segmentHeight - size.y) / 2.0f),
             pal[PalText], shown, 0.0f, alpha);
    drawFocusRing(state, p, q, 6.0f * s);
    x += widths[i];
  }
  ImGui::PopID();
  // The track is one block: the next item starts right below it.
  ImGui::SetCursorScreenPos(top);
  // The segments left the cursor inside the track, so one Dummy from its top claims the whole
  // block. Only the vertical spacing is zeroed; the horizontal one stays for an item placed on the
  // same line.
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0.0f));
  ImGui::Dummy(ImVec2(natural, kSegmentTrackHeight * s));
  ImGui::PopStyleVar();
  return changed;
}

void drawEndItNow(LauncherState& state, const char* id, float height) {
  // Not greyed out with the "Stopping..." beside it.
  ImGui::BeginDisabled(false);
  // The id is joined to the label, so one starting with "##" keeps several such buttons apart
  // without being shown. The press is handled here, and the caller learns nothing of it.
  if (drawButton(state, std::string(kEndNowLabel) + id, ButtonDanger, ImVec2(0.0f, height))) endJobNow(state.runs);
  ImGui::EndDisabled();
}

bool drawStopRunButton(LauncherState& state, const char* id) {
  // Not greyed out with the controls the busy run disables around it.
  ImGui::BeginDisabled(false);
  // Unlike drawEndItNow this only reports the press; stopping the run is left to the caller.
  bool pressed = drawButton(state, std::string("Stop") + id, ButtonSecondary, ImVec2(0.0f, 28.0f * state.appearance.uiScale));
  ImGui::EndDisabled();
  return pressed;
}
