// SDL makes its copy of the environment lazily, without a lock, on the first
// process start when SDL is not initialised, as in the in-process tests: two
// workers starting engines at once can each make one and drop the other.
// Making it before any test runs leaves them nothing to race over.
#include <SDL3/SDL.h>

namespace {
[[maybe_unused]] const bool kEnvironmentMade = SDL_GetEnvironment() != nullptr;
}
