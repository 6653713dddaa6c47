#include "app/controller_gate.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/launcher_state.h"

void noteWindowFocus(ControllerGate& gate, const SDL_Event& event, SDL_WindowID window) {
  if (event.type != SDL_EVENT_WINDOW_FOCUS_GAINED && event.type != SDL_EVENT_WINDOW_FOCUS_LOST) return;
  if (window != 0 && event.window.windowID != window) return;
  gate.windowFocused = event.type == SDL_EVENT_WINDOW_FOCUS_GAINED;
}

void gateControllerInput(ControllerGate& gate) {
  static_assert(ImGuiKey_Gamepad_END - ImGuiKey_Gamepad_BEGIN <= 32, "one bit per controller key");
  ImVector<ImGuiInputEvent>& queue = ImGui::GetCurrentContext()->InputEventsQueue;
  // The backend queues a controller key only when it differs from what the
  // GUI knows; as long as the GUI is kept from seeing a held key, the key
  // comes again every frame, and a frame without it means it was let go.
  uint32_t stillHeld = 0;
  int kept = 0;
  for (int i = 0; i < queue.Size; ++i) {
    const ImGuiInputEvent& e = queue[i];
    bool keep = true;
    if (e.Type == ImGuiInputEventType_Key && ImGui::IsGamepadKey(e.Key.Key)) {
      const uint32_t bit = 1u << (e.Key.Key - ImGuiKey_Gamepad_BEGIN);
      if (!gate.windowFocused) {
        keep = false;
        if (e.Key.Down) gate.heldKeys |= bit;
      } else if (gate.heldKeys & bit) {
        keep = false;
        if (e.Key.Down) stillHeld |= bit;
      }
    }
    if (keep) queue[kept++] = e;
  }
  queue.resize(kept);
  if (gate.windowFocused) gate.heldKeys &= stillHeld;
}
