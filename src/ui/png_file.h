// PNG files to and from SDL surfaces. On failure both set SDL's error text.
#pragma once

#include <SDL3/SDL.h>

#include <string>

// An RGBA32 surface the caller destroys, or null.
SDL_Surface* loadPngSurface(const std::string& path);
bool savePngSurface(SDL_Surface* surface, const std::string& path);
