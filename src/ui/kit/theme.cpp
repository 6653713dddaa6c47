/*
 * Turns the theme setting and interface size into Dear ImGui's global style. applyTheme reads the
 * palette and scale already stored in the appearance state and writes the style afresh, so both
 * must be set before the call. refreshScale is the path for scale changes: it works out the wanted
 * scale, stores it and then applies. A change of palette alone does not pass its test and needs a
 * direct call to applyTheme.
 */
#include "ui/kit/theme.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

#include "ui/launcher_state.h"

// Any setting other than the two fixed words follows the system, and a system theme that is
// unknown gives the light palette. The result points at a shared palette; the caller must not free
// it.
const Palette* themePalette(const std::string& themeSetting, SDL_SystemTheme systemTheme) {
  if (themeSetting == "light") return &kLightPalette;
  if (themeSetting == "dark") return &kDarkPalette;
  return systemTheme == SDL_SYSTEM_THEME_DARK ? &kDarkPalette : &kLightPalette;
}

float interfaceSizeFactor(const std::string& interfaceSize) {
  if (interfaceSize == "small") return 0.85f;
  if (interfaceSize == "large") return 1.25f;
  return 1.0f;
}

void applyTheme(LauncherState& state) {
  const float s = state.appearance.uiScale;
  const Palette& p = *state.appearance.paletteCurrent;
  ImGuiStyle& style = ImGui::GetStyle();
  // Starting from the defaults keeps scales from piling up: scaling twice by 1.25 would otherwise
  // give 1.5625.
  style = ImGuiStyle();
  // This scales the library's defaults, so it must come before the sizes below, which already
  // carry s.
  style.ScaleAllSizes(s);

  style.FontSizeBase = 17.0f * s;
  style.WindowBorderSize = 0.0f;
  style.ChildRounding = 6.0f * s;
  style.PopupRounding = 6.0f * s;
  style.PopupBorderSize = 1.0f;
  style.FramePadding = ImVec2(14.0f * s, 9.0f * s);
  style.FrameRounding = 6.0f * s;
  style.FrameBorderSize = 1.0f;
  style.ItemSpacing = ImVec2(10.0f * s, 8.0f * s);
  style.ItemInnerSpacing = ImVec2(10.0f * s, 4.0f * s);
  style.ScrollbarSize = 10.0f * s;
  style.ScrollbarRounding = 8.0f * s;
  style.GrabRounding = 6.0f * s;

  // One style colour, the palette entry it takes and the opacity it is given.
  struct Slot {
    ImGuiCol slot;
    PaletteEntry entry;
    float alpha;
  };
  // Style colours left out of this table keep the library's defaults. Alpha 0 lets what lies
  // behind a window or child show through, and the three equal field colours mean that a field
  // does not change under the pointer.
  const Slot kSlots[] = {
      {ImGuiCol_Text, PalText, 1.0f},
      {ImGuiCol_TextDisabled, PalMutedText, 1.0f},
      {ImGuiCol_WindowBg, PalBackground, 0.0f},
      {ImGuiCol_ChildBg, PalBackground, 0.0f},
      {ImGuiCol_PopupBg, PalPopupBg, 1.0f},
      {ImGuiCol_Border, PalBorder, 1.0f},
      {ImGuiCol_FrameBg, PalFieldBg, 1.0f},
      {ImGuiCol_FrameBgHovered, PalFieldBg, 1.0f},
      {ImGuiCol_FrameBgActive, PalFieldBg, 1.0f},
      {ImGuiCol_ScrollbarBg, PalBackground, 0.0f},
      {ImGuiCol_ScrollbarGrab, PalSecondaryActive, 1.0f},
      {ImGuiCol_ScrollbarGrabHovered, PalMutedText, 1.0f},
      {ImGuiCol_ScrollbarGrabActive, PalText, 1.0f},
      {ImGuiCol_CheckMark, PalAccent, 1.0f},
      {ImGuiCol_Button, PalSecondary, 1.0f},
      {ImGuiCol_ButtonHovered, PalSecondaryHover, 1.0f},
      {ImGuiCol_ButtonActive, PalSecondaryActive, 1.0f},
      {ImGuiCol_Header, PalSecondary, 1.0f},
      {ImGuiCol_HeaderHovered, PalSecondaryHover, 1.0f},
      {ImGuiCol_HeaderActive, PalSecondaryActive, 1.0f},
      {ImGuiCol_Separator, PalBorder, 1.0f},
      {ImGuiCol_InputTextCursor, PalText, 1.0f},
      {ImGuiCol_TextSelectedBg, PalAccent, 0.35f},
      {ImGuiCol_NavCursor, PalAccentText, 1.0f},
      {ImGuiCol_ModalWindowDimBg, PalDimOverlay, 1.0f},
  };
  for (const Slot& slot : kSlots) {
    style.Colors[slot.slot] = ImGui::ColorConvertU32ToFloat4(paletteColour(p[slot.entry], slot.alpha));
  }

  // The library takes a new base font size only when a frame starts, and
  // puts back the size the frame started with when it ends. Inside a frame
  // the current size and the one put back are replaced as well, so the frame
  // that applies the style already draws with it.
  style._NextFrameFontSizeBase = style.FontSizeBase;
  ImGuiContext& g = *ImGui::GetCurrentContext();
  // Only with the default font alone on the stack: with others pushed, the current size belongs to
  // the one on top.
  if (g.WithinFrameScope && g.Font != nullptr && g.FontStack.Size == 1) {
    g.FontStack[0].FontSizeBeforeScaling = g.FontStack[0].FontSizeAfterScaling = style.FontSizeBase;
    ImGui::SetCurrentFont(g.Font, style.FontSizeBase, 0.0f);
  }
}

// The size setting multiplies the display's scale: "small" on a display of scale 2 gives 1.7.
// uiScale is stored first because applyTheme reads it.
void refreshScale(LauncherState& state) {
  float wanted = interfaceSizeFactor(state.appearance.interfaceSize) * state.appearance.displayScale;
  if (std::fabs(wanted - state.appearance.uiScale) > 0.01f) {
    state.appearance.uiScale = wanted;
    applyTheme(state);
  }
}
