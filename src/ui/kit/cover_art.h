// Cover art: a game's picture, or the generated placeholder in its accent
// colours, on its Library tile and its Details portrait.
#pragma once

#include <imgui.h>

#include "library/library_file.h"

struct LauncherState;

// Asks for the game's picture at the size it is drawn (`drawn`, in GUI units)
// and marks it drawn in this frame. The picture is decoded off the frame and
// shows from a later frame on; capture mode waits for it here.
void loadCover(LauncherState& state, GameEntry& game, ImVec2 drawn);

// Texture coordinates that fill the box and cut the overflow evenly.
struct CoverUv {
  ImVec2 uv0, uv1;
};
CoverUv coverUv(float boxWidth, float boxHeight, int pictureWidth, int pictureHeight);

// `f` is the game's colour fraction: grey at 0, full colour at 1.
void drawTileArt(const LauncherState& state, ImDrawList* drawList, ImVec2 min, ImVec2 max, const GameEntry& game,
                 float f);
void drawPortraitArt(const LauncherState& state, ImDrawList* drawList, ImVec2 min, ImVec2 max,
                     const GameEntry& game);
