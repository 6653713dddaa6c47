/*
 * Draws the shared controls in in-process frames and measures what came out. A UiHarness holds the
 * launcher state and runFrame() calls a draw function. After that findItem() gives a control's
 * rectangle by its visible label, and verticesOfColour() with boundsOf() gives the area painted in
 * one palette colour. Tests that click keep their drawing in one lambda, because clickAt() has to
 * draw the same controls again to deliver the press. The text shorteners are checked against
 * measured font widths and UTF-8 character boundaries.
 */
#include "ui/kit/kit.h"

#include <gtest/gtest.h>

#include "ui/kit/font_roles.h"
#include "ui/ui_fixture.h"

namespace {

ImVec2 centreOf(const SubmittedItem& item) {
  return ImVec2((item.min.x + item.max.x) / 2.0f, (item.min.y + item.max.y) / 2.0f);
}
float widthOf(const SubmittedItem& item) { return item.max.x - item.min.x; }
float heightOf(const SubmittedItem& item) { return item.max.y - item.min.y; }

TEST(Button, AutomaticWidthsAtEveryScale) {
  for (const char* size : {"small", "normal", "large"}) {
    UiHarness ui;
    ui.state.appearance.interfaceSize = size;
    runFrame(ui, [](LauncherState& st) {
      // A size of 0 asks for the automatic width and height.
      drawButton(st, "Build##go", ButtonPrimary, ImVec2(0, 0));
      drawButton(st, "Open folder##of", ButtonSecondary, ImVec2(0, 0), IconFolder);
      drawButton(st, "##menu", ButtonQuiet, ImVec2(0, 0), IconMenu);
      drawButton(st, "##blank", ButtonSecondary, ImVec2(0, 0));
    });
    const LauncherState& st = ui.state;
    const float s = st.appearance.uiScale;
    const float label = textSize(roleFont(st, kButtonLabelFont), roleSize(st, kButtonLabelFont), "Build").x;
    const float folder = textSize(roleFont(st, kButtonLabelFont), roleSize(st, kButtonLabelFont), "Open folder").x;
    // A text button is its label plus 24 scaled pixels, an icon adds 26 more, and an icon without
    // text gives a square of 38. At a scale of 1.25 that is 30, 32.5 and 47.5. The part after "##"
    // is not measured: below, "Build" alone has to give the same width as "Build##go".
    EXPECT_FLOAT_EQ(buttonWidth(st, "Build##go", false), label + 24.0f * s);
    EXPECT_FLOAT_EQ(buttonWidth(st, "Open folder##of", true), folder + 24.0f * s + 26.0f * s);
    EXPECT_FLOAT_EQ(buttonWidth(st, "##menu", true), 38.0f * s);
    struct Case {
      const char* label;
      bool icon;
    };
    for (Case c : {Case{"Build", false}, Case{"Open folder", true}, Case{"", true}, Case{"", false}}) {
      const SubmittedItem* item = findItem(st, c.label);
      ASSERT_NE(item, nullptr) << c.label;
      EXPECT_NEAR(heightOf(*item), 38.0f * s, 1e-3f) << size;
      // Both buttons without visible text are listed under the empty label, so for them only the
      // common height is compared.
      if (c.label[0]) {
        EXPECT_NEAR(widthOf(*item), buttonWidth(st, c.label, c.icon), 1e-3f) << c.label << " " << size;
      }
    }
  }
}

TEST(Button, IconOnlyIsSquareWithTheIconCentred) {
  UiHarness ui;
  ui.state.appearance.interfaceSize = "large";
  runFrame(ui, [](LauncherState& st) {
    ImGui::SetCursorScreenPos(ImVec2(100, 100));
    drawButton(st, "##close", ButtonSecondary, ImVec2(0, 0), IconClose);
  });
  const SubmittedItem* item = findItem(ui.state, "");
  ASSERT_NE(item, nullptr);
  // 38 pixels at the scale of "large", 1.25, make 47.5 both ways.
  EXPECT_FLOAT_EQ(widthOf(*item), 38.0f * 1.25f);
  EXPECT_FLOAT_EQ(heightOf(*item), 38.0f * 1.25f);
  // The icon is found by its colour: the button has no text, so what is painted in PalText is the
  // icon.
  Bounds icon = boundsOf(verticesOfColour(paletteColour(kDarkPalette[PalText])));
  ASSERT_FALSE(icon.empty());
  ImVec2 c = centreOf(*item);
  EXPECT_NEAR((icon.min.x + icon.max.x) / 2.0f, c.x, 1.0f);
  EXPECT_NEAR((icon.min.y + icon.max.y) / 2.0f, c.y, 1.0f);
  // An 18 pixel icon at scale 1.25 is 22.5 wide. The 2 extra pixels leave room for soft edges.
  EXPECT_LT(icon.max.x - icon.min.x, 18.0f * 1.25f + 2.0f);
}

TEST(Button, DisabledPrimaryIsFadedAndDoesNotReact) {
  for (bool disabled : {true, false}) {
    UiHarness ui;
    bool pressed = false;
    auto draw = [&](LauncherState& st) {
      ImGui::SetCursorScreenPos(ImVec2(40, 40));
      if (disabled) ImGui::BeginDisabled();
      // The result is gathered with |= because clickAt() may draw several frames and only one of
      // them reports the press. A plain assignment would lose it.
      pressed |= drawButton(st, "Play##play", ButtonPrimary, ImVec2(0, 0));
      if (disabled) ImGui::EndDisabled();
    };
    runFrame(ui, draw);
    const SubmittedItem* item = findItem(ui.state, "Play");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->disabled, disabled);
    ImVec2 c = centreOf(*item);
    clickAt(ui, c, draw);
    EXPECT_EQ(pressed, !disabled);
    // The last frame was drawn after the release, idle and not hovered by a press.
    float alpha = disabled ? 0.5f : 1.0f;
    // The other strength is looked for too, so that a label drawn at both strengths, or at the
    // wrong one, does not pass.
    float otherAlpha = disabled ? 1.0f : 0.5f;
    EXPECT_FALSE(verticesOfColour(paletteColour(kDarkPalette[PalOnAccent], alpha)).empty());
    EXPECT_TRUE(verticesOfColour(paletteColour(kDarkPalette[PalOnAccent], otherAlpha)).empty());
    // The mouse is still over the button after the click. The enabled button therefore shows its
    // hover colour, while the disabled one keeps the plain accent at half strength.
    ImU32 fill = paletteColour(kDarkPalette[disabled ? PalAccent : PalAccentHover], alpha);
    EXPECT_FALSE(verticesOfColour(fill).empty());
  }
}

