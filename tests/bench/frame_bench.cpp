// CPU time of frameStep alone (building the frame, not rasterising it) on
// each page with the demo library, and on the Library page with 10, 1,000 and
// 10,000 games, against an empty GUI frame measured in the same run.
//   frame_bench reload   instead: the longest frame of a reload of 10,000
//                        games (reading the file, and the frames drawn
//                        after it), wall time, as reload_longest_ms=T
#include <algorithm>
#include <chrono>
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <time.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/capture.h"
#include "ui/engine_fold.h"
#include "library/library_file.h"
#include "ui/frame.h"
#include "ui/ui_fixture.h"
#include "thousand_games.h"

namespace {

double threadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One frame; the time spent in `step` alone.
double frame(const std::function<void()>& step) {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(1280.0f, 720.0f);
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  double start = threadSeconds();
  step();
  double spent = threadSeconds() - start;
  ImGui::Render();
  settleTextures();
  return spent;
}

void measure(benchmark::State& st, UiHarness& ui, const std::function<void()>& step) {
  for (int i = 0; i < 30; ++i) frame(step);  // fonts baked, covers tried, scale applied
  for (auto _ : st) st.SetIterationTime(frame(step));
  (void)ui;
}

struct Setting {
  std::string library;
  int page;
};

void PageFrame(benchmark::State& st, Setting setting) {
  UiHarness ui;
  LauncherState& s = ui.state;
  // Engine runs stay idle, as in capture mode; the settings come from the stand-in engine once.
  s.runs.captureMode = true;
  s.places.libraryPath = setting.library;
  s.library = readLibrary(setting.library);
  s.kit.state = "ready";
  s.runs.engineCommand = {KV_PYTHON, std::string(KV_SOURCE_DIR) + "/tools/release/catalog.py"};
  char folder[] = "/tmp/kv-frame-bench-XXXXXX";
  s.places.dataFolder = mkdtemp(folder) ? folder : "/tmp";
  if (setting.page == PageSettings) preloadSettings(s, true);
  for (size_t i = 0; i < s.library.games.size(); ++i) {
    if (s.library.games[i].state == GameState::Built) {
      s.nav.selectedIndex = static_cast<int>(i);
      break;
    }
  }
  s.nav.page = static_cast<Page>(setting.page);
  measure(st, ui, [&s] { frameStep(s, 1.0f / 60.0f); });
}

// Reloads of a library of `count` games while the Library page is shown,
// each frame timed whole: the fold that reads the file, the frame, its
// rendering; the longest over a few reloads.
double reloadLongestMs(const std::string& library) {
  UiHarness ui;
  LauncherState& s = ui.state;
  s.runs.captureMode = true;
  s.places.libraryPath = library;
  s.library = readLibrary(library);
  s.kit.state = "ready";
  s.nav.page = PageLibrary;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(1280.0f, 720.0f);
  io.DeltaTime = 1.0f / 60.0f;
  auto timed = [&](bool reload) {
    const auto start = std::chrono::steady_clock::now();
    ImGui::NewFrame();
    if (reload) reloadLibrary(s);
    frameStep(s, 1.0f / 60.0f);
    ImGui::Render();
    settleTextures();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  for (int i = 0; i < 30; ++i) timed(false);
  double longest = 0.0;
  for (int round = 0; round < 5; ++round) {
    longest = std::max(longest, timed(true));
    for (int i = 0; i < 3; ++i) longest = std::max(longest, timed(false));
  }
  return longest;
}

void EmptyFrame(benchmark::State& st) {
  UiHarness ui;
  measure(st, ui, [] {
    ImGui::Begin("empty");
    ImGui::End();
  });
}

}  // namespace

int main(int argc, char** argv) {
  const std::string demo = std::string(KV_SOURCE_DIR) + "/demo/library.json";
  if (argc > 1 && std::string(argv[1]) == "reload") {
    const std::string many = writeManyGames(demo, "reload-bench", 10000);
    std::printf("reload_longest_ms=%.2f\n", reloadLongestMs(many));
    std::remove(many.c_str());
    return 0;
  }
  const std::string ten = writeManyGames(demo, "frame-bench-10", 10);
  const std::string thousand = writeThousandGames(demo, "frame-bench");
  const std::string tenThousand = writeManyGames(demo, "frame-bench-10000", 10000);
  auto add = [](const char* name, auto fn, auto... args) {
    benchmark::RegisterBenchmark(name, fn, args...)->UseManualTime()->Unit(benchmark::kMicrosecond);
  };
  add("EmptyFrame", EmptyFrame);
  add("Library", PageFrame, Setting{demo, PageLibrary});
  add("Details", PageFrame, Setting{demo, PageDetails});
  add("Files", PageFrame, Setting{demo, PageFiles});
  add("Settings", PageFrame, Setting{demo, PageSettings});
  add("About", PageFrame, Setting{demo, PageAbout});
  add("Library10", PageFrame, Setting{ten, PageLibrary});
  add("Library1000", PageFrame, Setting{thousand, PageLibrary});
  add("Library10000", PageFrame, Setting{tenThousand, PageLibrary});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const std::string& file : {ten, thousand, tenThousand}) std::remove(file.c_str());
  return 0;
}
