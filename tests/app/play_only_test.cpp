/*
 * Checks how a game's output lines become its result: each line read raises the count and replaces
 * the previous result, so only the last line matters.
 */
#include "app/play_only.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GameResultLine, OnlyAnExactLineForThisGameCounts) {
  struct Case {
    std::string line;
    bool has;
    int32_t value;
  };
  // One trailing carriage return is accepted, a second is not. Exit codes 90 and 91 and a nonzero
  // signal all become 92. Codes must fit 32 unsigned bits: 4294967295 wraps to -1, while
  // 4294967296 is refused.
  const Case cases[] = {
      {"GAME_RESULT game=ember kind=exit code=0", true, 0},
      {"GAME_RESULT game=ember kind=exit code=3\r", true, 3},
      {"GAME_RESULT game=ember kind=exit code=007", true, 7},
      {"GAME_RESULT game=ember kind=exit code=90", true, 92},
      {"GAME_RESULT game=ember kind=exit code=91", true, 92},
      {"GAME_RESULT game=ember kind=exit code=4294967295", true, -1},
      {"GAME_RESULT game=ember kind=signal code=11", true, 92},
      {"GAME_RESULT game=ember kind=signal code=0", false, 0},
      {"GAME_RESULT game=ember kind=exit code=4294967296", false, 0},
      {"GAME_RESULT game=ember kind=exit code=3\r\r", false, 0},
      {"GAME_RESULT game=ember kind=exit code=3 ", false, 0},
      {"GAME_RESULT game=ember kind=exit code=+3", false, 0},
      {"GAME_RESULT game=ember kind=exit code=", false, 0},
      {"GAME_RESULT game=embers kind=exit code=0", false, 0},
      {"GAME_RESULT game=jade kind=exit code=0", false, 0},
      {"GAME_RESULT game=ember kind=crash code=1", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    int64_t count = 0;
    // Starts with a result already set, so a refused line has to clear it to pass.
    GameResult result{true, 55};
    readGameResultLine(c.line, "ember", count, result);
    EXPECT_EQ(count, 1) << c.line;
    EXPECT_EQ(result.has, c.has) << c.line;
    if (c.has) {
      EXPECT_EQ(result.value, c.value) << c.line;
    }
  }
}

TEST(GameResultLine, TheLastLineDecides) {
  int64_t count = 0;
  GameResult result;
  readGameResultLine("GAME_RESULT game=ember kind=exit code=4", "ember", count, result);
  // An ordinary line after a valid result cancels that result.
  readGameResultLine("bye", "ember", count, result);
  EXPECT_EQ(count, 2);
  EXPECT_FALSE(result.has);
}

}  // namespace
