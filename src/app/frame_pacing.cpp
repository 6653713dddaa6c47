/*
 * Works out how long the loop must wait to keep presents one display refresh apart.
 */
#include "app/frame_pacing.h"

namespace {

constexpr double kFallbackHz = 60.0;

}  // namespace

uint64_t frameInterval(SDL_Window* window) {
  const SDL_DisplayMode* mode = SDL_GetCurrentDisplayMode(SDL_GetDisplayForWindow(window));
  double hz = mode && mode->refresh_rate > 0.0f ? static_cast<double>(mode->refresh_rate) : kFallbackHz;
  return static_cast<uint64_t>(1e9 / hz);
}

uint64_t paceDelay(uint64_t previousPresent, uint64_t now, uint64_t interval) {
  // Zero means no earlier present; returning here also keeps the unsigned subtraction below from
  // wrapping.
  if (previousPresent == 0 || now >= previousPresent + interval) return 0;
  return previousPresent + interval - now;
}
