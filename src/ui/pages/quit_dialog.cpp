/*
 * Asks what to do with a running job when the window is to close, and passes the answer on. The
 * flag state.closing.asking drives it: while it is set, the dialog is opened if need be and drawn
 * in each frame, and an answer clears it. Stopping and letting finish both go to beginClosing with
 * their own plan, while staying just ends the question.
 */
#include "ui/pages/quit_dialog.h"

#include <imgui.h>

#include <algorithm>

#include "engine/engine_runs.h"
#include "ui/closing.h"
#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/kit/navigation.h"
#include "ui/launcher_state.h"

namespace {

constexpr const char* kPopupId = "quit";

}  // namespace

// Any kind other than "kit" and "play", an empty one included, gets the text about a build.
QuitDialogTexts quitDialogTexts(const std::string& jobKind) {
  if (jobKind == "kit") {
    return {"The build kit is downloading",
            "Stopping it installs nothing; letting it finish keeps it downloading without the window until it is done."};
  }
  if (jobKind == "play") {
    return {"A game is running",
            "Stopping it ends the game; letting it run keeps the launcher waiting without its window until the game "
            "closes."};
  }
  return {"A build is running",
          "Stopping it saves its place for the next build; letting it finish keeps it running without the window "
          "until it is done."};
}

void drawQuitDialog(LauncherState& state) {
  if (!state.closing.asking) return;
  // The popup is opened here, at the same id level as BeginPopupModal below, because ImGui finds a
  // popup by an id that depends on where it is called.
  if (!ImGui::IsPopupOpen(kPopupId)) ImGui::OpenPopup(kPopupId);
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // Leaves at least 16 scaled pixels on each side: at scale 1 a display 1280 wide gives 560, one
  // 500 wide gives 468.
  const float w = std::min(560.0f * s, display.x - 32.0f * s);
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(w, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(24.0f * s, 20.0f * s));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 6.0f * s);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
  ImGui::PushStyleColor(ImGuiCol_PopupBg, paletteColour(pal[PalModalBg]));
  ImGui::PushStyleColor(ImGuiCol_Border, paletteColour(pal[PalBorder]));
  ImGui::PushStyleColor(ImGuiCol_ModalWindowDimBg, IM_COL32(0, 0, 6, 102));
  const bool shown = ImGui::BeginPopupModal(kPopupId, nullptr,
                                            ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                                ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize |
                                                ImGuiWindowFlags_NoSavedSettings);
  // Popped before the test of shown, so the stacks are balanced on the early return too.
  ImGui::PopStyleColor(3);
  ImGui::PopStyleVar(3);
  // EndPopup must not be called when the modal isn't shown. Clearing the flag ends the question
  // instead of opening it again in the next frame.
  if (!shown) {
    state.closing.asking = false;
    return;
  }
  const QuitDialogTexts t = quitDialogTexts(state.runs.frameJob.record.kind);
  // Marks where the dialog's own items begin, so that keepFocusInDialog can tell them from those
  // of the page behind.
  const size_t firstItem = state.submittedItems.size();
  const float inner = w - 48.0f * s;
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + inner);
  flowText(state, FontRole{FontBold, 24.0f}, pal[PalText], t.title);
  ImGui::Dummy(ImVec2(0.0f, 6.0f * s));
  flowText(state, FontRole{FontRegular, 16.0f}, pal[PalText], t.sentence);
  ImGui::Dummy(ImVec2(0.0f, 14.0f * s));
  const float h = 42.0f * s;
  const bool stop = drawButton(state, std::string(kQuitStopLabel) + "##qs", ButtonPrimary, ImVec2(0.0f, h));
  // GetItemID gives the last item drawn, so this has to come straight after the stop button.
  const ImGuiID preferred = ImGui::GetItemID();
  const bool finish = drawButton(state, std::string(kQuitLetFinishLabel) + "##qf", ButtonSecondary, ImVec2(0.0f, h));
  const bool stay = drawButton(state, std::string(kQuitStayLabel) + "##qk", ButtonSecondary, ImVec2(0.0f, h));
  ImGui::PopTextWrapPos();
  keepFocusInDialog(state, firstItem, preferred);
  const bool back = ImGui::IsKeyPressed(ImGuiKey_Escape) || ImGui::IsKeyPressed(ImGuiKey_GamepadFaceRight);
  if (stop) beginClosing(state, ClosePlan::StopRuns);
  else if (finish) beginClosing(state, ClosePlan::LetFinish);
  // Escape and the gamepad's right face button count as staying. The flag has to go along with the
  // popup, or the next frame would open it again.
  if (stop || finish || stay || back) {
    state.closing.asking = false;
    ImGui::CloseCurrentPopup();
  }
  ImGui::EndPopup();
}
