/*
 * Scatters stars over a rectangle from a seed, without stored state: the same arguments give the
 * same stars, so the sky does not flicker between frames. starfieldStars computes them, fadeColour
 * mutes their colours, and starfield draws them.
 */
#include "ui/kit/starfield.h"

#include <algorithm>
#include <cmath>

#include "ui/launcher_state.h"

namespace {

// The alpha byte is zero here because each star's own alpha is OR-ed in.
constexpr uint32_t kStarColour = 0xE4EBF400u;
constexpr uint32_t kFifthStarColour = 0xFFD65C00u;

// Rounds to nearest: 0.5 becomes 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); }

}  // namespace

uint32_t fadeColour(uint32_t rgba, float f) {
  float r = static_cast<float>((rgba >> 24) & 0xFF) / 255.0f;
  float g = static_cast<float>((rgba >> 16) & 0xFF) / 255.0f;
  float b = static_cast<float>((rgba >> 8) & 0xFF) / 255.0f;
  float lum = 0.3f * r + 0.59f * g + 0.11f * b;
  // At f = 1 the colour is unchanged; at f = 0 it is grey at 55% brightness, so white becomes 140
  // per channel.
  float dim = 0.55f + 0.45f * f;
  auto fade = [&](float c) { return toByte((lum + (c - lum) * f) * dim); };
  return (uint32_t{fade(r)} << 24) | (uint32_t{fade(g)} << 16) | (uint32_t{fade(b)} << 8) | (rgba & 0xFF);
}

std::vector<Star> starfieldStars(ImVec2 min, ImVec2 max, uint32_t seed, int count, float f, float scale) {
  std::vector<Star> stars;
  const float width = max.x - min.x, height = max.y - min.y;
  uint32_t c = seed * 977u;
  for (int i = 0; i < count; ++i, c += 131u) {
    uint32_t x = c;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    uint32_t y = x ^ (x >> 16);
    Star star;
    // Bits 0-9 place the star across and bits 10-19 down; dividing by 1023 lets it reach both
    // edges.
    star.centre = ImVec2(min.x + static_cast<float>(y & 0x3FF) / 1023.0f * width,
                         min.y + static_cast<float>((y >> 10) & 0x3FF) / 1023.0f * height);
    // Both tested bits are zero for one value in four, which makes a large star.
    star.radius = ((x & 0x300000u) == 0 ? 1.6f : 0.9f) * scale;
    // Shade runs from 0.35 to 1, giving an alpha from about 71 to 204.
    float shade = static_cast<float>((x >> 22) & 0xFF) / 255.0f * 0.65f + 0.35f;
    uint32_t alpha = static_cast<uint32_t>(shade * 0.8f * 255.0f);
    uint32_t base = i % 5 == 0 ? kFifthStarColour : kStarColour;
    star.colour = fadeColour(base | alpha, f);
    stars.push_back(star);
  }
  return stars;
}

void starfield(const LauncherState& state, ImDrawList* drawList, ImVec2 min, ImVec2 max, uint32_t seed, int count,
               float f) {
  for (const Star& star : starfieldStars(min, max, seed, count, f, state.appearance.uiScale)) {
    drawList->AddCircleFilled(star.centre, star.radius, paletteColour(star.colour), 6);
  }
}
