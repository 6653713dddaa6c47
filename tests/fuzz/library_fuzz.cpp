// readLibrary on a file holding any bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "library/library_file.h"

namespace {

size_t countEntries(const std::vector<GameEntry>& games) {
  size_t n = games.size();
  for (const GameEntry& g : games) n += countEntries(g.children);
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = "/tmp/kv-library-fuzz-" + std::to_string(getpid()) + ".json";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  Library lib = readLibrary(path);
  // Either an error and nothing else, or a document read in full.
  if (!lib.error.empty() && (!lib.games.empty() || lib.noGames)) __builtin_trap();
  if (lib.error.empty() && lib.noGames != lib.games.empty()) __builtin_trap();
  for (const GameEntry& g : lib.games) {
    if (g.details().program.empty()) __builtin_trap();
  }
  (void)countEntries(lib.games);
  std::remove(path.c_str());
  return 0;
}
