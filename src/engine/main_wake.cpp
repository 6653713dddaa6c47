/*
 * Pushes SDL user events to the window loop while holding the gate's lock, so closing the gate
 * waits for a push under way.
 */
#include "engine/main_wake.h"

#include <SDL3/SDL.h>

#include <mutex>

#include "engine/process_runner.h"

void wakeMainLoop(ProcessGate& gate) {
  if (gate.wakePending.exchange(1)) return;
  std::lock_guard<std::mutex> hold(gate.lock);
  if (gate.closed) return;
  SDL_Event event{};
  event.type = SDL_EVENT_USER;
  // With no event queued the loop would never clear the flag, and later wakes would be dropped.
  if (!SDL_PushEvent(&event)) gate.wakePending.exchange(0);
}

void takeMainLoopWake(ProcessGate& gate) { gate.wakePending.exchange(0); }

void askWindowForward(ProcessGate& gate) {
  std::lock_guard<std::mutex> hold(gate.lock);
  if (gate.closed || SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_Event event{};
  event.type = SDL_EVENT_USER;
  event.user.code = kComeForwardEvent;
  SDL_PushEvent(&event);
}
