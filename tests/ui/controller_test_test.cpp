// The controller test with a virtual SDL gamepad: the B countdown, the ways
// it stops, and the hand-back that waits until every button is released.
#include "ui/pages/controller_test.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>
#include <imgui_impl_sdl3.h>

#include "settings_support.h"
#include "ui/kit/kit.h"

namespace {

// Covers the hold timing first by calling holdStep with made-up times, then the whole cycle
// through UI frames. GamepadFrames owns the SDL window, the ImGui backend and one virtual pad, and
// its frame() hands the controllers over before drawing the card. Time is a plain argument, so no
// test waits for a real clock. State lives in state.controllerTest between frames, so an input set
// with hold() or a key event only shows after the next frame().
TEST(HoldStep, CountsDownWhileBIsHeldAndStopsAtTwoSeconds) {
  ControllerTest test;
  struct Step {
    uint64_t now;
    bool held;
    std::string text;
    bool stop;
  };
  const std::string idle = "Testing. To stop: hold B for 2 seconds, press Esc or click Stop test.";
  // The rows share one ControllerTest, so their order matters. Held since 1000, time 1750 leaves
  // 1.25 s, shown as 1.2. Held since 2500, time 4499 leaves 1 ms, shown as 0.0 without a stop;
  // 4500 makes the full 2000 ms and stops. At 9000 the remainder stays at 0.0 instead of going
  // negative.
  const Step steps[] = {
      {1000, false, idle, false},
      {1000, true, "Keep holding B to stop the test (2.0 s)", false},
      {1750, true, "Keep holding B to stop the test (1.2 s)", false},
      {2000, false, idle, false},
      // Released before the end: the next press counts from 2.0 again.
      {2500, true, "Keep holding B to stop the test (2.0 s)", false},
      {4499, true, "Keep holding B to stop the test (0.0 s)", false},
      {4500, true, "Keep holding B to stop the test (0.0 s)", true},
      {9000, true, "Keep holding B to stop the test (0.0 s)", true},
  };
  for (const Step& s : steps) {
    HoldStep step = holdStep(test, s.now, s.held);
    EXPECT_EQ(step.text, s.text) << s.now;
    EXPECT_EQ(step.stop, s.stop) << s.now;
  }
}

struct GamepadFrames : UiHarness {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_JoystickID padId = 0;
  SDL_Joystick* pad = nullptr;

