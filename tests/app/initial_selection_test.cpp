/*
 * Checks which game is selected at start for a given list and requested id.
 */
#include "app/window_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/library_file.h"

namespace {

GameEntry game(const std::string& id, GameState state) {
  GameEntry g;
  g.id = id;
  g.state = state;
  return g;
}

TEST(InitialSelection, NamedGameThenFirstBuiltThenFirst) {
  const std::vector<GameEntry> games = {game("ember", GameState::ReadyToBuild), game("jade", GameState::PortUpdated),
                                        game("slate", GameState::Built), game("garnet", GameState::Built)};
  struct Case {
    std::vector<GameEntry> games;
    const char* selectId;
    int selected;
  };
  // Only Built counts for the fallback, so jade with PortUpdated is passed over and slate at index
  // 2 is chosen. An unknown id falls back the same way, and an empty list gives 0.
  const Case cases[] = {
      {games, "", 2},
      {games, "ember", 0},
      {games, "garnet", 3},
      {games, "nowhere", 2},
      {{game("ember", GameState::ReadyToBuild), game("jade", GameState::PortUpdated)}, "", 0},
      {{}, "", 0},
      {{}, "ember", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(initialSelection(c.games, c.selectId), c.selected) << c.selectId << " of " << c.games.size();
  }
}

}  // namespace
