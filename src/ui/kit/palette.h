// The two fixed palettes every colour comes from, and their conversion to
// Dear ImGui's packed colours.
#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>

// 33 colours stored as 0xRRGGBBAA.
struct Palette {
  std::array<uint32_t, 33> colours;
  uint32_t operator[](int i) const { return colours[static_cast<size_t>(i)]; }
};

enum PaletteEntry {
  PalBackground = 0,
  PalText = 1,
  PalFieldBg = 2,
  PalBarBg = 3,
  PalSidebarBg = 4,
  PalCardBg = 5,
  PalPopupBg = 6,
  PalModalBg = 7,
  PalMutedText = 8,
  PalBorder = 9,
  PalDimOverlay = 10,
  PalSecondary = 11,
  PalSecondaryHover = 12,
  PalSecondaryActive = 13,
  PalSegmentSelected = 14,
  PalAccent = 15,
  PalAccentHover = 16,
  PalAccentActive = 17,
  PalOnAccent = 18,
  PalAccentText = 19,
  PalDanger = 20,
  PalDangerHover = 21,
  PalDangerActive = 22,
  PalOnDanger = 23,
  PalErrorText = 24,
  PalSuccessText = 26,
  PalWarningFill = 27,
  PalOnWarning = 28,
  PalWarningText = 29,
  PalToastBg = 30,
  PalToastText = 31,
};

extern const Palette kLightPalette;
extern const Palette kDarkPalette;

// IM_COL32 of an entry's value, alpha = whole part of (alpha x factor + 0.5).
ImU32 paletteColour(uint32_t rgba, float alphaFactor = 1.0f);
