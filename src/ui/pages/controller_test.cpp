/*
 * Shows live button and stick values of the connected controllers while keeping them from steering
 * the launcher. startTest takes the controllers away from ImGui, drawControllerTest then polls
 * them through SDL in each frame it is drawn, and stopTest only marks the test as ended. The
 * hand-back happens later, in handOverControllers, which has to run between frames: it waits until
 * no button is held and also ends a test whose card is no longer drawn. All of this state lives in
 * the ControllerTest inside LauncherState.
 */
#include "ui/pages/controller_test.h"

#include <SDL3/SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl3.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/navigation.h"

namespace {

// The idle text in holdStep spells this out as "2 seconds", so the two have to change together.
constexpr uint64_t kHoldToStopMs = 2000;
constexpr int kImGuiGamepadKeys = 24;

struct Chip {
  const char* label;
  SDL_GamepadButton button;
};
constexpr Chip kChips[] = {
    {"A", SDL_GAMEPAD_BUTTON_SOUTH},        {"B", SDL_GAMEPAD_BUTTON_EAST},
    {"X", SDL_GAMEPAD_BUTTON_WEST},         {"Y", SDL_GAMEPAD_BUTTON_NORTH},
    {"LB", SDL_GAMEPAD_BUTTON_LEFT_SHOULDER}, {"RB", SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER},
    {"Back", SDL_GAMEPAD_BUTTON_BACK},      {"Start", SDL_GAMEPAD_BUTTON_START},
    {"Up", SDL_GAMEPAD_BUTTON_DPAD_UP},     {"Down", SDL_GAMEPAD_BUTTON_DPAD_DOWN},
    {"Left", SDL_GAMEPAD_BUTTON_DPAD_LEFT}, {"Right", SDL_GAMEPAD_BUTTON_DPAD_RIGHT},
};

void wrappedMuted(const LauncherState& state, const char* text) {
  pushFont(state, kCaptionFont);
  // The "%s" keeps a percent sign in the text from being read as a format.
  ImGui::PushStyleColor(ImGuiCol_Text, paletteColour((*state.appearance.paletteCurrent)[PalMutedText]));
  ImGui::TextWrapped("%s", text);
  ImGui::PopStyleColor();
  ImGui::PopFont();
}

bool anyHolds(const ControllerTest& test, SDL_GamepadButton button) {
  return std::any_of(test.controllers.begin(), test.controllers.end(),
                     [&](const auto& entry) { return entry.second && SDL_GetGamepadButton(entry.second, button); });
}

// The launcher's navigation lets go of the controllers while the test runs.
void startTest(ControllerTest& test) {
  test.running = true;
  test.releasePending = false;
  test.holdStart = 0;
  // Manual mode with an empty list leaves the ImGui backend no controller to read.
  ImGui_ImplSDL3_SetGamepadMode(ImGui_ImplSDL3_GamepadMode_Manual, nullptr, 0);
  ImGuiIO& io = ImGui::GetIO();
  io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
  for (int i = 0; i < kImGuiGamepadKeys; ++i) {
    // The backend sends no more key releases once it has no controllers, so a button held at this
    // moment, such as the one that pressed Start test, would stay down in ImGui without these
    // events.
    io.AddKeyAnalogEvent(static_cast<ImGuiKey>(ImGuiKey_GamepadStart + i), false, 0.0f);
  }
}

void stopTest(ControllerTest& test, bool withEscape) {
  test.stoppedWithEscape = withEscape;
  test.running = false;
  test.holdStart = 0;
  // Navigation stays off for now: the B that ended the test may still be down and would otherwise
  // act on the launcher at once.
  test.releasePending = true;
}

// Opens the controllers SDL lists and closes those that went away.
void updateControllers(ControllerTest& test) {
  int count = 0;
  SDL_JoystickID* ids = SDL_GetGamepads(&count);
  for (int i = 0; i < count; ++i) {
    // SDL counts opens of the same controller, so each is opened once here and matched by one
    // close below. One that fails to open is not stored and is tried again in the next frame.
    if (test.controllers.count(ids[i])) continue;
    if (SDL_Gamepad* pad = SDL_OpenGamepad(ids[i])) test.controllers[ids[i]] = pad;
  }
  // SDL hands the id list over to the caller, who has to free it.
  SDL_free(ids);
  for (auto it = test.controllers.begin(); it != test.controllers.end();) {
    if (it->second && SDL_GamepadConnected(it->second)) {
      ++it;
    } else {
      if (it->second) SDL_CloseGamepad(it->second);
      // erase returns the next entry, so the loop must not advance the iterator itself.
      it = test.controllers.erase(it);
    }
  }
}

void drawChips(const LauncherState& state, SDL_Gamepad* pad) {
  const float s = state.appearance.uiScale;
  const Palette& pal = *state.appearance.paletteCurrent;
  ImFont* font = state.appearance.fonts[FontSemiBold];
  const float size = 15.0f * s;
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const ImVec2 start = ImGui::GetCursorScreenPos();
  float x = start.x;
  for (const Chip& chip : kChips) {
    const bool pressed = SDL_GetGamepadButton(pad, chip.button);
    const ImVec2 label = textSize(font, size, chip.label);
    const ImVec2 a(x, start.y);
    const ImVec2 b(x + label.x + 20.0f * s, start.y + 28.0f * s);
    dl->AddRectFilled(a, b, paletteColour(pal[pressed ? PalAccent : PalSecondary]), 14.0f * s);
    dl->AddText(font, size, ImFloor(ImVec2(x + 10.0f * s, start.y + (28.0f * s - label.y) / 2.0f)),
                paletteColour(pal[pressed ? PalOnAccent : PalText]), chip.label);
    x = b.x + 6.0f * s;
  }
  // Draw-list shapes take no space in the layout, so the block is reserved by hand: 28 for the
  // chip plus 6 below it, before scaling.
  reserveBlock(start, x - start.x, start.y + 34.0f * s);
}

void drawControllers(const LauncherState& state, const ControllerTest& test) {
  if (test.controllers.empty()) {
    wrappedMuted(state, "No controller found. Connect one and press any button: this list updates by itself.");
    return;
  }
  for (const auto& [id, pad] : test.controllers) {
    const char* name = SDL_GetGamepadName(pad);
    pushFont(state, FontRole{FontSemiBold, 17.0f});
    ImGui::TextUnformatted(name && name[0] ? name : "Controller");
    ImGui::PopFont();
    drawChips(state, pad);
    // A named copy: not every compiler lets a lambda capture a structured binding.
    SDL_Gamepad* gamepad = pad;
    // SDL axes run from -32768 to 32767, so full deflection prints as -1.00 or +1.00; the slight
    // excess on the negative side is lost in rounding.
    auto axis = [gamepad](SDL_GamepadAxis a) { return static_cast<double>(SDL_GetGamepadAxis(gamepad, a)) / 32767.0; };
    char sticks[128];
    std::snprintf(sticks, sizeof sticks, "Left stick %+.2f %+.2f      Right stick %+.2f %+.2f",
                  axis(SDL_GAMEPAD_AXIS_LEFTX), axis(SDL_GAMEPAD_AXIS_LEFTY), axis(SDL_GAMEPAD_AXIS_RIGHTX),
                  axis(SDL_GAMEPAD_AXIS_RIGHTY));
    pushFont(state, kRowValueMonoFont);
    ImGui::PushStyleColor(ImGuiCol_Text, paletteColour((*state.appearance.paletteCurrent)[PalMutedText]));
    ImGui::TextUnformatted(sticks);
    ImGui::PopStyleColor();
    ImGui::PopFont();
  }
}

}  // namespace

