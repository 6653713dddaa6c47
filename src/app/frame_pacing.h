// Frame pacing where vertical sync is not honoured (virtual displays, some
// drivers): there a present returns at once and the loop would spin.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>

// The refresh interval of the window's display in nanoseconds; 60 Hz when SDL
// cannot tell.
uint64_t frameInterval(SDL_Window* window);

// How long to wait after a present at `now` so that presents are at least
// `interval` apart. A present that vertical sync held back needs no wait.
uint64_t paceDelay(uint64_t previousPresent, uint64_t now, uint64_t interval);
