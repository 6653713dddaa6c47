/*
 * Records the id, label and rectangle of submitted items and steers Dear ImGui's focus with them.
 * goToPage leaves a focus request; registerItem and headerFocusFallback then offer it the item
 * just submitted, and takeFocus settles it. keepFocusInDialog and focusedItemLabel read the same
 * records, so they see what was registered since the last clearItems.
 */
#include "ui/kit/navigation.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/kit/focus_request.h"
#include "ui/launcher_state.h"

namespace {

void takeFocus(LauncherState& state, ImGuiID id) {
  // Both calls work on the window being built and the last submitted item, so this has to run
  // before another widget is submitted.
  ImGui::SetFocusID(id, ImGui::GetCurrentWindow());
  ImGui::ScrollToItem(ImGuiScrollFlags_KeepVisibleEdgeY);
  state.focus.state = FocusState::None;
  // Comes after SetFocusID, which can itself hide the navigation cursor.
  if (state.focus.cursorWasVisible) ImGui::SetNavCursorVisible(true);
}

}  // namespace

void registerItem(LauncherState& state, const std::string& label) {
  // The id, flags and rectangle belong to the last submitted widget, so registration directly
  // follows that widget.
  ImGuiID id = ImGui::GetItemID();
  std::string shown = displayedLabel(label.c_str());
  state.itemLabels[id] = shown;
  bool disabled = (ImGui::GetItemFlags() & ImGuiItemFlags_Disabled) != 0;
  state.submittedItems.push_back({id, shown, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), disabled});
  if (bodyItemMayTakeFocus(state.focus, ImGui::GetFrameCount(), disabled)) takeFocus(state, id);
}

void clearItems(LauncherState& state) {
  state.itemLabels.clear();
  state.submittedItems.clear();
}

void goToPage(LauncherState& state, Page page) {
  state.nav.page = page;
  state.nav.sidebarPage = false;
  makeFocusRequest(state.focus, ImGui::GetFrameCount(), ImGui::GetCurrentContext()->NavCursorVisible);
}

void headerFocusFallback(LauncherState& state) {
  if (headerMayTakeFocus(state.focus, ImGui::GetFrameCount())) takeFocus(state, ImGui::GetItemID());
}

void navigationStartOfFrame(LauncherState& state, int framesDrawn) {
  focusStartOfFrame(state.focus, framesDrawn, modalShown(state));
}

void navigationEndOfFrame(LauncherState& state) {
  if (state.nav.firstFrame) ImGui::SetNavCursorVisible(true);
  state.nav.firstFrame = false;
  focusEndOfFrame(state.focus);
}

bool itemActiveNowOrLastFrame() {
  return ImGui::IsAnyItemActive() || ImGui::GetCurrentContext()->ActiveIdPreviousFrame != 0;
}

void keepFocusInDialog(LauncherState& state, size_t firstItem, ImGuiID preferred) {
  const ImGuiID nav = ImGui::GetCurrentContext()->NavId;
  const std::vector<SubmittedItem>& items = state.submittedItems;
  const SubmittedItem* wanted = nullptr;
  for (size_t i = firstItem; i < items.size(); ++i) {
    // An enabled dialog item already holds the focus, so it is left alone.
    if (items[i].id == nav && !items[i].disabled) return;
    if (items[i].id == preferred) wanted = &items[i];
  }
  // With `preferred` not registered from `firstItem` on, the focus stays where it is.
  if (!wanted) return;
  ImGuiWindow* window = ImGui::GetCurrentWindow();
  ImGui::SetFocusID(wanted->id, window);
  // Uses the recorded rectangle, because the last submitted item may be a different one by now.
  ImGui::ScrollToRectEx(window, ImRect(wanted->min, wanted->max), ImGuiScrollFlags_KeepVisibleEdgeY);
  if (state.nav.firstFrame) ImGui::SetNavCursorVisible(true);
}

bool modalShown(const LauncherState& state) {
  return state.addGame.drawerOpen || state.kit.buildPending || state.closing.asking;
}

std::string focusedItemLabel(const LauncherState& state) {
  ImGuiContext* g = ImGui::GetCurrentContext();
  if (!g || g->NavId == 0) return "(none)";
  auto it = state.itemLabels.find(g->NavId);
  return it == state.itemLabels.end() ? "(none)" : it->second;
}
