// PNG files: read into plain pixels (on any thread), written from SDL surfaces.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Bytes red, green, blue and alpha; rows packed.
struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// For a picture kept smaller than it is: once the header is read,
// `wantsRows` says whether its rows go to `row` one at a time (then only the
// size lands in the picture) instead of into memory whole.
struct PngRows {
  std::function<bool(int width, int height)> wantsRows;
  std::function<void(int y, const uint8_t* rgba)> row;
};

// Reads without SDL; false with the reason in `error`.
bool readPngFile(const std::string& path, PngPixels& picture, std::string& error, const PngRows* rows = nullptr);
// Sets SDL's error text on failure.
bool savePngSurface(SDL_Surface* surface, const std::string& path);
