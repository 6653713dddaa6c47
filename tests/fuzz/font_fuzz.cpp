// Any bytes as a font file: what fontFileProblem lets through is handed to
// stb_truetype with exactly the calls the GUI's font atlas makes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "ui/kit/font_check.h"

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Weverything"
// Both macros must stand before the include, since stb_truetype defines its own only where they
// are missing.
#define STBTT_ifloor(x) (static_cast<int>(std::floor(x)))
#define STBTT_iceil(x) (static_cast<int>(std::ceil(x)))
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include "imstb_truetype.h"
#pragma clang diagnostic pop

namespace {

// As the atlas loads one glyph (ImGui_ImplStbTrueType_FontBakedLoadGlyph).
void loadGlyph(const stbtt_fontinfo& info, float scale, float size, int glyph) {
  // The callers' sizes take both branches: 18 gets two samples across, 90 gets one.
  const int oversampleH = size > 36.0f ? 1 : 2, oversampleV = 1;
  const float sx = scale * size * static_cast<float>(oversampleH), sy = scale * size;
  int x0, y0, x1, y1, advance, lsb;
  stbtt_GetGlyphBitmapBoxSubpixel(&info, glyph, sx, sy, 0, 0, &x0, &y0, &x1, &y1);
  stbtt_GetGlyphHMetrics(&info, glyph, &advance, &lsb);
  if (x0 == x1 || y0 == y1) return;
  // Prefiltering widens the bitmap by one column less than the oversampling: a box 10 wide at two
  // samples needs 11.
  const long w = static_cast<long>(x1) - x0 + oversampleH - 1, h = static_cast<long>(y1) - y0 + oversampleV - 1;
  // The check keeps every bitmap small.
  if (w <= 0 || h <= 0 || w * h > (long{1} << 24)) __builtin_trap();
  stbtt_GetGlyphBitmapBox(&info, glyph, sx, sy, &x0, &y0, &x1, &y1);
  // Exactly w times h bytes with rows w apart, so a write outside the bitmap leaves the buffer.
  std::vector<unsigned char> pixels(static_cast<size_t>(w * h));
  float subX, subY;
  stbtt_MakeGlyphBitmapSubpixelPrefilter(&info, pixels.data(), static_cast<int>(w), static_cast<int>(h),
                                         static_cast<int>(w), sx, sy, 0, 0, oversampleH, oversampleV, &subX, &subY,
                                         glyph);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!fontFileProblem(data, size).empty()) return 0;
  // stbtt_fontinfo keeps a pointer into these bytes, so the vector has to outlive every call that
  // uses info.
  std::vector<unsigned char> file(data, data + size);
  int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
  stbtt_fontinfo info;
  if (offset < 0 || !stbtt_InitFont(&info, file.data(), offset)) return 0;
  // The scale for a height of one pixel; loadGlyph multiplies it by the real size.
  const float scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  std::set<int> glyphs;
  // Glyph 0 stands for a missing character and is not drawn; the set drops repeats, and the cap of
  // 48 bounds the drawing per input.
  auto look = [&](int c) {
    int g = stbtt_FindGlyphIndex(&info, c);
    if (g < 0 || g >= info.numGlyphs) __builtin_trap();
    if (g != 0 && glyphs.size() < 48) glyphs.insert(g);
  };
  for (int c = 0; c < 0x300; ++c) look(c);
  for (int c = 0x300; c <= 0xFFFF; c += 97) look(c);
  look(0xFFFD);
  for (int g : glyphs) {
    for (float px : {18.0f, 90.0f}) loadGlyph(info, scale, px, g);
  }
  return 0;
}