TEST(Button, VariantsFillByState) {
  UiHarness ui;
  auto draw = [](LauncherState& st) {
    ImGui::SetCursorScreenPos(ImVec2(40, 40));
    drawButton(st, "Quiet##q", ButtonQuiet, ImVec2(120, 0));
    // The last argument marks the button as chosen, which gives even a quiet button a background.
    drawButton(st, "Chosen##c", ButtonQuiet, ImVec2(120, 0), IconNone, true);
    drawButton(st, "Danger##d", ButtonDanger, ImVec2(120, 0));
  };
  runFrame(ui, draw);
  const Palette& p = kDarkPalette;
  Bounds selected = boundsOf(verticesOfColour(paletteColour(p[PalSecondaryActive])));
  ASSERT_FALSE(selected.empty());
  // The colour alone does not say which button has it. The top edge of the painted area ties it to
  // "Chosen".
  EXPECT_NEAR(selected.min.y, findItem(ui.state, "Chosen")->min.y, 1.0f);
  EXPECT_TRUE(verticesOfColour(paletteColour(p[PalSecondaryHover])).empty());
  EXPECT_FALSE(verticesOfColour(paletteColour(p[PalDanger])).empty());

  // A quiet button has no background until the mouse is over it.
  setMouse(centreOf(*findItem(ui.state, "Quiet")), false);
  runFrame(ui, draw);
  Bounds hovered = boundsOf(verticesOfColour(paletteColour(p[PalSecondaryHover])));
  ASSERT_FALSE(hovered.empty());
  EXPECT_NEAR(hovered.min.y, findItem(ui.state, "Quiet")->min.y, 1.0f);
}

