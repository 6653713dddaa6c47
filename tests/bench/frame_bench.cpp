// CPU time of frameStep alone (building the frame, not rasterising it) on
// each page with the demo library, and on the Library page with 1,000 games,
// against an empty GUI frame measured in the same run.
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <time.h>

#include <cstdio>
#include <functional>
#include <string>

#include "app/capture.h"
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
  const std::string thousand = writeThousandGames(demo, "frame-bench");
  auto add = [](const char* name, auto fn, auto... args) {
    benchmark::RegisterBenchmark(name, fn, args...)->UseManualTime()->Unit(benchmark::kMicrosecond);
  };
  add("EmptyFrame", EmptyFrame);
  add("Library", PageFrame, Setting{demo, PageLibrary});
  add("Details", PageFrame, Setting{demo, PageDetails});
  add("Files", PageFrame, Setting{demo, PageFiles});
  add("Settings", PageFrame, Setting{demo, PageSettings});
  add("About", PageFrame, Setting{demo, PageAbout});
  add("Library1000", PageFrame, Setting{thousand, PageLibrary});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(thousand.c_str());
  return 0;
}
