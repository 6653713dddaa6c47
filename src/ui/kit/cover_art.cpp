/*
 * Requests a game's cover when it is drawn and paints either its texture or a placeholder made of
 * a gradient, a planet, stars and text. loadCover works on the game entry's cover fields, which
 * the loader's install step also writes, and queues a request only when no picture was tried or a
 * sharper one is needed. The two draw functions only read the entry: whatever texture it holds at
 * that moment decides between picture and placeholder. Placeholder measures are fractions of the
 * box or multiples of the UI scale.
 */
#include "ui/kit/cover_art.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "library/game_status.h"
#include "ui/kit/accent_palette.h"
#include "ui/kit/cover_loader.h"
#include "ui/kit/kit.h"
#include "ui/launcher_state.h"
#include "ui/kit/starfield.h"

namespace {

constexpr uint32_t kGradientEnd = 0x080B13FFu;
constexpr uint32_t kPlanetDisc = 0xFFD65C19u;
constexpr uint32_t kPlanetRing = 0xFFD65C8Cu;
constexpr uint32_t kOuterRing = 0x96BADE3Fu;
constexpr uint32_t kMoon = 0xFF9A1EFFu;
constexpr uint32_t kTileCaptionBright = 0xEDF0F7FFu;
constexpr uint32_t kTileYear = 0xAAB7CBFFu;
constexpr uint32_t kPortraitBand = 0x171D2DFFu;
constexpr uint32_t kPortraitTitle = 0xEDF0F7FFu;
constexpr float kPi = std::numbers::pi_v<float>;
// A capture shows every picture its frame draws; a file that takes longer is
// left to the placeholder.
constexpr std::chrono::milliseconds kCaptureCoverWait{10000};

// Null when neither texture exists, which is what sends the callers to the placeholder.
SDL_Texture* shownTexture(const GameEntry& game) {
  return game.coverTexture ? game.coverTexture : game.greyTexture;
}

// Needs a texture and the cover size recorded with it, since coverUv divides by the picture's
// height.
void showCover(ImDrawList* dl, ImVec2 min, ImVec2 max, const GameEntry& game) {
  CoverUv uv = coverUv(max.x - min.x, max.y - min.y, game.coverWidth, game.coverHeight);
  ImTextureID id = static_cast<ImTextureID>(reinterpret_cast<intptr_t>(shownTexture(game)));
  dl->AddImage(ImTextureRef(id), min, max, uv.uv0, uv.uv1);
}

// Paints each corner outside a quarter circle in the card colour.
void roundCorners(const LauncherState& state, ImDrawList* dl, ImVec2 min, ImVec2 max, float radius, int segments) {
  ImU32 colour = paletteColour((*state.appearance.paletteCurrent)[PalCardBg]);
  struct Corner {
    ImVec2 point, centre;
    float from;
  };
  const Corner corners[] = {
      {min, ImVec2(min.x + radius, min.y + radius), kPi},
      {ImVec2(max.x, min.y), ImVec2(max.x - radius, min.y + radius), 1.5f * kPi},
      {max, ImVec2(max.x - radius, max.y - radius), 0.0f},
      {ImVec2(min.x, max.y), ImVec2(min.x + radius, max.y - radius), 0.5f * kPi},
  };
  for (const Corner& c : corners) {
    // The corner point must come first: the outline is not convex, and the fill fans out from the
    // first point, from which the whole arc is visible. Angles run clockwise because y points
    // down, so the top left arc goes from pi to 1.5 pi.
    dl->PathLineTo(c.point);
    dl->PathArcTo(c.centre, radius, c.from, c.from + 0.5f * kPi, segments);
    dl->PathFillConvex(colour);
  }
}

// Lengths arrive already sized to the box, so drawPlanet applies the UI scale to line widths only.
struct Planet {
  ImVec2 centre;
  float radius, outerRadius, moonRadius;
  ImVec2 moonOffset;
  int segments;
};

void drawPlanet(const LauncherState& state, ImDrawList* dl, const Planet& p, float f) {
  const float s = state.appearance.uiScale;
  dl->AddCircleFilled(p.centre, p.radius, paletteColour(fadeColour(kPlanetDisc, f)), p.segments);
  dl->AddCircle(p.centre, p.radius, paletteColour(fadeColour(kPlanetRing, f)), p.segments, 1.5f * s);
  dl->AddCircle(p.centre, p.outerRadius, paletteColour(fadeColour(kOuterRing, f)), p.segments, 1.0f * s);
  dl->AddCircleFilled(ImVec2(p.centre.x + p.moonOffset.x, p.centre.y + p.moonOffset.y), p.moonRadius,
                      paletteColour(fadeColour(kMoon, f)), 12);
}

void text(ImDrawList* dl, ImFont* font, float size, ImVec2 at, uint32_t colour, const std::string& t,
          float wrap = 0.0f) {
  dl->AddText(font, size, at, paletteColour(colour), t.data(), t.data() + t.size(), wrap);
}

}  // namespace

