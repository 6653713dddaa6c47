// The Settings page's decisions, without a window.
#include "ui/pages/settings_rules.h"

#include <gtest/gtest.h>

namespace {

// Trailing separators of either kind are dropped before the last name is taken, repeated ones too:
// "/home/ada/games//" gives "games". A drive root keeps "C:", while "/" and an empty path give an
// empty title, so callers must cope with one.
TEST(FolderTitle, IsTheLastNameOfThePath) {
  const std::pair<const char*, const char*> cases[] = {
      {"D:\\Games\\", "Games"},       {"C:\\", "C:"},         {"/", ""},
      {"/home/ada/games//", "games"}, {"games", "games"},     {"D:\\Games\\Old copies", "Old copies"},
      {"\\\\nas\\share\\", "share"},  {"", ""},
  };
  for (const auto& [path, title] : cases) EXPECT_EQ(folderTitle(path), title) << path;
}

// Each value goes through all three functions, so a row also tests two of them with a word they do
// not know. The fallbacks are style 0, size 1 and method 0. Matching is case-sensitive: "Dark"
// gives style 0, not 2, and "Small" gives size 1, not 0.
TEST(SettingsChoices, StoredValuesSelectTheirSegment) {
  struct Case {
    const char* value;
    int style, size, method;
  };
  const Case cases[] = {
      {"system", 0, 1, 0}, {"light", 1, 1, 0}, {"dark", 2, 1, 0},   {"Dark", 0, 1, 0},
      {"small", 0, 0, 0},  {"large", 0, 2, 0}, {"Small", 0, 1, 0},  {"repsn", 0, 1, 1},
      {"community", 0, 1, 2}, {"both", 0, 1, 0}, {"", 0, 1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(styleSegment(c.value), c.style) << c.value;
    EXPECT_EQ(interfaceSizeSegment(c.value), c.size) << c.value;
    EXPECT_EQ(onlineMethodSegment(c.value), c.method) << c.value;
  }
  // "both" has no segment of its own and falls back to segment 0, whose stored value is "off".
  // Pressing the segment shown for "both" therefore sends "off".
  EXPECT_EQ(onlineMethodChoice().values[static_cast<size_t>(onlineMethodSegment("both"))], "off");
}

TEST(SettingsLines, FollowTheStoredValues) {
  EXPECT_EQ(styleLine("system"), "Follows your system's light or dark setting.");
  EXPECT_EQ(styleLine("light"), "Always this style, whatever the system uses.");
  const std::pair<const char*, const char*> methods[] = {
      {"both", "Both files turn a method on; choose one."},
      {"repsn", "Games use the re-psn server below."},
      {"community", "Games use the chosen community server. Port-exclusive features do not work there."},
      {"off", "No game connects to any server."},
      {"Repsn", "No game connects to any server."},
  };
  // A method that is not known exactly, such as "Repsn" with a capital, gets the line for "off",
  // in step with the segment it selects.
  for (const auto& [method, line] : methods) EXPECT_EQ(onlineMethodLine(method), line) << method;
  EXPECT_EQ(presetLine({"north", "n.example:3658", "Rook"}), "n.example:3658  \xC2\xB7  Rook");
  // With an empty last field the separator goes as well, so the line does not end in a loose mark.
  EXPECT_EQ(presetLine({"north", "n.example:3658", ""}), "n.example:3658");
  // An empty stored folder means the default is in use. The line says so with "Default: ", but the
  // target below is the bare path, because it has to be usable as one.
  EXPECT_EQ(outputFolderLine("", "/opt/kv/logs"), "Default: /opt/kv/logs");
  EXPECT_EQ(outputFolderLine("D:\\Logs\\", "/opt/kv/logs"), "D:\\Logs\\");
  EXPECT_EQ(outputFolderTarget("", "/opt/kv/logs"), "/opt/kv/logs");
}

TEST(OutputFolders, NameTheirLibraryValueAndDefaultSubfolder) {
  Library library;
  // Four different values, so a name that reads the wrong member of the library shows up in the
  // joined text.
  library.buildFolder = "/b";
  library.savesFolder = "/s";
  library.logsFolder = "/l";
  library.artCacheFolder = "/a";
  std::vector<std::string> seen;
  for (const OutputFolder& f : outputFolders()) {
    seen.push_back(std::string(f.name) + "=" + storedOutputFolder(library, f.name) + "," + f.subfolder);
  }
  // The order counts too: the page draws its Reset buttons in it, and the page's test expects logs
  // to be the third.
  EXPECT_EQ(seen, (std::vector<std::string>{"build=/b,games", "saves=/s,saves", "logs=/l,logs",
                                            "art_cache=/a,art-cache"}));
}

TEST(CheckStatus, WaitingTextWhileItsCheckRunsElseTheLastResult) {
  CheckResults results;
  // The only stored result. A check without one has nothing to show unless it is running itself.
  results["kit|verify"] = {"Every file of the build kit matches its list.", CheckTone::Success};
  struct Case {
    const char* key;
    const char* running;
    bool applies;
    std::string text;
  };
  // A running check hides its own earlier result: "kit|verify" shows its waiting text although a
  // result is stored, and shows the result again while "upd|check" runs. A run under "upd|auto"
  // does not count as "upd|check", so that line stays empty.
  const Case cases[] = {
      {"kit|verify", "kit|verify", true, "Checking every file..."},
      {"kit|status", "kit|status", true, "Checking..."},
      {"upd|check", "upd|check", true, "Asking GitHub..."},
      {"sym|get", "sym|get", true, "Asking GitHub..."},
      {"", "kit|verify", true, "Asking GitHub..."},
      {"kit|verify", "", true, "Every file of the build kit matches its list."},
      {"kit|verify", "upd|check", true, "Every file of the build kit matches its list."},
      {"upd|check", "upd|auto", false, ""},
      {"sym|get", "", false, ""},
      {"", "", false, ""},
  };
  for (const Case& c : cases) {
    CheckStatus status = checkStatusFor(c.key, c.running, results, kDarkPalette);
    EXPECT_EQ(status.applies, c.applies) << c.key << " / " << c.running;
    EXPECT_EQ(status.text, c.text) << c.key << " / " << c.running;
    if (c.applies) {
      // Text that starts with "Every" is the stored success and takes its colour. The waiting
      // texts take the accent colour. When nothing applies, the colour is left unchecked.
      EXPECT_EQ(status.colour, kDarkPalette[c.text.rfind("Every", 0) == 0 ? PalSuccessText : PalAccentText]);
    }
  }
}

// A result keeps a tone, not a colour, so one stored result must give the right colour in either
// palette. Four tones in two palettes make eight combinations.
TEST(CheckStatus, AResultsToneTakesTheColourOfThePaletteDrawnWith) {
  const std::pair<CheckTone, PaletteEntry> tones[] = {{CheckTone::Muted, PalMutedText},
                                                      {CheckTone::Accent, PalAccentText},
                                                      {CheckTone::Error, PalErrorText},
                                                      {CheckTone::Success, PalSuccessText}};
  for (const auto& [tone, entry] : tones) {
    CheckResults results;
    results["sym|get"] = {"done", tone};
    for (const Palette* palette : {&kDarkPalette, &kLightPalette}) {
      EXPECT_EQ(checkStatusFor("sym|get", "", results, *palette).colour, (*palette)[entry]) << static_cast<int>(tone);
    }
  }
}

// The rule refuses two words, "missing" and "unknown", instead of listing the good ones, so even
// "none" is accepted. A check already running refuses every kit.
TEST(KitFilesCheck, NeedsAKitAndNoRunningCheck) {
  for (const char* kit : {"ready", "other", "damaged", "none"}) {
    EXPECT_TRUE(canCheckKitFiles(kit, false)) << kit;
    EXPECT_FALSE(canCheckKitFiles(kit, true)) << kit;
  }
  EXPECT_FALSE(canCheckKitFiles("missing", false));
  EXPECT_FALSE(canCheckKitFiles("unknown", false));
}

// The address must begin with the whole prefix. Its final slash matters: without it, a longer host
// name that merely starts with the release host would match. The prefix further along in an
// address does not count, nor does another scheme.
TEST(ReleasePage, OnlyAddressesOnTheReleaseHostOpen) {
  const std::string prefix = "https://releases.korvane.example/";
  EXPECT_TRUE(releasePageAllowed("https://releases.korvane.example/korvane/releases/tag/v0.5", prefix));
  for (const char* other : {"http://releases.korvane.example/korvane", "https://releases.korvane.example.evil/x",
                            "https://evil.example/https://releases.korvane.example/", "file:///etc/passwd",
                            "https://releases.korvane.example", ""}) {
    EXPECT_FALSE(releasePageAllowed(other, prefix)) << other;
  }
  // Every string begins with an empty prefix, so a plain comparison would let any address through.
  // An empty prefix must allow none.
  EXPECT_FALSE(releasePageAllowed("https://anything.example/", ""));
}

// The first check is the only state that wants a load. Each later step clears the previous
// obstacle before setting the next, so each refusal has a single cause. A stored error also
// blocks, or a page that asks at each drawing would start a failing load again and again.
TEST(OnlineLoad, StartsOnceUnlessALoadFailed) {
  OnlineModel model;
  EXPECT_TRUE(onlineLoadWanted(model, false));
  EXPECT_FALSE(onlineLoadWanted(model, true));
  model.loading = true;
  EXPECT_FALSE(onlineLoadWanted(model, false));
  model.loading = false;
  model.error = "no shared folder";
  EXPECT_FALSE(onlineLoadWanted(model, false));
  model.error.clear();
  model.loaded = true;
  EXPECT_FALSE(onlineLoadWanted(model, false));
}

}  // namespace
