#include "app/resting_loop.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "engine/engine_runs.h"
#include "ui/launcher_state.h"

namespace {

// The controller test's hold-to-stop countdown shows tenths of a second.
constexpr double kHoldCountdownStep = 0.1;

bool gameRunning(LauncherState& state) {
  if (!jobBusy(state.runs)) return false;
  std::lock_guard<std::mutex> hold(state.runs.jobSlot->lock);
  return state.runs.jobSlot->record.kind == "play";
}

// A window's scroll range and scrollbars come from the previous frame's
// contents: when this frame's differ, the next frame lays the window out anew.
bool contentsChanged(const ImGuiWindow& w) {
  if (w.Hidden || w.Collapsed || w.SkipItems) return false;
  const auto extent = [](float max, float start) { return static_cast<float>(static_cast<int64_t>(max - start)); };
  return (w.ContentSizeExplicit.x == 0.0f && extent(w.DC.CursorMaxPos.x, w.DC.CursorStartPos.x) != w.ContentSize.x) ||
         (w.ContentSizeExplicit.y == 0.0f && extent(w.DC.CursorMaxPos.y, w.DC.CursorStartPos.y) != w.ContentSize.y);
}

// A popup still hidden for its layout pass, a window fitting itself or whose
// contents changed size, a modal's dimming fading in, the activation flash, or
// a focus request not yet taken.
bool layoutUnsettled(const LauncherState& state) {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  for (const ImGuiWindow* w : g.Windows) {
    // (Windows hidden while they may skip their items are out of sight, like a
    // child scrolled away, and stay so without frames.)
    if (w->Active && (w->HiddenFramesCannotSkipItems > 0 || w->HiddenFramesForRenderOnly > 0 ||
                      w->AutoFitFramesX > 0 || w->AutoFitFramesY > 0 || contentsChanged(*w))) {
      return true;
    }
  }
  return (g.DimBgRatio > 0.0f && g.DimBgRatio < 1.0f) || g.NavHighlightActivatedTimer > 0.0f ||
         state.focus.state != FocusState::None;
}

// Held keys, mouse buttons and controller buttons repeat on the GUI's clock.
double heldKeyRepeatIn() {
  const ImGuiIO& io = ImGui::GetIO();
  double in = kNoFrameNeeded;
  for (int key = ImGuiKey_NamedKey_BEGIN; key < ImGuiKey_NamedKey_END; ++key) {
    const ImGuiKeyData* data = ImGui::GetKeyData(static_cast<ImGuiKey>(key));
    if (data->Down) in = std::min(in, keyRepeatIn(data->DownDuration, io.KeyRepeatDelay, io.KeyRepeatRate));
  }
  return in;
}

double textCursorIn() {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  if (!g.IO.ConfigInputTextCursorBlink || g.ActiveId == 0 || g.InputTextState.ID != g.ActiveId) return kNoFrameNeeded;
  return cursorBlinkIn(g.InputTextState.CursorAnim);
}

// An item hovered with a delay (a tooltip) shows once its timers pass their thresholds.
double hoverDelayIn() {
  const ImGuiContext& g = *ImGui::GetCurrentContext();
  if (g.HoverItemDelayIdPreviousFrame == 0) return kNoFrameNeeded;
  double in = kNoFrameNeeded;
  for (float delay : {g.Style.HoverDelayShort, g.Style.HoverDelayNormal}) {
    if (delay > g.HoverItemDelayTimer) in = std::min(in, static_cast<double>(delay - g.HoverItemDelayTimer));
  }
  if (g.HoverItemUnlockedStationaryId == 0 && g.Style.HoverStationaryDelay > g.MouseStationaryTimer) {
    in = std::min(in, static_cast<double>(g.Style.HoverStationaryDelay - g.MouseStationaryTimer));
  }
  return in;
}

bool inputQueued() { return !ImGui::GetCurrentContext()->InputEventsQueue.empty(); }

}  // namespace

LoopRest loopRestFromEnvironment() {
  LoopRest rest;
  const char* every = SDL_getenv("KV_DRAW_EVERY_FRAME");
  rest.drawEveryFrame = every && *every && SDL_strcmp(every, "0") != 0;
  if (const char* counter = SDL_getenv("KV_FRAME_COUNTER")) rest.frameCounterFile = counter;
  return rest;
}

void noteEvent(LoopRest& rest, const SDL_Event& event, bool focused) {
  if (event.type == SDL_EVENT_USER) {
    rest.published = true;
    return;
  }
  const bool controller = event.type >= static_cast<Uint32>(SDL_EVENT_JOYSTICK_AXIS_MOTION) &&
                          event.type < static_cast<Uint32>(SDL_EVENT_FINGER_DOWN);
  if (controller && !focused) return;
  rest.inputArrived = true;
  rest.settleFrames = kSettleFrames;
}

LoopView loopView(LauncherState& state, const LoopRest& rest, uint64_t nowNs) {
  LoopView v;
  v.drawEveryFrame = rest.drawEveryFrame;
  const SDL_WindowFlags flags = SDL_GetWindowFlags(state.window);
  v.visible = (flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_OCCLUDED)) == 0;
  v.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
  v.gameRunning = gameRunning(state);
  v.inputArrived = rest.inputArrived;
  v.published = rest.published;
  v.settleFrames = rest.settleFrames;
  v.inputQueued = inputQueued();
  v.layoutUnsettled = layoutUnsettled(state);
  v.sinceFrame = static_cast<double>(nowNs - std::min(rest.lastFrameNs, nowNs)) / 1e9;
  v.guiTime = ImGui::GetTime();
  v.bubbleExpiry = state.runs.toast.text.empty() ? 0.0 : state.runs.toast.expiry;
  v.keyRepeatIn = heldKeyRepeatIn();
  v.cursorBlinkIn = textCursorIn();
  v.hoverDelayIn = hoverDelayIn();
  v.drawnAskIn = state.frameAskIn;
  if (state.controllerTest.running && state.controllerTest.holdStart != 0) {
    v.drawnAskIn = std::min(v.drawnAskIn, kHoldCountdownStep);
  }
  return v;
}

void noteFramePresented(LoopRest& rest, uint64_t nowNs) {
  rest.inputArrived = false;
  rest.published = false;
  if (rest.settleFrames > 0) --rest.settleFrames;
  // A queued key is an input still to come: the frames after it settle as after any other.
  if (inputQueued()) rest.settleFrames = kSettleFrames;
  rest.lastFrameNs = nowNs;
  ++rest.framesPresented;
  if (rest.frameCounterFile.empty()) return;
  if (std::FILE* f = std::fopen(rest.frameCounterFile.c_str(), "w")) {
    std::fprintf(f, "%llu\n", static_cast<unsigned long long>(rest.framesPresented));
    std::fclose(f);
  }
}
