// The window in another language: the Settings page's Language row, and the
// check that every text of a surface went through the catalogue (run in the
// pseudo-language, whose every text is bracketed).
#include <gtest/gtest.h>

#include <algorithm>

#include "language/language_state.h"
#include "settings_support.h"
#include "ui/drawn_text.h"
#include "ui/frame.h"
#include "ui/pages/language_row.h"
#include "ui/texts.h"
#include "ui/window_frame.h"

namespace {

using Args = std::vector<std::string>;
const std::string kLibrary = "/k/library.json";

// The harness starts on the Settings page, with the settings and online answers already marked as
// loaded, and the kit as ready. Each test makes its own, so a language chosen in one does not
// reach the next.
struct WindowFrames : UiHarness {
  WindowFrames() {
    state.places.libraryPath = kLibrary;
    state.runs.engineCommand = echoEngine();
    state.kit.state = "ready";
    state.settings.loaded = true;
    state.online.loaded = true;
    state.online.method = "off";
    state.language.folder = KV_LANGUAGES_DIR;
    state.nav.page = PageSettings;
    state.nav.firstFrame = false;
  }
  // Items and texts are looked up in what the frames have drawn, so a test that changes the state
  // runs this before it looks for the result.
  void frames(int n = 2) {
    for (int i = 0; i < n; ++i) runLauncherFrame(*this);
  }
  // Moves to the item, presses and releases, with a frame for each step. False means no item has
  // that label after fresh frames; true says only that the mouse went down and up there, not that
  // anything answered.
  bool click(const std::string& label) {
    frames();
    const SubmittedItem* item = findItem(state, label);
    if (!item) return false;
    // The position is copied out here because the frames below submit their items anew, after
    // which the pointer must not be used.
    const ImVec2 at = centreOf(*item);
    setMouse(at, false);
    runLauncherFrame(*this);
    setMouse(at, true);
    runLauncherFrame(*this);
    setMouse(at, false);
    runLauncherFrame(*this);
    return true;
  }
  // The drawn text is compared without spaces, and its line breaks are dropped, so a sentence
  // wrapped over several lines still matches. "Left out", for example, is looked for as "Leftout".
  // A part of a longer text is enough for a match.
  bool drew(const std::string& text) {
    std::string bare;
    for (char c : text) {
      if (c != ' ') bare += c;
    }
    const std::vector<DrawnText> drawn = drawnTexts();
    return std::any_of(drawn.begin(), drawn.end(), [&](const DrawnText& d) {
      std::string line;
      for (char c : d.text()) {
        if (c != '\n') line += c;
      }
      return line.find(bare) != std::string::npos;
    });
  }
};

TEST(LanguageRow, ListsFollowTheSystemThenEachLanguageByItsOwnName) {
  WindowFrames ui;
  ASSERT_TRUE(ui.click("Follow the system"));
  // One more frame after the release, so that the list the click opened has submitted its entries.
  ui.frames(1);
  // The names are UTF-8 bytes written as hex escapes. The literal split before "ais" must stay: a
  // hex escape takes every hex digit that follows it, so the "a" would otherwise become part of
  // the escape.
  const std::vector<std::string> names = {"Follow the system", "English", "Deutsch", "Fran\xC3\xA7" "ais",
                                          "Espa\xC3\xB1ol", "Portugu\xC3\xAAs (Brasil)",
                                          "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9", "Polski",
                                          "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                                          "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87",
                                          "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"};
  // Starting below zero lets the first entry pass at any place in the window. After that each
  // entry must be strictly lower than the one before, so two names on one line would fail.
  float above = -1.0f;
  for (const std::string& name : names) {
    const SubmittedItem* entry = findItem(ui.state, name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_GT(entry->min.y, above) << name << " is listed in its place";
    above = entry->min.y;
  }
}

TEST(LanguageRow, AChoiceShowsAtTheNextFrameIsStoredAndKeepsTheButtonsId) {
  WindowFrames ui;
  ui.frames();
  const SubmittedItem* button = findItem(ui.state, "Follow the system");
  ASSERT_NE(button, nullptr);
  // The id is kept by value, as the item it came from belongs to a frame that the clicks replace.
  const ImGuiID id = button->id;
  ASSERT_TRUE(ui.click("Follow the system"));
  ASSERT_TRUE(ui.click("Deutsch"));
  // The request carries the language's code and not the name on the entry: "Deutsch" is sent as
  // "de".
  EXPECT_EQ(sentRequest(ui.state), (Args{"set-pref", "--library", kLibrary, "language", "de"}));
  ui.frames();
  EXPECT_EQ(ui.state.language.setting, "de");
  EXPECT_EQ(ui.state.language.shown, "de");
  EXPECT_TRUE(ui.drew("Sprache")) << "the row's title in German";
  EXPECT_TRUE(ui.drew("Immer diese Sprache, gleich welche das System verwendet."));
  const SubmittedItem* now = findItem(ui.state, "Deutsch");
  ASSERT_NE(now, nullptr);
  // The button's label went from "Follow the system" to "Deutsch" between the two readings, so an
  // id made from the label would differ here.
  EXPECT_EQ(now->id, id) << "the focus stays on the button when the language changes";
}

TEST(LanguageRow, FollowingTheSystemAgainShowsTheSystemsLanguage) {
  WindowFrames ui;
  // A system language that is neither the German set next nor English, so "ja" at the end can only
  // come from following the system.
  ui.state.language.system = {{"ja", "JP"}};
  ASSERT_EQ(applyLanguageSetting(ui.state.language, "de"), "");
  ASSERT_TRUE(ui.click("Deutsch"));
  // Unlike the languages' own names, this entry is translated. The label is looked up while German
  // is still shown, before the click changes it.
  ASSERT_TRUE(ui.click(tr(ui.state, "Follow the system")));
  EXPECT_EQ(sentRequest(ui.state), (Args{"set-pref", "--library", kLibrary, "language", "system"}));
  ui.frames();
  // The setting keeps the word "system"; only the language shown is resolved, here from ja and JP
  // to "ja".
  EXPECT_EQ(ui.state.language.setting, "system");
  EXPECT_EQ(ui.state.language.shown, "ja");
}

TEST(LanguageRow, AChoiceMadeWhileARequestRunsStillChangesTheWindow) {
  WindowFrames ui;
  // The slot is marked busy by hand, with no request behind it, so the choice below meets a
  // running request for the whole test.
  ui.state.runs.requestSlot->busy.exchange(1);
  ASSERT_TRUE(ui.click("Follow the system"));
  ASSERT_TRUE(ui.click("Polski"));
  ui.frames();
  EXPECT_EQ(ui.state.language.shown, "pl");
  // The toast reports that the engine is busy, yet the window has already changed to Polish:
  // showing a language does not wait for the request.
  EXPECT_EQ(ui.state.runs.toast.text, "The engine is still working on the last change");
  // Nothing else lowers the flag, as no request was started to finish and clear it.
  ui.state.runs.requestSlot->busy.exchange(0);
}

// The names a surface shows as they are, not through the catalogue: the
// product, the credited libraries and each language's own name.
std::vector<std::string> shownAsTheyAre() {
  std::vector<std::string> names = {"KORVANE", "Dear ImGui", "SDL3"};
  for (const LanguageInfo& l : kLanguages) names.push_back(l.ownName);
  return names;
}
const std::vector<std::string> kNames = shownAsTheyAre();

// Gives left, top, right and bottom over the window's full width. A button from 100 to 130 gives a
// band from 92 to 138, which takes in the title and description beside it.
ImVec4 rowOf(const SubmittedItem& button, const UiHarness& ui) {
  // The row is the button's band and its margins.
  return ImVec4(0.0f, button.min.y - 8.0f, ui.displaySize.x, button.max.y + 8.0f);
}

TEST(TextsOutsideTheCatalogue, NoneOnTheWrappedSurfaces) {
  WindowFrames ui;
  ASSERT_EQ(applyLanguageSetting(ui.state.language, kPseudoLanguage), "");
  ui.frames();
  const SubmittedItem* button = findItem(ui.state, tr(ui.state, "Follow the system"));
  ASSERT_NE(button, nullptr);
  // Only the row's band is checked here, so other texts of the Settings page do not count. The
  // About page below is checked without a limit.
  EXPECT_EQ(textsOutsideTheCatalogue(drawnTexts(), kNames, rowOf(*button, ui)), std::vector<std::string>{});

  ui.state.nav.page = PageAbout;
  ui.frames();
  // The page is now drawn on its own through runFrame, so the texts checked are the page's and not
  // those of the window around it.
  runFrame(ui, [](LauncherState& st) { drawAboutPage(st); });
  runFrame(ui, [](LauncherState& st) { drawAboutPage(st); });
  EXPECT_EQ(textsOutsideTheCatalogue(drawnTexts(), kNames), std::vector<std::string>{});
}

// The check sees a text drawn without the catalogue, and only that one.
TEST(TextsOutsideTheCatalogue, FindsATextDrawnWithoutTheCatalogue) {
  WindowFrames ui;
  ASSERT_EQ(applyLanguageSetting(ui.state.language, kPseudoLanguage), "");
  // Four cases: a catalogue text, a plain text, a listed name with a version after it, and a line
  // that is only partly from the catalogue. The first and third must pass.
  const auto page = [](LauncherState& st) {
    ImGui::TextUnformatted(tr(st, "Licence"));
    ImGui::TextUnformatted("Left out");
    ImGui::TextUnformatted("SDL3 0.4.3");
    ImGui::TextUnformatted((std::string(tr(st, "Credits")) + " by hand").c_str());
  };
  runFrame(ui, page);
  runFrame(ui, page);
  // The findings come without spaces, as the text is drawn. From the mixed line only the part
  // added by hand is reported, not the whole line.
  EXPECT_EQ(textsOutsideTheCatalogue(drawnTexts(), kNames), (std::vector<std::string>{"Leftout", "byhand"}));

  // In English the row's texts are outside, and only the row's: the check reads the part it is given.
  ASSERT_EQ(applyLanguageSetting(ui.state.language, "en"), "");
  ui.frames();
  const SubmittedItem* button = findItem(ui.state, "English");
  ASSERT_NE(button, nullptr);
  // The button's own "English" is missing from the findings because every language's own name is
  // on the list of names shown as they are.
  EXPECT_EQ(textsOutsideTheCatalogue(drawnTexts(), kNames, rowOf(*button, ui)),
            (std::vector<std::string>{"Language", "Alwaysthislanguage,whateverthesystemuses"}));
}

}  // namespace
