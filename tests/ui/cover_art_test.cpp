#include "ui/cover_art.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "ui/png_file.h"
#include "ui/starfield.h"

namespace {

TEST(CoverUv, FillsTheBoxAndCutsEvenly) {
  // A 400 by 200 cover in the 104 by 144 portrait: the middle 36 % of its width.
  CoverUv wide = coverUv(104.0f, 144.0f, 400, 200);
  EXPECT_NEAR(wide.uv1.x - wide.uv0.x, 0.3611f, 1e-4f);
  EXPECT_NEAR(wide.uv0.x + wide.uv1.x, 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(wide.uv0.y, 0.0f);
  EXPECT_FLOAT_EQ(wide.uv1.y, 1.0f);
  // The same cover on a 200 by 60 tile: the full width, the middle 60 % of its height.
  CoverUv flat = coverUv(200.0f, 60.0f, 400, 200);
  EXPECT_FLOAT_EQ(flat.uv0.x, 0.0f);
  EXPECT_FLOAT_EQ(flat.uv1.x, 1.0f);
  EXPECT_NEAR(flat.uv0.y, 0.2f, 1e-6f);
  EXPECT_NEAR(flat.uv1.y, 0.8f, 1e-6f);
  CoverUv same = coverUv(100.0f, 50.0f, 400, 200);
  EXPECT_FLOAT_EQ(same.uv0.x, 0.0f);
  EXPECT_FLOAT_EQ(same.uv1.x, 1.0f);
  EXPECT_FLOAT_EQ(same.uv0.y, 0.0f);
  EXPECT_FLOAT_EQ(same.uv1.y, 1.0f);
}

TEST(GreyCover, DarkenedLuminanceAlphaKept) {
  struct Case {
    uint8_t r, g, b, grey;
  };
  const Case cases[] = {{255, 255, 255, 140}, {0, 0, 0, 0}, {255, 0, 0, 42}, {0, 255, 0, 82}, {0, 0, 255, 15},
                        {173, 75, 16, 53}};
  for (const Case& c : cases) EXPECT_EQ(greyValue(c.r, c.g, c.b), c.grey) << int(c.r) << "," << int(c.g) << "," << int(c.b);

  SDL_Surface* surface = SDL_CreateSurface(3, 2, SDL_PIXELFORMAT_ABGR8888);
  ASSERT_NE(surface, nullptr);
  for (int y = 0; y < 2; ++y) {
    uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < 3; ++x) {
      uint8_t* px = row + 4 * x;
      px[0] = 255, px[1] = 0, px[2] = 0, px[3] = static_cast<uint8_t>(10 + 3 * y + x);
    }
  }
  greySurface(surface);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const uint8_t* px = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + 4 * x;
      EXPECT_EQ(px[0], 42);
      EXPECT_EQ(px[1], 42);
      EXPECT_EQ(px[2], 42);
      EXPECT_EQ(px[3], 10 + 3 * y + x);
    }
  }
  SDL_DestroySurface(surface);
}

TEST(FadeColour, FullColourAtOneGreyAtFiftyFivePercentAtZero) {
  for (uint32_t c : {0xAD4B10FFu, 0xFFD65C19u, 0x080B13FFu, 0xFFFFFF00u}) EXPECT_EQ(fadeColour(c, 1.0f), c);
  // Ember's accent: luminance 0.384, at 55 % 0.2112, byte 54.
  EXPECT_EQ(fadeColour(0xAD4B10FFu, 0.0f), 0x363636FFu);
  EXPECT_EQ(fadeColour(0xFFFFFF80u, 0.0f), 0x8C8C8C80u);
  // Half way, red: lum 0.3; (0.3 + 0.7 / 2) x 0.775 = 0.504 and (0.3 - 0.3 / 2) x 0.775 = 0.116.
  EXPECT_EQ(fadeColour(0xFF000040u, 0.5f), 0x801E1E40u);
}