HoldStep holdStep(ControllerTest& test, uint64_t now, bool bHeld) {
  if (!bHeld) {
    // Zero means "not holding", so letting go even for one frame starts the count again.
    test.holdStart = 0;
    return {"Testing. To stop: hold B for 2 seconds, press Esc or click Stop test.", false};
  }
  if (test.holdStart == 0) test.holdStart = now;
  const uint64_t held = now - test.holdStart;
  // With a hold begun at 5000, a call at 6500 shows 0.5 s left and one at 7000 asks to stop. The
  // lower bound of 0 keeps a late frame from showing a negative time.
  const double left = std::max(0.0, static_cast<double>(kHoldToStopMs) / 1000.0 - static_cast<double>(held) / 1000.0);
  char text[64];
  std::snprintf(text, sizeof text, "Keep holding B to stop the test (%.1f s)", left);
  return {text, held >= kHoldToStopMs};
}

void drawControllerTest(LauncherState& state, Card& card, uint64_t now) {
  const float s = state.appearance.uiScale;
  ControllerTest& test = state.controllerTest;
  // Tells handOverControllers that the card is still on screen; without it a running test would be
  // ended after this frame.
  test.drawnLastFrame = true;
  beginRow(card);
  const ImVec2 top = ImGui::GetCursorScreenPos();
  ImGui::SetCursorScreenPos(ImVec2(card.topLeft.x + 14.0f * s, top.y + 12.0f * s));
  ImGui::BeginGroup();
  // The wrap position is relative to the window, as GetCursorPosX is. The text starts 14 in from
  // the card's left edge, so taking off 28 leaves the same margin on the right.
  ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + card.width - 28.0f * s);
  const float buttonExtra = 36.0f * s;
  if (!test.running) {
    wrappedMuted(state, "While the test runs, the controller does not control the launcher.");
    // One id for both labels ("###"), so the focus stays on the button as it changes.
    const std::string label = "Start test###padtest";
    const float w = buttonWidth(state, label, false) - 24.0f * s + buttonExtra;
    if (drawButton(state, label, ButtonPrimary, ImVec2(w, 36.0f * s))) startTest(test);
  } else {
    // Reads the controllers opened in earlier frames, since updateControllers runs further down;
    // one just plugged in can stop the test from the next frame on.
    HoldStep hold = holdStep(test, now, anyHolds(test, SDL_GAMEPAD_BUTTON_EAST));
    wrappedMuted(state, hold.text.c_str());
    const std::string label = "Stop test###padtest";
    const float w = buttonWidth(state, label, false) - 24.0f * s + buttonExtra;
    const bool clicked = drawButton(state, label, ButtonSecondary, ImVec2(w, 36.0f * s));
    // Esc is ignored while itemActiveNowOrLastFrame reports an active item, so that item can have
    // the key to itself.
    const bool escape = ImGui::IsKeyPressed(ImGuiKey_Escape, true) && !itemActiveNowOrLastFrame();
    if (clicked || escape || hold.stop) {
      stopTest(test, escape);
    } else {
      updateControllers(test);
      drawControllers(state, test);
    }
  }
  ImGui::PopTextWrapPos();
  ImGui::EndGroup();
  // The group's rectangle is the last item here, so it gives the height of whichever branch was
  // drawn. Adding 0.5 before ImFloor rounds to a whole pixel: 100.6 becomes 101.
  reserveBlock(ImVec2(card.topLeft.x, top.y), card.width, ImFloor(ImGui::GetItemRectMax().y + 12.0f * s + 0.5f));
}

