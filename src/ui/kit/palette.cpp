#include "ui/kit/palette.h"

#include <cmath>

const Palette kLightPalette = {{
    0xF2F0FAFFu,  // 0 background
    0x171A2CFFu,  // 1 text
    0xFFFFFFFFu,  // 2 fieldBg
    0xE9E6F6FFu,  // 3 barBg
    0xE4E0F3FFu,  // 4 sidebarBg
    0xFFFFFFFFu,  // 5 cardBg
    0xFFFFFFFFu,  // 6 popupBg
    0xF2F0FAFFu,  // 7 modalBg
    0x4A5170FFu,  // 8 mutedText
    0xB9B3D6FFu,  // 9 border
    0x1A103066u,  // 10 dimOverlay
    0xE1DDF2FFu,  // 11 secondary
    0xD3CDEAFFu,  // 12 secondaryHover
    0xC4BCE2FFu,  // 13 secondaryActive
    0xFFFFFFFFu,  // 14 segmentSelected
    0x5B3FB5FFu,  // 15 accent
    0x4F36A0FFu,  // 16 accentHover
    0x432C8AFFu,  // 17 accentActive
    0xFFFFFFFFu,  // 18 onAccent
    0x5B3FB5FFu,  // 19 accentText
    0xB42838FFu,  // 20 danger
    0x9E2534FFu,  // 21 dangerHover
    0x85202DFFu,  // 22 dangerActive
    0xFFFFFFFFu,  // 23 onDanger
    0xB12536FFu,  // 24 errorText
    0x268452FFu,  // 25 unused
    0x107645FFu,  // 26 successText
    0xEAB75CFFu,  // 27 warningFill
    0x231800FFu,  // 28 onWarning
    0x875900FFu,  // 29 warningText
    0x171D2DFFu,  // 30 toastBg
    0xFFFFFFFFu,  // 31 toastText
    0xA78BFA24u,  // 32 unused
}};

const Palette kDarkPalette = {{
    0x0C101AFFu,  // 0 background
    0xEDF0F7FFu,  // 1 text
    0x080B13FFu,  // 2 fieldBg
    0x0F1424FFu,  // 3 barBg
    0x121828FFu,  // 4 sidebarBg
    0x171D2DFFu,  // 5 cardBg
    0x1D2438FFu,  // 6 popupBg
    0x141A2AFFu,  // 7 modalBg
    0xAAB7CBFFu,  // 8 mutedText
    0x3B4668FFu,  // 9 border
    0x04060CCCu,  // 10 dimOverlay
    0x232B42FFu,  // 11 secondary
    0x2E3855FFu,  // 12 secondaryHover
    0x3A4668FFu,  // 13 secondaryActive
    0x2B3552FFu,  // 14 segmentSelected
    0x5B3FB5FFu,  // 15 accent
    0x4F36A0FFu,  // 16 accentHover
    0x432C8AFFu,  // 17 accentActive
    0xFFFFFFFFu,  // 18 onAccent
    0xCAB8FFFFu,  // 19 accentText
    0xB73E4CFFu,  // 20 danger
    0xA13140FFu,  // 21 dangerHover
    0x8B2936FFu,  // 22 dangerActive
    0xFFFFFFFFu,  // 23 onDanger
    0xFFA1A8FFu,  // 24 errorText
    0x268452FFu,  // 25 unused
    0x8CE5ADFFu,  // 26 successText
    0xEAB75CFFu,  // 27 warningFill
    0x1D1606FFu,  // 28 onWarning
    0xF8C56AFFu,  // 29 warningText
    0x1D2438FFu,  // 30 toastBg
    0xFFFFFFFFu,  // 31 toastText
    0xA78BFA24u,  // 32 unused
}};

ImU32 paletteColour(uint32_t rgba, float alphaFactor) {
  uint32_t r = (rgba >> 24) & 0xFF, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
  float a = static_cast<float>(rgba & 0xFF) * alphaFactor + 0.5f;
  uint32_t alpha = a <= 0.0f ? 0u : a >= 255.0f ? 255u : static_cast<uint32_t>(a);
  return IM_COL32(r, g, b, alpha);
}