TEST(SegmentedControl, SegmentsInATrackWhenWide) {
  UiHarness ui;
  int chosen = 0;
  bool changed = false;
  float below = 0.0f;
  auto draw = [&](LauncherState& st) {
    ImGui::SetCursorScreenPos(ImVec2(20, 20));
    // The width of 0 passed here does not force the narrow form: the segments stay side by side.
    changed |= segmentedControl(st, "size", {"Small", "Normal", "Large"}, chosen, 0.0f);
    below = ImGui::GetCursorScreenPos().y;
  };
  runFrame(ui, draw);
  const SubmittedItem* small = findItem(ui.state, "Small");
  const SubmittedItem* large = findItem(ui.state, "Large");
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  // The control starts at 20 and the track has an edge of 3 around its segments, so the first one
  // starts at 23.
  EXPECT_FLOAT_EQ(small->min.x, 23.0f);
  EXPECT_FLOAT_EQ(small->min.y, 23.0f);
  EXPECT_FLOAT_EQ(large->min.y, 23.0f);
  EXPECT_FLOAT_EQ(heightOf(*large), 34.0f);
  const LauncherState& st = ui.state;
  EXPECT_NEAR(widthOf(*small), textSize(roleFont(st, kSegmentLabelFont), roleSize(st, kSegmentLabelFont), "Small").x + 32.0f,
              1e-3f);
  // The cursor ends below the whole track: 20 + 3 + 34 + 3 = 60.
  EXPECT_FLOAT_EQ(below, 60.0f);

  clickAt(ui, centreOf(*findItem(ui.state, "Large")), draw);
  EXPECT_TRUE(changed);
  EXPECT_EQ(chosen, 2);
  // The choice changes while a frame is being drawn, so the highlight is looked for in a fresh
  // one.
  runFrame(ui, draw);
  Bounds fill = boundsOf(verticesOfColour(paletteColour(kDarkPalette[PalSegmentSelected])));
  EXPECT_NEAR(fill.min.x, findItem(ui.state, "Large")->min.x, 1.0f);
}

TEST(SegmentedControl, DrawsTheLayoutItMeasures) {
  for (const char* size : {"small", "normal", "large"}) {
    UiHarness ui;
    ui.state.appearance.interfaceSize = size;
    const std::vector<std::string> labels = {"Light##t", "Dark", "Follow the system"};
    int chosen = 0;
    runFrame(ui, [&](LauncherState& st) {
      ImGui::SetCursorScreenPos(ImVec2(20, 20));
      segmentedControl(st, "theme", labels, chosen, 0.0f);
    });
    // segmentLayout() is asked apart from the drawing, with the same labels. Callers can rely on
    // it to reserve room only as long as both agree.
    const SegmentLayout layout = segmentLayout(ui.state, labels);
    ASSERT_EQ(layout.widths.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      // Items are listed by what they show, so "Light##t" has to be looked up as "Light".
      const SubmittedItem* item = findItem(ui.state, std::string(visibleLabel(labels[i])));
      ASSERT_NE(item, nullptr) << labels[i];
      EXPECT_NEAR(widthOf(*item), layout.widths[i], 1e-3f) << labels[i] << " " << size;
    }
    // A painted shape keeps its inner vertices slightly inside the edge, so the track is compared
    // to within a pixel.
    Bounds track = boundsOf(verticesOfColour(paletteColour(kDarkPalette[PalSecondary])));
    ASSERT_FALSE(track.empty());
    EXPECT_NEAR(track.max.x - track.min.x, layout.track, 1.0f) << size;
  }
}

