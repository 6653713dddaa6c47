/*
 * Turns the scroll keys and the right stick into one new scroll position for a window.
 * drawKeyScroll fills a ScrollInput from the GUI's key state and a ScrollView from the window's
 * geometry, and scrollAfter computes the target from these two alone. The list of submitted items,
 * recorded earlier in the same frame, decides whether an arrow scrolls and which control takes the
 * focus after a jump.
 */
#include "ui/kit/key_scroll.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui/launcher_state.h"

namespace {

// Claimed again on each call, because the GUI drops an owner once its key is up. The GUI's own
// navigation asks for unowned keys, so it leaves these alone.
constexpr ImGuiKey kOwnedKeys[] = {ImGuiKey_PageUp, ImGuiKey_PageDown, ImGuiKey_Home, ImGuiKey_End};

bool pressedAny(std::initializer_list<ImGuiKey> keys) {
  for (ImGuiKey key : keys) {
    if (ImGui::IsKeyPressed(key, true)) return true;
  }
  return false;
}

// Null when nothing has the focus or the focused control is not in the list. The pointer goes into
// submittedItems, so it holds only until that vector changes.
const SubmittedItem* focusedItem(const LauncherState& state) {
  const ImGuiID nav = ImGui::GetCurrentContext()->NavId;
  for (const SubmittedItem& item : state.submittedItems) {
    if (nav != 0 && item.id == nav) return &item;
  }
  return nullptr;
}

}  // namespace

// One key counts per call, with Home before End, then pages, then arrows; the stick is added on
// top. Scroll 100 with a page of 300 and Page Up gives -200, clamped to 0. std::clamp needs
// maxScroll to be 0 or more.
float scrollAfter(const ScrollInput& in, const ScrollView& view) {
  float target = view.scroll;
  if (in.home) target = 0.0f;
  else if (in.end) target = view.maxScroll;
  else if (in.pageUp) target -= view.page;
  else if (in.pageDown) target += view.page;
  else if (in.lineUp) target -= view.line;
  else if (in.lineDown) target += view.line;
  target += in.stick * view.stickSpeed * in.frameTime;
  return std::clamp(target, 0.0f, view.maxScroll);
}

void drawKeyScroll(LauncherState& state, size_t firstItem, ImGuiWindow* region) {
  ImGuiWindow* window = region ? region : ImGui::GetCurrentWindow();
  const ImGuiID owner = window->ID;
  const float s = state.appearance.uiScale;
  // A text field being edited keeps Home, End and the arrows for itself.
  if (ImGui::IsAnyItemActive()) return;
  ScrollInput in;
  for (ImGuiKey key : kOwnedKeys) ImGui::SetKeyOwner(key, owner);
  in.pageUp = ImGui::IsKeyPressed(ImGuiKey_PageUp, ImGuiInputFlags_Repeat, owner);
  in.pageDown = ImGui::IsKeyPressed(ImGuiKey_PageDown, ImGuiInputFlags_Repeat, owner);
  in.home = ImGui::IsKeyPressed(ImGuiKey_Home, ImGuiInputFlags_None, owner);
  in.end = ImGui::IsKeyPressed(ImGuiKey_End, ImGuiInputFlags_None, owner);
  // Each direction reads 0 to 1, so the difference is signed, down being positive.
  in.stick = ImGui::GetKeyData(ImGuiKey_GamepadRStickDown)->AnalogValue -
             ImGui::GetKeyData(ImGuiKey_GamepadRStickUp)->AnalogValue;
  in.frameTime = ImGui::GetIO().DeltaTime;

  const bool up = pressedAny({ImGuiKey_UpArrow, ImGuiKey_GamepadDpadUp, ImGuiKey_GamepadLStickUp});
  const bool down = pressedAny({ImGuiKey_DownArrow, ImGuiKey_GamepadDpadDown, ImGuiKey_GamepadLStickDown});
  const std::vector<SubmittedItem>& items = state.submittedItems;
  if (const SubmittedItem* focus = (up || down) ? focusedItem(state) : nullptr) {
    bool above = false, below = false;
    for (size_t i = firstItem; i < items.size(); ++i) {
      // A disabled control cannot take the focus, so it must not hold back the scrolling.
      if (items[i].disabled || items[i].id == focus->id) continue;
      // One pixel of overlap still counts as beyond: with the focus at 100 to 138, a control
      // starting at 137 is below it and one at 136 is not.
      above = above || items[i].max.y <= focus->min.y + 1.0f;
      below = below || items[i].min.y >= focus->max.y - 1.0f;
    }
    in.lineUp = up && !above;
    in.lineDown = down && !below;
  }

  ScrollView view;
  view.scroll = window->Scroll.y;
  view.maxScroll = window->ScrollMax.y;
  // 40 logical pixels of the old view stay visible after a page. At scale 1 a height of 600 pages
  // by 560, and a height of 60 by 40 instead of 20.
  view.page = std::max(window->InnerRect.GetHeight() - 40.0f * s, 40.0f * s);
  view.line = 60.0f * s;
  view.stickSpeed = 900.0f * s;
  const float target = scrollAfter(in, view);
  // At a limit the clamp gives back the same value, so the focus does not move either.
  if (target == view.scroll) return;
  ImGui::SetScrollY(window, target);
  if (!(in.pageUp || in.pageDown || in.home || in.end)) return;
  // The first usable control that the new view shows fully takes the focus.
  const float shift = target - view.scroll;
  const ImRect visible = window->InnerRect;
  for (size_t i = firstItem; i < items.size(); ++i) {
    const SubmittedItem& item = items[i];
    // The rectangles were recorded at the old scroll, so the shift is taken off to place them in
    // the new view. If no control fits wholly, the focus stays where it was.
    if (item.disabled || item.min.y - shift < visible.Min.y || item.max.y - shift > visible.Max.y) continue;
    ImGui::SetFocusID(item.id, window);
    ImGui::SetNavCursorVisible(true);
    break;
  }
}
