// The launcher's engine runs against the repository's stand-in engine: a real
// build from its first line to "RESULT ok=1", then the reloaded library.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/engine_runs.h"
#include "engine_support.h"
#include "library/output_folders.h"
#include "ui/engine_fold.h"

namespace {

const GameEntry* findGame(const Library& library, const std::string& id) {
  for (const GameEntry& g : library.games) {
    if (g.id == id) return &g;
  }
  return nullptr;
}

TEST(StandInEngine, BuildsAGameAndTheReloadedLibraryShowsItBuilt) {
  std::string world = makeTempFolder() + "/world";
  std::string make = std::string(KV_PYTHON) + " \"" KV_SOURCE_DIR "/scripts/make_demo_world.py\" \"" + world +
                     "\" --library > /dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  // A second's build is enough to see every step.
  SDL_setenv_unsafe("KV_ENGINE_PACE", "1", 1);

  LauncherState state;
  state.places.libraryPath = world + "/library.json";
  // As in ./dev run: the launcher's own folder is not the library's.
  state.places.baseFolder = makeTempFolder() + "/launcher/";
  state.runs.engineCommand = {KV_PYTHON, KV_SOURCE_DIR "/tools/release/catalog.py"};
  state.kit.state = "ready";
  state.library = readLibrary(state.places.libraryPath);
  ASSERT_EQ(state.library.error, "");
  const GameEntry* before = findGame(state.library, "ember");
  ASSERT_NE(before, nullptr);
  ASSERT_EQ(before->state, GameState::ReadyToBuild);
  EXPECT_FALSE(before->hasBuild);

  startJob(state.runs, state.kit, state.places, "build", *before);
  ASSERT_TRUE(waitFor(state.runs.jobSlot->done));
  std::vector<std::string> lines = slotLines(*state.runs.jobSlot);
  {
    std::lock_guard<std::mutex> hold(state.runs.jobSlot->lock);
    EXPECT_EQ(state.runs.jobSlot->record.result, 1);
    EXPECT_EQ(state.runs.jobSlot->record.processStatus, 0);
    EXPECT_FALSE(state.runs.jobSlot->record.logPath.empty());
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("RESULT ok=1", 0), 0u) << lines.back();

  foldEngineResults(state);
  EXPECT_FALSE(jobBusy(state.runs));
  const GameEntry* after = findGame(state.library, "ember");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->state, GameState::Built);
  EXPECT_TRUE(after->hasBuild);
  EXPECT_FALSE(after->details().buildProgramDigest.empty());
  EXPECT_EQ(state.runs.toast.text, after->title + " is built");

  // The folders the Settings page and the drawer name are the ones the engine used.
  EXPECT_EQ(state.places.gamesFolder, defaultOutputFolder(state.places.libraryPath, "games"));
  EXPECT_EQ(after->details().buildProgram.rfind(state.places.gamesFolder + "/ember/", 0), 0u) << after->details().buildProgram;
  std::lock_guard<std::mutex> hold(state.runs.jobSlot->lock);
  EXPECT_EQ(state.runs.jobSlot->record.logPath.rfind(defaultOutputFolder(state.places.libraryPath, "logs") + "/", 0), 0u)
      << state.runs.jobSlot->record.logPath;
}

}  // namespace