  GamepadFrames() {
    EXPECT_TRUE(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) << SDL_GetError();
    window = SDL_CreateWindow("controller test", 320, 240, 0);
    renderer = SDL_CreateRenderer(window, nullptr);
    ImGui_ImplSDL3_InitForSDLRenderer(window, renderer);
    padId = attach("Virtual pad");
    // Setting virtual buttons needs an opened joystick, not just its ID.
    pad = SDL_OpenJoystick(padId);
    state.nav.firstFrame = false;
  }
  ~GamepadFrames() {
    // Everything opened from SDL is closed before SDL_Quit, and the backend shuts down while its
    // window and renderer still exist.
    for (auto& [id, gamepad] : state.controllerTest.controllers) SDL_CloseGamepad(gamepad);
    state.controllerTest.controllers.clear();
    SDL_CloseJoystick(pad);
    SDL_DetachVirtualJoystick(padId);
    ImGui_ImplSDL3_Shutdown();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
  }
  static SDL_JoystickID attach(const char* name) {
    SDL_VirtualJoystickDesc desc;
    // Fills in the structure's version, without which SDL refuses the description.
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
    desc.name = name;
    return SDL_AttachVirtualJoystick(&desc);
  }
  // The gamepad button doubles as the raw joystick button index, which fits because attach()
  // declares the full gamepad button count. SDL applies the value only at the update.
  void hold(SDL_GamepadButton button, bool down) {
    SDL_SetJoystickVirtualButton(pad, button, down);
    SDL_UpdateJoysticks();
  }
  // One frame as the main loop runs it; `withCard` false is another page.
  void frame(uint64_t now, bool withCard = true) {
    // Runs before the backend's new frame, so who owns the controllers is settled before gamepad
    // input is read for this frame.
    handOverControllers(state);
    ImGui_ImplSDL3_NewFrame();
    runFrame(*this, [&](LauncherState& st) {
      if (!withCard) return;
      Card card;
      beginCard(card, 700.0f);
      drawControllerTest(st, card, now);
      endCard(st, card);
    });
  }
  void start() {
    frame(0);
    const SubmittedItem* button = findItem(state, "Start test");
    ASSERT_NE(button, nullptr);
    // Copied out before more frames are drawn, since those submit their items anew.
    const ImVec2 at = centreOf(*button);
    // Hover, press, release: one frame each, so that ImGui sees a full click.
    for (bool down : {false, true, false}) {
      setMouse(at, down);
      frame(0);
    }
    ASSERT_TRUE(state.controllerTest.running);
  }
  bool navigationHasGamepad() const {
    return (ImGui::GetIO().ConfigFlags & ImGuiConfigFlags_NavEnableGamepad) != 0;
  }
};

TEST(ControllerTest, HoldingBStopsItAndThatBNeverReachesTheNavigation) {
  GamepadFrames ui;
  ui.start();
  EXPECT_FALSE(ui.navigationHasGamepad());
  ui.frame(1000);
  EXPECT_EQ(ui.state.controllerTest.controllers.size(), 1u);

  ui.hold(SDL_GAMEPAD_BUTTON_EAST, true);
  ui.frame(5000);
  EXPECT_EQ(ui.state.controllerTest.holdStart, 5000u);
  ui.frame(6999);
  EXPECT_TRUE(ui.state.controllerTest.running);
  ui.frame(7000);
  EXPECT_FALSE(ui.state.controllerTest.running);
  EXPECT_TRUE(ui.state.controllerTest.releasePending);
  EXPECT_FALSE(ui.state.controllerTest.stoppedWithEscape);
  // The frame that stops the test still carries the old label; "Start test" is looked for only
  // after later frames.
  ASSERT_NE(findItem(ui.state, "Stop test"), nullptr);

  // Still held: the launcher keeps its hands off the controller.
  for (uint64_t now : {7100u, 7200u, 7300u}) {
    ui.frame(now);
    EXPECT_TRUE(ui.state.controllerTest.releasePending);
    EXPECT_FALSE(ui.navigationHasGamepad());
    EXPECT_FALSE(ImGui::IsKeyDown(ImGuiKey_GamepadFaceRight));
  }
  ASSERT_NE(findItem(ui.state, "Start test"), nullptr);

  ui.hold(SDL_GAMEPAD_BUTTON_EAST, false);
  ui.frame(7400);
  EXPECT_FALSE(ui.state.controllerTest.releasePending);
  EXPECT_TRUE(ui.navigationHasGamepad());
  EXPECT_FALSE(ImGui::IsKeyDown(ImGuiKey_GamepadFaceRight));
  // From here on the controller drives the navigation again.
  ui.hold(SDL_GAMEPAD_BUTTON_EAST, true);
  // Two frames let the new press travel through the backend into ImGui's key state.
  ui.frame(7500);
  ui.frame(7600);
  EXPECT_TRUE(ImGui::IsKeyDown(ImGuiKey_GamepadFaceRight));
  ui.hold(SDL_GAMEPAD_BUTTON_EAST, false);
}

TEST(ControllerTest, TheButtonKeepsTheFocusWhenItTurnsIntoStop) {
  GamepadFrames ui;
  ui.start();
  ui.frame(1000);
  const SubmittedItem* stop = findItem(ui.state, "Stop test");
  ASSERT_NE(stop, nullptr);
  // ImGui normally hashes an item's ID from its label, so a changed label would lose the focus.
  // The ID has to stay the same across the change.
  EXPECT_EQ(ImGui::GetCurrentContext()->NavId, stop->id);
  EXPECT_EQ(ui.state.itemLabels.at(stop->id), "Stop test");
}

TEST(ControllerTest, EscapeStopsItForThatFrameOnly) {
  GamepadFrames ui;
  ui.start();
  ImGui::GetIO().AddKeyEvent(ImGuiKey_Escape, true);
  ui.frame(1000);
  // Only queued here; the checks below still see the result of the frame at 1000.
  ImGui::GetIO().AddKeyEvent(ImGuiKey_Escape, false);
  EXPECT_FALSE(ui.state.controllerTest.running);
  EXPECT_TRUE(ui.state.controllerTest.stoppedWithEscape);
  ui.frame(1100);
  EXPECT_FALSE(ui.state.controllerTest.stoppedWithEscape);
  // No controller button was down, so there is no release to wait for.
  EXPECT_FALSE(ui.state.controllerTest.releasePending);
  EXPECT_TRUE(ui.navigationHasGamepad());
}

TEST(ControllerTest, LeavingThePageStopsIt) {
  GamepadFrames ui;
  ui.start();
  // A button other than B, to show that any held button delays the hand-back.
  ui.hold(SDL_GAMEPAD_BUTTON_SOUTH, true);
  ui.frame(1000);
  ui.frame(1100, false);
  // The handover at 1100 still follows a frame with the card; this one is the first to follow a
  // frame without it.
  ui.frame(1200, false);
  EXPECT_FALSE(ui.state.controllerTest.running);
  EXPECT_TRUE(ui.state.controllerTest.releasePending);
  EXPECT_FALSE(ui.navigationHasGamepad());
  ui.hold(SDL_GAMEPAD_BUTTON_SOUTH, false);
  ui.frame(1300, false);
  EXPECT_FALSE(ui.state.controllerTest.releasePending);
  EXPECT_TRUE(ui.navigationHasGamepad());
}

TEST(ControllerTest, ControllersJoinAndLeaveTheListWhileItRuns) {
  GamepadFrames ui;
  ui.start();
  ui.frame(1000);
  EXPECT_EQ(ui.state.controllerTest.controllers.size(), 1u);
  SDL_JoystickID second = GamepadFrames::attach("Second pad");
  SDL_UpdateJoysticks();
  ui.frame(1100);
  EXPECT_EQ(ui.state.controllerTest.controllers.size(), 2u);
  SDL_DetachVirtualJoystick(second);
  SDL_UpdateJoysticks();
  ui.frame(1200);
  EXPECT_EQ(ui.state.controllerTest.controllers.size(), 1u);
  // The count alone could hide the wrong pad being dropped, so the survivor is checked by its ID.
  EXPECT_EQ(ui.state.controllerTest.controllers.count(ui.padId), 1u);
}

}  // namespace
