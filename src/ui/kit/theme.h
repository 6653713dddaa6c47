// The Dear ImGui style derived from the palette in use and the interface
// scale, and the palette a theme setting stands for.
#pragma once

#include <SDL3/SDL.h>

#include <string>

#include "ui/kit/palette.h"

struct LauncherState;

// "light", "dark", or "system" read through the system's answer.
const Palette* themePalette(const std::string& themeSetting, SDL_SystemTheme systemTheme);

// 0.85 for exactly "small", 1.25 for exactly "large", otherwise 1.
float interfaceSizeFactor(const std::string& interfaceSize);

// Rebuilds the whole style from paletteCurrent and uiScale.
void applyTheme(LauncherState& state);

// Re-applies the style when the wanted scale moved by more than 0.01.
void refreshScale(LauncherState& state);