TEST(SegmentedControl, FallsBackToAColumnOfButtonsWhenNarrow) {
  struct Case {
    float width;
    float buttonWidth;
  };
  // At 120 the buttons take the width they are given. At 30 they stop shrinking at 40 and stick
  // out instead of becoming too small to use.
  for (Case c : {Case{120.0f, 120.0f}, Case{30.0f, 40.0f}}) {
    UiHarness ui;
    // Starting at the middle entry makes the pressed look and the later change to 0 tell apart
    // from the default.
    int chosen = 1;
    bool changed = false;
    auto draw = [&](LauncherState& st) {
      ImGui::SetCursorScreenPos(ImVec2(20, 20));
      changed |= segmentedControl(st, "size", {"Small", "Normal", "Large"}, chosen, c.width);
    };
    runFrame(ui, draw);
    const SubmittedItem* items[] = {findItem(ui.state, "Small"), findItem(ui.state, "Normal"),
                                    findItem(ui.state, "Large")};
    for (int i = 0; i < 3; ++i) {
      ASSERT_NE(items[i], nullptr) << i;
      EXPECT_FLOAT_EQ(items[i]->min.x, 20.0f);
      EXPECT_FLOAT_EQ(widthOf(*items[i]), c.buttonWidth);
      EXPECT_FLOAT_EQ(heightOf(*items[i]), 34.0f);
      if (i > 0) {
        // The buttons must follow one another downwards. Half a pixel of overlap is allowed for
        // rounding.
        EXPECT_GT(items[i]->min.y, items[i - 1]->max.y - 0.5f);
      }
    }
    // The current choice is shown pressed; there is no track.
    Bounds pressed = boundsOf(verticesOfColour(paletteColour(kDarkPalette[PalSecondaryActive])));
    ASSERT_FALSE(pressed.empty());
    EXPECT_NEAR(pressed.min.y, items[1]->min.y, 1.0f);
    EXPECT_NEAR(pressed.max.y, items[1]->max.y, 1.0f);
    EXPECT_TRUE(verticesOfColour(paletteColour(kDarkPalette[PalSegmentSelected])).empty());

    clickAt(ui, centreOf(*findItem(ui.state, "Small")), draw);
    EXPECT_TRUE(changed);
    EXPECT_EQ(chosen, 0);
  }
}

TEST(Icons, NumbersOneToFourteenDrawSomething) {
  UiHarness ui;
  // The range goes past both ends on purpose: -1, 0 and 15 have no drawing and must add nothing,
  // while 1 to 14 must each add something.
  for (int icon = -1; icon <= 15; ++icon) {
    int vertices = 0;
    runFrame(ui, [&](LauncherState&) {
      ImDrawList* dl = ImGui::GetWindowDrawList();
      // The window's draw list may already hold vertices, so only the difference counts as the
      // icon's.
      int before = dl->VtxBuffer.Size;
      drawIcon(dl, ImVec2(50, 50), 24.0f, static_cast<Icon>(icon), IM_COL32_WHITE);
      vertices = dl->VtxBuffer.Size - before;
    });
    EXPECT_EQ(vertices > 0, icon >= 1 && icon <= 14) << icon;
  }
}

TEST(ProgressBar, TrackAlwaysFillPastHalfAPercent) {
  struct Case {
    float fraction;
    float fill;  // 0: no fill
  };
  // 0.004 is under half a percent and paints no fill. 0.02 would be 2 pixels of 100 but is drawn
  // 12 wide, the least a visible fill gets. 1.7 is held to the full 100, and -1 counts as empty.
  const Case cases[] = {{0.004f, 0.0f}, {0.02f, 12.0f}, {0.5f, 50.0f}, {1.7f, 100.0f}, {-1.0f, 0.0f}};
  for (const Case& c : cases) {
    UiHarness ui;
    runFrame(ui, [&](LauncherState& st) {
      ImGui::SetCursorScreenPos(ImVec2(10, 10));
      progressBar(st, 100.0f, c.fraction);
    });
    EXPECT_FALSE(verticesOfColour(paletteColour(kDarkPalette[PalBackground])).empty());
    Bounds fill = boundsOf(verticesOfColour(paletteColour(kDarkPalette[PalAccent])));
    if (c.fill == 0.0f) {
      EXPECT_TRUE(fill.empty()) << c.fraction;
    } else {
      ASSERT_FALSE(fill.empty()) << c.fraction;
      // Filled shapes keep their inner vertices half a pixel inside the edge.
      EXPECT_NEAR(fill.max.x - fill.min.x, c.fill - 1.0f, 0.01f) << c.fraction;
    }
  }
}

