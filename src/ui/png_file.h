// PNG files: read into plain pixels (on any thread), written from SDL surfaces.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

// Bytes red, green, blue and alpha; rows packed.
struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// Reads without SDL; false with the reason in `error`.
bool readPngFile(const std::string& path, PngPixels& picture, std::string& error);
// Sets SDL's error text on failure.
bool savePngSurface(SDL_Surface* surface, const std::string& path);