void loadCover(LauncherState& state, GameEntry& game, ImVec2 drawn) {
  // Set before any early return: the loader reads it to decide which queued requests to drop and
  // which textures may be released.
  game.coverDrawnFrame = ImGui::GetFrameCount();
  if (game.coverPending) return;
  const std::string& file = coverFile(game);
  // Without a renderer no texture can be made.
  if (file.empty() || !state.renderer) {
    game.coverTried = true;
    return;
  }
  const ImVec2 density = ImGui::GetIO().DisplayFramebufferScale;
  // Scaled to framebuffer pixels, so a dense display gets a sharper picture: 100 GUI units at
  // density 2 ask for at least 200 pixels.
  PixelSize box = coverBox(drawn.x * density.x, drawn.y * density.y);
  const bool loaded = game.coverTexture || game.greyTexture;
  // After a first try, only a loaded picture that was shrunk is asked for again, and only when the
  // box outgrows the one it was made for on either side.
  if (game.coverTried && !(loaded && !game.coverFullSize &&
                           (box.width > game.coverBoxWidth || box.height > game.coverBoxHeight))) {
    return;
  }
  // Keeps the larger of each side, so that a game drawn in two shapes does not reload back and
  // forth: an old box of 200 by 100 and a new one of 150 by 150 give 200 by 150.
  if (loaded) box = {std::max(box.width, game.coverBoxWidth), std::max(box.height, game.coverBoxHeight)};
  game.coverTried = true;
  game.coverPending = true;
  queueCover(state, {game.id, file, box});
  if (state.runs.captureMode) awaitCovers(state, kCaptureCoverWait);
}

CoverUv coverUv(float boxWidth, float boxHeight, int pictureWidth, int pictureHeight) {
  float a = boxWidth / boxHeight;
  float p = static_cast<float>(pictureWidth) / static_cast<float>(pictureHeight);
  // A picture wider than the box keeps its full height and loses its sides: 200 by 100 in a square
  // box has p 2 and a 1, so u runs from 0.25 to 0.75. Otherwise the same is done with v. The
  // heights and the picture's width must not be zero.
  if (p > a) return {ImVec2(0.5f - a / (2.0f * p), 0.0f), ImVec2(0.5f + a / (2.0f * p), 1.0f)};
  return {ImVec2(0.0f, 0.5f - p / (2.0f * a)), ImVec2(1.0f, 0.5f + p / (2.0f * a))};
}

