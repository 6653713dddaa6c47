// A real SDL controller (SDL's virtual one) through the GUI's SDL backends
// and the launcher's frame, in the order the frame loop calls them.
#include "app/controller_gate.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <imgui_impl_sdl3.h>
#include <imgui_impl_sdlrenderer3.h>
#include <imgui_internal.h>

#include "ui/frame.h"
#include "ui/launcher_state.h"
#include "ui/ui_fixture.h"

namespace {

struct Window {
  UiHarness ui;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Gamepad* pad = nullptr;

  Window() {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) return;
    window = SDL_CreateWindow("Korvane", 1280, 720, 0);
    renderer = window ? SDL_CreateRenderer(window, nullptr) : nullptr;
    if (!renderer) return;
    ImGui_ImplSDL3_InitForSDLRenderer(window, renderer);
    ImGui_ImplSDLRenderer3_Init(renderer);
    LauncherState& state = ui.state;
    state.window = window;
    state.renderer = renderer;
    state.kit.state = "ready";
    state.library.games = {testGame("ember", GameState::ReadyToBuild), testGame("jade", GameState::Built),
                           testGame("opal", GameState::Built)};
    state.nav.selectedIndex = 1;
  }
  ~Window() {
    if (pad) SDL_CloseGamepad(pad);
    if (renderer) {
      ImGui_ImplSDLRenderer3_Shutdown();
      ImGui_ImplSDL3_Shutdown();
      SDL_DestroyRenderer(renderer);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
  }

  void attachPad() {
    SDL_VirtualJoystickDesc desc;
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
    desc.name = "test pad";
    pad = SDL_OpenGamepad(SDL_AttachVirtualJoystick(&desc));
  }
  void hold(SDL_GamepadButton button, bool down) {
    SDL_SetJoystickVirtualButton(SDL_GetGamepadJoystick(pad), button, down);
  }
  void focus(bool gained) {
    SDL_Event e;
    SDL_zero(e);
    e.type = gained ? SDL_EVENT_WINDOW_FOCUS_GAINED : SDL_EVENT_WINDOW_FOCUS_LOST;
    e.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&e);
  }

  // One pass of the frame loop.
  void frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      ImGui_ImplSDL3_ProcessEvent(&event);
      noteWindowFocus(ui.state.controllerGate, event, SDL_GetWindowID(window));
    }
    ImGui_ImplSDLRenderer3_NewFrame();
    ImGui_ImplSDL3_NewFrame();
    gateControllerInput(ui.state.controllerGate);
    ImGui::NewFrame();
    frameStep(ui.state, 1.0f / 60.0f);
    ImGui::Render();
    ImGui_ImplSDLRenderer3_RenderDrawData(ImGui::GetDrawData(), renderer);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

std::string focusedLabel(const LauncherState& state) {
  auto it = state.itemLabels.find(ImGui::GetCurrentContext()->NavId);
  return it == state.itemLabels.end() ? "(none)" : it->second;
}

TEST(ControllerGate, ButtonsActOnlyWhileTheWindowHasTheFocus) {
  Window w;
  ASSERT_NE(w.renderer, nullptr) << SDL_GetError();
  LauncherState& state = w.ui.state;
  w.frames(3);
  ASSERT_EQ(focusedLabel(state), "tile jade");

  // A controller plugged in while a game is in front, and pressed there.
  w.focus(false);
  w.frames(2);
  w.attachPad();
  ASSERT_NE(w.pad, nullptr) << SDL_GetError();
  // A opens the tile, B goes back, Start opens the menu, the D-pad moves the
  // focus and with it the selection: none of them may happen.
  const SDL_GamepadButton presses[] = {SDL_GAMEPAD_BUTTON_SOUTH, SDL_GAMEPAD_BUTTON_EAST, SDL_GAMEPAD_BUTTON_START,
                                       SDL_GAMEPAD_BUTTON_DPAD_RIGHT};
  for (SDL_GamepadButton button : presses) {
    w.hold(button, true);
    w.frames(4);
    EXPECT_TRUE(SDL_GetGamepadButton(w.pad, button)) << "SDL still reports it in the background";
    w.hold(button, false);
    w.frames(2);
    EXPECT_EQ(state.nav.page, PageLibrary) << button;
    EXPECT_EQ(state.nav.selectedIndex, 1) << button;
    EXPECT_EQ(focusedLabel(state), "tile jade") << button;
    EXPECT_FALSE(ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) << button;
  }
  w.hold(SDL_GAMEPAD_BUTTON_SOUTH, true);
  w.frames(3);
  EXPECT_EQ(state.nav.page, PageLibrary);

  // Back in front with A still held from the game: still nothing.
  w.focus(true);
  w.frames(4);
  EXPECT_EQ(state.nav.page, PageLibrary);

  // Let go and press again: the focused tile opens, so the controller that
  // connected in the background works.
  w.hold(SDL_GAMEPAD_BUTTON_SOUTH, false);
  w.frames(2);
  w.hold(SDL_GAMEPAD_BUTTON_SOUTH, true);
  w.frames(2);
  w.hold(SDL_GAMEPAD_BUTTON_SOUTH, false);
  w.frames(2);
  EXPECT_EQ(state.nav.page, PageDetails);
  EXPECT_EQ(state.nav.selectedIndex, 1);
}

}  // namespace
