/*
 * Checks the wording and the yes/no answers drawn from a game's state, along with the title split
 * and the caption for other projects' builds. The tests are mostly tables of inputs and expected
 * results run through one loop. entry() makes the games for the label and update tests, and the
 * building test instead pairs one fixed game with different jobs.
 */
#include "library/game_status.h"

#include <gtest/gtest.h>

namespace {

// The defaults let a case name just its state. The two flags are both bool, so their order
// matters: untested comes first, then digital. The version goes through editDetails(), as it
// belongs to the details and not to the entry itself.
GameEntry entry(GameState state, bool untested = false, bool digital = false, const std::string& needsUpdate = "") {
  GameEntry g;
  g.state = state;
  g.untested = untested;
  g.digital = digital;
  g.editDetails().needsUpdate = needsUpdate;
  return g;
}

TEST(StatusLabel, EveryStateAndFlag) {
  struct Case {
    GameEntry game;
    const char* label;
  };
  // Flags change the label in some states only: Other and Built keep theirs with all of them set.
  // For NotPorted, untested wins over digital. WrongVersion adds the version when one is given.
  // The last case goes through an unknown state word, which reads as Other.
  const Case cases[] = {
      {entry(GameState::Other), "Not added"},
      {entry(GameState::Other, true, true, "01.03"), "Not added"},
      {entry(GameState::WrongVersion), "Needs update"},
      {entry(GameState::WrongVersion, false, false, "01.03"), "Needs update 01.03"},
      {entry(GameState::NotPorted), "Not ported yet"},
      {entry(GameState::NotPorted, true), "Recognised, not tested"},
      {entry(GameState::NotPorted, false, true), "Digital copy: not yet supported"},
      {entry(GameState::NotPorted, true, true), "Recognised, not tested"},
      {entry(GameState::ReadyToBuild), "Ready to build"},
      {entry(GameState::Building), "Building"},
      {entry(GameState::Built, true, true, "01.03"), "Built"},
      {entry(GameState::PortUpdated), "Update available: rebuild"},
      {entry(GameState::NeedsAttention), "Needs attention"},
      {entry(gameStateFromString("retired")), "Not added"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(statusLabel(c.game), c.label) << static_cast<int>(c.game.state);
  }
}

TEST(StatePredicates, WhatEachStateAllows) {
  struct Case {
    GameState state;
    bool buildable;
    bool built;
  };
  // Built and PortUpdated answer yes to both questions, since a finished game can be built again.
  // Building answers no to both, so a game does not count as built while its build runs.
  const Case cases[] = {
      {GameState::Other, false, false},        {GameState::WrongVersion, false, false},
      {GameState::NotPorted, false, false},    {GameState::ReadyToBuild, true, false},
      {GameState::Building, false, false},     {GameState::Built, true, true},
      {GameState::PortUpdated, true, true},    {GameState::NeedsAttention, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isBuildable(c.state), c.buildable) << static_cast<int>(c.state);
    EXPECT_EQ(isBuilt(c.state), c.built) << static_cast<int>(c.state);
  }
}

TEST(StatePredicates, UpdateNeededByVersionOrState) {
  EXPECT_FALSE(updateNeeded(entry(GameState::ReadyToBuild)));
  EXPECT_TRUE(updateNeeded(entry(GameState::ReadyToBuild, false, false, "01.03")));
  EXPECT_TRUE(updateNeeded(entry(GameState::WrongVersion)));
  // The version alone is enough here, even though the label of a Built game with a version stays
  // "Built".
  EXPECT_TRUE(updateNeeded(entry(GameState::Built, false, false, "01.02")));
}

TEST(BuildingNow, OnlyABuildOfThisGame) {
  GameEntry game;
  game.id = "ember";
  struct Case {
    BuildJobView job;
    bool building;
  };
  // A match needs an active job whose kind is exactly "build", and the game's id as either gameId
  // or currentGame. A collection's job therefore counts for ember just while currentGame is ember.
  const Case cases[] = {
      {{true, "build", "ember", ""}, true},
      {{true, "build", "collection", "ember"}, true},
      {{true, "build", "collection", "jade"}, false},
      {{true, "build", "collection", ""}, false},
      {{false, "build", "ember", "ember"}, false},
      {{true, "play", "ember", "ember"}, false},
      {{true, "Build", "ember", ""}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isBuildingNow(game, c.job), c.building) << c.job.kind << " " << c.job.gameId << " " << c.job.currentGame;
  }
}

TEST(SplitTitle, SeriesAndName) {
  struct Case {
    const char* title;
    const char* series;
    const char* name;
  };
  // A colon splits only with a space after it, so "A:B: C" parts at the second one. Without such a
  // colon, the word Brakkus followed by a space is taken as the series. Case matters there, and
  // the word alone stays a name.
  const Case cases[] = {
      {"Brakkus: Ember Road", "Brakkus", "Ember Road"},
      {"Brakkus Ember Road", "Brakkus", "Ember Road"},
      {"Ember Road", "", "Ember Road"},
      {"Brakkus:Ember", "", "Brakkus:Ember"},
      {"Brakkus:", "", "Brakkus:"},
      {"A:B: C", "A:B", "C"},
      {"BrakkusEmber", "", "BrakkusEmber"},
      {"Brakkus", "", "Brakkus"},
      {"brakkus ember", "", "brakkus ember"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    TitleParts parts = splitTitle(c.title);
    EXPECT_EQ(parts.series, c.series) << c.title;
    EXPECT_EQ(parts.name, c.name) << c.title;
  }
}

TEST(UnofficialCaption, LicenceOnlyWhenGiven) {
  UnofficialProject p;
  p.project = "Skyforge";
  EXPECT_EQ(unofficialCaption(p), "Another project's build (Skyforge), not supported here.");
  p.licence = "GPL-3.0";
  // The licence brings its own comma, so leaving it out leaves no stray punctuation before the
  // closing parenthesis.
  EXPECT_EQ(unofficialCaption(p), "Another project's build (Skyforge, GPL-3.0), not supported here.");
}

}  // namespace
