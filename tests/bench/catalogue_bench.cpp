// The cost of a text lookup, paid for every text of every frame: tr over each
// message of the German catalogue, against English (no catalogue) and against
// a std::unordered_map keyed by std::string, which builds a key per lookup.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "language/catalogue.h"
#include "language/texts.h"

namespace {

struct Texts {
  Catalogue german;
  std::vector<std::string> english;
  std::unordered_map<std::string, std::string> map;
};

// The static is filled on the first call and shared by the three benchmarks. Each calls this
// before its timed loop, so loading is not measured.
const Texts& texts() {
  static const Texts loaded = [] {
    Texts t;
    size_t size = 0;
    void* data = SDL_LoadFile(KV_LANGUAGES_DIR "/de.mo", &size);
    // If the file cannot be read, everything stays empty, which German checks for.
    if (data) {
      // The size is passed because a .mo file holds zero bytes, and the string is a copy, so SDL's
      // buffer can be freed at once.
      readCatalogue(std::string(static_cast<const char*>(data), size), t.german);
      SDL_free(data);
    }
    for (const Catalogue::Entry& e : t.german.slots) {
      // Slots marked kNoEntry hold no message.
      if (e.keyLength == kNoEntry) continue;
      t.english.emplace_back(t.german.bytes.data() + e.keyOffset, e.keyLength);
      t.map[t.english.back()] = std::string(t.german.bytes.data() + e.valueOffset, e.valueLength);
    }
    return t;
  }();
  return loaded;
}

void German(benchmark::State& state) {
  const Texts& t = texts();
  // After SkipWithError the timed loop runs no iterations.
  if (t.english.empty()) state.SkipWithError("no German catalogue");
  for (auto _ : state) {
    for (const std::string& text : t.english) benchmark::DoNotOptimize(tr(t.german, text.c_str()));
  }
  // Counts lookups, not passes: 10 passes over 500 messages are 5000 items, so the three rates
  // compare directly.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * t.english.size()));
}

void English(benchmark::State& state) {
  const Texts& t = texts();
  const Catalogue none;
  for (auto _ : state) {
    for (const std::string& text : t.english) benchmark::DoNotOptimize(tr(none, text.c_str()));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * t.english.size()));
}

void StringMap(benchmark::State& state) {
  const Texts& t = texts();
  for (auto _ : state) {
    // Starts from a C string as tr does, so measuring its length and building the key are part of
    // the cost.
    for (const std::string& text : t.english) benchmark::DoNotOptimize(t.map.find(std::string(text.c_str())));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * t.english.size()));
}

BENCHMARK(German);
BENCHMARK(English);
BENCHMARK(StringMap);

}  // namespace

BENCHMARK_MAIN();
