// Reading a 1,000-game library.json: readLibrary against parsing the same
// file with nlohmann-json, the reference, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "library/json.h"
#include "library/library_file.h"
#include "thousand_games.h"

namespace {

// A file that cannot be opened gives an empty string, not an error, so the callers' own checks
// have to notice it.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// readLibrary opens the path itself, so its time includes reading the file. The other two
// benchmarks call readFile inside their loops for the same reason: all three pay for the file on
// each pass. The size check keeps a failed read from being timed as a very quick one.
void ReadLibrary(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    Library lib = readLibrary(path);
    if (lib.games.size() != 1000) state.SkipWithError("the library was not read");
    benchmark::DoNotOptimize(lib);
  }
}

void NlohmannParse(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    nlohmann::json doc = nlohmann::json::parse(readFile(path));
    // Indexing a missing "games" adds a null, whose size is 0, so that case is reported here too.
    if (doc["games"].size() != 1000) state.SkipWithError("the library was not read");
    benchmark::DoNotOptimize(doc);
  }
}

// The reader alone, without the records.
void ParseJson(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    std::string text = readFile(path);
    JsonValue doc;
    std::string error;
    if (!parseJson(text, doc, error)) state.SkipWithError("the library was not parsed");
    benchmark::DoNotOptimize(doc);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Written once, before anything is timed, and removed only after the last benchmark has run.
  const std::string path = writeThousandGames(std::string(KV_SOURCE_DIR) + "/demo/library.json", "library-bench");
  benchmark::RegisterBenchmark("NlohmannParse", NlohmannParse, path)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ReadLibrary", ReadLibrary, path)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("ParseJson", ParseJson, path)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(path.c_str());
  return 0;
}
