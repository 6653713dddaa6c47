/*
 * Pins the palettes' numbers, the conversion to Dear ImGui's packed colours, and the rules that
 * choose a theme and a scale. The plain rules are called directly. Tests of the applied style run
 * harness frames, where refreshScale decides whether to rebuild the style, and then read the live
 * style back. The last test covers temporary palettes, which are installed by pointer and have to
 * be undone in reverse order.
 */
#include "ui/kit/theme.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/kit/accent_palette.h"
#include "ui/kit/font_roles.h"
#include "ui/ui_fixture.h"

namespace {

TEST(Palettes, SpotChecks) {
  struct Case {
    const Palette& palette;
    int entry;
    uint32_t value;
  };
  // Values are written as RRGGBBAA, so the dim overlay has alpha 0x66 on light and 0xCC on dark.
  const Case cases[] = {
      {kLightPalette, PalBackground, 0xF2F0FAFFu},  {kDarkPalette, PalBackground, 0x0C101AFFu},
      {kLightPalette, PalText, 0x171A2CFFu},        {kDarkPalette, PalText, 0xEDF0F7FFu},
      {kLightPalette, PalDimOverlay, 0x1A103066u},  {kDarkPalette, PalDimOverlay, 0x04060CCCu},
      {kLightPalette, PalSegmentSelected, 0xFFFFFFFFu}, {kDarkPalette, PalSegmentSelected, 0x2B3552FFu},
      {kLightPalette, PalAccent, 0x5B3FB5FFu},      {kDarkPalette, PalAccent, 0x5B3FB5FFu},
      {kLightPalette, PalAccentText, 0x5B3FB5FFu},  {kDarkPalette, PalAccentText, 0xCAB8FFFFu},
      {kLightPalette, PalDanger, 0xB42838FFu},      {kDarkPalette, PalDangerActive, 0x8B2936FFu},
      {kLightPalette, PalErrorText, 0xB12536FFu},   {kDarkPalette, PalErrorText, 0xFFA1A8FFu},
      {kLightPalette, 25, 0x268452FFu},             {kDarkPalette, PalSuccessText, 0x8CE5ADFFu},
      {kLightPalette, PalOnWarning, 0x231800FFu},   {kDarkPalette, PalOnWarning, 0x1D1606FFu},
      {kLightPalette, PalWarningText, 0x875900FFu}, {kDarkPalette, PalToastBg, 0x1D2438FFu},
      {kLightPalette, PalToastBg, 0x171D2DFFu},     {kDarkPalette, 32, 0xA78BFA24u},
  };
  for (const Case& c : cases) {
    // Comparing addresses works because Case holds references; with copied palettes, failures for
    // dark rows would be labelled light.
    EXPECT_EQ(c.palette[c.entry], c.value) << "entry " << c.entry << (&c.palette == &kDarkPalette ? " dark" : " light");
  }
}

TEST(PaletteColour, PacksForTheLibraryAndRoundsAlpha) {
  // The palette keeps red in the highest byte, while IM_COL32 places the channels by its own
  // shifts, so the number cannot be passed on unchanged.
  EXPECT_EQ(paletteColour(0x11223344u), IM_COL32(0x11, 0x22, 0x33, 0x44));
  struct Case {
    uint32_t alpha;
    float factor;
    uint32_t expected;
  };
  // Alpha is rounded to nearest, not cut: 255 x 0.5 = 127.5 gives 128, 102 x 0.35 = 35.7 gives 36,
  // and 1 x 0.5 gives 1 where cutting would make it vanish.
  const Case cases[] = {
      {0xFF, 0.5f, 128}, {0x66, 0.35f, 36}, {0x01, 0.5f, 1}, {0xCC, 0.0f, 0}, {0x24, 1.0f, 0x24}, {0x80, 0.5f, 64},
  };
  for (const Case& c : cases) {
    ImU32 packed = paletteColour(0xA0B0C000u | c.alpha, c.factor);
    EXPECT_EQ(packed >> IM_COL32_A_SHIFT, c.expected) << c.alpha << " x " << c.factor;
    // The factor leaves red, green and blue alone, even when alpha falls to 0.
    EXPECT_EQ(packed & 0x00FFFFFFu, IM_COL32(0xA0, 0xB0, 0xC0, 0) & 0x00FFFFFFu);
  }
}

TEST(ThemeChoice, SettingAndSystemAnswer) {
  // Addresses are compared, so the function has to return the shared palettes themselves. An
  // unknown system theme and an unrecognised setting both end at light.
  EXPECT_EQ(themePalette("light", SDL_SYSTEM_THEME_DARK), &kLightPalette);
  EXPECT_EQ(themePalette("dark", SDL_SYSTEM_THEME_LIGHT), &kDarkPalette);
  EXPECT_EQ(themePalette("system", SDL_SYSTEM_THEME_DARK), &kDarkPalette);
  EXPECT_EQ(themePalette("system", SDL_SYSTEM_THEME_LIGHT), &kLightPalette);
  EXPECT_EQ(themePalette("system", SDL_SYSTEM_THEME_UNKNOWN), &kLightPalette);
  EXPECT_EQ(themePalette("Dark", SDL_SYSTEM_THEME_LIGHT), &kLightPalette);
}

TEST(InterfaceSize, ExactWordsOnly) {
  EXPECT_FLOAT_EQ(interfaceSizeFactor("small"), 0.85f);
  EXPECT_FLOAT_EQ(interfaceSizeFactor("large"), 1.25f);
  for (const char* other : {"normal", "Small", "LARGE", "", "large "}) EXPECT_FLOAT_EQ(interfaceSizeFactor(other), 1.0f);
}

TEST(RefreshScale, LargeOnADoubleDensityDisplay) {
  UiHarness ui;
  ui.state.appearance.interfaceSize = "large";
  ui.state.appearance.displayScale = 2.0f;
  float fontSize = 0.0f;
  runFrame(ui, [&](LauncherState&) { fontSize = ImGui::GetFontSize(); });
  // Display scale 2 times the large factor 1.25 gives 2.5, and the 17 px base size becomes 42.5.
  EXPECT_FLOAT_EQ(ui.state.appearance.uiScale, 2.5f);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().FontSizeBase, 42.5f);
  // The first frame already draws at the new size, not the size fonts were loaded at.
  EXPECT_FLOAT_EQ(fontSize, std::round(42.5f));
  // A second frame confirms that the size stays put once the scale no longer changes.
  runFrame(ui, [&](LauncherState&) { fontSize = ImGui::GetFontSize(); });
  EXPECT_FLOAT_EQ(fontSize, std::round(42.5f));
}