TEST(Pill, TheTextSitsInsideTheBoxItWasMeasuredFor) {
  UiHarness ui;
  ui.state.appearance.interfaceSize = "large";
  PillBox box;
  runFrame(ui, [&](LauncherState& st) {
    // The box is measured first and then passed to the drawing, so a caller can place a pill
    // before drawing it. Text, border and fill get three different palette entries, which lets the
    // checks below tell them apart.
    box = pillBox(st, "In use");
    drawPill(st, ImVec2(100, 100), box, "In use", kDarkPalette[PalAccentText], kDarkPalette[PalBorder],
             kDarkPalette[PalWarningFill]);
  });
  const float s = ui.state.appearance.uiScale;
  // The text has 8 scaled pixels on either side: at 1.25 that adds 20 in all.
  EXPECT_NEAR(box.size.x, measureText(ui.state, kPillFont, "In use").x + 16.0f * s, 1e-3f);
  Bounds fill = boundsOf(verticesOfColour(paletteColour(kDarkPalette[PalWarningFill])));
  Bounds text = boundsOf(verticesOfColour(paletteColour(kDarkPalette[PalAccentText])));
  ASSERT_FALSE(fill.empty());
  ASSERT_FALSE(text.empty());
  EXPECT_NEAR(fill.min.x, 100.0f, 1.0f);
  EXPECT_NEAR(fill.max.x, 100.0f + box.size.x, 1.0f);
  EXPECT_NEAR(fill.max.y, 100.0f + box.size.y, 1.0f);
  // box.text is the text's offset within the box. The same margin is expected on the right, with a
  // pixel of tolerance for soft glyph edges.
  EXPECT_GE(text.min.x, 100.0f + box.text.x - 1.0f);
  EXPECT_LE(text.max.x, 100.0f + box.size.x - box.text.x + 1.0f);
  EXPECT_GE(text.min.y, 100.0f);
  EXPECT_LE(text.max.y, 100.0f + box.size.y);
}

TEST(EllipsizeLeft, KeepsTheEndOfThePath) {
  UiHarness ui;
  runFrame(ui, [](LauncherState& st) {
    ImFont* mono = st.appearance.fonts[FontMono];
    const std::string path = "/home/player/games/Brakkus Ember Road/PS3_GAME/USRDIR/EBOOT.BIN";
    const float full = textSize(mono, 14.0f, path).x;
    // A width equal to the text's own still counts as fitting, so nothing is cut.
    EXPECT_EQ(ellipsizeLeft(path, full, mono, 14.0f), path);

    std::string shortened = ellipsizeLeft(path, full / 2.0f, mono, 14.0f);
    // rfind with position 0 can only match at the start, which makes it a test for a prefix.
    ASSERT_EQ(shortened.rfind("...", 0), 0u);
    std::string tail = shortened.substr(3);
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
    EXPECT_LE(textSize(mono, 14.0f, shortened).x, full / 2.0f);
    // The longest tail that fits: one more character would not.
    std::string longer = "..." + path.substr(path.size() - tail.size() - 1);
    EXPECT_GT(textSize(mono, 14.0f, longer).x, full / 2.0f);

    // The dots are the least that is returned, even where they are wider than the room given. An
    // empty path has nothing to shorten and gets no dots.
    EXPECT_EQ(ellipsizeLeft(path, 1.0f, mono, 14.0f), "...");
    EXPECT_EQ(ellipsizeLeft("", 0.0f, mono, 14.0f), "");
  });
}

TEST(EllipsizeLeft, NeverCutsACharacter) {
  UiHarness ui;
  runFrame(ui, [](LauncherState& st) {
    for (ImFont* font : {st.appearance.fonts[FontMono], st.appearance.fonts[FontRegular]}) {
      // The name mixes characters of two and three bytes, so that many possible cuts would fall
      // inside one.
      const std::string path = "/home/j\xC3\xBC\xC3\xA4\xE2\x82\xAC\xC3\xB6\xE2\x80\x94rgen/saves";
      const float full = textSize(font, 14.0f, path).x;
      // Small steps move the cut through the path bit by bit, past the long characters too.
      for (float width = 20.0f; width < full; width += 0.25f) {
        std::string shortened = ellipsizeLeft(path, width, font, 14.0f);
        // Only the dots are left, so there is no kept byte to look at.
        if (shortened.size() <= 3) continue;
        // In UTF-8 the bytes after a character's first have 10 as their top two bits. For the pair
        // C3 BC, a cut between them would leave BC in front, and BC & C0 is 80, which fails here.
        EXPECT_NE(static_cast<unsigned char>(shortened[3]) & 0xC0, 0x80) << width;
      }
    }
  });
}