TEST(Starfield, SameInputsSameStars) {
  const ImVec2 min(0, 0), max(200, 60);
  std::vector<Star> a = starfieldStars(min, max, 18, 17, 1.0f, 1.0f);
  std::vector<Star> b = starfieldStars(min, max, 18, 17, 1.0f, 1.0f);
  ASSERT_EQ(a.size(), 17u);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].centre.x, b[i].centre.x);
    EXPECT_EQ(a[i].centre.y, b[i].centre.y);
    EXPECT_EQ(a[i].radius, b[i].radius);
    EXPECT_EQ(a[i].colour, b[i].colour);
  }
  // Values worked out by hand from the generator for seed 18.
  struct Expected {
    size_t index;
    float x, y, radius;
    uint32_t colour;
  };
  const Expected expected[] = {
      {0, 44.5748f, 7.2727f, 0.9f, 0xFFD65C00u | 121u},
      {1, 19.9413f, 12.3754f, 0.9f, 0xE4EBF400u | 181u},
      {5, 46.1388f, 39.0029f, 0.9f, 0xFFD65C00u | 161u},
      {8, 19.7458f, 46.9208f, 1.6f, 0xE4EBF400u | 150u},
  };
  for (const Expected& e : expected) {
    const Star& s = a[e.index];
    EXPECT_NEAR(s.centre.x, e.x, 1e-3f) << e.index;
    EXPECT_NEAR(s.centre.y, e.y, 1e-3f) << e.index;
    EXPECT_FLOAT_EQ(s.radius, e.radius) << e.index;
    EXPECT_EQ(s.colour, e.colour) << e.index;
  }
  // The box, the scale and the fraction move, size and fade the same stars.
  std::vector<Star> moved = starfieldStars(ImVec2(100, 50), ImVec2(300, 110), 18, 17, 0.0f, 2.0f);
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(moved[i].centre.x, a[i].centre.x + 100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(moved[i].radius, 2.0f * a[i].radius);
    EXPECT_EQ(moved[i].colour, fadeColour(a[i].colour, 0.0f));
  }
  std::vector<Star> other = starfieldStars(min, max, 19, 17, 1.0f, 1.0f);
  EXPECT_NE(other[0].centre.x, a[0].centre.x);
}

struct CoverFiles {
  std::filesystem::path folder;
  std::string wide, icon;

  CoverFiles() {
    folder = std::filesystem::temp_directory_path() /
             ("kv-cover-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    wide = write("wide.png", 400, 200);
    icon = write("icon.png", 16, 16);
  }
  ~CoverFiles() { std::filesystem::remove_all(folder); }

  std::string write(const char* name, int w, int h) const {
    SDL_Surface* s = SDL_CreateSurface(w, h, SDL_PIXELFORMAT_RGBA32);
    SDL_FillSurfaceRect(s, nullptr, SDL_MapSurfaceRGBA(s, 200, 100, 50, 255));
    std::string path = (folder / name).string();
    EXPECT_TRUE(savePngSurface(s, path)) << SDL_GetError();
    SDL_DestroySurface(s);
    return path;
  }
};

TEST(LoadCover, BackgroundFirstOnceOnly) {
  CoverFiles files;
  SDL_Surface* target = SDL_CreateSurface(8, 8, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  struct Case {
    std::string background, icon;
    int width;  // 0: no textures
  };
  const Case cases[] = {
      {files.wide, files.icon, 400},
      {"", files.icon, 16},
      {"", "", 0},
      {(files.folder / "missing.png").string(), files.icon, 0},
      {files.folder.string(), "", 0},
  };
  for (const Case& c : cases) {
    GameEntry game;
    game.background = c.background;
    game.icon = c.icon;
    loadCover(renderer, game);
    EXPECT_TRUE(game.coverTried);
    EXPECT_EQ(game.coverWidth, c.width) << c.background << " " << c.icon;
    EXPECT_EQ(game.coverTexture != nullptr, c.width > 0) << c.background;
    EXPECT_EQ(game.greyTexture != nullptr, c.width > 0) << c.background;
    if (c.width > 0) {
      EXPECT_EQ(game.coverHeight, c.width == 400 ? 200 : 16);
    }
    // A second call does nothing, not even a retry with a file that now exists.
    SDL_Texture* first = game.coverTexture;
    game.background = files.wide;
    loadCover(renderer, game);
    EXPECT_EQ(game.coverTexture, first);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroySurface(target);
}

}  // namespace
