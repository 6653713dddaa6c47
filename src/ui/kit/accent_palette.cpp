/*
 * Lays a game's accent colours over a copy of a palette and makes such a palette current for a
 * scope. Drawing code reads the palette through the state's pointer, so swapping that pointer
 * recolours whatever is drawn until the scope ends.
 */
#include "ui/kit/accent_palette.h"

#include "ui/launcher_state.h"

namespace {

struct AccentRow {
  const char* id;
  uint32_t fill, fillHover, fillActive, darkAccent, lightAccent;
};

constexpr AccentRow kAccents[] = {
    {"ember", 0xAD4B10FFu, 0x95400EFFu, 0x7D360CFFu, 0xFFAE7BFFu, 0xA24100FFu},
    {"flint", 0x1B6C72FFu, 0x175D62FFu, 0x134E52FFu, 0x92DDE3FFu, 0x1B6C72FFu},
    {"garnet", 0x245EACFFu, 0x1F5194FFu, 0x1A447CFFu, 0x92D0FFFFu, 0x245EACFFu},
    {"jade", 0x3C7028FFu, 0x346022FFu, 0x2B511DFFu, 0xA7E094FFu, 0x3C7028FFu},
    {"onyx", 0x9B4034FFu, 0x85372DFFu, 0x702E25FFu, 0xFFAE9DFFu, 0x9B4034FFu},
    {"opal", 0x7045A2FFu, 0x603B8BFFu, 0x513275FFu, 0xE1B5FFFFu, 0x7045A2FFu},
    {"collection", 0x4B5C93FFu, 0x404F7EFFu, 0x36426AFFu, 0xB6CCFFFFu, 0x4B5C93FFu},
    {"slate", 0x9A5819FFu, 0x844C15FFu, 0x6F3F12FFu, 0xFFBB81FFu, 0x92500DFFu},
    {"cobalt", 0x3D669EFFu, 0x345888FFu, 0x2C4972FFu, 0xA3D1FFFFu, 0x3B649CFFu},
    {"amber", 0x944338FFu, 0x7F3A30FFu, 0x6B3028FFu, 0xFFB2A3FFu, 0x944338FFu},
    {"coral", 0x8E4B20FFu, 0x7A401CFFu, 0x663617FFu, 0xFFBA8EFFu, 0x8E4B20FFu},
};

// accentPalette recognises a dark palette by exactly this background, so it must match the dark
// theme's own value; any other background gets the light accent text.
constexpr uint32_t kDarkBackground = 0x0C101AFFu;

}  // namespace

Palette accentPalette(const Palette& palette, const std::string& gameId) {
  Palette copy = palette;
  for (const AccentRow& row : kAccents) {
    if (gameId != row.id) continue;
    copy.colours[PalAccent] = row.fill;
    copy.colours[PalAccentHover] = row.fillHover;
    copy.colours[PalAccentActive] = row.fillActive;
    copy.colours[PalOnAccent] = 0xFFFFFFFFu;
    copy.colours[PalAccentText] = palette[PalBackground] == kDarkBackground ? row.darkAccent : row.lightAccent;
    break;
  }
  return copy;
}

// The palette is copied into the object and the state points at that copy, so the caller's may be
// a temporary. Nested scopes must end in reverse order, as locals do, for each to restore the
// right pointer.
ScopedPalette::ScopedPalette(LauncherState& target, const Palette& laid)
    : state(target), saved(target.appearance.paletteCurrent), palette(laid) {
  state.appearance.paletteCurrent = &palette;
}

ScopedPalette::~ScopedPalette() { state.appearance.paletteCurrent = saved; }
