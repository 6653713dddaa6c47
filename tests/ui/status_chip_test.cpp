/*
 * Checks three ways the launcher turns names into colour and text: accent palettes, playability
 * labels and the drawn status line. The first two are compared as plain values with no GUI
 * context. The status line needs a UiHarness frame, and its label is found afterwards by the
 * colour of its vertices. The case tables hold their palettes by reference, so a result can be
 * compared with the very palette it was made from.
 */
#include <gtest/gtest.h>

#include "ui/kit/accent_palette.h"
#include "ui/kit/status_chip.h"
#include "ui/ui_fixture.h"

namespace {

// Both ends of the range are left out of the comparison. The bound 33 covers entries 0 to 32 and
// has to grow with the palette, or a new last entry goes unchecked.
void expectSameOutside(const Palette& a, const Palette& b, int from, int to) {
  for (int i = 0; i < 33; ++i) {
    if (i < from || i > to) {
      EXPECT_EQ(a[i], b[i]) << "entry " << i;
    }
  }
}

TEST(AccentPalette, DarkAndLightAccent) {
  struct Case {
    const Palette& source;
    const char* id;
    uint32_t fill, hover, active, accentText;
  };
  // "ember" has the same fill, hover and active on both palettes, while its text is 0xFFAE7B on
  // dark and 0xA24100 on light.
  const Case cases[] = {
      {kDarkPalette, "ember", 0xAD4B10FFu, 0x95400EFFu, 0x7D360CFFu, 0xFFAE7BFFu},
      {kLightPalette, "ember", 0xAD4B10FFu, 0x95400EFFu, 0x7D360CFFu, 0xA24100FFu},
      {kDarkPalette, "slate", 0x9A5819FFu, 0x844C15FFu, 0x6F3F12FFu, 0xFFBB81FFu},
      {kLightPalette, "cobalt", 0x3D669EFFu, 0x345888FFu, 0x2C4972FFu, 0x3B649CFFu},
      {kLightPalette, "coral", 0x8E4B20FFu, 0x7A401CFFu, 0x663617FFu, 0x8E4B20FFu},
      {kDarkPalette, "collection", 0x4B5C93FFu, 0x404F7EFFu, 0x36426AFFu, 0xB6CCFFFFu},
  };
  for (const Case& c : cases) {
    Palette p = accentPalette(c.source, c.id);
    EXPECT_EQ(p[PalAccent], c.fill) << c.id;
    EXPECT_EQ(p[PalAccentHover], c.hover) << c.id;
    EXPECT_EQ(p[PalAccentActive], c.active) << c.id;
    EXPECT_EQ(p[PalOnAccent], 0xFFFFFFFFu) << c.id;
    EXPECT_EQ(p[PalAccentText], c.accentText) << c.id;
    expectSameOutside(p, c.source, PalAccent, PalAccentText);
  }
}

TEST(AccentPalette, TheDarkAccentFollowsTheBackgroundEntry) {
  // An accent copy of a light palette with a dark background, as the cover art
  // builds over the dark palette; and text on accent is white whatever the source.
  Palette odd = kLightPalette;
  odd.colours[PalBackground] = 0x0C101AFFu;
  // Black is planted here so that a value merely carried over from the source would fail the last
  // check.
  odd.colours[PalOnAccent] = 0x000000FFu;
  Palette p = accentPalette(odd, "jade");
  EXPECT_EQ(p[PalAccentText], 0xA7E094FFu);
  EXPECT_EQ(p[PalOnAccent], 0xFFFFFFFFu);
}

TEST(AccentPalette, OtherIdsLeaveThePaletteUnchanged) {
  // These are near misses by case or a trailing space, since "ember" and "collection" are real
  // ids; the match has to be exact.
  for (const char* id : {"", "Collection", "COLLECTION", "ember ", "nova"}) {
    Palette p = accentPalette(kDarkPalette, id);
    EXPECT_EQ(p.colours, kDarkPalette.colours) << id;
  }
}

TEST(Playability, LabelsAndWhichPaletteColours) {
  // Distinct sources show which palette each colour is read from.
  Palette current = kLightPalette;
  Palette base = kDarkPalette;
  struct Case {
    const char* word;
    const char* label;
    uint32_t colour;
  };
  // The in-game row alone reads the base palette, so swapping the two arguments fails the test.
  const Case cases[] = {
      {"boots", "Boots", current[PalWarningText]},         {"menus", "Menus", current[PalWarningText]},
      {"in_game", "In game", base[PalAccentText]},         {"playable", "Playable", current[PalSuccessText]},
      {"completed", "Completed", current[PalSuccessText]}, {"not_built", "Not built", current[PalMutedText]},
  };
  for (const Case& c : cases) {
    auto label = playabilityLabel(c.word, current, base);
    ASSERT_TRUE(label.has_value()) << c.word;
    EXPECT_EQ(label->text, c.label);
    EXPECT_EQ(label->colour, c.colour) << c.word;
  }
  for (const char* other : {"", "Playable", "in game", "broken"}) {
    EXPECT_FALSE(playabilityLabel(other, current, base).has_value()) << other;
  }
}

TEST(StatusLine, ItsBlockHoldsTheIconAndTheLabel) {
  for (GameState state : {GameState::Built, GameState::NotPorted, GameState::WrongVersion}) {
    UiHarness ui;
    GameEntry game = testGame("g", state);
    game.digital = true;
    ImVec2 blockMax;
    float next = 0.0f;
    runFrame(ui, [&](LauncherState& st) {
      ImGui::SetCursorScreenPos(ImVec2(20, 20));
      drawStatusLine(st, game, 18.0f);
      // This reads the last item submitted, so the status line has to leave its whole block as
      // that item.
      blockMax = ImGui::GetItemRectMax();
      next = ImGui::GetCursorScreenPos().y;
    });
    Bounds label = boundsOf(verticesOfColour(paletteColour(kDarkPalette[PalText])));
    ASSERT_FALSE(label.empty()) << statusLabel(game);
    EXPECT_LE(label.max.x, blockMax.x + 1.0f) << statusLabel(game);
    EXPECT_GE(next, label.max.y) << statusLabel(game);
  }
}

}  // namespace
