// The size a cover is kept at and the pixel work that gets it there: pure
// functions the decoder runs off the main thread.
#pragma once

#include <cstdint>
#include <vector>

struct PixelSize {
  int width = 0;
  int height = 0;
};

// A drawn box in pixels rounded up, side by side, to the next of a fixed
// ladder of sizes (quarter octaves), so that small changes of scale or window
// width ask for no new picture.
PixelSize coverBox(float width, float height);

// The size that fills `box` with a width by height picture, as the cover fit
// shows it; never larger than the picture itself.
PixelSize coverKeptSize(int width, int height, PixelSize box);

// Averages an RGBA picture down to `to` (no larger than `from`), each target
// pixel the area-weighted mean of the pixels it covers, colours weighted by
// their alpha. Rows are packed.
void shrinkRgba(const uint8_t* from, PixelSize fromSize, uint8_t* to, PixelSize toSize);

// The same fed one source row at a time, so the whole picture is never held.
struct ShrinkSpan {
  int first = 0;
  std::vector<float> weights;
};
struct RgbaShrink {
  PixelSize from, to;
  std::vector<ShrinkSpan> across;
  std::vector<float> row;   // one source row averaged across
  std::vector<float> sums;  // alpha-weighted colours and alpha of every target pixel
};
RgbaShrink startShrink(PixelSize from, PixelSize to);
void shrinkRow(RgbaShrink& shrink, int y, const uint8_t* rgba);
void finishShrink(const RgbaShrink& shrink, uint8_t* to);

// The darkened grey of one pixel.
uint8_t greyValue(uint8_t r, uint8_t g, uint8_t b);
// Every pixel of a picture with bytes red, green, blue and alpha turned grey, alpha kept.
void greyPixels(uint8_t* pixels, int width, int height, int pitch);
