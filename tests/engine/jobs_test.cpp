// Starting runs: busy rules, the kit gate, the stop file and the argument vectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fold.h"
#include "engine/engine_runs.h"
#include "engine/launcher_checks.h"
#include "engine/request_keys.h"
#include "engine_support.h"

namespace {

using Args = std::vector<std::string>;

GameEntry game(const std::string& id, const std::string& title) {
  GameEntry g;
  g.id = id;
  g.title = title;
  return g;
}

// A state whose runs stay idle (capture mode) unless a test turns it off.
struct Staged {
  LauncherState state;
  std::string folder = makeTempFolder();
  Staged() {
    state.captureMode = true;
    state.libraryPath = folder + "/library.json";
    state.engineCommand = {"python3", "tools/release/catalog.py"};
    state.kitRoot = "/kit";
    state.kitUrl = "https://example.invalid/kit.zip";
    state.kit.state = "ready";
  }
  std::string jobKind() {
    std::lock_guard<std::mutex> hold(state.jobSlot->lock);
    return state.jobSlot->record.kind;
  }
};

void markJobRunning(LauncherState& state, const std::string& kind, const std::string& id) {
  resetJobSlot(*state.jobSlot, kind, id, id);
  state.jobSlot->busy.exchange(1);
}

TEST(BusyRules, ASecondRunOfAKindIsRefusedWithItsToast) {
  const std::pair<const char*, const char*> jobs[] = {{"kit", "The build kit is downloading"},
                                                      {"build", "A build is running; one at a time"},
                                                      {"play", "A game is running"}};
  for (const auto& [running, toast] : jobs) {
    Staged s;
    markJobRunning(s.state, running, "ember");
    startJob(s.state, "build", game("jade", "Jade"));
    EXPECT_EQ(s.state.toast.text, toast);
    EXPECT_EQ(s.jobKind(), running);
    std::lock_guard<std::mutex> hold(s.state.jobSlot->lock);
    EXPECT_EQ(s.state.jobSlot->record.id, "ember");
  }

  Staged s;
  s.state.requestSlot->busy.exchange(1);
  EXPECT_FALSE(startRequest(s.state, "l|theme", {"set-pref"}));
  EXPECT_EQ(s.state.toast.text, "The engine is still working on the last change");
  EXPECT_TRUE(s.state.currentRequestKey.empty());
  s.state.checkSlot->busy.exchange(1);
  s.state.checkResults["sym|get"] = {"kept", 1};
  EXPECT_FALSE(startCheck(s.state, "sym|get", {"symbols"}));
  EXPECT_EQ(s.state.toast.text, "The launcher is still busy with the last check");
  EXPECT_EQ(s.state.checkResults["sym|get"].message, "kept");
}

TEST(BusyRules, CaptureModeLeavesEveryKindIdle) {
  Staged s;
  markJobRunning(s.state, "build", "old");
  s.state.jobSlot->busy.exchange(0);
  {
    std::lock_guard<std::mutex> hold(s.state.jobSlot->lock);
    s.state.jobSlot->lines.push_back("old line");
  }
  startJob(s.state, "play", game("ember", "Ember"));
  EXPECT_FALSE(jobBusy(s.state));
  {
    std::lock_guard<std::mutex> hold(s.state.jobSlot->lock);
    EXPECT_EQ(s.state.jobSlot->record.kind, "play");
    EXPECT_EQ(s.state.jobSlot->record.label, "Ember");
    EXPECT_TRUE(s.state.jobSlot->lines.empty());
  }
  EXPECT_TRUE(startRequest(s.state, "l|theme", {"set-pref"}));
  EXPECT_FALSE(requestBusy(s.state));
  EXPECT_EQ(s.state.currentRequestKey, "l|theme");
  s.state.checkResults["kit|verify"] = {"old", 1};
  EXPECT_TRUE(startCheck(s.state, "kit|verify", {"verify"}));
  EXPECT_FALSE(checkBusy(s.state));
  EXPECT_EQ(s.state.checkResults.count("kit|verify"), 0u);
}

TEST(BusyRules, ARequestClearsTheFailureOfItsOwnKeyOnly) {
  Staged s;
  s.state.failedRequestKey = "l|theme";
  s.state.failedRequestMessage = "bad theme";
  startRequest(s.state, "l|logs", {});
  EXPECT_EQ(s.state.failedRequestKey, "l|theme");
  startRequest(s.state, "l|theme", {});
  EXPECT_TRUE(s.state.failedRequestKey.empty());
  EXPECT_TRUE(s.state.failedRequestMessage.empty());
}

TEST(BusyRules, ACollectionsBuildShowsOnThePartItIsWorkingOn) {
  Staged s;
  markJobRunning(s.state, "build", "set");
  parseEngineLine(*s.state.jobSlot, "GAME id=ember");
  EXPECT_TRUE(isBuildingNow(game("ember", "Ember"), buildJobView(jobView(*s.state.jobSlot, 0))));
  EXPECT_TRUE(isBuildingNow(game("set", "The Set"), buildJobView(jobView(*s.state.jobSlot, 0))));
  EXPECT_FALSE(isBuildingNow(game("jade", "Jade"), buildJobView(jobView(*s.state.jobSlot, 0))));
  s.state.jobSlot->busy.exchange(0);
  EXPECT_FALSE(isBuildingNow(game("set", "The Set"), buildJobView(jobView(*s.state.jobSlot, 0))));
}

TEST(KitGate, ABuildWaitsUnlessTheKitIsReadyOrNone) {
  struct Case {
    std::string kit;
    bool waits;
    bool checks;
  };
  const Case cases[] = {{"ready", false, false}, {"none", false, false}, {"unknown", true, true},
                        {"missing", true, false}, {"damaged", true, false}, {"", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kit);
    Staged s;
    s.state.kit.state = c.kit;
    startJob(s.state, "build", game("ember", "Ember"));
    EXPECT_EQ(s.state.kit.buildPending, c.waits);
    EXPECT_EQ(s.state.kit.pendingBuildId, c.waits ? "ember" : "");
    EXPECT_EQ(s.jobKind(), c.waits ? "" : "build");
    std::lock_guard<std::mutex> hold(s.state.checkSlot->lock);
    EXPECT_EQ(s.state.checkSlot->key, c.checks ? "kit|status" : "");
  }
  // Downloads and games pass the gate.
  Staged s;
  s.state.kit.state = "missing";
  startJob(s.state, "kit", game("ember", "Ember"));
  EXPECT_EQ(s.jobKind(), "kit");
  EXPECT_FALSE(s.state.kit.buildPending);
}

TEST(KitGate, NoSecondCheckWhileOneRuns) {
  Staged s;
  s.state.kit.state = "unknown";
  s.state.checkSlot->busy.exchange(1);
  startJob(s.state, "build", game("ember", "Ember"));
  EXPECT_TRUE(s.state.kit.buildPending);
  EXPECT_TRUE(s.state.toast.text.empty());
}

TEST(StopFile, LivesBesideTheLibraryFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/korvane/library.json", "/home/u/korvane/.build.stop"},
      {"C:\\Games\\Korvane\\library.json", "C:\\Games\\Korvane/.build.stop"},
      {"/library.json", "/.build.stop"},
      {"library.json", "./.build.stop"},
  };
  for (const auto& [library, stop] : cases) {
    LauncherState state;
    state.libraryPath = library;
    EXPECT_EQ(stopFilePath(state), stop) << library;
  }
}

