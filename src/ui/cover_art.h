// Cover art: a game's picture, or the generated placeholder in its accent
// colours, on its Library tile and its Details portrait.
#pragma once

#include <SDL3/SDL.h>
#include <imgui.h>

#include <cstdint>

#include "library/library_file.h"

struct LauncherState;

// Loads the game's picture into its textures, once for the record's life.
void loadCover(SDL_Renderer* renderer, GameEntry& game);

// Texture coordinates that fill the box and cut the overflow evenly.
struct CoverUv {
  ImVec2 uv0, uv1;
};
CoverUv coverUv(float boxWidth, float boxHeight, int pictureWidth, int pictureHeight);

// The darkened grey of one pixel.
uint8_t greyValue(uint8_t r, uint8_t g, uint8_t b);
// Every pixel of an ABGR8888 surface turned grey, alpha kept.
void greySurface(SDL_Surface* surface);

// `f` is the game's colour fraction: grey at 0, full colour at 1.
void drawTileArt(const LauncherState& state, ImDrawList* drawList, ImVec2 min, ImVec2 max, const GameEntry& game,
                 float f);
void drawPortraitArt(const LauncherState& state, ImDrawList* drawList, ImVec2 min, ImVec2 max,
                     const GameEntry& game);