TEST(EllipsizeMiddle, KeepsTheStartAndTheEndAndNeverCutsACharacter) {
  UiHarness ui;
  runFrame(ui, [](LauncherState& st) {
    // One character of three bytes, unlike the three dots that ellipsizeLeft() uses. The tail
    // therefore starts ellipsis.size() bytes after the cut.
    const std::string ellipsis = "\xE2\x80\xA6";
    for (ImFont* font : {st.appearance.fonts[FontMono], st.appearance.fonts[FontRegular]}) {
      const std::string path = "C:\\Users\\J\xC3\xBC\xC3\xA4rgen\\Games\\K\xE2\x82\xACrvane\\python\\pythonw.exe";
      const float full = textSize(font, 15.0f, path).x;
      EXPECT_EQ(ellipsizeMiddle(path, full, font, 15.0f), path);
      for (float width = 30.0f; width < full; width += 0.5f) {
        const std::string shortened = ellipsizeMiddle(path, width, font, 15.0f);
        const size_t cut = shortened.find(ellipsis);
        ASSERT_NE(cut, std::string::npos) << width;
        const std::string head = shortened.substr(0, cut), tail = shortened.substr(cut + ellipsis.size());
        // The head has to be an unchanged beginning of the path and the tail an unchanged end.
        // Anything rewritten in between would show up here.
        EXPECT_EQ(path.compare(0, head.size(), head), 0) << width;
        EXPECT_EQ(path.compare(path.size() - tail.size(), tail.size(), tail), 0) << width;
        EXPECT_LE(textSize(font, 15.0f, shortened).x, width) << width;
        // Neither part ends or starts inside a character, and the head keeps at least as much.
        EXPECT_NE(static_cast<unsigned char>(path[head.size()]) & 0xC0, 0x80) << width;
        // An empty tail has no first byte, so a plain letter stands in for it.
        EXPECT_NE(static_cast<unsigned char>(tail.empty() ? 'x' : tail[0]) & 0xC0, 0x80) << width;
      }
      // With no room for either part the ellipsis alone remains, though it is wider than the width
      // asked for.
      EXPECT_EQ(ellipsizeMiddle(path, 1.0f, font, 15.0f), ellipsis);
    }
  });
}

TEST(FitLongWords, OnlyAWordWiderThanTheLineIsShortened) {
  UiHarness ui;
  runFrame(ui, [](LauncherState& st) {
    ImFont* font = st.appearance.fonts[FontRegular];
    const std::string path = "C:\\" + std::string(40, 'L') + "\\python\\pythonw.exe";
    const std::string reason = "the system cannot find the file specified.";
    // The brackets and the colon touch the path, so they belong to the same long word and have to
    // survive its shortening.
    const std::string failure = "Could not start the engine (" + path + "): " + reason;
    const float width = 300.0f;
    const std::string fitted = fitLongWords(failure, width, font, 15.0f);
    EXPECT_EQ(fitted.rfind("Could not start the engine (C:\\LL", 0), 0u) << fitted;
    EXPECT_NE(fitted.find("\xE2\x80\xA6"), std::string::npos) << fitted;
    EXPECT_NE(fitted.find("\\pythonw.exe): " + reason), std::string::npos) << "the reason is kept whole: " << fitted;
    // Every word now fits a line, so wrapping breaks none.
    size_t start = 0;
    while (start < fitted.size()) {
      // After the last word find_first_of() returns npos, which std::min turns into the end of the
      // text. Two spaces in a row give an empty word of width 0, which passes.
      const size_t end = std::min(fitted.find_first_of(" \n", start), fitted.size());
      EXPECT_LE(textSize(font, 15.0f, fitted.substr(start, end - start)).x, width) << fitted.substr(start, end - start);
      start = end + 1;
    }
    // Text whose words fit stays as it is, spaces and line breaks too.
    const std::string lines = "Two lines\nof  short words ";
    EXPECT_EQ(fitLongWords(lines, width, font, 15.0f), lines);
    EXPECT_EQ(fitLongWords("", width, font, 15.0f), "");
  });
}

