#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ui/kit/font_roles.h"
#include "ui/kit/kit.h"
#include "ui/kit/settings_row.h"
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

// One row at (20, 20) on a card `width` wide; its places.
RowPlaces drawOneRow(UiHarness& ui, float width, const RowText& text, const std::vector<ImVec2>& controls,
                     const RowOptions& options = {}) {
  RowPlaces places;
  runFrame(ui, [&](LauncherState& st) {
    ImGui::SetCursorScreenPos(ImVec2(20, 20));
    Card card;
    beginCard(card, width);
    places = beginSettingRow(st, card, text, controls, options);
    endSettingRow(card, places);
    endCard(st, card);
  });
  return places;
}

TEST(CardRow, ControlsGoUnderTheTextWhenItsColumnWouldBeTooNarrow) {
  // One 100-wide control: the text column beside it is width - 28 - 100 - 14.
  struct Case {
    float width;
    bool forcedUnder;
    bool under;
  };
  for (Case c : {Case{363.0f, false, false}, Case{361.0f, false, true}, Case{700.0f, true, true}}) {
    UiHarness ui;
    const RowText text{"Title", "", "A line under the title", kDarkPalette[PalMutedText]};
    const RowPlaces places = drawOneRow(ui, c.width, text, {ImVec2(100, 38)}, {.controlsUnder = c.forcedUnder});
    ASSERT_EQ(places.controls.size(), 1u);
    EXPECT_EQ(places.controlsUnder, c.under) << c.width;
    if (c.under) {
      // Under the texts (title 17, gap 2, line 15), at the text's left edge.
      EXPECT_FLOAT_EQ(places.controls[0].x, 20.0f + 14.0f) << c.width;
      EXPECT_FLOAT_EQ(places.controls[0].y, 20.0f + 10.0f + 17.0f + 2.0f + 15.0f + 8.0f) << c.width;
      EXPECT_FLOAT_EQ(places.bottom, places.controls[0].y + 38.0f + 10.0f) << c.width;
    } else {
      // At the right edge, centred in the row the 38-high band makes 58 high.
      EXPECT_FLOAT_EQ(places.controls[0].x, 20.0f + c.width - 14.0f - 100.0f) << c.width;
      EXPECT_FLOAT_EQ(places.controls[0].y, 20.0f + 10.0f) << c.width;
      EXPECT_FLOAT_EQ(places.bottom, 20.0f + 58.0f) << c.width;
    }
  }
}

TEST(CardRow, ControlsSitTheGapApart) {
  struct Case {
    RowOptions options;
    float gap;
  };
  for (Case c : {Case{{}, 6.0f}, Case{{.controlGap = 10.0f}, 10.0f}}) {
    UiHarness ui;
    const RowPlaces places = drawOneRow(ui, 600.0f, {"Title", "", ""}, {ImVec2(50, 38), ImVec2(70, 38)}, c.options);
    ASSERT_EQ(places.controls.size(), 2u);
    EXPECT_FLOAT_EQ(places.controls[1].x - places.controls[0].x, 50.0f + c.gap);
    // The last one ends at the row's right margin.
    EXPECT_FLOAT_EQ(places.controls[1].x + 70.0f, 20.0f + 600.0f - 14.0f);
  }
}

TEST(CardRow, ALineWithoutATitleStartsAtTheTop) {
  UiHarness ui;
  const RowText note{"", "", "A note", kDarkPalette[PalErrorText]};
  const RowPlaces places = drawOneRow(ui, 600.0f, note, {ImVec2(80, 38)}, {.controlsUnder = true});
  ASSERT_EQ(places.controls.size(), 1u);
  // No gap for a missing title: padding, the 15-high line, the gap to the controls.
  EXPECT_FLOAT_EQ(places.controls[0].y, 20.0f + 10.0f + 15.0f + 8.0f);
}

TEST(CardRow, AKeptLineHoldsItsHeightWhileEmpty) {
  // A title that wraps to two lines makes the row taller than its minimum.
  const std::string title = "A title long enough to take two lines";
  auto rowHeight = [&](const std::string& line, bool kept) {
    UiHarness ui;
    RowText text{title, "", line, kDarkPalette[PalMutedText], RowLine::Path};
    text.lineKept = kept;
    const RowPlaces places = drawOneRow(ui, 200.0f, text, {});
    return places.bottom - places.top.y;
  };
  const float withLine = rowHeight("/a/path", false);
  EXPECT_FLOAT_EQ(rowHeight("", true), withLine);
  EXPECT_LT(rowHeight("", false), withLine - 10.0f);
}

TEST(CardRow, ThePillFollowsTheTitleInItsOwnColour) {
  UiHarness ui;
  const uint32_t chipColour = kDarkPalette[PalSuccessText];
  RowText text{"Disc", "Found", "", 0};
  text.chipColour = chipColour;
  drawOneRow(ui, 600.0f, text, {});
  const LauncherState& st = ui.state;
  const float titleWidth = measureText(st, kRowTitleFont, "Disc").x;
  const PillBox box = pillBox(st, "Found");
  Bounds title = boundsOf(verticesOfColour(paletteColour(kDarkPalette[PalText])));
  Bounds chip = boundsOf(verticesOfColour(paletteColour(chipColour)));
  ASSERT_FALSE(title.empty());
  ASSERT_FALSE(chip.empty());
  const float pillLeft = 20.0f + 14.0f + titleWidth + 10.0f;
  EXPECT_GT(chip.min.x, title.max.x);
  EXPECT_NEAR(chip.min.x, pillLeft + box.text.x, 2.0f);
  EXPECT_LT(chip.max.x, pillLeft + box.size.x);
}

}  // namespace
