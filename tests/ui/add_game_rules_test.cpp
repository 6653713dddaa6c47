/*
 * Checks the decisions behind the add-game drawer as plain functions, apart from its drawing.
 * Typed paths are cleaned and given a status; addGameView then combines the game, the fields, the
 * running job and the current request into flags, from which buildLine picks one explanation.
 * queueChangedPaths closes the loop: it hands out the changed paths one at a time and remembers
 * them, so they no longer count as changed. Most cases start from setupFor, where nothing is
 * changed, and alter one thing.
 */
#include "ui/pages/add_game_rules.h"

#include <gtest/gtest.h>

#include "settings/settings_models.h"
#include "ui/launcher_state.h"

namespace {

// Leaves needsUpdate unset, so the update path does not matter unless a test sets it.
GameEntry ember(GameState state) {
  GameEntry g;
  g.id = "ember";
  g.state = state;
  g.editDetails().discFile = "/games/ember";
  g.editDetails().updateFile = "/rpcs3/game/KVUS30101";
  g.editDetails().reason = "Why.";
  return g;
}

// Fills the fields and the remembered paths from the same details. A path counts as changed when
// these two differ, so the result is an unchanged setup.
AddGameSetup setupFor(const GameEntry& g) {
  AddGameSetup setup;
  setTextField(setup.pathFields[0], g.details().discFile);
  setTextField(setup.pathFields[1], g.details().updateFile);
  setup.rememberedDiscPath = g.details().discFile;
  setup.rememberedUpdatePath = g.details().updateFile;
  setup.setupGameId = g.id;
  return setup;
}

TEST(CleanPath, TypedOrPastedPathsLoseTheWhiteSpaceAndOnePairOfQuotesAroundThem) {
  // Outer white space goes first, then one matching pair of quotes, and nothing after that. So a
  // quoted path with spaces around it loses both, while spaces inside the quotes stay. A lone
  // quote is not a pair with itself and is kept.
  const std::pair<const char*, const char*> cases[] = {
      {"\"Z:\\games\\world\"", "Z:\\games\\world"},  // Explorer's "Copy as path"
      {"  /games/world  ", "/games/world"},
      {"\t/games/world\r\n", "/games/world"},
      {" \"C:\\My Games\\world\" ", "C:\\My Games\\world"},
      {"'/home/me/my games'", "/home/me/my games"},
      {"\"/games/ world \"", "/games/ world "},  // inside the quotes it stays as it is
      {"\"'/games'\"", "'/games'"},               // one pair only
      {"\"/games/world", "\"/games/world"},       // a quote without its pair stays
      {"'/games\"", "'/games\""},
      {"\"", "\""},
      {"\"\"", ""},
      {"   ", ""},
      {"", ""},
      {"/games/my world", "/games/my world"},
  };
  // The brackets make leading and trailing blanks visible when a case fails.
  for (const auto& [typed, path] : cases) EXPECT_EQ(cleanPath(typed), path) << "[" << typed << "]";
}

TEST(PathStatus, EmptyFoundRecordedOrMissing) {
  struct Case {
    const char* field;
    PathKind kind;
    bool ok;
    const char* text;
  };
  // A path the library has recorded is accepted even when nothing is found there; any other
  // missing path is not.
  const Case cases[] = {
      {"", PathKind::Missing, false, "Choose the game files"},
      {"/games/x", PathKind::Directory, true, "Found: a folder"},
      {"/games/x.iso", PathKind::Other, true, "Found: a file"},
      {"/games/ember", PathKind::Missing, true, "Recorded by the library"},
      {"/games/gone", PathKind::Missing, false, "Nothing at that path"},
  };
  for (const Case& c : cases) {
    // The kind is passed in, so these cases need no such files on the disk.
    PathStatus status = pathStatusFor(c.field, "/games/ember", "game files", c.kind);
    EXPECT_EQ(status.ok, c.ok) << c.field;
    EXPECT_EQ(status.text, c.text) << c.field;
  }
  // Field and recorded path are equal here, both empty. The empty field has to be tested first, or
  // it would pass as recorded by the library.
  EXPECT_EQ(pathStatusFor("", "", "update file", PathKind::Missing).text, "Choose the update file");
  // Only these two lines ask the real file system.
  EXPECT_EQ(pathKind("/"), PathKind::Directory);
  EXPECT_EQ(pathKind("/no/such/place/at/all"), PathKind::Missing);
}

TEST(AddGameView, ChangedCheckingAndCanBuild) {
  const GameEntry g = ember(GameState::ReadyToBuild);
  AddGameSetup setup = setupFor(g);
  JobView idle;
  AddGameView view = addGameView(g, setup, idle, "", true, true);
  EXPECT_FALSE(view.changed);
  EXPECT_FALSE(view.checking);
  EXPECT_TRUE(view.canBuild);
  EXPECT_FALSE(view.updateNeeded);

  setTextField(setup.pathFields[0], "/games/ember copy");
  view = addGameView(g, setup, idle, "", true, true);
  EXPECT_TRUE(view.changed);
  EXPECT_FALSE(view.canBuild);

  // A changed update path counts only when the game needs an update.
  setup = setupFor(g);
  setTextField(setup.pathFields[1], "/elsewhere");
  EXPECT_FALSE(addGameView(g, setup, idle, "", true, true).changed);
  // The same changed field counts once the game names a needed update version.
  GameEntry needy = g;
  needy.editDetails().needsUpdate = "01.02";
  EXPECT_TRUE(addGameView(needy, setup, idle, "", true, true).changed);

  // An emptied disc field is no change, but its status is not ok.
  setup = setupFor(g);
  setTextField(setup.pathFields[0], "");
  // The emptied field blocks Build through the status flag passed as false, not through a change.
  view = addGameView(g, setup, idle, "", false, true);
  EXPECT_FALSE(view.changed);
  EXPECT_FALSE(view.canBuild);

  setup = setupFor(g);
  // A disc check for another game counts as checking too, because requests are told apart by their
  // key's prefix: g for a game's files, s for a setting.
  EXPECT_TRUE(addGameView(g, setup, idle, "g|garnet|disc", true, true).checking);
  EXPECT_FALSE(addGameView(g, setup, idle, "s|ember|display.mode", true, true).checking);
  // A path still waiting in the queue counts as checking even with no request running, and keeps
  // Build off until it has been sent.
  setup.overrideQueue.emplace_back("update", "/u");
  EXPECT_TRUE(addGameView(g, setup, idle, "", true, true).checking);
  EXPECT_FALSE(addGameView(g, setup, idle, "", true, true).canBuild);

  setup = setupFor(g);
  JobView playing;
  playing.busy = true;
  playing.record.kind = "play";
  playing.record.id = "garnet";
  // The running job belongs to another game and is no build, yet it still blocks Build.
  EXPECT_FALSE(addGameView(g, setup, playing, "", true, true).canBuild);
  EXPECT_FALSE(addGameView(ember(GameState::NeedsAttention), setup, idle, "", true, true).canBuild);
  EXPECT_TRUE(addGameView(ember(GameState::PortUpdated), setup, idle, "", true, true).canBuild);
}

TEST(AddGameView, ProgressWhileBuildingHereAndAfterItsSuccess) {
  GameEntry g = ember(GameState::ReadyToBuild);
  AddGameSetup setup = setupFor(g);
  JobView job;
  job.busy = true;
  job.record.kind = "build";
  job.record.id = "ember";
  AddGameView view = addGameView(g, setup, job, "", true, true);
  EXPECT_TRUE(view.buildingHere);
  EXPECT_TRUE(view.shownProgress);
  EXPECT_FALSE(view.buildComplete);
  // The record outlives the job, so success is read from a slot that is no longer busy but still
  // holds a build of this game with result 1. A result of 0, or another game's id, must not show
  // as complete.
  job.busy = false;
  job.record.result = 1;
  g.state = GameState::Built;
  view = addGameView(g, setup, job, "", true, true);
  EXPECT_TRUE(view.buildComplete);
  job.record.result = 0;
  EXPECT_FALSE(addGameView(g, setup, job, "", true, true).shownProgress);
  job.record.result = 1;
  job.record.id = "garnet";
  EXPECT_FALSE(addGameView(g, setup, job, "", true, true).buildComplete);
}

TEST(BuildLine, FirstMatchingExplanation) {
  struct Case {
    GameState state;
    const char* reason;
    const char* runningKind;  // nullptr: no job
    bool changed, checking;
    const char* text;
    LineStyle style;
  };
  // The cases fix the order of the explanations. A running job wins even over changed paths, as
  // the second case shows. Changed or unchecked paths come next and hide the game's reason. Then
  // the reason is shown, or a fixed text for the state when it is empty. A game that is ready to
  // build ignores its reason and shows the build hint.
  const Case cases[] = {
      {GameState::ReadyToBuild, "", "build", false, false, "Another build is running; start this one when it is done.",
       LineStyle::Muted},
      {GameState::ReadyToBuild, "", "play", true, false, "A game is running.", LineStyle::Muted},
      {GameState::NeedsAttention, "Choose the program.", nullptr, false, false, "Choose the program.",
       LineStyle::MutedWrapped},
      {GameState::NeedsAttention, "", nullptr, false, false,
       "The game files need attention: choose them on the Files page.", LineStyle::MutedWrapped},
      {GameState::NeedsAttention, "Choose the program.", nullptr, true, false,
       "Use these files first; Build then starts from them.", LineStyle::Muted},
      {GameState::ReadyToBuild, "", nullptr, false, true, "Use these files first; Build then starts from them.",
       LineStyle::Muted},
      {GameState::WrongVersion, "Update 01.03 is needed.", nullptr, false, false, "Update 01.03 is needed.",
       LineStyle::MutedWrapped},
      {GameState::ReadyToBuild, "Ready.", nullptr, false, false,
       "Builds on this PC from your files; the Details page shows its log.", LineStyle::Muted},
      {GameState::WrongVersion, "", nullptr, false, false, "Fix the files above to enable Build.", LineStyle::Muted},
  };
  for (const Case& c : cases) {
    GameEntry g = ember(c.state);
    g.editDetails().reason = c.reason;
    AddGameSetup setup = setupFor(g);
    if (c.changed) setTextField(setup.pathFields[0], "/games/other");
    // A queued path is how this table brings about the checking flag; the fields themselves stay
    // unchanged.
    if (c.checking) setup.overrideQueue.emplace_back("disc", "/games/other");
    JobView job;
    if (c.runningKind) {
      job.busy = true;
      job.record.kind = c.runningKind;
      // The job belongs to garnet, so ember sees another game's work and not its own progress.
      job.record.id = "garnet";
    }
    AddGameView view = addGameView(g, setup, job, "", true, true);
    BuildLine line = buildLine(g, view, job);
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.style, c.style) << c.text;
  }
}

