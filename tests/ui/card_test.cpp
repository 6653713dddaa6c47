#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ui/kit.h"
#include "ui/ui_fixture.h"

namespace {

struct CardResult {
  float top = 0.0f, bottom = 0.0f;
  std::vector<float> rowTops;
};

CardResult drawCard(UiHarness& ui, int rows) {
  CardResult r;
  runFrame(ui, [&](LauncherState& st) {
    ImGui::SetCursorScreenPos(ImVec2(20, 20));
    r.top = 20.0f;
    Card card;
    beginCard(card, 400.0f);
    for (int i = 0; i < rows; ++i) {
      r.rowTops.push_back(ImGui::GetCursorScreenPos().y);
      factRow(st, card, "Row " + std::to_string(i), i == 1 ? "/a/long/path/to/the/game/files/EBOOT.BIN" : "", i == 1);
    }
    r.bottom = ImGui::GetCursorScreenPos().y;
    endCard(st, card);
  });
  return r;
}

// Heights of the border-coloured lines that cross the card's inside, away
// from its rounded top and bottom edges: the middle of each group of line
// vertices at the card's sides.
std::vector<float> separatorLines(const CardResult& r) {
  struct Group {
    float min, max;
  };
  std::vector<Group> groups;
  for (const ImDrawVert& v : verticesOfColour(paletteColour(kDarkPalette[PalBorder]))) {
    if (v.pos.y < r.top + 8.0f || v.pos.y > r.bottom - 8.0f) continue;
    auto g = std::find_if(groups.begin(), groups.end(),
                          [&](const Group& x) { return v.pos.y > x.min - 4.0f && v.pos.y < x.max + 4.0f; });
    if (g == groups.end()) {
      groups.push_back({v.pos.y, v.pos.y});
    } else {
      g->min = std::min(g->min, v.pos.y);
      g->max = std::max(g->max, v.pos.y);
    }
  }
  std::vector<float> ys;
  for (const Group& g : groups) ys.push_back((g.min + g.max) / 2.0f);
  std::sort(ys.begin(), ys.end());
  return ys;
}

TEST(Card, OneRowHasNoSeparator) {
  UiHarness ui;
  CardResult r = drawCard(ui, 1);
  EXPECT_FLOAT_EQ(r.bottom - r.top, 54.0f);
  EXPECT_TRUE(separatorLines(r).empty());
}

TEST(Card, ThreeRowsHaveTwoSeparatorsBetweenThem) {
  UiHarness ui;
  CardResult r = drawCard(ui, 3);
  ASSERT_EQ(r.rowTops.size(), 3u);
  std::vector<float> lines = separatorLines(r);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0], r.rowTops[1], 1.0f);
  EXPECT_NEAR(lines[1], r.rowTops[2], 1.0f);
  // Rows follow each other without a gap; a row with a value is taller.
  EXPECT_FLOAT_EQ(r.rowTops[1] - r.rowTops[0], 54.0f);
  EXPECT_GE(r.rowTops[2] - r.rowTops[1], 54.0f);
}

TEST(Card, BackgroundGoesBehindTheRows) {
  UiHarness ui;
  CardResult r = drawCard(ui, 2);
  int background = firstDrawnOfColour(paletteColour(kDarkPalette[PalCardBg]));
  int rowText = firstDrawnOfColour(paletteColour(kDarkPalette[PalText]));
  ASSERT_GE(background, 0);
  ASSERT_GE(rowText, 0);
  EXPECT_LT(background, rowText);
  Bounds bg = boundsOf(verticesOfColour(paletteColour(kDarkPalette[PalCardBg])));
  EXPECT_NEAR(bg.min.y, r.top, 1.0f);
  EXPECT_NEAR(bg.max.y, r.bottom, 1.0f);
}

TEST(FactRow, MonoValueIsShortenedFromTheLeft) {
  UiHarness ui;
  std::string shown;
  runFrame(ui, [&](LauncherState& st) {
    Card card;
    beginCard(card, 200.0f);
    factRow(st, card, "Program", "/a/long/path/to/the/game/files/EBOOT.BIN", true);
    endCard(st, card);
    shown = ellipsizeLeft("/a/long/path/to/the/game/files/EBOOT.BIN", 200.0f - 28.0f, st.appearance.fonts[FontMono], 14.0f);
  });
  ASSERT_EQ(shown.rfind("...", 0), 0u);
  // The row stays one value line high: the shortened value does not wrap.
  Bounds value = boundsOf(verticesOfColour(paletteColour(kDarkPalette[PalMutedText])));
  ASSERT_FALSE(value.empty());
  EXPECT_LT(value.max.y - value.min.y, 14.0f + 1.0f);
}

}  // namespace
