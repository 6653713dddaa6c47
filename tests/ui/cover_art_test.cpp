#include "ui/kit/cover_art.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "engine/engine_support.h"
#include "ui/kit/cover_loader.h"
#include "ui/kit/cover_scale.h"
#include "ui/cover_support.h"
#include "ui/engine_fold.h"
#include "ui/kit/starfield.h"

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

  // Three by two red pixels in rows of 16 bytes, the last four of each row padding.
  uint8_t pixels[2][16] = {};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      uint8_t* px = &pixels[y][4 * x];
      px[0] = 255, px[1] = 0, px[2] = 0, px[3] = static_cast<uint8_t>(10 + 3 * y + x);
    }
    pixels[y][12] = 255;
  }
  greyPixels(&pixels[0][0], 3, 2, 16);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const uint8_t* px = &pixels[y][4 * x];
      EXPECT_EQ(px[0], 42);
      EXPECT_EQ(px[1], 42);
      EXPECT_EQ(px[2], 42);
      EXPECT_EQ(px[3], 10 + 3 * y + x);
    }
    EXPECT_EQ(pixels[y][12], 255);
  }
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

TEST(CoverSize, TheDrawnBoxRoundsUpOnAFixedLadder) {
  struct Case {
    float width, height;
    int boxWidth, boxHeight;
  };
  // Quarter octaves, 2^(n/4) rounded up: ... 64, 77 ... 216, 256, 305, 363 ...
  const Case cases[] = {
      {257.5f, 60.0f, 305, 64},   // a tile's art at scale 1
      {300.0f, 75.0f, 305, 77},   // a wider window: the same width step
      {321.9f, 75.0f, 363, 77},   // interface size "large": the next step
      {256.0f, 64.0f, 256, 64},   // a step itself
      {104.0f, 144.0f, 108, 153}, // the Details portrait
      {0.0f, 1.0f, 1, 1},
  };
  for (const Case& c : cases) {
    PixelSize box = coverBox(c.width, c.height);
    EXPECT_EQ(box.width, c.boxWidth) << c.width;
    EXPECT_EQ(box.height, c.boxHeight) << c.height;
  }
}

TEST(CoverSize, KeptJustLargeEnoughToFillTheBoxNeverLarger) {
  struct Case {
    int width, height;
    PixelSize box;
    int keptWidth, keptHeight;
  };
  const Case cases[] = {
      {1920, 1080, {305, 64}, 305, 172},  // a background on a tile: the width decides
      {600, 900, {305, 64}, 305, 458},    // a portrait cover on a tile
      {600, 900, {108, 153}, 108, 162},   // the same in the Details portrait
      {400, 200, {216, 153}, 306, 153},   // the height decides
      {64, 64, {305, 64}, 64, 64},        // a small icon stays as it is
      {400, 200, {400, 200}, 400, 200},
      {0, 10, {305, 64}, 0, 0},
  };
  for (const Case& c : cases) {
    PixelSize kept = coverKeptSize(c.width, c.height, c.box);
    EXPECT_EQ(kept.width, c.keptWidth) << c.width << "x" << c.height;
    EXPECT_EQ(kept.height, c.keptHeight) << c.width << "x" << c.height;
  }
}

TEST(ShrinkRgba, AveragesByAreaWithColoursWeightedByAlpha) {
  // Row 0: opaque red, transparent green, opaque blue. Row 1: opaque white three times.
  const uint8_t from[] = {255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                          255, 255, 255, 255};
  // 3 by 2 to 2 by 1: each target pixel takes one and a half columns of both rows.
  uint8_t to[8] = {};
  shrinkRgba(from, {3, 2}, to, {2, 1});
  // Left: red over 1/3 of the area, the transparent green over 1/6 (it adds no
  // colour), white over 1/2. Alpha 255 x 5/6 = 212.5; green and blue
  // (255 x 1/2) / (5/6) = 153, where unweighted means would give 128.
  const uint8_t expected[] = {255, 153, 153, 213, 153, 153, 255, 213};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(int(to[i]), int(expected[i])) << i;

  // A whole picture of one colour stays that colour at any size.
  std::vector<uint8_t> plain(7 * 5 * 4);
  for (size_t i = 0; i < plain.size(); i += 4) plain[i] = 200, plain[i + 1] = 100, plain[i + 2] = 50, plain[i + 3] = 255;
  std::vector<uint8_t> small(3 * 2 * 4);
  shrinkRgba(plain.data(), {7, 5}, small.data(), {3, 2});
  for (size_t i = 0; i < small.size(); i += 4) {
    EXPECT_EQ(small[i], 200);
    EXPECT_EQ(small[i + 1], 100);
    EXPECT_EQ(small[i + 2], 50);
    EXPECT_EQ(small[i + 3], 255);
  }
}