TEST(OverrideQueue, ChangedPathsOneAfterAnother) {
  GameEntry g = ember(GameState::WrongVersion);
  AddGameSetup setup = setupFor(g);
  setTextField(setup.pathFields[0], "/games/copy #2");
  setTextField(setup.pathFields[1], "/rpcs3/game/new");
  std::pair<std::string, std::string> first;
  // The first changed path comes back for sending at once and only the rest is queued, so two
  // changed paths leave one in the queue. The disc goes before the update.
  ASSERT_TRUE(queueChangedPaths(setup, true, first));
  EXPECT_EQ(first, (std::pair<std::string, std::string>{"disc", "/games/copy #2"}));
  ASSERT_EQ(setup.overrideQueue.size(), 1u);
  EXPECT_EQ(setup.overrideQueue.front(), (std::pair<std::string, std::string>{"update", "/rpcs3/game/new"}));
  // Both paths are remembered right away, the queued one included, so the drawer stops offering
  // them as changes.
  EXPECT_EQ(setup.rememberedDiscPath, "/games/copy #2");
  EXPECT_EQ(setup.rememberedUpdatePath, "/rpcs3/game/new");

  // Without an update needed, only the disc is sent and the update is not remembered.
  setup = setupFor(g);
  setTextField(setup.pathFields[1], "/rpcs3/game/new");
  // The disc is unchanged as well, so there is nothing to send and the result is false.
  EXPECT_FALSE(queueChangedPaths(setup, false, first));
  EXPECT_TRUE(setup.overrideQueue.empty());
  // Keeping the old path lets the typed one still show as a change if the game needs an update
  // later.
  EXPECT_EQ(setup.rememberedUpdatePath, g.details().updateFile);
}

}  // namespace
