/*
 * Runs one game through the setup engine without a window and passes the game's result on as the
 * process exit code. Output is cut into lines, and each line updates a shared count and result.
 * After the run ends, playExitCode accepts the result only if it was the sole line and the
 * engine's own exit code agrees with it.
 */
#include "app/play_only.h"

#include <SDL3/SDL.h>

#include <cstdio>

#include "app/command_line.h"
#include "engine/process_runner.h"

namespace {

constexpr int kCollisionCode = 92;

// Drops `prefix` from the front of `text`; on a mismatch `text` is unchanged, so the caller can
// try another prefix.
bool consume(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// One or more digits up to the end, fitting 32 unsigned bits.
bool readWholeNumber(std::string_view text, uint32_t& value) {
  if (text.empty()) return false;
  uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + static_cast<uint64_t>(c - '0');
    // Checked after each digit, so the 64-bit sum cannot overflow however long the text is.
    if (n > UINT32_MAX) return false;
  }
  value = static_cast<uint32_t>(n);
  return true;
}

// After a quit signal the run has this long to end by itself.
constexpr uint64_t kQuitGraceMs = 5000;

}  // namespace

void readGameResultLine(std::string_view line, const std::string& playId, int64_t& lineCount, GameResult& result) {
  ++lineCount;
  // Cleared for each line, so a result never survives a later line that is not one.
  result = {};
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string prefix = "GAME_RESULT game=" + playId + " kind=";
  if (!consume(line, prefix)) return;
  bool signal = consume(line, "signal code=");
  if (!signal && !consume(line, "exit code=")) return;
  uint32_t n = 0;
  if (!readWholeNumber(line, n)) return;
  if (signal) {
    // Signal code 0 is not accepted as a result and leaves it unset.
    if (n != 0) result = {true, kCollisionCode};
  } else {
    // Game codes 90 and 91 are reported as 92. Codes above INT32_MAX turn negative, as 3221225477
    // becomes -1073741819, to compare equal with a signed engine exit code.
    result = {true, n == 90 || n == 91 ? kCollisionCode : static_cast<int32_t>(n)};
  }
}

int playExitCode(int64_t lineCount, const GameResult& result, bool exitKnown, int engineExit) {
  // An engine that printed nothing and ended with one of these two codes failed before the game,
  // so its code is passed on.
  if (lineCount == 0 && exitKnown && (engineExit == kExitStartupFailure || engineExit == kExitCommandLine)) {
    return engineExit;
  }
  if (lineCount == 1 && result.has && exitKnown && engineExit == result.value) return result.value;
  std::fprintf(stderr, "launcher: the setup engine ended without a game result (exit code %d).\n",
               exitKnown ? engineExit : -1);
  return kExitStartupFailure;
}

int runPlayOnly(const LaunchOptions& options, const std::vector<std::string>& engineCommand) {
  if (!options.screenshotFile.empty() || engineCommand.empty()) {
    std::fputs("--play needs an engine command and cannot be combined with --screenshot\n", stderr);
    return kExitCommandLine;
  }
  std::vector<std::string> args = engineCommand;
  args.insert(args.end(), {"play", "--library", options.libraryFile, "--game", options.playId, "--exit-with-game"});

  int64_t lineCount = 0;
  GameResult result;
  RunGroup group;
  std::string error;
  // The engine's error output goes straight to ours, as it comes.
  if (!startRunGroup(args, EngineErrors::Inherited, group, error)) {
    std::fprintf(stderr, "REASON The launcher could not start its setup engine (%s).\n", error.c_str());
    // With no exit known this gives kExitStartupFailure.
    return playExitCode(lineCount, result, false, -1);
  }
  catchQuitSignals(group);
  // The same cut as the job runner: a line that never ends cannot fill memory.
  LineSplitter lines;
  auto sink = [&](std::string_view line) { readGameResultLine(line, options.playId, lineCount, result); };
  uint64_t quitAt = 0;
  readRunOutput(
      group, [&](const char* data, size_t size) {
        lines.feed(data, size, sink);
        return true;
      },
      [&](uint64_t now) {
        // Ctrl+C or SIGTERM asked the run to end; what does not end by itself is ended.
        if (quitSignalled() && quitAt == 0) quitAt = now;
        // Counted from the first tick that saw the signal, not from the signal itself.
        if (quitAt != 0 && now - quitAt >= kQuitGraceMs) endRunGroup(group);
        return quitAt != 0 ? 100 : -1;
      });
  // The sink can still run here and change the count and result, so this must come before
  // playExitCode.
  lines.finish(sink);
  const EngineEnd end = finishRunGroup(group, true);
  if (quitSignalled()) {
    std::fputs("launcher: stopped by a quit signal; the game and its setup engine were ended.\n", stderr);
    return kExitStartupFailure;
  }
  // An engine ended by a signal has no exit code to compare, so its result line is not accepted
  // either.
  const bool exitKnown = end.known && end.signal == 0;
  return playExitCode(lineCount, result, exitKnown, exitKnown ? end.code : -1);
}
