// Play-only mode: one game started through the engine, its error output
// relayed, the process ending with the game's result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct LaunchOptions;

struct GameResult {
  bool has = false;
  int32_t value = 0;
};

// Counts the line; a result line for this game sets the result, any other clears it.
void readGameResultLine(std::string_view line, const std::string& playId, int64_t& lineCount, GameResult& result);

// The exit code once the engine has ended (`engineExit` -1 and `exitKnown`
// false when the wait did not report one); prints the no-result line itself.
int playExitCode(int64_t lineCount, const GameResult& result, bool exitKnown, int engineExit);

// Returns the process exit code. Uses only SDL's process and stream calls.
int runPlayOnly(const LaunchOptions& options, const std::vector<std::string>& engineCommand);
