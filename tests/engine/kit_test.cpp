// The release check, the debug symbols and the kit's texts and arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_runs.h"
#include "engine/launcher_checks.h"
#include "engine_support.h"
#include "kit/build_kit.h"
#include "kit/releases.h"
#include "ui/engine_fold.h"

namespace {

// Plays back a finished check without a child process. finishRun files the output and exit status
// under the key, then foldEngineResults turns them into what the page shows. The fold has to come
// second, as it can only read what finishRun has already stored.
void foldCheck(LauncherState& state, const std::string& key, const std::string& output, int status) {
  finishRun(*state.runs.checkSlot, key, output, status);
  foldEngineResults(state);
}

// Both keys report into the one entry upd|check. They differ in how loudly they do it: only
// upd|auto raises a toast for a newer release, and only upd|check lets a failure replace the line
// that was there.
TEST(ReleaseCheck, OutcomesByKeyAndAnswer) {
  struct Case {
    const char* what;
    std::string key;
    std::string output;
    int status;
    std::string line;
    CheckTone tone;
    std::string toast;
    std::string page;
  };
  // The answer is read by JSON type. A newer given as the string "true" does not count, so 0.5.0
  // is reported as the newest release, and a numeric latest of 7 counts as no release listed. An
  // exit status of 0 with no STATUS line is still a failure.
  const Case cases[] = {
      {"newer, on demand", "upd|check", "STATUS {\"latest\":\"0.5.0\",\"newer\":true,\"url\":\"https://r/0.5.0\"}", 0,
       "Release 0.5.0 is out (you have 0.4.3). Download it from the release page.", CheckTone::Accent, "",
       "https://r/0.5.0"},
      {"newer, automatic", "upd|auto", "STATUS {\"latest\":\"0.5.0\",\"newer\":true,\"url\":\"https://r/0.5.0\"}", 0,
       "Release 0.5.0 is out (you have 0.4.3). Download it from the release page.", CheckTone::Accent,
       "Release 0.5.0 is out: Settings > Updates has the link", "https://r/0.5.0"},
      {"newer given as a string", "upd|check", "STATUS {\"latest\":\"0.5.0\",\"newer\":\"true\"}", 0,
       "You have the newest release (0.5.0).", CheckTone::Success, "", ""},
      {"newer with no latest", "upd|check", "STATUS {\"newer\":true}", 0,
       "Release  is out (you have 0.4.3). Download it from the release page.", CheckTone::Accent, "", ""},
      {"nothing listed", "upd|check", "STATUS {\"latest\":7}", 0, "No release is listed yet.", CheckTone::Success, "",
       ""},
      {"failed with a reason", "upd|check", "REASON The release list is offline.\nSTATUS {}", 1,
       "The release list is offline.", CheckTone::Error, "", ""},
      {"no answer", "upd|check", "", 0, "The release list could not be read.", CheckTone::Error, "", ""},
      {"automatic failure", "upd|auto", "REASON offline", 1, "earlier", CheckTone::Muted, "", ""},
      {"automatic without answer", "upd|auto", "", 0, "earlier", CheckTone::Muted, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LauncherState state;
    // Seeds the entry so that the automatic failures can be seen to leave it alone: they expect
    // "earlier" and Muted afterwards, while the other cases must overwrite both.
    state.runs.checkResults["upd|check"] = {"earlier", CheckTone::Muted};
    foldCheck(state, c.key, c.output, c.status);
    EXPECT_EQ(state.runs.checkResults["upd|check"].message, c.line);
    EXPECT_EQ(state.runs.checkResults["upd|check"].tone, c.tone);
    EXPECT_EQ(state.runs.toast.text, c.toast);
    // The page address is taken from url in the answer and stays empty when the answer has none.
    EXPECT_EQ(state.kit.releasePageUrl, c.page);
  }
}

// Here the exit status alone decides between success and failure. Status 0 with empty output
// succeeds, and status 4 fails even though a STATUS line came with it. On failure a REASON line
// supplies the text, otherwise a fixed sentence does.
TEST(SymbolsDownload, OutcomeIgnoresTheAnswer) {
  struct Case {
    std::string output;
    int status;
    std::string line;
    CheckTone tone;
  };
  const Case cases[] = {
      {"REASON The symbols archive is missing.\n", 1, "The symbols archive is missing.", CheckTone::Error},
      {"STATUS {\"x\":1}", 4, "The debug information could not be fetched.", CheckTone::Error},
      {"", 0, "The launcher's debug information is next to it now.", CheckTone::Success},
  };
  for (const Case& c : cases) {
    LauncherState state;
    foldCheck(state, "sym|get", c.output, c.status);
    EXPECT_EQ(state.runs.checkResults["sym|get"].message, c.line);
    EXPECT_EQ(state.runs.checkResults["sym|get"].tone, c.tone);
  }
}

// With no address set, each start function writes its message straight into the results and leaves
// the slot idle. The page therefore has something to show although no run will ever finish.
TEST(LauncherChecks, WithoutAnAddressNothingRuns) {
  LauncherState state;
  startReleaseCheck(state, false);
  startSymbolsDownload(state);
  EXPECT_FALSE(checkBusy(state.runs));
  EXPECT_EQ(state.runs.checkResults["upd|check"].message, "This launcher was built without a release address.");
  EXPECT_EQ(state.runs.checkResults["upd|check"].tone, CheckTone::Muted);
  EXPECT_EQ(state.runs.checkResults["sym|get"].message, "This launcher was built without a release address.");
}

TEST(LauncherChecks, ArgumentsEndWithAllowLocalWhenAllowed) {
  LauncherState state;
  // The new folder holds no launcher program, so symbolsArguments falls back to launcher.exe and
  // the expected path is known.
  state.places.baseFolder = makeTempFolder() + "/";
  state.kit.releaseApiUrl = "https://api/r";
  state.kit.symbolsUrl = "https://dl/s.zip";
  state.kit.root = "/kit";
  state.kit.url = "https://dl/k.zip";
  EXPECT_EQ(releaseCheckArguments(state.kit),
            (std::vector<std::string>{"check-release", "--api", "https://api/r", "--current", "0.4.3"}));
  EXPECT_EQ(symbolsArguments(state.kit, state.places.baseFolder), (std::vector<std::string>{"symbols", "--exe", state.places.baseFolder + "launcher.exe",
                                                               "--url", "https://dl/s.zip", "--api", "https://api/r"}));
  // The flag is switched on only after the exact comparisons above, which show that nothing is
  // appended while it is off. From here back() is enough, since the flag has to come last.
  state.kit.allowLocal = true;
  EXPECT_EQ(releaseCheckArguments(state.kit).back(), "--allow-local");
  EXPECT_EQ(symbolsArguments(state.kit, state.places.baseFolder).back(), "--allow-local");
  EXPECT_EQ(kitFetchArguments(state.kit, "/s").back(), "--allow-local");
  // Compared in full while allowLocal is on, which shows that the status command does not carry
  // the flag.
  EXPECT_EQ(kitStatusArguments(state.kit),
            (std::vector<std::string>{"status", "--root", "/kit", "--expect", kKitFingerprint}));
  EXPECT_EQ(kitVerifyArguments(state.kit).front(), "verify");
}

// The files are created from the least to the most preferred name, so each new one must take over
// from the one before. With none present the answer is still a path, launcher.exe.
TEST(LauncherChecks, TheSymbolsGoBesideTheFirstProgramThatExists) {
  std::string base = makeTempFolder() + "/";
  EXPECT_EQ(symbolsProgramPath(base), base + "launcher.exe");
  writeFile(base + "launcher", "");
  EXPECT_EQ(symbolsProgramPath(base), base + "launcher");
  writeFile(base + "Korvane-launcher.exe", "");
  EXPECT_EQ(symbolsProgramPath(base), base + "Korvane-launcher.exe");
}

TEST(KitFingerprint, IsASha256DigestInLowerCaseHex) {
  std::string digest = kKitFingerprint;
  // 64 hex digits at 4 bits each make the 256 bits of a SHA-256 digest.
  EXPECT_EQ(digest.size(), 64u);
  EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(KitStateText, NamesEachState) {
  struct Case {
    const char* state;
    const char* release;
    const char* text;
  };
  // The release is shown only for "ready", and its brackets go when it is empty; "other" ignores
  // its 0.4.1. States are matched by case, so "Ready" falls through to the same text as "none".
  const Case cases[] = {
      {"unknown", "", "Checking..."},
      {"ready", "0.4.3", "In place (release 0.4.3)."},
      {"ready", "", "In place."},
      {"other", "0.4.1", "Next to the launcher, but of another release: Build offers the right one."},
      {"damaged", "", "Files are missing: Build offers to download it again."},
      {"none", "", "Not next to the launcher: Build offers to download it."},
      {"Ready", "", "Not next to the launcher: Build offers to download it."},
  };
  for (const Case& c : cases) {
    KitState kit;
    kit.state = c.state;
    kit.release = c.release;
    EXPECT_EQ(kitStateText(kit), c.text) << c.state;
  }
}

}  // namespace
