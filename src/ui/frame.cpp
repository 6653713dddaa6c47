#include "ui/frame.h"

#include <imgui.h>

#include "app/launcher_state.h"
#include "engine/engine_fold.h"

void frameStep(LauncherState& state, float frameTime) {
  (void)frameTime;
  foldEngineResults(state);
  state.itemLabels.clear();
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, paletteColour((*state.paletteCurrent)[PalBackground]));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::Begin("##root", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  ImGui::End();
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
  state.firstFrame = false;
}
