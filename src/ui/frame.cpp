#include "ui/frame.h"

#include <imgui.h>

#include <algorithm>
#include <limits>
#include <string>

#include "engine/engine_runs.h"
#include "engine/job_view.h"
#include "ui/kit/cover_loader.h"
#include "ui/engine_fold.h"
#include "ui/kit/kit_sheet.h"
#include "ui/launcher_state.h"
#include "ui/kit/navigation.h"
#include "ui/kit/theme.h"
#include "ui/window_frame.h"

namespace {

// The hidden capture screen: the kit alone on the plain background.
void drawKitSheetWindow(LauncherState& state) {
  clearItems(state);
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, paletteColour((*state.appearance.paletteCurrent)[PalBackground]));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::Begin("##root", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  drawKitSheet(state);
  ImGui::End();
  ImGui::PopStyleVar(2);
  ImGui::PopStyleColor();
  state.nav.firstFrame = false;
}

}  // namespace

void frameStep(LauncherState& state, float frameTime) {
  state.runs.guiClock = ImGui::GetTime();
  state.frameAskIn = std::numeric_limits<double>::infinity();
  if (std::string problem = applyWantedLanguage(state.language); !problem.empty()) showToast(state.runs, problem);
  foldEngineResults(state);
  refreshFrameJob(state.runs);
  foldCoverArt(state);
  // A short run that goes on offers its Stop after a while, with no input to draw it.
  state.frameAskIn = std::min(state.frameAskIn, secondsUntilAStuckRun(state.runs));
  // So does "End it now" beside an unheeded Stop.
  state.frameAskIn = std::min(state.frameAskIn, secondsUntilEndNow(state.runs));
  // And an identify that reaches its limit.
  state.frameAskIn = std::min(state.frameAskIn, secondsUntilIdentifyLimit(state.runs));
  refreshScale(state);
  if (state.kitSheet) {
    drawKitSheetWindow(state);
    return;
  }
  drawFrame(state, frameTime);
}
