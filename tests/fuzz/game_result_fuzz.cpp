// Any bytes as a play-only engine's output, line by line; the first line names
// the game.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/play_only.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t end = text.find('\n');
  std::string playId(text.substr(0, end));
  int64_t lineCount = 0;
  GameResult result;
  while (end != std::string_view::npos) {
    text.remove_prefix(end + 1);
    end = text.find('\n');
    readGameResultLine(text.substr(0, end), playId, lineCount, result);
    // The launcher's own codes never come back as a game's result.
    if (result.has && (result.value == 90 || result.value == 91)) __builtin_trap();
  }
  return 0;
}
