// Controller buttons reach the launcher only while its window has the input
// focus. SDL keeps reporting the controllers in the background (connections,
// and the controller test, read them there); a game started from the launcher
// is in front then, and its player's presses must not also press the
// launcher's controls.
#pragma once

#include <SDL3/SDL.h>

struct ControllerGate;

// Follows the window's focus changes; every event passes through here.
void noteWindowFocus(ControllerGate& gate, const SDL_Event& event, SDL_WindowID window);

// After the platform backend's new-frame call: drops the controller input it
// queued while the window is in the background, and a button held since then
// until it is let go, so that coming back to the window presses nothing.
void gateControllerInput(ControllerGate& gate);