void drawTile(LauncherState& s, GameEntry& game, ImVec2 size) {
  loadCover(s, game, size);
  drawTileArt(s, ImGui::GetWindowDrawList(), ImVec2(0, 0), size, game, 1.0f);
}

bool drewPlaceholder() { return !verticesOfColour(paletteColour(0x080B13FFu)).empty(); }

TEST(LoadCover, BackgroundFirstOnceOnly) {
  CoverHarness h;
  LauncherState& s = h.ui.state;
  s.runs.captureMode = true;
  const std::string folder = makeTempFolder();
  const std::string wide = writePicture(folder + "/wide.png", 400, 200, 200, 100, 50);
  const std::string icon = writePicture(folder + "/icon.png", 16, 16, 200, 100, 50);
  struct Case {
    std::string background, icon;
    int width;  // 0: no textures
  };
  const Case cases[] = {
      {wide, icon, 400},
      {"", icon, 16},
      {"", "", 0},
      {folder + "/missing.png", icon, 0},
      {folder, "", 0},
  };
  for (const Case& c : cases) {
    s.library.games = {testGame("ember", GameState::Built)};
    GameEntry& game = s.library.games[0];
    game.editDetails().background = c.background;
    game.editDetails().icon = c.icon;
    // Drawn larger than the pictures, which are then kept at their own size.
    coverFrame(h.ui, [&game](LauncherState& st) { drawTile(st, game, ImVec2(500, 300)); });
    EXPECT_TRUE(game.coverTried);
    EXPECT_FALSE(game.coverPending);
    EXPECT_EQ(game.coverWidth, c.width) << c.background << " " << c.icon;
    EXPECT_EQ(game.coverTexture != nullptr, c.width > 0) << c.background;
    // The grey copy stands in only for a colour texture that could not be made.
    EXPECT_EQ(game.greyTexture, nullptr) << c.background;
    EXPECT_EQ(drewTexture(game.coverTexture), c.width > 0);
    if (c.width > 0) {
      EXPECT_EQ(game.coverHeight, c.width == 400 ? 200 : 16);
    }
    // A second frame asks for nothing, not even a retry with a file that now exists.
    SDL_Texture* first = game.coverTexture;
    game.editDetails().background = wide;
    coverFrame(h.ui, [&game](LauncherState& st) { drawTile(st, game, ImVec2(500, 300)); });
    EXPECT_EQ(game.coverTexture, first);
    EXPECT_FALSE(game.coverPending);
  }
}

