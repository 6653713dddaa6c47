/*
 * Checks the rules that decide what the launcher's pages, header, status bar and message bubble
 * show, without drawing anything. Plain values such as a library, a job, a request or a width go
 * into a rule function, and the text, layout or view it returns is compared with a table of
 * expected results. The tests share no state, so each can be run or changed alone.
 */
#include "ui/frame_rules.h"

#include <gtest/gtest.h>

#include "engine/engine_runs.h"
#include "ui/pages/library_rules.h"
#include "ui/kit/open_address.h"
#include "ui/kit/palette.h"
#include "ui/pages/unofficial_rules.h"

namespace {

TEST(AboutPage, SaysWhereTheLibraryIsKeptAndWhy) {
  struct Case {
    const char* library;
    const char* base;
    const char* storage;
    const char* text;
  };
  // The reason is given only when the library lies in the storage folder and that folder is not
  // the launcher's own. In the third row storage and base differ too, but the library is in
  // neither, so only its place is told. A bare file name has no folder to show and gets its own
  // sentence.
  const Case cases[] = {
      {"D:\\Korvane\\library.json", "D:\\Korvane\\", "D:\\Korvane\\", "In D:\\Korvane\\."},
      {"C:\\Users\\ann\\AppData\\Local\\Korvane\\library.json", "C:\\Program Files\\Korvane\\",
       "C:\\Users\\ann\\AppData\\Local\\Korvane\\",
       "In C:\\Users\\ann\\AppData\\Local\\Korvane\\, because the launcher's own folder "
       "C:\\Program Files\\Korvane\\ cannot be written to."},
      // A library given on the command line is where it was given, for any reason.
      {"/home/ann/lib/library.json", "/opt/korvane/", "/home/ann/.local/share/Korvane/", "In /home/ann/lib/."},
      {"library.json", "/opt/korvane/", "/opt/korvane/", "In the folder the launcher was started from."},
  };
  for (const Case& c : cases) EXPECT_EQ(storageText(Catalogue{}, c.library, c.base, c.storage), c.text) << c.library;
}

TEST(StatusBar, QueueTextForEachJobKind) {
  struct Case {
    BuildJobView job;
    JobProgress progress;
    const char* text;
  };
  // Percentages are cut, not rounded: 42.9 shows as 42 and 61.5 as 61. With no job active the
  // progress is ignored, as in the first row, and an empty step name counts as step 1.
  const Case cases[] = {
      {{false, "build", "ember", "ember"}, {"compile", 40.0f}, "Build queue: empty"},
      {{true, "kit", "ember", ""}, {"download", 42.9f}, "Downloading the build kit \xC2\xB7 42%"},
      {{true, "build", "collection", "opal"}, {"compile", 61.5f},
       "Building opal \xC2\xB7 step 4 of 5 \xC2\xB7 61%"},
      // A job that has not named its current game yet shows its own id.
      {{true, "build", "ember", ""}, {"", 0.0f}, "Building ember \xC2\xB7 step 1 of 5 \xC2\xB7 0%"},
      {{true, "build", "ember", ""}, {"stage", 100.0f}, "Building ember \xC2\xB7 step 5 of 5 \xC2\xB7 100%"},
      {{true, "play", "jade", ""}, {"", 0.0f}, "Playing jade"},
  };
  for (const Case& c : cases) EXPECT_EQ(queueText(c.job, c.progress), c.text);
}

TEST(StatusBar, CountsBuiltAndUpdatedGames) {
  Library library;
  library.games.resize(4);
  library.games[0].state = GameState::Built;
  library.games[1].state = GameState::PortUpdated;
  library.games[2].state = GameState::ReadyToBuild;
  library.games[3].state = GameState::Building;
  LibraryCounts counts;
  // Built and PortUpdated count as available, ReadyToBuild and Building do not, which gives 2 of
  // 4.
  EXPECT_EQ(buildCountText(refreshCounts(counts, library, 1)), "2 of 4 builds available");
  // The same counts object is refreshed from an empty library under a new number; nothing of the
  // earlier 2 of 4 may remain.
  EXPECT_EQ(buildCountText(refreshCounts(counts, Library(), 2)), "0 of 0 builds available");
}

TEST(StatusBar, TheHintGoesBeforeTheQueueText) {
  // Widths of the real texts at scale 1, roughly: counts 160, queue 140, hint 460.
  struct Case {
    float width;
    bool queue, hint;
  };
  // The hint needs 40 clear on both sides: shown above 900; the queue text
  // needs 20 beside the counts: shown from 360.
  const Case cases[] = {{1280, true, true}, {901, true, true}, {900, true, false},
                        {360, true, false}, {359, false, false}, {200, false, false}};
  // Worked at 900: the counts end at 20 + 160 = 180 and a centred hint starts at (900 - 460) / 2 =
  // 220, exactly 40 clear, which is not yet enough. At 360 the queue text starts at 360 - 20 - 140
  // = 200, exactly 20 from the counts, and that does suffice.
  for (const Case& c : cases) {
    StatusBarLayout l = statusBarLayout(c.width, 1.0f, 160.0f, 140.0f, 460.0f);
    EXPECT_EQ(l.queueShown, c.queue) << c.width;
    EXPECT_EQ(l.hintShown, c.hint) << c.width;
    // The position is filled in even when the queue text is not shown.
    EXPECT_FLOAT_EQ(l.queueX, c.width - 20.0f - 140.0f);
  }
}

TEST(Header, ButtonsAndTitleByPageAndWidth) {
  struct Case {
    int page;
    bool sidebar, narrow;
    bool back, add;
    const char* addLabel;
    bool menuIcon;
    const char* title;
  };
  // An open sidebar outranks the page: page 0 then gets the back button and the title Navigation,
  // and loses the add button. The label of the add button is set even where the button is not
  // shown, and a narrow window shortens it and drops the menu icon. Page 9 matches no titled page
  // and yields an empty title with a way back.
  const Case cases[] = {
      {0, false, false, false, true, "Add game files##addfiles", true, "Korvane"},
      {0, false, true, false, true, "Add files##addfiles", false, "Library"},
      {1, false, false, true, false, "Add game files##addfiles", true, "Game Details"},
      {3, false, true, true, false, "Add files##addfiles", false, "Game Files"},
      {4, false, false, true, false, "Add game files##addfiles", true, "About"},
      {0, true, false, true, false, "Add game files##addfiles", true, "Navigation"},
      {9, false, false, true, false, "Add game files##addfiles", true, ""},
  };
  for (const Case& c : cases) {
    HeaderView v = headerView(static_cast<Page>(c.page), c.sidebar, c.narrow);
    EXPECT_EQ(v.backButton, c.back) << c.page;
    EXPECT_EQ(v.addButton, c.add) << c.page;
    EXPECT_EQ(v.addLabel, c.addLabel) << c.page;
    EXPECT_EQ(v.menuIcon, c.menuIcon) << c.page;
    EXPECT_EQ(v.title, c.title) << c.page;
  }
}

TEST(MessageBubble, FadesInItsLastThreeTenths) {
  EXPECT_FLOAT_EQ(bubbleAlpha(10.0, 6.0), 1.0f);
  EXPECT_FLOAT_EQ(bubbleAlpha(10.0, 9.7), 1.0f);
  // At 9.85 there is 0.15 left of the 0.3 fade, hence half. The tolerance allows for 10.0 - 9.85
  // not being exact in binary.
  EXPECT_NEAR(bubbleAlpha(10.0, 9.85), 0.5f, 1e-4);
}

TEST(LibraryPage, WhatStandsInsteadOfTheGrid) {
  Library empty;
  empty.noGames = true;
  Library unreadable;
  unreadable.error = "Could not read /x/library.json";
  Library games;
  games.games.resize(1);
  // The order of precedence: a library known to have no games says so even during the first scan.
  // An error is hidden behind the first start only while the request is that scan; another
  // request, or none, shows it. With games present the grid stays, scan or not.
  EXPECT_EQ(libraryBlock(empty, ""), LibraryBlock::NoGames);
  EXPECT_EQ(libraryBlock(empty, "l|first_scan"), LibraryBlock::NoGames);
  EXPECT_EQ(libraryBlock(unreadable, "l|first_scan"), LibraryBlock::FirstStart);
  EXPECT_EQ(libraryBlock(unreadable, "l|theme"), LibraryBlock::LoadError);
  EXPECT_EQ(libraryBlock(unreadable, ""), LibraryBlock::LoadError);
  EXPECT_EQ(libraryBlock(games, "l|first_scan"), LibraryBlock::Grid);
  EXPECT_EQ(loadErrorMessage(unreadable.error),
            "Could not read /x/library.json. Check the library file or start with --library FILE.");
}

TEST(LibraryPage, FilterLabelsAndEmptyMessages) {
  Library library;
  library.games.resize(3);
  // The third game keeps its default state, which counts as needing setup together with
  // NeedsAttention; that makes 1 ready and 2 not.
  library.games[0].state = GameState::Built;
  library.games[1].state = GameState::NeedsAttention;
  LibraryCounts counts;
  EXPECT_EQ(filterLabels(refreshCounts(counts, library, 0)),
            (std::vector<std::string>{"All  3##flt0", "Files ready  1##flt1", "Needs setup  2##flt2"}));
  EXPECT_EQ(emptyGridMessage(FilterFilesReady), "No game has its files ready yet. Add a folder to begin setup.");
  EXPECT_EQ(emptyGridMessage(FilterNeedsSetup), "Every entry has its files ready.");
  // Percent becomes a fraction held within 0 to 1, so progress out of range cannot draw a bar
  // beyond its tile or of negative width.
  EXPECT_FLOAT_EQ(tileProgressFraction(45.0f), 0.45f);
  EXPECT_FLOAT_EQ(tileProgressFraction(130.0f), 1.0f);
  EXPECT_FLOAT_EQ(tileProgressFraction(-3.0f), 0.0f);
}

TEST(ProjectPage, OpensOnlyUnderThePrefix) {
  const std::string prefix = "https://code.example/";
  const std::pair<const char*, bool> cases[] = {
      {"https://code.example/someone/port", true},
      {"https://code.example/", false},
      {"https://code.example", false},
      {"http://code.example/someone/port", false},
      {"https://code.example.evil/x", false},
      {"https://evil.example/https://code.example/x", false},
      {"", false},
  };
  for (const auto& [url, open] : cases) EXPECT_EQ(addressUnderPrefix(url, prefix), open) << url;
  // Every text begins with an empty prefix, so that case has to be refused explicitly.
  EXPECT_FALSE(addressUnderPrefix("anything", ""));
  EXPECT_TRUE(addressUnderPrefix(std::string(codeSitePrefix()) + "someone/port", codeSitePrefix()));
}

// Turns a row of buttons into plain texts, so one comparison covers the labels, their order and
// which are disabled.
std::vector<std::string> labels(const std::vector<UnofficialButton>& row) {
  std::vector<std::string> out;
  for (const UnofficialButton& b : row) out.push_back(b.label + (b.disabled ? " (off)" : ""));
  return out;
}

TEST(UnofficialCard, ButtonsByStateJobAndRequest) {
  using Row = std::vector<std::string>;
  struct Case {
    const char* state;
    bool playing;
    bool requestRunning;
    Row first, second;
  };
  // A running request disables the buttons that would change the entry, but not Play or Project
  // page. An absent program has nothing to change or forget, so those buttons are left out, not
  // disabled. While the game plays, Stop replaces the whole first row.
  const Case cases[] = {
      {"ready", false, false, {"Play##u", "Change##u"}, {"Forget exe##u", "Project page##u"}},
      {"ready", false, true, {"Play##u", "Change##u (off)"}, {"Forget exe##u (off)", "Project page##u"}},
      {"missing", false, false, {"Choose .exe##u", "Change##u"}, {"Forget exe##u", "Project page##u"}},
      {"absent", false, true, {"Choose .exe##u (off)"}, {"Project page##u"}},
      {"ready", true, true, {"Stop##u"}, {"Project page##u"}},
  };
  for (const Case& c : cases) {
    UnofficialProject p;
    p.id = "other";
    p.state = c.state;
    // When playing is false the job still carries "play" and this project's id, so the row comes
    // out right only if the active flag is heeded.
    BuildJobView job{c.playing, "play", "other", ""};
    UnofficialCardView v = unofficialCardView(p, job, RequestStatus{c.requestRunning, "", "", ""});
    EXPECT_EQ(labels(v.rows[0]), c.first) << c.state;
    EXPECT_EQ(labels(v.rows[1]), c.second) << c.state;
  }
  UnofficialProject p;
  p.id = "other";
  p.state = "ready";
  EXPECT_EQ(labels(unofficialCardView(p, {true, "play", "mine", ""}, {}).rows[0]),
            (Row{"Play##u", "Change##u"}))
      << "another game playing";
  // The id matches here but the job is a build, so Play stays: Stop needs an active play job for
  // this very project.
  EXPECT_EQ(labels(unofficialCardView(p, {true, "build", "other", ""}, {}).rows[0]), (Row{"Play##u", "Change##u"}));
  // Its own game playing after an unheeded Stop: "End it now" beside the Stop, and why.
  const UnofficialCardView unheeded = unofficialCardView(p, {true, "play", "other", ""}, {}, true);
  EXPECT_EQ(labels(unheeded.rows[0]), (std::vector<std::string>{"Stop##u", std::string(kEndNowLabel) + "##u"}));
  EXPECT_EQ(unheeded.status, kEndNowSentence);
  EXPECT_EQ(labels(unofficialCardView(p, {true, "play", "other", ""}, {}, false).rows[0]), (std::vector<std::string>{"Stop##u"}));
}

TEST(UnofficialCard, StatusLineAndItsColour) {
  UnofficialProject p;
  p.id = "other";
  p.reason = "Found its program.";
  struct Case {
    const char* state;
    const char* failedKey;
    const char* text;
    int entry;
    bool exe;
  };
  // A failed request replaces the reason and takes the error colour even when the program is
  // ready, but only if its key is "u|" plus this project's id. The key "u|another" ends in "other"
  // as well, so comparing just the endings would put the message on the wrong card.
  const Case cases[] = {
      {"ready", "", "Found its program.", PalSuccessText, true},
      {"missing", "", "Found its program.", PalErrorText, true},
      {"absent", "", "Found its program.", PalText, false},
      {"ready", "u|other", "That file is not a program.", PalErrorText, true},
      {"ready", "u|another", "Found its program.", PalSuccessText, true},
  };
  for (const Case& c : cases) {
    // One project serves all rows; the state is the only field that changes, so the reason stays
    // the same throughout.
    p.state = c.state;
    UnofficialCardView v = unofficialCardView(p, {}, RequestStatus{false, "", c.failedKey, "That file is not a program."});
    EXPECT_EQ(v.status, c.text) << c.state << c.failedKey;
    EXPECT_EQ(v.statusEntry, c.entry) << c.state << c.failedKey;
    EXPECT_EQ(v.showExe, c.exe) << c.state;
  }
}

}  // namespace