TEST(StopFile, StopCreatesItOnlyWhileAJobRunsAndAStartRemovesIt) {
  Staged s;
  std::string stop = stopFilePath(s.state);
  requestStop(s.state);
  EXPECT_FALSE(fileExists(stop));

  markJobRunning(s.state, "build", "ember");
  requestStop(s.state);
  EXPECT_TRUE(fileExists(stop));
  {
    std::lock_guard<std::mutex> hold(s.state.jobSlot->lock);
    EXPECT_TRUE(s.state.jobSlot->record.stopRequested);
  }
  s.state.jobSlot->busy.exchange(0);
  startJob(s.state, "build", game("ember", "Ember"));
  EXPECT_FALSE(fileExists(stop));
}

TEST(StopFile, AStopThatCannotWriteItsFileSaysSoAndAsksNothing) {
  Staged s;
  // A library in a folder the launcher cannot write to (here: one that is gone).
  s.state.libraryPath = s.folder + "/gone/library.json";
  markJobRunning(s.state, "build", "ember");
  requestStop(s.state);
  const std::string stop = s.folder + "/gone/.build.stop";
  EXPECT_EQ(s.state.toast.text.rfind("Could not stop: the launcher cannot write " + stop + " (", 0), 0u)
      << s.state.toast.text;
  std::lock_guard<std::mutex> hold(s.state.jobSlot->lock);
  EXPECT_FALSE(s.state.jobSlot->record.stopRequested);
}

TEST(KitScriptCommand, TurnsTheLastCatalogScriptIntoTheKitScript) {
  const std::pair<Args, Args> cases[] = {
      {{"python3", "tools/release/catalog.py"}, {"python3", "tools/release/kit.py"}},
      {{"C:\\K\\python\\pythonw.exe", "C:\\K\\tools\\release\\catalog.py"},
       {"C:\\K\\python\\pythonw.exe", "C:\\K\\tools\\release\\kit.py"}},
      {{"py", "a/catalog.py", "b/mycatalog.py", "-v"}, {"py", "a/catalog.py", "b/mykit.py", "-v"}},
      {{"engine.exe", "catalog.pyc"}, {"engine.exe", "catalog.pyc", "tools/release/kit.py"}},
      {{}, {"tools/release/kit.py"}},
  };
  for (const auto& [command, expected] : cases) EXPECT_EQ(kitScriptCommand(command), expected);
}

