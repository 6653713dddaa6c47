#include "ui/pages/library_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryGrid, ColumnsFollowTheTileWidths) {
  struct Case {
    float width, scale;
    int columns;
  };
  const Case cases[] = {{900, 1, 3}, {560, 1, 2}, {500, 1, 1}, {80, 1, 1},   {1800, 2, 3},
                        {1232, 1, 4}, {260, 1, 1}, {0, 1, 1},  {1050, 1, 3}, {1120, 1, 4}};
  for (const Case& c : cases) EXPECT_EQ(gridColumns(c.width, c.scale), c.columns) << c.width << " at " << c.scale;
}

std::vector<GameEntry> games(std::initializer_list<GameState> states) {
  std::vector<GameEntry> out;
  for (GameState s : states) {
    out.emplace_back();
    out.back().state = s;
  }
  return out;
}

TEST(LibraryGrid, FilterKeepsOrMovesTheSelection) {
  auto list = games({GameState::Built, GameState::WrongVersion, GameState::ReadyToBuild, GameState::NeedsAttention});
  EXPECT_EQ(selectionForFilter(list, 0, FilterAll), 0);
  EXPECT_EQ(selectionForFilter(list, 0, FilterNeedsSetup), 1);
  EXPECT_EQ(selectionForFilter(list, 3, FilterNeedsSetup), 3);
  EXPECT_EQ(selectionForFilter(list, 3, FilterFilesReady), 0);
  EXPECT_EQ(selectionForFilter(list, 9, FilterAll), 0);
  auto ready = games({GameState::Built, GameState::PortUpdated, GameState::Building});
  EXPECT_EQ(selectionForFilter(ready, 1, FilterNeedsSetup), 1) << "nothing passes: the selection stays";
  EXPECT_EQ(selectionForFilter({}, 0, FilterAll), 0);
}

TEST(LibraryGrid, FilesReadyStates) {
  const std::pair<GameState, bool> cases[] = {
      {GameState::Other, false},        {GameState::WrongVersion, false}, {GameState::NotPorted, false},
      {GameState::ReadyToBuild, true},  {GameState::Building, true},      {GameState::Built, true},
      {GameState::PortUpdated, true},   {GameState::NeedsAttention, false},
  };
  for (const auto& [state, ready] : cases) {
    GameEntry g;
    g.state = state;
    EXPECT_EQ(filesReady(g), ready) << static_cast<int>(state);
    EXPECT_EQ(passesFilter(g, FilterNeedsSetup), !ready);
    EXPECT_TRUE(passesFilter(g, FilterAll));
  }
}

}  // namespace
