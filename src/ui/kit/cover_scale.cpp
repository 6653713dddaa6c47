/*
 * Chooses cover sizes and shrinks or greys RGBA pixels. Shrinking runs in a fixed order:
 * startShrink prepares the column weights and zeroed sums, shrinkRow adds each source row exactly
 * once, and finishShrink turns the sums into bytes. Colours stay multiplied by alpha until that
 * last step.
 */
#include "ui/kit/cover_scale.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

int ladderStep(float size) {
  // Written as a negation so that NaN also ends here.
  if (!(size > 1.0f)) return 1;
  // 2^(n/4), the first one not below the size.
  const float n = std::ceil(4.0f * std::log2(size) - 1e-4f);
  return static_cast<int>(std::ceil(std::exp2(n / 4.0f) - 1e-3f));
}

// For each target index, the source indices it covers with their shares.
std::vector<ShrinkSpan> spans(int from, int to) {
  std::vector<ShrinkSpan> out(static_cast<size_t>(to));
  const double step = static_cast<double>(from) / static_cast<double>(to);
  for (int i = 0; i < to; ++i) {
    const double a = i * step, b = (i + 1) * step;
    ShrinkSpan& s = out[static_cast<size_t>(i)];
    s.first = static_cast<int>(std::floor(a));
    const int last = std::min(from - 1, static_cast<int>(std::ceil(b)) - 1);
    for (int j = s.first; j <= last; ++j) {
      const double share = std::min(b, j + 1.0) - std::max(a, static_cast<double>(j));
      s.weights.push_back(static_cast<float>(share / step));
    }
  }
  return out;
}

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

PixelSize coverBox(float width, float height) { return {ladderStep(width), ladderStep(height)}; }

PixelSize coverKeptSize(int width, int height, PixelSize box) {
  if (width <= 0 || height <= 0) return {};
  // The larger ratio makes both sides cover the box: 400 by 200 for a box of 100 by 100 has k 0.5
  // and is kept at 200 by 100.
  const double k = std::max(static_cast<double>(box.width) / width, static_cast<double>(box.height) / height);
  if (k >= 1.0) return {width, height};
  return {std::clamp(static_cast<int>(std::ceil(width * k - 1e-6)), 1, width),
          std::clamp(static_cast<int>(std::ceil(height * k - 1e-6)), 1, height)};
}

void shrinkRgba(const uint8_t* from, PixelSize fromSize, uint8_t* to, PixelSize toSize) {
  RgbaShrink shrink = startShrink(fromSize, toSize);
  const size_t pitch = static_cast<size_t>(fromSize.width) * 4;
  for (int y = 0; y < fromSize.height; ++y) shrinkRow(shrink, y, from + static_cast<size_t>(y) * pitch);
  finishShrink(shrink, to);
}

RgbaShrink startShrink(PixelSize from, PixelSize to) {
  RgbaShrink shrink{from, to, spans(from.width, to.width), {}, {}};
  shrink.row.resize(static_cast<size_t>(to.width) * 4);
  shrink.sums.resize(static_cast<size_t>(to.width) * static_cast<size_t>(to.height) * 4);
  return shrink;
}

void shrinkRow(RgbaShrink& shrink, int y, const uint8_t* rgba) {
  std::fill(shrink.row.begin(), shrink.row.end(), 0.0f);
  for (int x = 0; x < shrink.to.width; ++x) {
    const ShrinkSpan& cols = shrink.across[static_cast<size_t>(x)];
    float* sum = &shrink.row[static_cast<size_t>(x) * 4];
    for (size_t c = 0; c < cols.weights.size(); ++c) {
      const uint8_t* px = rgba + (static_cast<size_t>(cols.first) + c) * 4;
      // Weighting by alpha keeps the hidden colour of transparent pixels from bleeding into the
      // edges.
      const float wa = cols.weights[c] * px[3];
      sum[0] += wa * px[0];
      sum[1] += wa * px[1];
      sum[2] += wa * px[2];
      sum[3] += wa;
    }
  }
  // Source row y spans [y, y + 1); target row t spans [t * step, (t + 1) * step).
  const double step = static_cast<double>(shrink.from.height) / shrink.to.height;
  const int first = static_cast<int>(std::floor(y / step));
  const int last = std::min(shrink.to.height - 1, static_cast<int>(std::ceil((y + 1) / step)) - 1);
  // A row can feed two targets: from 5 rows to 2, row 2 gives weight 0.2 to each.
  for (int t = first; t <= last; ++t) {
    const double share = std::min((t + 1) * step, y + 1.0) - std::max(t * step, static_cast<double>(y));
    const float w = static_cast<float>(share / step);
    float* target = &shrink.sums[static_cast<size_t>(t) * static_cast<size_t>(shrink.to.width) * 4];
    for (size_t i = 0; i < shrink.row.size(); ++i) target[i] += w * shrink.row[i];
  }
}

void finishShrink(const RgbaShrink& shrink, uint8_t* to) {
  for (size_t i = 0; i < shrink.sums.size(); i += 4) {
    const float alpha = shrink.sums[i + 3];
    // Dividing by alpha restores the colour: red 200 opaque, averaged equally with a clear pixel,
    // stays 200 at alpha 128. Full transparency gives 0 and avoids dividing by zero.
    for (size_t c = 0; c < 3; ++c) to[i + c] = alpha > 0.0f ? toByte(shrink.sums[i + c] / alpha) : 0;
    to[i + 3] = toByte(alpha);
  }
}

uint8_t greyValue(uint8_t r, uint8_t g, uint8_t b) {
  float lum = 0.3f * static_cast<float>(r) + 0.59f * static_cast<float>(g) + 0.11f * static_cast<float>(b);
  // White comes out as 140: 255 times 0.55, fraction dropped.
  return static_cast<uint8_t>(lum * 0.55f);
}

void greyPixels(uint8_t* pixels, int width, int height, int pitch) {
  for (int y = 0; y < height; ++y) {
    uint8_t* px = pixels + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < width; ++x, px += 4) {
      uint8_t v = greyValue(px[0], px[1], px[2]);
      px[0] = px[1] = px[2] = v;
    }
  }
}