TEST(RequestKeys, EveryRequestHasItsKeyAndArguments) {
  LauncherState state;
  state.libraryPath = "/k/library.json";
  LauncherState folders = state;
  folders.dataFolder = "/data";
  folders.sharedFolder = "/shared";
  OnlinePreset existing;
  folders.online.presets.push_back(existing);
  const std::string L = state.libraryPath;
  struct Case {
    RequestCall call;
    std::string key;
    Args args;
  };
  const Case cases[] = {
      {settingsLoadRequest(state), "s|load", {"get-settings"}},
      {settingsLoadRequest(folders), "s|load", {"get-settings", "--data", "/data"}},
      {settingRequest(folders, "shared", "display.mode", "fullscreen"), "s|shared|display.mode",
       {"set-setting", "--data", "/data", "--shared", "display.mode", "fullscreen"}},
      {settingRequest(state, "ember", "mouse.look", std::nullopt), "s|ember|mouse.look",
       {"set-setting", "--game", "ember", "mouse.look", "--unset"}},
      {onlineLoadRequest(folders), "o|load", {"get-online", "--shared-dir", "/shared"}},
      {onlineMethodRequest(state, "repsn"), "o|method", {"set-online", "--method", "repsn"}},
      {onlineRepsnRequest(folders, "psn.example:3658", ""), "o|repsn",
       {"set-online", "--shared-dir", "/shared", "--server", "psn.example:3658"}},
      {onlineRepsnRequest(state, "", "Rook"), "o|repsn", {"set-online", "--name", "Rook"}},
      {onlinePresetUseRequest(state, "north"), "o|p|north", {"set-online", "--active", "north"}},
      {onlinePresetRemoveRequest(state, "north"), "o|p|north", {"set-online", "--delete-preset", "north"}},
      {onlineAddRequest(state, "north", "n.example"), "o|add",
       {"set-online", "--preset", "north", "--address", "n.example", "--active", "north"}},
      {onlineAddRequest(folders, "south", "s.example"), "o|add",
       {"set-online", "--shared-dir", "/shared", "--preset", "south", "--address", "s.example"}},
      {firstScanRequest(state), "l|first_scan", {"scan", "--library", L, "--find-rpcs3"}},
      {preferenceRequest(folders, "theme", "dark"), "l|theme", {"set-pref", "--library", L, "theme", "dark"}},
      {switchPreferenceRequest(state, "update_check", false), "l|update_check",
       {"set-pref", "--library", L, "update_check", "off"}},
      {locationRequest(state, "library_folders", "D:\\Games\\", "--add"), "l|library_folders",
       {"set-location", "--library", L, "library_folders", "D:\\Games\\", "--add"}},
      {locationRequest(state, "logs", "/ignored", "--reset"), "l|logs",
       {"set-location", "--library", L, "logs", "--reset"}},
      {locationRequest(state, "rpcs3_auto", "false", ""), "l|rpcs3_auto",
       {"set-location", "--library", L, "rpcs3_auto", "false"}},
      {unofficialSetRequest(state, "ember", "/p/game.exe"), "u|ember",
       {"unofficial-set", "--library", L, "--game", "ember", "/p/game.exe"}},
      {unofficialClearRequest(state, "ember"), "u|ember", {"unofficial-clear", "--library", L, "--game", "ember"}},
      {overrideRequest(state, "ember", "disc", "/d/ember.iso"), "g|ember|disc",
       {"override", "--library", L, "--game", "ember", "--slot", "disc", "/d/ember.iso"}},
      {clearOverrideRequest(state, "ember", "saves"), "g|ember|saves",
       {"clear-override", "--library", L, "--game", "ember", "--slot", "saves"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call.key, c.key);
    EXPECT_EQ(c.call.args, c.args) << c.key;
  }
}

TEST(RequestKeys, LoadsMarkTheirModelWhenTheyStart) {
  Staged s;
  startSettingsLoad(s.state);
  EXPECT_TRUE(s.state.settings.loading);
  s.state.requestSlot->busy.exchange(1);
  startOnlineLoad(s.state);
  EXPECT_FALSE(s.state.online.loading);
}

TEST(EngineRuns, JobsRequestsAndChecksRunTheEngineWithTheirArguments) {
  Staged s;
  s.state.captureMode = false;
  s.state.kitAllowLocal = true;
  s.state.engineCommand = scripted({"args", "exit:1"});
  startJob(s.state, "build", game("ember", "Ember"));
  ASSERT_TRUE(waitFor(s.state.jobSlot->done));
  const std::string stop = stopFilePath(s.state);
  EXPECT_EQ(slotLines(*s.state.jobSlot).front(),
            "ARGS [\"build\", \"--library\", \"" + s.state.libraryPath + "\", \"--game\", \"ember\", \"--stop-file\", \"" +
                stop + "\"]");
  foldEngineResults(s.state);
  EXPECT_EQ(s.state.toast.text, "The build ended without a result (exit code 1). No log was reported.");

  startJob(s.state, "kit", game("ember", "Ember"));
  ASSERT_TRUE(waitFor(s.state.jobSlot->done));
  EXPECT_EQ(slotLines(*s.state.jobSlot).front(),
            "ARGS [\"tools/release/kit.py\", \"fetch\", \"--root\", \"/kit\", \"--expect\", \"" +
                std::string(kKitFingerprint) + "\", \"--url\", \"https://example.invalid/kit.zip\", \"--stop-file\", \"" +
                stop + "\", \"--allow-local\"]");
  foldEngineResults(s.state);

  startJob(s.state, "play", game("ember", "Ember"));
  ASSERT_TRUE(waitFor(s.state.jobSlot->done));
  EXPECT_EQ(slotLines(*s.state.jobSlot).front().substr(0, 14), "ARGS [\"play\", ");
  foldEngineResults(s.state);
  EXPECT_FALSE(jobBusy(s.state));

  // A failing request's last line is its message: here the arguments it got.
  EXPECT_TRUE(startRequest(s.state, "l|theme", {"set-pref", "x y"}));
  ASSERT_TRUE(waitFor(s.state.requestSlot->done));
  foldEngineResults(s.state);
  EXPECT_EQ(s.state.failedRequestMessage, "ARGS [\"set-pref\", \"x y\"]");

  startKitFileCheck(s.state);
  ASSERT_TRUE(waitFor(s.state.checkSlot->done));
  {
    std::lock_guard<std::mutex> hold(s.state.checkSlot->lock);
    EXPECT_EQ(s.state.checkSlot->output, "ARGS [\"tools/release/kit.py\", \"verify\", \"--root\", \"/kit\", \"--expect\", \"" +
                                             std::string(kKitFingerprint) + "\"]\n");
  }
  foldEngineResults(s.state);
  EXPECT_EQ(s.state.checkResults["kit|verify"].message, "Files of the build kit are missing or changed.");
}

TEST(EngineRuns, WorkersStartTheEngineWithNoSignalsBlocked) {
  Staged s;
  s.state.captureMode = false;
  s.state.engineCommand = fake("sigmask.sh");
  startJob(s.state, "play", game("ember", "Ember"));
  ASSERT_TRUE(waitFor(s.state.jobSlot->done));
  EXPECT_EQ(slotLines(*s.state.jobSlot), std::vector<std::string>{"SIGBLK 0000000000000000"});
}

TEST(EngineRuns, StopEndsAJobWhoseEngineWatchesTheStopFile) {
  Staged s;
  s.state.captureMode = false;
  s.state.engineCommand = fake("wait_for_stop.py");
  startJob(s.state, "kit", game("ember", "Ember"));
  for (int i = 0; i < 24000 && slotLines(*s.state.jobSlot).empty(); ++i) SDL_Delay(5);
  requestStop(s.state);
  ASSERT_TRUE(waitFor(s.state.jobSlot->done));
  foldEngineResults(s.state);
  EXPECT_EQ(s.state.toast.text, "Download stopped. Nothing was installed.");
  EXPECT_EQ(s.state.kit.state, "ready");
}

TEST(EngineRuns, ABuildWaitingForAnUnknownKitStartsOnceTheCheckSaysReady) {
  Staged s;
  s.state.captureMode = false;
  s.state.kit.state = "unknown";
  s.state.engineCommand = scripted({"out:STATUS {\"state\":\"ready\",\"release\":\"0.4.3\"}\\n"});
  GameEntry collection = game("set", "The Set");
  collection.children.push_back(game("ember", "Ember"));
  s.state.library.games.push_back(collection);
  startJob(s.state, "build", s.state.library.games[0].children[0]);
  EXPECT_FALSE(jobBusy(s.state));
  ASSERT_TRUE(waitFor(s.state.checkSlot->done));
  foldEngineResults(s.state);
  EXPECT_EQ(s.state.kit.state, "ready");
  EXPECT_FALSE(s.state.kit.buildPending);
  EXPECT_TRUE(s.state.kit.pendingBuildId.empty());
  EXPECT_TRUE(jobBusy(s.state));
  EXPECT_EQ(s.jobKind(), "build");
  ASSERT_TRUE(waitFor(s.state.jobSlot->done));
  std::lock_guard<std::mutex> hold(s.state.jobSlot->lock);
  EXPECT_EQ(s.state.jobSlot->record.id, "ember");
}

}  // namespace
