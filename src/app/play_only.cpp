#include "app/play_only.h"

#include <SDL3/SDL.h>

#include <cstdio>

#include "app/command_line.h"
#include "engine/process_runner.h"

namespace {

constexpr size_t kReadSize = 4096;
constexpr Uint32 kIdlePauseMs = 20;
constexpr int kCollisionCode = 92;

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
    if (n > UINT32_MAX) return false;
  }
  value = static_cast<uint32_t>(n);
  return true;
}

// Reads what is there; false once the stream has nothing more to give.
template <typename Take>
bool pump(SDL_IOStream* stream, bool& delivered, Take&& take) {
  char buffer[kReadSize];
  size_t got = SDL_ReadIO(stream, buffer, sizeof buffer);
  if (got > 0) {
    take(buffer, got);
    delivered = true;
    return true;
  }
  return SDL_GetIOStatus(stream) == SDL_IO_STATUS_NOT_READY;
}

}  // namespace

void readGameResultLine(std::string_view line, const std::string& playId, int64_t& lineCount, GameResult& result) {
  ++lineCount;
  result = {};
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string prefix = "GAME_RESULT game=" + playId + " kind=";
  if (!consume(line, prefix)) return;
  bool signal = consume(line, "signal code=");
  if (!signal && !consume(line, "exit code=")) return;
  uint32_t n = 0;
  if (!readWholeNumber(line, n)) return;
  if (signal) {
    if (n != 0) result = {true, kCollisionCode};
  } else {
    result = {true, n == 90 || n == 91 ? kCollisionCode : static_cast<int32_t>(n)};
  }
}

int playExitCode(int64_t lineCount, const GameResult& result, bool exitKnown, int engineExit) {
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
  bool exitKnown = false;
  int engineExit = -1;
  SDL_Process* process = createEngineProcess(args, true);
  if (!process) {
    std::fprintf(stderr, "REASON The launcher could not start its setup engine (%s).\n", SDL_GetError());
    return playExitCode(lineCount, result, exitKnown, engineExit);
  }
  SDL_IOStream* output = SDL_GetProcessOutput(process);
  auto* errors = static_cast<SDL_IOStream*>(
      SDL_GetPointerProperty(SDL_GetProcessProperties(process), SDL_PROP_PROCESS_STDERR_POINTER, nullptr));
  // The same cut as the job runner: a line that never ends cannot fill memory.
  LineSplitter lines;
  auto sink = [&](std::string_view line) { readGameResultLine(line, options.playId, lineCount, result); };
  while (output || errors) {
    bool delivered = false;
    if (errors && !pump(errors, delivered, [](const char* data, size_t size) {
          std::fwrite(data, 1, size, stderr);
          std::fflush(stderr);
        })) {
      errors = nullptr;
    }
    if (output && !pump(output, delivered, [&](const char* data, size_t size) { lines.feed(data, size, sink); })) {
      output = nullptr;
    }
    if (!delivered && (output || errors)) SDL_Delay(kIdlePauseMs);
  }
  lines.finish(sink);
  exitKnown = SDL_WaitProcess(process, true, &engineExit);
  if (!exitKnown) engineExit = -1;
  SDL_DestroyProcess(process);
  return playExitCode(lineCount, result, exitKnown, engineExit);
}