TEST(RefreshScale, ReappliesOnlyPastTheThreshold) {
  UiHarness ui;
  // The harness starts with scale 0, so this frame applies the theme and gives the cases a settled
  // 1.0 to move from.
  runFrame(ui, nullptr);
  ASSERT_FLOAT_EQ(ui.state.appearance.uiScale, 1.0f);
  struct Case {
    float displayScale;
    const char* size;
    bool reapplied;
    float scale;
  };
  // The rows depend on their order, as each starts from the scale the one before left. From 1.0,
  // 1.005 is too small a step and 1.02 is enough. "Small" counts as normal, so the scale stays
  // 1.02; "small" gives 1.02 x 0.85 = 0.867, and then 0.5 x 0.85 = 0.425.
  const Case cases[] = {
      {1.005f, "normal", false, 1.0f}, {1.02f, "normal", true, 1.02f}, {1.02f, "Small", false, 1.02f},
      {1.02f, "small", true, 0.867f},  {0.5f, "small", true, 0.425f},
  };
  for (const Case& c : cases) {
    ui.state.appearance.displayScale = c.displayScale;
    ui.state.appearance.interfaceSize = c.size;
    // A value applyTheme never sets shows whether the style was rebuilt.
    ImGui::GetStyle().FramePadding = ImVec2(-1.0f, -1.0f);
    runFrame(ui, nullptr);
    EXPECT_EQ(ImGui::GetStyle().FramePadding.x != -1.0f, c.reapplied) << c.displayScale << " " << c.size;
    EXPECT_NEAR(ui.state.appearance.uiScale, c.scale, 1e-4f) << c.displayScale << " " << c.size;
  }
}

