#include "ui/png_file.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace {

// A cover is shown some hundred pixels wide. A header may claim any size, so a
// larger picture is refused before its pixels are allocated.
constexpr size_t kMaxPixels = size_t{1} << 24;

}  // namespace

SDL_Surface* loadPngSurface(const std::string& path) {
  size_t size = 0;
  void* data = SDL_LoadFile(path.c_str(), &size);
  if (!data) return nullptr;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  SDL_Surface* surface = nullptr;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    SDL_SetError("%s is not a readable PNG file (%s)", path.c_str(), image.message);
  } else if (size_t{image.width} * image.height > kMaxPixels) {
    png_image_free(&image);
    SDL_SetError("%s is too large a picture", path.c_str());
  } else {
    image.format = PNG_FORMAT_RGBA;
    surface = SDL_CreateSurface(static_cast<int>(image.width), static_cast<int>(image.height),
                                SDL_PIXELFORMAT_RGBA32);
    if (surface &&
        !png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
      SDL_SetError("%s is not a readable PNG file (%s)", path.c_str(), image.message);
      SDL_DestroySurface(surface);
      surface = nullptr;
    }
    png_image_free(&image);
  }
  SDL_free(data);
  return surface;
}

bool savePngSurface(SDL_Surface* surface, const std::string& path) {
  if (!surface) return SDL_SetError("no picture to save");
  SDL_Surface* rgba = surface->format == SDL_PIXELFORMAT_RGBA32
                          ? surface
                          : SDL_ConvertSurface(surface, SDL_PIXELFORMAT_RGBA32);
  if (!rgba) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(rgba->w);
  image.height = static_cast<png_uint_32>(rgba->h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t bytes = 0;
  bool ok = png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba->pixels, rgba->pitch, nullptr);
  std::vector<unsigned char> buffer(ok ? bytes : 0);
  if (ok) ok = png_image_write_to_memory(&image, buffer.data(), &bytes, 0, rgba->pixels, rgba->pitch, nullptr);
  if (rgba != surface) SDL_DestroySurface(rgba);
  if (!ok) return SDL_SetError("could not encode the picture (%s)", image.message);
  // Written whole or not at all: SDL_SaveFile reports a short write.
  return SDL_SaveFile(path.c_str(), buffer.data(), bytes);
}