TEST(RequestStatusLine, RunningThenFailedThenNothing) {
  RequestStatus status;
  status.running = true;
  // The keys name the setting a request came from, so a line shows only what concerns its own
  // setting.
  status.runningKey = "l|theme";
  status.failedKey = "l|folders";
  status.failedMessage = "The folder could not be added.";
  struct Case {
    const char* key;
    const char* text;
    int entry;
  };
  const Case cases[] = {
      {"l|theme", "Checking...", PalAccentText},
      {"l|folders", "The folder could not be added.", PalErrorText},
      {"l|size", "", 0},
  };
  for (const Case& c : cases) {
    StatusText line = requestStatusText(c.key, status);
    EXPECT_EQ(line.text, c.text) << c.key;
    // The colour entry means nothing without a text, so it is compared only where there is one.
    if (!line.text.empty()) {
      EXPECT_EQ(line.entry, c.entry) << c.key;
    }
  }
  // The running key is still set, but without the running flag it must no longer show anything.
  status.running = false;
  EXPECT_EQ(requestStatusText("l|theme", status).text, "");
  // One setting can have failed before and be running again. The running request comes first, so
  // an old failure does not stay on show during a new try.
  status.failedKey = "l|theme";
  status.running = true;
  EXPECT_EQ(requestStatusText("l|theme", status).text, "Checking...");
}

TEST(ItemLabels, TheShownPartAndTheLastRegistrationWins) {
  UiHarness ui;
  // "Open###same" and "Close###same" get one ImGui ID on purpose, so the harness has to be told to
  // accept the clash.
  ui.conflictsAllowed = true;
  runFrame(ui, [](LauncherState& st) {
    drawButton(st, "Library##back", ButtonQuiet, ImVec2(0, 0), IconBack);
    drawButton(st, "Open###same", ButtonSecondary, ImVec2(0, 0));
    drawButton(st, "Close###same", ButtonSecondary, ImVec2(0, 0));
  });
  const SubmittedItem* back = findItem(ui.state, "Library");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(ui.state.itemLabels.at(back->id), "Library");
  const SubmittedItem* open = findItem(ui.state, "Open");
  const SubmittedItem* close = findItem(ui.state, "Close");
  ASSERT_NE(open, nullptr);
  ASSERT_NE(close, nullptr);
  ASSERT_EQ(open->id, close->id);
  // The list of submitted items keeps both buttons, but itemLabels has one entry per ID, and the
  // later button replaces the earlier one's label.
  EXPECT_EQ(ui.state.itemLabels.at(open->id), "Close");
}

TEST(FocusRing, OnlyAfterKeyboardMovement) {
  UiHarness ui;
  auto draw = [](LauncherState& st) {
    ImGui::SetCursorScreenPos(ImVec2(40, 40));
    drawButton(st, "First##f", ButtonSecondary, ImVec2(100, 0));
    drawButton(st, "Second##s", ButtonSecondary, ImVec2(100, 0));
  };
  // Secondary buttons paint nothing else in this colour, so any vertices found in it belong to the
  // ring.
  const ImU32 ring = paletteColour(kDarkPalette[PalAccentText]);
  runFrame(ui, draw);
  EXPECT_TRUE(verticesOfColour(ring).empty());
  // A click focuses the button but hides the navigation cursor: no ring.
  clickAt(ui, centreOf(*findItem(ui.state, "First")), draw);
  runFrame(ui, draw);
  EXPECT_TRUE(verticesOfColour(ring).empty());
  // Moving down with the keyboard shows it around the next button.
  ImGui::GetIO().AddKeyEvent(ImGuiKey_DownArrow, true);
  runFrame(ui, draw);
  // The key is released again, and a further frame is drawn before the ring is measured, so the
  // move to the next button has settled.
  ImGui::GetIO().AddKeyEvent(ImGuiKey_DownArrow, false);
  runFrame(ui, draw);
  runFrame(ui, draw);
  Bounds shown = boundsOf(verticesOfColour(ring));
  ASSERT_FALSE(shown.empty());
  const SubmittedItem* second = findItem(ui.state, "Second");
  // The ring lies 3 pixels outside the button. The tolerance covers the thickness of its line.
  EXPECT_NEAR(shown.min.y, second->min.y - 3.0f, 2.0f);
  EXPECT_NEAR(shown.max.y, second->max.y + 3.0f, 2.0f);
}

