// Cover tests: the UI harness with a software renderer, so that pictures
// become textures, and pictures written on the spot.
#pragma once

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "ui/kit/cover_loader.h"
#include "ui/kit/png_file.h"
#include "ui/ui_fixture.h"

struct CoverHarness {
  UiHarness ui;
  SDL_Surface* target = SDL_CreateSurface(8, 8, SDL_PIXELFORMAT_RGBA32);

  CoverHarness() { ui.state.renderer = SDL_CreateSoftwareRenderer(target); }
  ~CoverHarness() {
    SDL_DestroyRenderer(ui.state.renderer);
    SDL_DestroySurface(target);
  }
  CoverHarness(const CoverHarness&) = delete;
  CoverHarness& operator=(const CoverHarness&) = delete;
};

// A picture of one colour.
inline std::string writePicture(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  SDL_Surface* s = SDL_CreateSurface(width, height, SDL_PIXELFORMAT_RGBA32);
  SDL_FillSurfaceRect(s, nullptr, SDL_MapSurfaceRGBA(s, r, g, b, 255));
  EXPECT_TRUE(savePngSurface(s, path)) << SDL_GetError();
  SDL_DestroySurface(s);
  return path;
}

// Whether the cover worker has handed back everything asked of it.
inline bool coversSettled(LauncherState& state) {
  std::lock_guard<std::mutex> hold(state.coverMailbox->lock);
  return !state.coverMailbox->decoding && state.coverMailbox->ready.empty();
}

// One frame of `draw` after the covers' fold, as the window's frame runs them.
inline void coverFrame(UiHarness& ui, const DrawFn& draw) {
  runFrame(ui, [&draw](LauncherState& s) {
    foldCoverArt(s);
    draw(s);
  });
}

// Frames of `draw` until the worker is done and its pictures are in. Only a
// guard against a hang, never a measure.
inline bool framesUntilSettled(UiHarness& ui, const DrawFn& draw) {
  for (int i = 0; i < 120000 / 5; ++i) {
    coverFrame(ui, draw);
    if (coversSettled(ui.state)) {
      coverFrame(ui, draw);
      return true;
    }
    SDL_Delay(5);
  }
  return false;
}

// The last frame's window drew this texture.
inline bool drewTexture(SDL_Texture* texture) {
  if (!texture) return false;
  const ImTextureID id = static_cast<ImTextureID>(reinterpret_cast<intptr_t>(texture));
  for (const ImDrawCmd& cmd : lastDrawList().CmdBuffer) {
    if (cmd.TexRef.GetTexID() == id && cmd.ElemCount > 0) return true;
  }
  return false;
}
