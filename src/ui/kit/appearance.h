// How the window looks: theme, palette, interface size, scale and fonts.
#pragma once

#include <imgui.h>

#include <array>
#include <string>
#include <vector>

#include "ui/kit/palette.h"

enum FontSlot { FontRegular = 0, FontSemiBold = 1, FontBold = 2, FontBoldAgain = 3, FontMono = 4, FontDisplay = 5 };

struct Appearance {
  std::string themeSetting = "system";
  const Palette* paletteBase = &kLightPalette;
  const Palette* paletteCurrent = &kLightPalette;
  std::string interfaceSize = "normal";
  float uiScale = 0.0f;
  float displayScale = 1.0f;
  std::array<ImFont*, 6> fonts{};
  // The bytes of the five font files and of the fallback merged into each;
  // the font atlas reads them for as long as it lives.
  std::array<std::vector<unsigned char>, 5> fontFiles;
  std::vector<unsigned char> fallbackFont;
};