TEST(ApplyTheme, StyleFieldsAndColourSlots) {
  UiHarness ui;
  ui.state.appearance.interfaceSize = "large";
  runFrame(ui, nullptr);
  // This refers to the live style, so the checks after the theme switch below see the rebuilt
  // values without fetching it again.
  const ImGuiStyle& style = ImGui::GetStyle();
  const ImGuiStyle defaults;
  const float s = 1.25f;
  EXPECT_FLOAT_EQ(style.FontSizeBase, 17.0f * s);
  EXPECT_EQ(style.WindowBorderSize, 0.0f);
  EXPECT_EQ(style.PopupBorderSize, 1.0f);
  EXPECT_EQ(style.FrameBorderSize, 1.0f);
  EXPECT_FLOAT_EQ(style.FramePadding.x, 14.0f * s);
  EXPECT_FLOAT_EQ(style.FramePadding.y, 9.0f * s);
  EXPECT_FLOAT_EQ(style.ItemSpacing.y, 8.0f * s);
  EXPECT_FLOAT_EQ(style.ItemInnerSpacing.x, 10.0f * s);
  EXPECT_FLOAT_EQ(style.ScrollbarRounding, 8.0f * s);
  // Sizes the launcher leaves alone are the library's, scaled.
  EXPECT_FLOAT_EQ(style.WindowPadding.x, std::trunc(defaults.WindowPadding.x * s));
  // The library drops the fraction when it scales its sizes, hence the trunc; sizes the launcher
  // sets itself keep theirs, such as 14 x 1.25 = 17.5.
  EXPECT_FLOAT_EQ(style.IndentSpacing, std::trunc(defaults.IndentSpacing * s));

  // Style colours are stored as floats; packing them again gives back the exact 8-bit channels, so
  // equality can be tested.
  auto slot = [&](ImGuiCol c) { return ImGui::ColorConvertFloat4ToU32(style.Colors[c]); };
  const Palette& p = kDarkPalette;
  EXPECT_EQ(slot(ImGuiCol_Text), paletteColour(p[PalText]));
  // The factor 0 makes the window background fully transparent, while its colour channels still
  // come from the palette.
  EXPECT_EQ(slot(ImGuiCol_WindowBg), paletteColour(p[PalBackground], 0.0f));
  EXPECT_EQ(slot(ImGuiCol_WindowBg) >> IM_COL32_A_SHIFT, 0u);
  EXPECT_EQ(slot(ImGuiCol_FrameBgActive), paletteColour(p[PalFieldBg]));
  EXPECT_EQ(slot(ImGuiCol_ScrollbarGrabHovered), paletteColour(p[PalMutedText]));
  EXPECT_EQ(slot(ImGuiCol_HeaderActive), paletteColour(p[PalSecondaryActive]));
  EXPECT_EQ(slot(ImGuiCol_TextSelectedBg), paletteColour(p[PalAccent], 0.35f));
  EXPECT_EQ(slot(ImGuiCol_NavCursor), paletteColour(p[PalAccentText]));
  EXPECT_EQ(slot(ImGuiCol_ModalWindowDimBg), paletteColour(p[PalDimOverlay]));
  // The title bar colour stands for the slots the theme leaves at the library's default.
  EXPECT_EQ(slot(ImGuiCol_TitleBgActive), ImGui::ColorConvertFloat4ToU32(defaults.Colors[ImGuiCol_TitleBgActive]));

  // A theme switch exchanges the palette, then rebuilds at the same scale.
  ui.state.appearance.paletteBase = ui.state.appearance.paletteCurrent = &kLightPalette;
  // The scale has not moved, so the theme is applied directly here instead of waiting for
  // refreshScale to notice a change.
  applyTheme(ui.state);
  EXPECT_EQ(slot(ImGuiCol_Text), paletteColour(kLightPalette[PalText]));
  EXPECT_EQ(slot(ImGuiCol_WindowBg) >> IM_COL32_A_SHIFT, 0u);
  EXPECT_FLOAT_EQ(style.FramePadding.x, 14.0f * s);
}

TEST(ScopedPalette, LaysItsPaletteForItsScopeOnly) {
  UiHarness ui;
  LauncherState& st = ui.state;
  const Palette* before = st.appearance.paletteCurrent;
  {
    // The current palette points into this local object, so a pointer taken from the state must
    // not outlive the scope.
    const ScopedPalette outer(st, accentPalette(*before, "ember"));
    EXPECT_EQ(st.appearance.paletteCurrent, &outer.palette);
    EXPECT_NE(outer.palette[PalAccent], (*before)[PalAccent]);
    {
      const ScopedPalette inner(st, kLightPalette);
      EXPECT_EQ(st.appearance.paletteCurrent, &inner.palette);
    }
    // The inner scope puts back what it found, which is the outer palette and not the one from
    // before both.
    EXPECT_EQ(st.appearance.paletteCurrent, &outer.palette);
  }
  EXPECT_EQ(st.appearance.paletteCurrent, before);
}

}  // namespace
