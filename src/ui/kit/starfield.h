// The star field of the generated cover art, and the colour transform that
// fades the art towards grey.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <vector>

struct LauncherState;

// T: towards grey at 55 % brightness as f goes from 1 to 0; alpha kept.
// Colours are 0xRRGGBBAA.
uint32_t fadeColour(uint32_t rgba, float f);

struct Star {
  ImVec2 centre;
  float radius = 0.0f;
  uint32_t colour = 0;  // 0xRRGGBBAA, faded
};
// The same stars for the same inputs, every frame.
std::vector<Star> starfieldStars(ImVec2 min, ImVec2 max, uint32_t seed, int count, float f, float scale);
void starfield(const LauncherState& state, ImDrawList* drawList, ImVec2 min, ImVec2 max, uint32_t seed, int count,
               float f);
