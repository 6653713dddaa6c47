/*
 * Reads a whole file into memory and decodes it to RGBA with libpng's simplified API, and encodes
 * a surface the same way before writing it out. Both directions work through a png_image that is
 * zeroed and given its version before the first call.
 */
#include "ui/png_file.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A cover is shown some hundred pixels wide. A header may claim any size, so a
// larger picture is refused before its pixels are allocated.
constexpr size_t kMaxPixels = size_t{1} << 24;

}  // namespace

bool readPngFile(const std::string& path, PngPixels& picture, std::string& error) {
  // Paths are UTF-8, on Windows too.
  std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
  std::vector<char> data;
  // The last read usually comes up short: it sets the fail bit but still delivers bytes, which is
  // why gcount is tested too. A file of 70000 bytes arrives as 65536 and then 4464.
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) data.insert(data.end(), chunk, chunk + in.gcount());
  // A file that did not open never reaches end of file, so it fails here as well.
  if (!in.eof() || data.empty()) {
    error = "could not read " + path;
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  bool ok = false;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    error = path + " is not a readable PNG file (" + image.message + ")";
  } else if (size_t{image.width} * image.height > kMaxPixels) {
    // The header read has allocated decoder state, and no finishing call will release it on this
    // path.
    png_image_free(&image);
    error = path + " is too large a picture";
  } else {
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    ok = png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr);
    if (!ok) {
      error = path + " is not a readable PNG file (" + image.message + ")";
      // A failed decode may have filled some rows, so the caller gets an empty picture.
      picture = {};
    }
    png_image_free(&image);
  }
  return ok;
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
  // With no buffer this call only reports the encoded size; the second call writes into a buffer
  // of that size.
  bool ok = png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba->pixels, rgba->pitch, nullptr);
  std::vector<unsigned char> buffer(ok ? bytes : 0);
  if (ok) ok = png_image_write_to_memory(&image, buffer.data(), &bytes, 0, rgba->pixels, rgba->pitch, nullptr);
  if (rgba != surface) SDL_DestroySurface(rgba);
  if (!ok) return SDL_SetError("could not encode the picture (%s)", image.message);
  // Written whole or not at all: SDL_SaveFile reports a short write.
  return SDL_SaveFile(path.c_str(), buffer.data(), bytes);
}
