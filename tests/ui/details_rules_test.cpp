/*
 * Checks the rules that turn a game entry and a job view into the words, colours and actions of
 * the details page, with no frame drawn. Most tests walk a table: each case starts from gameIn or
 * a default build record, applies a small edit and compares the result with the exact text. A
 * JobView carries both the running flag and the record of the job, and the record still counts
 * after the job has ended. Several tests therefore check the same record with busy on and off.
 */
#include "ui/pages/details_rules.h"

#include <gtest/gtest.h>

#include "ui/kit/palette.h"

namespace {

// The id is fixed to "ember", so job records naming that id match the entry. Tests that need a
// second game overwrite the id afterwards.
GameEntry gameIn(GameState state) {
  GameEntry g;
  g.id = "ember";
  g.title = "Brakkus: Ember Tide";
  g.state = state;
  return g;
}

// The label stays the same whatever id is passed, so matching in these tests rests on the id, the
// kind and currentGame.
JobView buildRunning(const std::string& id, const std::string& step, float percent) {
  JobView job;
  job.busy = true;
  job.record.kind = "build";
  job.record.id = id;
  job.record.label = "Brakkus: Ember Tide";
  job.record.progressName = step;
  job.record.progressPercent = percent;
  return job;
}

TEST(StatusSentence, OneForEachState) {
  struct Case {
    GameState state;
    // Lambdas without captures convert to plain function pointers, which lets the table hold the
    // setup of each case. Null leaves the bare state.
    void (*edit)(GameEntry&);
    const char* sentence;
  };
  // For NotPorted, a reason is expected as the sentence for untested and digital entries, while a
  // child turns the text into the one for collections. The disk estimate is shown with one
  // decimal, so 3.14 reads 3.1 GB. With an estimate the ReadyToBuild sentence is composed from the
  // numbers, and without one the reason is used.
  const Case cases[] = {
      {GameState::Other, nullptr, "Choose your own game files to begin setup."},
      {GameState::WrongVersion, [](GameEntry& g) { g.editDetails().version = "01.00"; g.editDetails().needsUpdate = "01.03"; },
       "Your files are version 01.00. The port needs 01.03: locate the installed update folder."},
      {GameState::NotPorted, [](GameEntry& g) { g.untested = true; g.editDetails().reason = "Only seen once."; }, "Only seen once."},
      {GameState::NotPorted, [](GameEntry& g) { g.digital = true; g.editDetails().reason = "A digital copy."; }, "A digital copy."},
      {GameState::NotPorted, nullptr, "Setup is not available for this entry yet."},
      {GameState::NotPorted, [](GameEntry& g) { g.children.push_back(gameIn(GameState::NotPorted)); },
       "Collection games are listed below with their individual setup and compatibility states."},
      {GameState::ReadyToBuild, [](GameEntry& g) { g.hasEstimate = true; g.estimateMinutes = 22; g.estimateDiskGb = 3.14; },
       "Your files are in place. About 22 min, 3.1 GB."},
      {GameState::ReadyToBuild, [](GameEntry& g) { g.editDetails().reason = "Ready."; }, "Ready."},
      {GameState::Built, [](GameEntry& g) { g.editDetails().buildPortVersion = "0.4.3"; }, "Executable built with port 0.4.3."},
      {GameState::PortUpdated, [](GameEntry& g) { g.editDetails().reason = "Update available: rebuild (port 0.4.2 to 0.4.3)"; },
       "Changed since this build: port 0.4.2 to 0.4.3."},
      {GameState::NeedsAttention, [](GameEntry& g) { g.editDetails().reason = "Choose the program."; }, "Choose the program."},
      {GameState::NeedsAttention, nullptr, ""},
      {GameState::Building, nullptr, "Step 1 of 5: Checking files, 0%"},
  };
  for (const Case& c : cases) {
    GameEntry g = gameIn(c.state);
    if (c.edit) c.edit(g);
    // The default job view is idle, so the sentence must come from the entry alone. That is why
    // Building falls back to the first step at 0%.
    EXPECT_EQ(statusSentence(g, JobView{}), c.sentence) << static_cast<int>(c.state);
  }
}

TEST(StatusSentence, AStepWhileThisGameOrItsCurrentPartIsBuilt) {
  GameEntry ember = gameIn(GameState::ReadyToBuild);
  // The percentage is cut, not rounded: 47.9 shows as 47%. The step name is mapped to a number and
  // a title, so "ppu-lift" appears as step 3, Recompiling.
  EXPECT_EQ(statusSentence(ember, buildRunning("ember", "ppu-lift", 47.9f)), "Step 3 of 5: Recompiling, 47%");
  EXPECT_EQ(statusSentence(ember, buildRunning("ember", "stage", 99.0f)), "Step 5 of 5: Finishing, 99%");
  GameEntry slate = gameIn(GameState::ReadyToBuild);
  slate.id = "slate";
  JobView collection = buildRunning("collection", "extract", 10.0f);
  // A collection's build carries the collection's id, and currentGame names the part being worked
  // on. The part must show the step although the record's id is not its own.
  collection.record.currentGame = "slate";
  EXPECT_EQ(statusSentence(slate, collection), "Step 2 of 5: Preparing game files, 10%");
  JobView other = buildRunning("garnet", "extract", 10.0f);
  // Another game's build adds no step here, and ember has neither an estimate nor a reason, so
  // nothing is left to say.
  EXPECT_EQ(statusSentence(ember, other), "");
  // The id now matches, but only a build has steps; a game being played must not show one.
  other.record.kind = "play";
  other.record.id = "ember";
  EXPECT_FALSE(showsStepSentence(ember, other));
}

TEST(PrimaryAction, LabelAndActionByState) {
  struct Case {
    GameState state;
    bool collection;
    const char* label;
    DetailsAction action;
  };
  // The label alone does not tell what a press does. Play on a collection leads to the details
  // instead of starting a program, and the two labels for Other and WrongVersion share one action.
  // NotPorted has an empty label with action None.
  const Case cases[] = {
      {GameState::Other, false, "Add game", DetailsAction::AddGame},
      {GameState::WrongVersion, false, "Locate update", DetailsAction::AddGame},
      {GameState::NotPorted, false, "", DetailsAction::None},
      {GameState::ReadyToBuild, false, "Build", DetailsAction::Build},
      {GameState::Building, false, "Building", DetailsAction::ShowDetails},
      {GameState::Built, false, "Play", DetailsAction::Play},
      {GameState::Built, true, "Play", DetailsAction::ShowDetails},
      {GameState::PortUpdated, false, "Rebuild", DetailsAction::Build},
      {GameState::NeedsAttention, false, "Change game files", DetailsAction::ShowFiles},
  };
  for (const Case& c : cases) {
    GameEntry g = gameIn(c.state);
    // One child is enough for an entry to be treated as a collection.
    if (c.collection) g.children.push_back(gameIn(GameState::Built));
    PrimaryAction a = primaryAction(g);
    EXPECT_EQ(a.label, c.label) << static_cast<int>(c.state);
    EXPECT_EQ(a.action, c.action) << static_cast<int>(c.state);
  }
}

TEST(Lines, ChangeLineAndReleaseLine) {
  // The text between the parentheses is lifted out only when both the known beginning and the
  // closing parenthesis are there. Otherwise the reason comes back unchanged, so nothing is lost
  // from an unexpected message. Empty parentheses still count as a match.
  EXPECT_EQ(changeLine("Update available: rebuild (port 0.4.2 to 0.4.3)"),
            "Changed since this build: port 0.4.2 to 0.4.3.");
  EXPECT_EQ(changeLine("Update available: rebuild (x"), "Update available: rebuild (x");
  EXPECT_EQ(changeLine("Update available: rebuild ()"), "Changed since this build: .");
  EXPECT_EQ(changeLine("Something else (x)"), "Something else (x)");

  GameEntry g = gameIn(GameState::Built);
  // The line grows with the fields: no playability gives no line, the note follows a comma, and
  // the check date goes in parentheses.
  EXPECT_EQ(releaseLine(g), "");
  g.editDetails().playability = "in_game";
  EXPECT_EQ(releaseLine(g), "In this release: In game.");
  g.editDetails().playabilityNote = "small sound glitches";
  EXPECT_EQ(releaseLine(g), "In this release: In game, small sound glitches.");
  g.editDetails().playabilityCheck = "2025-05";
  EXPECT_EQ(releaseLine(g), "In this release: In game, small sound glitches (checked 2025-05).");
  // The value is matched with its case. An unknown one drops the whole line, even though the note
  // and the check date are still set.
  g.editDetails().playability = "In_game";
  EXPECT_EQ(releaseLine(g), "");
}

TEST(ResultRow, BuildAndGameRunOutcomes) {
  struct Case {
    void (*edit)(JobRecord&);
    bool busy;
    bool shown;
    const char* title;
    const char* value;
    int entry;
  };
  // Builds and plays read the record differently. A failed build shows all its reasons joined by
  // line feeds, while a failed start shows just the first. A stop by the user is muted text, not
  // an error. An exit with code 0 after 5 s still points to a log, but after 60 s it does not;
  // exit code 3 does so even after 60 s. The game's own log is preferred over logPath, and with
  // neither path the text refers to the Details page.
  const Case cases[] = {
      {[](JobRecord& j) { j.result = 1; }, false, true, "Last build", "Finished: Ember is built and ready to play.",
       PalSuccessText},
      {[](JobRecord& j) { j.result = 0; j.stopped = true; }, false, true, "Last build",
       "Stopped. Build again to continue where it stopped.", PalMutedText},
      {[](JobRecord& j) { j.result = 0; j.reasons = {"Disc unreadable.", "Try again."}; }, false, true,
       "Last build did not finish", "Disc unreadable.\nTry again.", PalErrorText},
      {[](JobRecord& j) { j.result = 0; }, false, true, "Last build did not finish",
       "The build stopped. The log below says why.", PalErrorText},
      {[](JobRecord&) {}, true, false, "", "", 0},
      {[](JobRecord& j) { j.kind = "kit"; j.result = 1; }, false, false, "", "", 0},
      {[](JobRecord& j) { j.kind = "play"; }, true, true, "Playing",
       "The game is running. The launcher waits until it closes; Stop ends it.", PalAccentText},
      {[](JobRecord& j) { j.kind = "play"; j.stopRequested = true; }, true, true, "Playing",
       "Stopping the game...", PalAccentText},
      {[](JobRecord& j) { j.kind = "play"; j.gameExited = true; j.stopped = true; j.gameSeconds = 7; }, false, true,
       "Last game run", "Stopped after 7 s.", PalMutedText},
      {[](JobRecord& j) { j.kind = "play"; j.reasons = {"No program.", "Second."}; }, false, true,
       "Could not start the game", "No program.", PalErrorText},
      {[](JobRecord& j) { j.kind = "play"; j.gameExited = true; j.gameSeconds = 5; j.gameLogPath = "/l/game.log"; j.logPath = "/l/e.log"; }, false,
       true, "Last game run", "Closed with exit code 0 after 5 s. If that was not expected, the log is here: /l/game.log",
       PalSuccessText},
      {[](JobRecord& j) { j.kind = "play"; j.gameExited = true; j.gameSeconds = 5; j.logPath = "/l/e.log"; }, false, true,
       "Last game run", "Closed with exit code 0 after 5 s. If that was not expected, the log is here: /l/e.log",
       PalSuccessText},
      {[](JobRecord& j) { j.kind = "play"; j.gameExited = true; j.gameSeconds = 60; j.logPath = "/l/e.log"; }, false,
       true, "Last game run", "Closed with exit code 0 after 60 s.", PalSuccessText},
      {[](JobRecord& j) { j.kind = "play"; j.gameExited = true; j.gameSeconds = 60; j.gameExitCode = 3; }, false, true,
       "Last game run",
       "Closed with exit code 3 after 60 s. If that was not expected, the log on the Details page says why.",
       PalErrorText},
      {[](JobRecord& j) { j.kind = "play"; }, false, false, "", "", 0},
  };
  for (const Case& c : cases) {
    JobView job;
    job.busy = c.busy;
    job.record.kind = "build";
    job.record.id = "ember";
    job.record.label = "Ember";
    // The edit runs after the defaults, so a case can replace the kind or any other field of the
    // build record.
    c.edit(job.record);
    ResultRow row = jobResultRow(job);
    EXPECT_EQ(row.shown, c.shown) << c.value;
    // A hidden row is checked no further; the empty texts and the 0 in those cases are not
    // compared.
    if (!c.shown) continue;
    EXPECT_EQ(row.title, c.title);
    EXPECT_EQ(row.value, c.value);
    EXPECT_EQ(row.entry, c.entry) << c.value;
    // The flag must be set exactly while a game runs, also once a stop has been requested.
    EXPECT_EQ(row.playing, std::string(c.title) == "Playing");
  }
}

TEST(JobTarget, TheGameOrOneOfItsChildrenRunningOrNot) {
  GameEntry collection = gameIn(GameState::ReadyToBuild);
  collection.id = "collection";
  GameEntry slate = gameIn(GameState::ReadyToBuild);
  slate.id = "slate";
  collection.children.push_back(slate);
  // The job names the child only, so the collection has to find it through its children.
  JobView job = buildRunning("slate", "check", 0.0f);
  EXPECT_TRUE(isJobTarget(collection, job));
  EXPECT_TRUE(buildingThis(collection, job));
  // After the job ends the record still points at the collection, which keeps its result on view,
  // but nothing is being built any more.
  job.busy = false;
  EXPECT_TRUE(isJobTarget(collection, job));
  EXPECT_FALSE(buildingThis(collection, job));
  EXPECT_FALSE(isJobTarget(gameIn(GameState::Built), job));
  // A default job view, with no job recorded in it, must not match a game.
  EXPECT_FALSE(isJobTarget(gameIn(GameState::Built), JobView{}));
  // NeedsAttention shows the build section without any job. WrongVersion does not, unless a job
  // record targets the game; a finished play is enough, since played is not marked busy.
  EXPECT_TRUE(showsBuildSection(gameIn(GameState::NeedsAttention), JobView{}));
  EXPECT_FALSE(showsBuildSection(gameIn(GameState::WrongVersion), JobView{}));
  JobView played;
  played.record.kind = "play";
  played.record.id = "ember";
  EXPECT_TRUE(showsBuildSection(gameIn(GameState::WrongVersion), played));
}

TEST(LogLines, ColourByHowTheyBegin) {
  EXPECT_EQ(logLineEntry("REASON the disc is gone"), PalErrorText);
  EXPECT_EQ(logLineEntry("FAIL step=compile"), PalErrorText);
  EXPECT_EQ(logLineEntry("RESULT ok=1"), PalAccentText);
  EXPECT_EQ(logLineEntry("STAGED path=x"), PalAccentText);
  EXPECT_EQ(logLineEntry("EXITED code=0"), PalAccentText);
  EXPECT_EQ(logLineEntry("WARN slow disc"), PalWarningText);
  // The first word has to match as a whole: "REASONS" begins with "REASON" but stays in the plain
  // text colour. PROGRESS lines are plain as well.
  EXPECT_EQ(logLineEntry("REASONS"), PalText);
  EXPECT_EQ(logLineEntry("PROGRESS name=check pct=1"), PalText);
}

TEST(GameRow, ButtonsAndStatusText) {
  GameEntry built = gameIn(GameState::Built);
  built.hasBuild = true;
  built.editDetails().builtAt = "2026-12-30 05:13:47";
  built.editDetails().buildPortVersion = "0.4.3";
  built.editDetails().updateCheckMessage = "Update 01.02 is installed.";
  built.editDetails().playability = "playable";
  auto buttons = gameRowButtons(built);
  ASSERT_EQ(buttons.size(), 2u);
  // ImGui does not show what follows "##" but uses it for the widget's id. With the game's id in
  // it, equal labels in several rows stay separate buttons.
  EXPECT_EQ(buttons[0].label, "Rebuild##b_ember");
  EXPECT_EQ(buttons[1].label, "Play##p_ember");
  // The build time loses its seconds, 05:13:47 becoming 05:13. The update message and the release
  // line follow, each on a line of its own.
  EXPECT_EQ(gameRowStatus(built),
            "Built  ·  built 2026-12-30 05:13 with port 0.4.3\nUpdate 01.02 is installed.\nIn this release: Playable.");

  GameEntry updated = gameIn(GameState::PortUpdated);
  updated.hasBuild = true;
  updated.editDetails().buildPortVersion = "0.4.2";
  updated.editDetails().reason = "Update available: rebuild (port 0.4.2 to 0.4.3)";
  // One reason feeds both lines: the part before the parentheses opens the first, and the part
  // inside them makes the second. No build time was set, so a question mark stands in its place.
  EXPECT_EQ(gameRowStatus(updated),
            "Update available: rebuild  ·  built ? with port 0.4.2\nChanged since this build: port 0.4.2 to 0.4.3.");

  GameEntry ready = gameIn(GameState::ReadyToBuild);
  ready.editDetails().reason = "Ready to build: Slate";
  // For a game ready to build, the text from the colon on is dropped, while needing attention
  // keeps its whole reason below.
  EXPECT_EQ(gameRowStatus(ready), "Ready to build");
  EXPECT_EQ(gameRowButtons(ready)[0].label, "Build##b_ember");
  EXPECT_TRUE(hasCompatibilityBadge(ready));

  GameEntry attention = gameIn(GameState::NeedsAttention);
  attention.editDetails().reason = "The program is encrypted.";
  attention.editDetails().playability = "playable";
  // Playability is set here as well, but an entry that needs attention shows neither the release
  // line nor the badge.
  EXPECT_EQ(gameRowStatus(attention), "Needs attention: The program is encrypted.");
  EXPECT_EQ(gameRowButtons(attention)[0].label, "Choose files##fx_ember");
  EXPECT_FALSE(hasCompatibilityBadge(attention));
  EXPECT_TRUE(gameRowButtons(gameIn(GameState::NotPorted)).empty());
}

TEST(FactCards, RowsByWhatTheRecordHolds) {
  GameEntry g = gameIn(GameState::ReadyToBuild);
  g.hasEstimate = true;
  g.estimateMinutes = 22;
  g.estimateDiskGb = 3.1;
  g.coverServiceGame = 1234;
  auto cards = factCards(g);
  // The size is asserted first because the checks below index into the cards directly.
  ASSERT_EQ(cards.size(), 4u);
  EXPECT_EQ(cards[0].lines[0].value, "unknown");
  EXPECT_EQ(cards[0].lines.size(), 3u);
  EXPECT_EQ(cards[1].lines[0].value, "none recorded");
  // The mono font is for real identifiers; the words that replace a missing one use the normal
  // font.
  EXPECT_FALSE(cards[1].lines[0].mono);
  EXPECT_EQ(cards[1].lines[3].title, "EBOOT.elf");
  EXPECT_EQ(cards[1].lines[3].value, "not found yet (the decrypted file made from your own copy)");
  EXPECT_EQ(cards[3].lines[0].title, "Built");
  EXPECT_EQ(cards[3].lines[1].value, "about 22 min, 3.1 GB");
  // Only the service's game number is set, so the cover part shows a dash.
  EXPECT_EQ(cards[3].lines[2].value, "game 1234, cover -");

  g.hasBuild = true;
  g.editDetails().buildProgram = "C:\\Games\\ember\\korvane-ember.exe";
  g.editDetails().buildProgramDigest = "c5e17b4afaf8c58b9f4ea8b6fe33fde2";
  g.editDetails().titleId = "KVUS30101";
  g.children.push_back(gameIn(GameState::Built));
  // gameIn gives every entry the same title, so the children are renamed to tell them apart in the
  // joined list.
  g.children.back().title = "Slate";
  g.children.push_back(gameIn(GameState::Built));
  g.children.back().title = "Amber";
  // The cards are built from the entry at the time of the call, so they must be made again after
  // the edits.
  cards = factCards(g);
  EXPECT_EQ(cards[0].lines.back().value, "Slate, Amber");
  EXPECT_TRUE(cards[1].lines[0].mono);
  // The estimate from above must no longer appear once there is a build.
  EXPECT_EQ(cards[3].lines[1].value, "?");
  EXPECT_FALSE(cards[3].lines[1].mono);
  // The digest is shortened to its first 16 characters followed by three dots.
  EXPECT_EQ(cards[3].lines[3].value, "c5e17b4afaf8c58b...");
}

}  // namespace