// A named pipe as the picture file: the worker's read waits until the test writes it.
struct HeldPicture {
  std::string path;
  std::string bytes;
  explicit HeldPicture(const std::string& folder) : path(folder + "/held.png") {
    const std::string plain = writePicture(folder + "/plain.png", 640, 360, 30, 160, 90);
    std::ifstream in(plain, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
  }
  void release() const { std::ofstream(path, std::ios::binary) << bytes; }
};

TEST(LoadCover, ThePlaceholderShowsUntilThePictureIsReadyAndNoFrameWaits) {
  CoverHarness h;
  LauncherState& s = h.ui.state;
  const std::string folder = makeTempFolder();
  const HeldPicture held(folder);
  s.library.games = {testGame("ember", GameState::Built)};
  s.library.games[0].editDetails().background = held.path;
  GameEntry& game = s.library.games[0];
  const auto draw = [](LauncherState& st) { drawTile(st, st.library.games[0], ImVec2(258, 60)); };

  // The worker is stuck on the file: frames go on with the placeholder.
  for (int i = 0; i < 3; ++i) {
    coverFrame(h.ui, draw);
    EXPECT_TRUE(game.coverPending);
    EXPECT_EQ(game.coverTexture, nullptr);
    EXPECT_TRUE(drewPlaceholder());
  }
  held.release();
  ASSERT_TRUE(framesUntilSettled(h.ui, draw));
  ASSERT_NE(game.coverTexture, nullptr);
  EXPECT_TRUE(drewTexture(game.coverTexture));
  EXPECT_FALSE(drewPlaceholder());
  // 640 by 360 kept at what a 258 by 60 box needs: 305 wide.
  EXPECT_EQ(game.coverWidth, 305);
  EXPECT_EQ(game.coverHeight, 172);
}

TEST(LoadCover, CaptureModeShowsThePictureInTheFrameThatAsksForIt) {
  CoverHarness h;
  LauncherState& s = h.ui.state;
  s.runs.captureMode = true;
  const std::string folder = makeTempFolder();
  s.library.games = {testGame("ember", GameState::Built)};
  s.library.games[0].editDetails().background = writePicture(folder + "/art.png", 1920, 1080, 30, 160, 90);
  coverFrame(h.ui, [](LauncherState& st) { drawTile(st, st.library.games[0], ImVec2(258, 60)); });
  const GameEntry& game = s.library.games[0];
  EXPECT_FALSE(game.coverPending);
  EXPECT_TRUE(drewTexture(game.coverTexture));
  EXPECT_FALSE(drewPlaceholder());
}

TEST(LoadCover, ALargerDrawnSizeReloadsInTheBackgroundShowingTheSmallerMeanwhile) {
  CoverHarness h;
  LauncherState& s = h.ui.state;
  const std::string folder = makeTempFolder();
  s.library.games = {testGame("ember", GameState::Built)};
  s.library.games[0].editDetails().background = writePicture(folder + "/art.png", 1920, 1080, 30, 160, 90);
  GameEntry& game = s.library.games[0];
  ImVec2 size(258, 60);
  const auto draw = [&size](LauncherState& st) { drawTile(st, st.library.games[0], size); };
  ASSERT_TRUE(framesUntilSettled(h.ui, draw));
  SDL_Texture* small = game.coverTexture;
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(game.coverWidth, 305);

  // Within the same step of the ladder nothing is asked for.
  size = ImVec2(300, 62);
  coverFrame(h.ui, draw);
  EXPECT_FALSE(game.coverPending);
  // A larger step: the smaller picture is drawn until the larger one is in.
  size = ImVec2(330, 75);
  coverFrame(h.ui, draw);
  EXPECT_TRUE(game.coverPending);
  EXPECT_TRUE(drewTexture(small));
  ASSERT_TRUE(framesUntilSettled(h.ui, draw));
  EXPECT_NE(game.coverTexture, nullptr);
  EXPECT_EQ(game.coverWidth, 363);
  EXPECT_TRUE(drewTexture(game.coverTexture));
  // A smaller size again keeps the larger picture.
  size = ImVec2(258, 60);
  coverFrame(h.ui, draw);
  EXPECT_FALSE(game.coverPending);
  EXPECT_EQ(game.coverWidth, 363);
}

TEST(CoverBudget, TheLeastRecentlyDrawnGoFirstAndComeBackWhenDrawn) {
  CoverHarness h;
  LauncherState& s = h.ui.state;
  s.runs.captureMode = true;
  const std::string folder = makeTempFolder();
  // Two games' pictures fit in the budget, a third does not.
  const int side = static_cast<int>(std::sqrt(static_cast<double>(kCoverBudgetBytes) * 0.4 / 4.0));
  for (const char* id : {"ash", "coral", "ember"}) {
    s.library.games.push_back(testGame(id, GameState::Built));
    s.library.games.back().editDetails().background = writePicture(folder + "/" + id + ".png", side, side, 30, 160, 90);
  }
  std::vector<GameEntry>& games = s.library.games;
  const auto drawOnly = [&h](size_t i) {
    coverFrame(h.ui, [i](LauncherState& st) { drawTile(st, st.library.games[i], ImVec2(2000, 2000)); });
  };
  drawOnly(0);
  drawOnly(1);
  ASSERT_EQ(coverBytes(games[0]), static_cast<size_t>(side) * side * 4);
  drawOnly(2);
  EXPECT_GT(coverBytes(games[0]) + coverBytes(games[1]) + coverBytes(games[2]), kCoverBudgetBytes);
  // The next frame's fold lets the least recently drawn go.
  drawOnly(2);
  EXPECT_EQ(games[0].coverTexture, nullptr);
  EXPECT_FALSE(games[0].coverTried);
  EXPECT_NE(games[1].coverTexture, nullptr);
  EXPECT_NE(games[2].coverTexture, nullptr);
  // Back in view, it is loaded again, and now the second is the oldest.
  drawOnly(0);
  EXPECT_TRUE(drewTexture(games[0].coverTexture));
  drawOnly(0);
  EXPECT_EQ(games[1].coverTexture, nullptr);
  EXPECT_NE(games[0].coverTexture, nullptr);
  EXPECT_NE(games[2].coverTexture, nullptr);
  EXPECT_LE(coverBytes(games[0]) + coverBytes(games[1]) + coverBytes(games[2]), kCoverBudgetBytes);
}

TEST(CoverBudget, EverythingOneFrameDrawsStaysEvenOverTheBudget) {
  CoverHarness h;
  LauncherState& s = h.ui.state;
  s.runs.captureMode = true;
  const std::string folder = makeTempFolder();
  const int side = static_cast<int>(std::sqrt(static_cast<double>(kCoverBudgetBytes) * 0.4 / 4.0));
  for (const char* id : {"ash", "coral", "ember"}) {
    s.library.games.push_back(testGame(id, GameState::Built));
    s.library.games.back().editDetails().background = writePicture(folder + "/" + id + ".png", side, side, 30, 160, 90);
  }
  const auto drawAll = [](LauncherState& st) {
    for (GameEntry& g : st.library.games) drawTile(st, g, ImVec2(2000, 2000));
  };
  for (int i = 0; i < 3; ++i) coverFrame(h.ui, drawAll);
  for (const GameEntry& g : s.library.games) {
    EXPECT_TRUE(drewTexture(g.coverTexture)) << g.id;
  }
}

TEST(LoadCover, AReloadedLibraryKeepsItsPicturesAndThoseUnderWay) {
  CoverHarness h;
  LauncherState& s = h.ui.state;
  const std::string folder = makeTempFolder();
  const std::string art = writePicture(folder + "/art.png", 640, 360, 30, 160, 90);
  const HeldPicture held(folder);
  s.places.libraryPath = folder + "/library.json";
  const std::string games = R"({"id":"ash","title":"Ash","art":{"background":")" + art +
                            R"("}},{"id":"ember","title":"Ember","art":{"background":")" + held.path + R"("}})";
  writeFile(s.places.libraryPath, R"({"games":[)" + games + "]}");
  s.library = readLibrary(s.places.libraryPath);
  const auto draw = [](LauncherState& st) {
    for (GameEntry& g : st.library.games) drawTile(st, g, ImVec2(258, 60));
  };
  // Ash's picture is in; ember's waits on its file.
  for (int i = 0; i < 120000 / 5 && !s.library.games[0].coverTexture; ++i) {
    coverFrame(h.ui, draw);
    SDL_Delay(5);
  }
  SDL_Texture* ash = s.library.games[0].coverTexture;
  ASSERT_NE(ash, nullptr);
  ASSERT_TRUE(s.library.games[1].coverPending);

  writeFile(s.places.libraryPath, R"({"games":[{"id":"new","title":"New"},)" + games + "]}");
  reloadLibrary(s);
  ASSERT_EQ(s.library.games.size(), 3u);
  coverFrame(h.ui, draw);
  EXPECT_EQ(s.library.games[1].coverTexture, ash);
  EXPECT_TRUE(drewTexture(ash));
  {
    std::lock_guard<std::mutex> hold(s.coverMailbox->lock);
    EXPECT_TRUE(s.coverMailbox->wanted.empty());
  }
  held.release();
  ASSERT_TRUE(framesUntilSettled(h.ui, draw));
  EXPECT_TRUE(drewTexture(s.library.games[2].coverTexture));
  EXPECT_EQ(s.library.games[1].coverTexture, ash);
}

}  // namespace