TEST(EmptyState, CentredButtonThatAnswers) {
  UiHarness ui;
  bool pressed = false;
  float after = 0.0f;
  auto draw = [&](LauncherState& st) {
    ImGui::SetCursorScreenPos(ImVec2(100, 50));
    pressed |= emptyState(st, IconLibrary, "No games yet", "Add a folder that holds your game files.",
                          "Add games##empty", 400.0f);
    after = ImGui::GetCursorScreenPos().y;
  };
  runFrame(ui, draw);
  const SubmittedItem* button = findItem(ui.state, "Add games");
  ASSERT_NE(button, nullptr);
  // The area starts at 100 and is 400 wide, so its middle is at 300.
  EXPECT_NEAR((button->min.x + button->max.x) / 2.0f, 300.0f, 0.5f);
  EXPECT_FLOAT_EQ(heightOf(*button), 44.0f);
  // The cursor is left 10 pixels below the button, where a caller's next control goes.
  EXPECT_FLOAT_EQ(after, button->max.y + 10.0f);
  clickAt(ui, centreOf(*button), draw);
  EXPECT_TRUE(pressed);
}

}  // namespace

TEST(EllipsizeWrapped, KeepsTheFirstLinesAndEndsTheLastWithDots) {
  UiHarness ui;
  runFrame(ui, [](LauncherState& st) {
    ImFont* bold = st.appearance.fonts[FontBold];
    const float size = 18.0f, width = 250.0f;
    // std::string can repeat a single byte only, so a letter of two bytes needs this helper.
    auto repeated = [](const std::string& piece, int n) {
      std::string out;
      for (int i = 0; i < n; ++i) out += piece;
      return out;
    };
    struct Case {
      const char* what;
      std::string text;
      bool cut;
    };
    // The flag says whether the title needs more than three lines. The replace() call replaces no
    // characters and so puts the words in front of the 40 spaces. The long runs without a space
    // force breaks inside a word, and the line feeds force them without any lack of width.
    const Case cases[] = {
        {"a title of one line", "Brakkus: Ember Road", false},
        {"three lines exactly", "Brakkus Chronicles of the Western Reaches and the Garnet Crown Saga", false},
        {"words over many lines", std::string(40, ' ').replace(0, 0, "The long road ") + std::string(200, 'w'), true},
        {"300 letters and no space", std::string(300, 'A'), true},
        {"5,000 letters and no space", std::string(5000, 'M'), true},
        {"letters of two bytes", repeated("\xC3\xA9", 600), true},
        {"line feeds", "one\ntwo\nthree\nfour", true},
    };
    for (const Case& c : cases) {
      const std::string kept = ellipsizeWrapped(c.text, width, bold, size, 3);
      const int lines = wrappedLineCount(c.text, width, bold, size, 1000);
      // The table's own flag is checked first, with a limit far above three, so a change of font
      // that alters a case is noticed here.
      EXPECT_EQ(lines > 3, c.cut) << c.what;
      if (!c.cut) {
        EXPECT_EQ(kept, c.text) << c.what;
        continue;
      }
      // Drawn as the tile draws it, wrapped: three lines at most, the last one ending the text early.
      EXPECT_LE(textSize(bold, size, kept, width).y, 3.0f * size) << c.what;
      EXPECT_EQ(wrappedLineCount(kept, width, bold, size, 1000), 3) << c.what;
      ASSERT_GE(kept.size(), 3u) << c.what;
      EXPECT_EQ(kept.substr(kept.size() - 3), "...") << c.what;
      // The dots are taken off to get the part that came from the title. Its length is also the
      // place of the first byte left out, which must not be a byte that continues a character.
      const std::string start = kept.substr(0, kept.size() - 3);
      EXPECT_EQ(c.text.compare(0, start.size(), start), 0) << c.what << ": the kept text starts the title";
      EXPECT_NE(static_cast<unsigned char>(c.text[start.size()]) & 0xC0, 0x80) << c.what << ": cut inside a letter";
    }
    // The count stops where it is asked to, however long the text.
    EXPECT_EQ(wrappedLineCount(std::string(100000, 'M'), width, bold, size, 3), 3);
    // Empty text counts as no line at all, not as one blank line.
    EXPECT_EQ(wrappedLineCount("", width, bold, size, 3), 0);
  });
}
