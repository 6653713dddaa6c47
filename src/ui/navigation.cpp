/*
 * Records each submitted item for later lookup, and must run right after the item, since it reads
 * the library's last-item data.
 */
#include "ui/navigation.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "app/launcher_state.h"

void registerItem(LauncherState& state, const std::string& label) {
  ImGuiID id = ImGui::GetItemID();
  // "Play##d" is kept as "Play"; without "##" the whole label stays.
  std::string shown = label.substr(0, label.find("##"));
  state.itemLabels[id] = shown;
  bool disabled = (ImGui::GetItemFlags() & ImGuiItemFlags_Disabled) != 0;
  state.submittedItems.push_back({id, shown, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), disabled});
}

void clearItems(LauncherState& state) {
  state.itemLabels.clear();
  state.submittedItems.clear();
}
