/*
 * Decodes PNG files from memory and encodes SDL surfaces back to them. readPngFile loads the whole
 * file, checks the header with libpng's simplified API, then either streams rows through the
 * low-level API or decodes the picture in one piece. Interlaced files take the second way even
 * when rows are wanted, and their rows are handed out afterwards.
 */
#include "ui/kit/png_file.h"

#include <png.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A cover is shown some hundred pixels wide. A header may claim any size, so a
// larger picture is refused before its pixels are allocated.
constexpr size_t kMaxPixels = size_t{1} << 24;

// A read position over bytes owned by the caller, which must outlive the decoding.
struct MemoryReader {
  const char* data;
  size_t size;
  size_t at = 0;
};

void readBytes(png_structp png, png_bytep out, size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // `at` never passes `size`, so the subtraction cannot wrap. png_error does not return, so a
  // short file never reaches the copy.
  if (reader->size - reader->at < count) png_error(png, "the file ends early");
  std::memcpy(out, reader->data + reader->at, count);
  reader->at += count;
}

// libpng does not allow an error handler to return; this jumps to the setjmp in readRows.
void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void onWarning(png_structp, png_const_charp) {}

enum class Streamed { Done, Failed, Interlaced };

// The rows one by one in the layout of PNG_FORMAT_RGBA: 8-bit sRGB with alpha.
// Interlaced rows come in passes, so such a file is left to the whole read.
// Nothing with a destructor lives between here and libpng's jump back.
Streamed readRows(png_structp png, png_infop info, MemoryReader& reader, std::vector<uint8_t>& row,
                  const PngRows& rows) {
  // A libpng error resumes here with a non-zero value. `row` belongs to streamRows, so its memory
  // is still released after the jump.
  if (setjmp(png_jmpbuf(png))) return Streamed::Failed;
  png_set_read_fn(png, &reader, readBytes);
  png_read_info(png, info);
  // Decided before any row is handed out, so the whole read can start afresh.
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return Streamed::Interlaced;
  // Palette, low-bit grey and transparency chunks become full 8-bit channels; the next calls
  // reduce 16-bit samples, turn grey into RGB and add opaque alpha where there is none.
  png_set_expand(png);
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
  // Must precede png_get_rowbytes, which then counts the converted layout: a row 300 pixels wide
  // takes 1200 bytes.
  png_read_update_info(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  row.resize(png_get_rowbytes(png, info));
  for (png_uint_32 y = 0; y < height; ++y) {
    png_read_row(png, row.data(), nullptr);
    rows.row(static_cast<int>(y), row.data());
  }
  // An error in the file's tail still yields Failed, although every row has been handed over by
  // then.
  png_read_end(png, nullptr);
  return Streamed::Done;
}

Streamed streamRows(const std::vector<char>& data, const PngRows& rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
  if (!png) return Streamed::Failed;
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{data.data(), data.size()};
  std::vector<uint8_t> row;
  const Streamed streamed = info ? readRows(png, info, reader, row, rows) : Streamed::Failed;
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return streamed;
}

}  // namespace

bool readPngFile(const std::string& path, PngPixels& picture, std::string& error, const PngRows* rows) {
  // Paths are UTF-8, on Windows too.
  std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
  std::vector<char> data;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) data.insert(data.end(), chunk, chunk + in.gcount());
  // Only a read that reached the end counts: a file that did not open or broke off midway has no
  // eof flag.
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
    // The limit is 16,777,216 pixels: 4096 x 4096 passes, 4096 x 4097 ends here.
    png_image_free(&image);
    error = path + " is too large a picture";
  } else {
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    const bool wantsRows = rows && rows->wantsRows(picture.width, picture.height);
    // Interlaced also stands for "no rows wanted"; both cases lead to the whole read below.
    const Streamed streamed = wantsRows ? streamRows(data, *rows) : Streamed::Interlaced;
    if (streamed != Streamed::Interlaced) {
      // Streaming parses `data` again from its start, so the header-only image is just released.
      png_image_free(&image);
      ok = streamed == Streamed::Done;
      if (!ok) error = path + " is not a readable PNG file";
      return ok;
    }
    // Set before PNG_IMAGE_SIZE, which computes the buffer size from the format.
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    ok = png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr);
    if (!ok) {
      error = path + " is not a readable PNG file (" + image.message + ")";
      picture = {};
    }
    png_image_free(&image);
    if (ok && wantsRows) {
      // Hands out the decoded rows like the streaming path, then drops the buffer so that only the
      // size remains.
      const size_t pitch = static_cast<size_t>(picture.width) * 4;
      for (int y = 0; y < picture.height; ++y) rows->row(y, picture.rgba.data() + static_cast<size_t>(y) * pitch);
      picture.rgba = {};
    }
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
  // With no buffer, this call only computes the encoded size; the second one writes.
  bool ok = png_image_write_to_memory(&image, nullptr, &bytes, 0, rgba->pixels, rgba->pitch, nullptr);
  std::vector<unsigned char> buffer(ok ? bytes : 0);
  if (ok) ok = png_image_write_to_memory(&image, buffer.data(), &bytes, 0, rgba->pixels, rgba->pitch, nullptr);
  // Freed only when it is a converted copy, and only after both passes have read its pixels.
  if (rgba != surface) SDL_DestroySurface(rgba);
  if (!ok) return SDL_SetError("could not encode the picture (%s)", image.message);
  // Written whole or not at all: SDL_SaveFile reports a short write.
  return SDL_SaveFile(path.c_str(), buffer.data(), bytes);
}
