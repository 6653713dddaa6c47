// How the window looks: theme, palette, interface size, scale and fonts.
#pragma once

#include <imgui.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ui/kit/font_files.h"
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
  // The bytes of the font files, each held once (null for one that could not
  // be read); the font atlas reads them for as long as it lives.
  std::vector<std::shared_ptr<FontBytes>> fontFiles;
};
