// A game's status drawn as an icon and its label, and its playability label.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string>

#include "library/library_file.h"
#include "ui/kit/palette.h"

struct LauncherState;

// `size` is in pixels (the caller scales it). A game being built spins, so it
// asks for the next frame.
void drawStatus(LauncherState& state, ImDrawList* drawList, ImVec2 topLeft, const GameEntry& game,
                float size);

// The status at the cursor, as a block its icon and label fill.
void drawStatusLine(LauncherState& state, const GameEntry& game, float size);

struct PlayabilityLabel {
  std::string text;
  uint32_t colour = 0;  // 0xRRGGBBAA
};
// None for a playability word outside the table.
std::optional<PlayabilityLabel> playabilityLabel(const std::string& playability, const Palette& current,
                                                 const Palette& base);