void drawTileArt(const LauncherState& state, ImDrawList* dl, ImVec2 min, ImVec2 max, const GameEntry& game,
                 float f) {
  if (shownTexture(game)) {
    showCover(dl, min, max, game);
    return;
  }
  const float s = state.appearance.uiScale;
  const float h = max.y - min.y;
  // Built on kDarkPalette rather than the current palette, to suit the fixed dark end of the
  // gradient.
  const Palette accent = accentPalette(kDarkPalette, game.id);
  dl->PushClipRect(min, max, true);
  ImU32 left = paletteColour(fadeColour(accent[PalAccent], f));
  ImU32 right = paletteColour(kGradientEnd);
  dl->AddRectFilledMultiColor(min, max, left, right, right, left);
  starfield(state, dl, min, max, static_cast<uint32_t>(game.order + 17),
            static_cast<int>((max.x - min.x) / 22.0f + 8.0f), f);
  // The planet overhangs the tile and relies on the clip: at height 100 its centre is 62 down with
  // radius 55, so the disc reaches 117. The moon's offset puts it about 74 from the centre, nearly
  // on the outer ring at 75.
  drawPlanet(state, dl,
             {ImVec2(max.x - 1.05f * h, min.y + 0.62f * h), 0.55f * h, 0.75f * h, 0.07f * h,
              ImVec2(-0.525f * h, -0.525f * h), 40},
             f);
  std::string series = splitTitle(game.title).series;
  // A title without a series part gets a fixed caption, so this line is not left blank.
  if (series.empty()) series = "Brakkus";
  text(dl, state.appearance.fonts[FontSemiBold], 12.0f * s, ImVec2(min.x + 12.0f * s, min.y + 9.6f * s),
       f > 0.5f ? kTileCaptionBright : accent[PalAccentText], series);
  // Room for any 32-bit int: at most 11 characters and the terminator.
  char year[16];
  std::snprintf(year, sizeof year, "%d", game.year);
  text(dl, state.appearance.fonts[FontRegular], 13.0f * s, ImVec2(min.x + 12.0f * s, max.y - 9.6f * s - 13.0f * s), kTileYear,
       year);
  dl->PopClipRect();
  roundCorners(state, dl, min, max, 8.0f * s, 6);
}

void drawPortraitArt(const LauncherState& state, ImDrawList* dl, ImVec2 min, ImVec2 max, const GameEntry& game) {
  const float s = state.appearance.uiScale;
  const float w = max.x - min.x;
  dl->PushClipRect(min, max, true);
  if (shownTexture(game)) {
    showCover(dl, min, max, game);
  } else {
    const Palette accent = accentPalette(kDarkPalette, game.id);
    ImU32 top = paletteColour(accent[PalAccent]);
    ImU32 bottom = paletteColour(kGradientEnd);
    dl->AddRectFilledMultiColor(min, max, top, top, bottom, bottom);
    const float h = max.y - min.y;
    drawPlanet(state, dl,
               {ImVec2(min.x + 0.5f * w, min.y + 0.36f * h), 0.3f * w, 0.4f * w, 0.035f * w,
                ImVec2(0.28f * w, -0.28f * w), 48},
               1.0f);
    starfield(state, dl, min, max, static_cast<uint32_t>(game.order + 17), static_cast<int>(w / 14.0f + 14.0f),
              1.0f);

    TitleParts parts = splitTitle(game.title);
    ImFont* nameFont = state.appearance.fonts[FontBold];
    const float nameSize = 15.2f * s;
    const float wrap = w - 12.8f * s;
    // Measured before drawing because the band grows upwards from the bottom edge with the wrapped
    // name.
    const float nameHeight = textSize(nameFont, nameSize, parts.name, wrap).y;
    const float gap = parts.series.empty() ? 0.0f : 4.0f * s + 9.2f * s;
    // With scale 1, a name 30 high and a series line, the gap is 13.2 and the band 54.4 high; the
    // name starts 15.2 below its top, leaving 9.2 under it.
    const float bandTop = max.y - 11.2f * s - nameHeight - gap;
    dl->AddRectFilled(ImVec2(min.x, bandTop), max, paletteColour(kPortraitBand));
    const ImVec2 at(min.x + 6.4f * s, bandTop + 2.0f * s);
    if (!parts.series.empty()) text(dl, state.appearance.fonts[FontSemiBold], 9.2f * s, at, accent[PalAccentText], parts.series);
    text(dl, nameFont, nameSize, ImVec2(at.x, at.y + gap), kPortraitTitle, parts.name, wrap);
  }
  dl->PopClipRect();
  roundCorners(state, dl, min, max, 6.0f * s, 8);
}
