#include "engine/main_wake.h"

#include <SDL3/SDL.h>

void wakeMainLoop() {
  SDL_Event event{};
  event.type = SDL_EVENT_USER;
  SDL_PushEvent(&event);
}
