// Every screen and state the gallery captures, staged by the capture set-up
// on the demo world and drawn in-process: no two controls share a GUI id.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/capture.h"
#include "app/command_line.h"
#include "engine/engine_support.h"
#include "ui/ui_fixture.h"

namespace {

// One recorded line per message: where the log is, which game, how far. It holds no RESULT line,
// so the replay stops with the build still under way at 40 per cent.
const char* kBuildAt40 = "LOG path=/tmp/kv/logs/ember-build.log\nGAME id=ember\nPROGRESS name=ppu-lift pct=40.0\n";
// Unlike the recording above, this one ends: REASON carries the text and RESULT ok=0 names the
// failed step and the game.
const char* kBuildFailed =
    "LOG path=/tmp/kv/logs/ember-build.log\nGAME id=ember\nPROGRESS name=compile pct=70.0\n"
    "REASON The compiler stopped.\nRESULT ok=0 step=compile game=ember\n";
const char* kKitFailed = "PROGRESS name=verify pct=96.0\nREASON The download does not match.\nRESULT ok=0\n";

struct Shot {
  const char* name;
  const char* screen;
  const char* select;
  // -1 in the shots that stage no fraction; 0.4 is 40 per cent.
  float progress;
  const char* recording;
  const char* library;  // "" for the demo world's
  ImVec2 size;
};

TEST(ScreenIds, EveryCapturedScreenAndStateHasUniqueIds) {
  const std::string folder = makeTempFolder();
  const std::string world = folder + "/world";
  const std::string make = std::string(KV_PYTHON) + " \"" KV_SOURCE_DIR "/scripts/make_demo_world.py\" \"" + world +
                           "\" --library > /dev/null 2>&1";
  // The world is built once and shared by all the shots. The script's output is thrown away, so
  // its exit status is the only sign of failure, and going on without the world would test
  // nothing.
  ASSERT_EQ(std::system(make.c_str()), 0);
  writeFile(folder + "/empty.json", R"({"port_version":"0.4.3","games":[]})");
  // The games array is never closed, so this is not valid JSON, whereas the file above parses and
  // lists no games.
  writeFile(folder + "/broken.json", R"({"port_version":"0.4.3","games":[)");
  const ImVec2 normal(1280, 720);
  const Shot shots[] = {
      {"library", "library", "", -1, nullptr, "", normal},
      {"library-empty", "library", "", -1, nullptr, "empty.json", normal},
      {"library-unreadable", "library", "", -1, nullptr, "broken.json", normal},
      {"details", "details", "", -1, nullptr, "", normal},
      {"details-building-40", "details", "ember", -1, kBuildAt40, "", ImVec2(1280, 1500)},
      {"details-build-failed", "details", "ember", -1, kBuildFailed, "", ImVec2(1280, 1500)},
      {"add", "add", "", -1, nullptr, "", normal},
      {"add-40", "add", "", 0.4f, nullptr, "", normal},
      {"files", "files", "ember", -1, nullptr, "", normal},
      {"settings", "settings", "", -1, nullptr, "", ImVec2(1280, 4200)},
      {"about", "about", "", -1, nullptr, "", normal},
      {"sidebar", "sidebar", "", -1, nullptr, "", normal},
      {"kit", "kit", "", -1, nullptr, "", normal},
      {"kit-40", "kit", "", 0.4f, nullptr, "", normal},
      {"kit-download-failed", "kit", "", -1, kKitFailed, "", normal},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    // A new harness for each shot, so no selection, run or submitted item carries over from the
    // one before.
    UiHarness ui;
    ui.displaySize = shot.size;
    LauncherState& st = ui.state;
    st.runs.captureMode = true;
    st.places.baseFolder = world + "/";
    st.places.libraryPath = *shot.library ? folder + "/" + shot.library : world + "/library.json";
    st.runs.engineCommand = {KV_PYTHON, KV_SOURCE_DIR "/tools/release/catalog.py"};
    st.kit.url = "file://" + world + "/release/Korvane-0.4.3-Windows-x64.zip";
    st.kit.symbolsUrl = "file://" + world + "/release/Korvane-0.4.3-launcher-symbols.zip";
    st.kit.allowLocal = true;
    st.library = readLibrary(st.places.libraryPath);
    st.places.gamesFolder = world + "/games";
    // As at start: the first built game, unless one is named.
    const auto& games = st.library.games;
    // Walking down from the end lets the lowest index be written last: with built games at 1 and
    // 4, 4 is set first and then 1. The test i-- > 0 also ends cleanly for an empty library, where
    // an unsigned i >= 0 would never be false.
    for (size_t i = games.size(); i-- > 0;) {
      if (games[i].state == GameState::Built) st.nav.selectedIndex = static_cast<int>(i);
    }
    // Runs second so that a named game overrides the built one chosen above; if no id matches,
    // that choice stands.
    for (size_t i = 0; i < games.size(); ++i) {
      if (games[i].id == shot.select) st.nav.selectedIndex = static_cast<int>(i);
    }
    LaunchOptions options;
    options.screen = shot.screen;
    options.selectId = shot.select;
    options.progress = shot.progress;
    if (shot.recording) {
      // Each shot with a recording overwrites the same file, which has to be written before the
      // set-up is handed its path.
      options.replayFile = folder + "/recording.txt";
      writeFile(options.replayFile, shot.recording);
    }
    captureSetUp(st, options);
    for (int i = 0; i < 14; ++i) runLauncherFrame(ui);
    // With nothing submitted there could be no conflicts either, and the next check would pass
    // without having looked at anything.
    EXPECT_FALSE(st.submittedItems.empty());
    // Compared with an empty list rather than counted, so a failure prints the conflicts
    // themselves.
    EXPECT_EQ(idConflicts(st), std::vector<std::string>{});
  }
}

}  // namespace