void handOverControllers(LauncherState& state) {
  ControllerTest& t = state.controllerTest;
  // The first frame is exempt from this check. A test ended here goes on to the button check below
  // in the same call.
  if (t.running && !t.drawnLastFrame && !state.nav.firstFrame) {
    // The page was left while the test ran.
    t.holdStart = 0;
    t.running = false;
    t.drawnLastFrame = false;
    t.releasePending = true;
    t.stoppedWithEscape = false;
  } else {
    t.drawnLastFrame = false;
    // The Esc mark set by stopTest lasts only until this call, so whoever needs it has to read it
    // before then.
    t.stoppedWithEscape = false;
    if (!t.releasePending) return;
  }
  for (const auto& [id, pad] : t.controllers) {
    for (int b = 0; b < SDL_GAMEPAD_BUTTON_COUNT; ++b) {
      // One held button on any controller puts off the hand-back; releasePending stays set and the
      // next call checks again.
      if (pad && SDL_GetGamepadButton(pad, static_cast<SDL_GamepadButton>(b))) return;
    }
  }
  t.releasePending = false;
  // Undoes both changes made by startTest: the backend picks a controller by itself again, and
  // ImGui may navigate with it.
  ImGui_ImplSDL3_SetGamepadMode(ImGui_ImplSDL3_GamepadMode_AutoFirst, nullptr, -1);
  ImGui::GetIO().ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
}
