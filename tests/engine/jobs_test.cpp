// Starting runs: busy rules, the kit gate, the stop file and the argument vectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_runs.h"
#include "engine/launcher_checks.h"
#include "engine/request_keys.h"
#include "engine_support.h"
#include "settings/setting_change.h"
#include "ui/engine_fold.h"

namespace {

using Args = std::vector<std::string>;

// Fills in the id and title and leaves the other fields at their defaults; a test that needs
// children adds them afterwards.
GameEntry game(const std::string& id, const std::string& title) {
  GameEntry g;
  g.id = id;
  g.title = title;
  return g;
}

// A state whose runs stay idle (capture mode) unless a test turns it off.
struct Staged {
  LauncherState state;
  // Member initialisers run before the constructor body, so the folder already exists when the
  // library path is built from it.
  std::string folder = makeTempFolder();
  Staged() {
    state.runs.captureMode = true;
    state.places.libraryPath = folder + "/library.json";
    state.runs.engineCommand = {"python3", "tools/release/catalog.py"};
    state.kit.root = "/kit";
    state.kit.url = "https://example.invalid/kit.zip";
    // A ready kit lets builds through the kit gate, so tests about other rules need not care about
    // it. The gate tests overwrite this value.
    state.kit.state = "ready";
  }
  // Takes the slot's lock itself. The mutex is not recursive, so a test must call this before it
  // locks the same slot, not while holding it.
  std::string jobKind() {
    std::lock_guard<std::mutex> hold(state.runs.jobSlot->lock);
    return state.runs.jobSlot->record.kind;
  }
};

// Fakes a running job without starting a worker: the record is filled in first, then busy is
// raised. Nothing in the background will lower the flag again, so a test that wants the job over
// does that itself.
void markJobRunning(LauncherState& state, const std::string& kind, const std::string& id) {
  resetJobSlot(*state.runs.jobSlot, kind, id, id);
  state.runs.jobSlot->busy.exchange(1);
}

TEST(BusyRules, ASecondRunOfAKindIsRefusedWithItsToast) {
  // The toast is chosen by the job that is running, not by the one asked for. The loop always asks
  // for a build of jade, yet a running kit job answers with the download text.
  const std::pair<const char*, const char*> jobs[] = {{"kit", "The build kit is downloading"},
                                                      {"build", "A build is running; one at a time"},
                                                      {"play", "A game is running"}};
  for (const auto& [running, toast] : jobs) {
    Staged s;
    markJobRunning(s.state, running, "ember");
    startJob(s.state.runs, s.state.kit, s.state.places, "build", game("jade", "Jade"));
    EXPECT_EQ(s.state.runs.toast.text, toast);
    EXPECT_EQ(s.jobKind(), running);
    // Locked after jobKind has released the mutex. The guard is declared later than s, so it
    // unlocks before the state that owns the slot goes away.
    std::lock_guard<std::mutex> hold(s.state.runs.jobSlot->lock);
    EXPECT_EQ(s.state.runs.jobSlot->record.id, "ember");
  }

  Staged s;
  // Requests and checks have busy flags of their own. A refused request must also leave the
  // current key empty, because no run belongs to it.
  s.state.runs.requestSlot->busy.exchange(1);
  EXPECT_FALSE(startRequest(s.state.runs, "l|theme", {"set-pref"}));
  EXPECT_EQ(s.state.runs.toast.text, "The engine is still working on the last change");
  EXPECT_TRUE(s.state.runs.currentRequestKey.empty());
  s.state.runs.checkSlot->busy.exchange(1);
  // Planted so the refusal can be seen to leave an earlier result alone. A check that does start
  // erases the result under its key, as the next test shows.
  s.state.runs.checkResults["sym|get"] = {"kept", CheckTone::Success};
  EXPECT_FALSE(startCheck(s.state.runs, "sym|get", {"symbols"}));
  EXPECT_EQ(s.state.runs.toast.text, "The launcher is still busy with the last check");
  EXPECT_EQ(s.state.runs.checkResults["sym|get"].message, "kept");
}

TEST(BusyRules, CaptureModeLeavesEveryKindIdle) {
  Staged s;
  markJobRunning(s.state, "build", "old");
  // Leaves the slot as a finished job would: old record still in place, but no longer busy, so the
  // next start is accepted.
  s.state.runs.jobSlot->busy.exchange(0);
  {
    std::lock_guard<std::mutex> hold(s.state.runs.jobSlot->lock);
    // A leftover log line, there to prove that a new job empties the log. The enclosing block ends
    // first, so this thread no longer holds the lock when startJob rewrites the slot.
    s.state.runs.jobSlot->lines.push_back("old line");
  }
  startJob(s.state.runs, s.state.kit, s.state.places, "play", game("ember", "Ember"));
  EXPECT_FALSE(jobBusy(s.state.runs));
  {
    std::lock_guard<std::mutex> hold(s.state.runs.jobSlot->lock);
    EXPECT_EQ(s.state.runs.jobSlot->record.kind, "play");
    EXPECT_EQ(s.state.runs.jobSlot->record.label, "Ember");
    EXPECT_TRUE(s.state.runs.jobSlot->lines.empty());
  }
  EXPECT_TRUE(startRequest(s.state.runs, "l|theme", {"set-pref"}));
  EXPECT_FALSE(requestBusy(s.state.runs));
  EXPECT_EQ(s.state.runs.currentRequestKey, "l|theme");
  s.state.runs.checkResults["kit|verify"] = {"old", CheckTone::Success};
  EXPECT_TRUE(startCheck(s.state.runs, "kit|verify", {"verify"}));
  EXPECT_FALSE(checkBusy(s.state.runs));
  // Looks with count because operator[] would insert an empty entry and hide whether the old
  // result was erased.
  EXPECT_EQ(s.state.runs.checkResults.count("kit|verify"), 0u);
}

TEST(BusyRules, ARequestClearsTheFailureOfItsOwnKeyOnly) {
  Staged s;
  s.state.runs.failedRequestKey = "l|theme";
  s.state.runs.failedRequestMessage = "bad theme";
  // Another key starts first and must leave the theme failure standing. Capture mode keeps the
  // request slot idle, so the second request is not refused as busy.
  startRequest(s.state.runs, "l|logs", {});
  EXPECT_EQ(s.state.runs.failedRequestKey, "l|theme");
  startRequest(s.state.runs, "l|theme", {});
  EXPECT_TRUE(s.state.runs.failedRequestKey.empty());
  EXPECT_TRUE(s.state.runs.failedRequestMessage.empty());
}

TEST(BusyRules, ACollectionsBuildShowsOnThePartItIsWorkingOn) {
  Staged s;
  markJobRunning(s.state, "build", "set");
  // The job was started for the set, and this engine line names the part in progress. Both ember
  // and the set then count as building, while jade does not.
  parseEngineLine(*s.state.runs.jobSlot, "GAME id=ember");
  EXPECT_TRUE(isBuildingNow(game("ember", "Ember"), buildJobView(jobView(*s.state.runs.jobSlot, 0))));
  EXPECT_TRUE(isBuildingNow(game("set", "The Set"), buildJobView(jobView(*s.state.runs.jobSlot, 0))));
  EXPECT_FALSE(isBuildingNow(game("jade", "Jade"), buildJobView(jobView(*s.state.runs.jobSlot, 0))));
  // Lowering busy is enough to end the display, even though the record still names the set.
  s.state.runs.jobSlot->busy.exchange(0);
  EXPECT_FALSE(isBuildingNow(game("set", "The Set"), buildJobView(jobView(*s.state.runs.jobSlot, 0))));
}

TEST(KitGate, ABuildWaitsUnlessTheKitIsReadyOrNone) {
  struct Case {
    std::string kit;
    bool waits;
    bool checks;
  };
  // Waiting and checking are separate outcomes. Only "unknown" starts a status check; "missing",
  // "damaged" and an empty state hold the build back without one. For "missing", the pending id
  // becomes ember, the job slot stays blank and the check slot gets no key.
  const Case cases[] = {{"ready", false, false}, {"none", false, false}, {"unknown", true, true},
                        {"missing", true, false}, {"damaged", true, false}, {"", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kit);
    Staged s;
    s.state.kit.state = c.kit;
    startJob(s.state.runs, s.state.kit, s.state.places, "build", game("ember", "Ember"));
    EXPECT_EQ(s.state.kit.buildPending, c.waits);
    EXPECT_EQ(s.state.kit.pendingBuildId, c.waits ? "ember" : "");
    EXPECT_EQ(s.jobKind(), c.waits ? "" : "build");
    std::lock_guard<std::mutex> hold(s.state.runs.checkSlot->lock);
    // In capture mode the check does not run, but its key stays in the slot, which is how the test
    // sees that it was asked for.
    EXPECT_EQ(s.state.runs.checkSlot->key, c.checks ? "kit|status" : "");
  }
  // Downloads and games pass the gate.
  Staged s;
  // A kit job has to pass with the kit missing, since it is the job that fetches the kit. Holding
  // it back would leave a waiting build stuck.
  s.state.kit.state = "missing";
  startJob(s.state.runs, s.state.kit, s.state.places, "kit", game("ember", "Ember"));
  EXPECT_EQ(s.jobKind(), "kit");
  EXPECT_FALSE(s.state.kit.buildPending);
}

TEST(KitGate, NoSecondCheckWhileOneRuns) {
  Staged s;
  s.state.kit.state = "unknown";
  // With a check already under way, the build is still remembered as pending, but the user gets no
  // busy toast for a check they did not ask for.
  s.state.runs.checkSlot->busy.exchange(1);
  startJob(s.state.runs, s.state.kit, s.state.places, "build", game("ember", "Ember"));
  EXPECT_TRUE(s.state.kit.buildPending);
  EXPECT_TRUE(s.state.runs.toast.text.empty());
}

TEST(StopFile, LivesBesideTheLibraryFile) {
  // The file name after the last slash or backslash is replaced, and the join uses a forward
  // slash, hence the mixed Windows path. A file in the root gives "/.build.stop", and a bare name
  // falls back to the current folder, "./.build.stop".
  const std::pair<const char*, const char*> cases[] = {
      {"/home/u/korvane/library.json", "/home/u/korvane/.build.stop"},
      {"C:\\Games\\Korvane\\library.json", "C:\\Games\\Korvane/.build.stop"},
      {"/library.json", "/.build.stop"},
      {"library.json", "./.build.stop"},
  };
  for (const auto& [library, stop] : cases) {
    LauncherState state;
    state.places.libraryPath = library;
    EXPECT_EQ(stopFilePath(state.places), stop) << library;
  }
}

TEST(StopFile, StopCreatesItOnlyWhileAJobRunsAndAStartRemovesIt) {
  Staged s;
  std::string stop = stopFilePath(s.state.places);
  // With no job running, a stop must leave no file behind.
  requestStop(s.state.runs, s.state.places);
  EXPECT_FALSE(fileExists(stop));

  markJobRunning(s.state, "build", "ember");
  requestStop(s.state.runs, s.state.places);
  EXPECT_TRUE(fileExists(stop));
  {
    std::lock_guard<std::mutex> hold(s.state.runs.jobSlot->lock);
    EXPECT_TRUE(s.state.runs.jobSlot->record.stopRequested);
  }
  // Without this the start below would be refused as busy and the stop file would stay. Removing
  // it matters because a leftover file would tell the next engine run to stop.
  s.state.runs.jobSlot->busy.exchange(0);
  startJob(s.state.runs, s.state.kit, s.state.places, "build", game("ember", "Ember"));
  EXPECT_FALSE(fileExists(stop));
}

TEST(StopFile, AStopThatCannotWriteItsFileSaysSoAndAsksNothing) {
  Staged s;
  // A library in a folder the launcher cannot write to (here: one that is gone).
  s.state.places.libraryPath = s.folder + "/gone/library.json";
  markJobRunning(s.state, "build", "ember");
  requestStop(s.state.runs, s.state.places);
  const std::string stop = s.folder + "/gone/.build.stop";
  // Searching backwards from position 0 makes this a starts-with test. The reason after the
  // bracket is left open, and the full toast is printed if the match fails.
  EXPECT_EQ(s.state.runs.toast.text.rfind("Could not stop: the launcher cannot write " + stop + " (", 0), 0u)
      << s.state.runs.toast.text;
  std::lock_guard<std::mutex> hold(s.state.runs.jobSlot->lock);
  // The flag stays false because the engine learns of a stop through the file; claiming a stop
  // without it would mislead the user.
  EXPECT_FALSE(s.state.runs.jobSlot->record.stopRequested);
}

TEST(KitScriptCommand, TurnsTheLastCatalogScriptIntoTheKitScript) {
  // The rightmost argument ending in "catalog.py" has that ending swapped for "kit.py": with
  // a/catalog.py, b/mycatalog.py and -v, only the second changes, to b/mykit.py. "catalog.pyc"
  // does not end that way, so the kit script is appended instead, as it is to an empty command.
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
  state.places.libraryPath = "/k/library.json";
  // Copied after the library path is set, so both states share it. This one adds the data and
  // shared folders, which bring in their flags; the plain state shows that empty folders leave the
  // flags out.
  LauncherState folders = state;
  folders.places.dataFolder = "/data";
  folders.places.sharedFolder = "/shared";
  OnlinePreset existing;
  // One existing preset is enough to make a newly added one inactive: adding north to an empty
  // list also passes --active, adding south here does not.
  folders.online.presets.push_back(existing);
  const std::string L = state.places.libraryPath;
  struct Case {
    RequestCall call;
    std::string key;
    Args args;
  };
  // Keys name what is being changed, so using and removing preset north share "o|p|north". Empty
  // or absent values shape the arguments: no setting value becomes --unset, an empty server or
  // name drops its flag, --reset drops the location value, and an empty location flag adds
  // nothing.
  const Case cases[] = {
      {settingsLoadRequest(state.places), "s|load", {"get-settings"}},
      {settingsLoadRequest(folders.places), "s|load", {"get-settings", "--data", "/data"}},
      {settingRequest(folders.places, "shared", "display.mode", "fullscreen"), "s|shared|display.mode",
       {"set-setting", "--data", "/data", "--shared", "display.mode", "fullscreen"}},
      {settingRequest(state.places, "ember", "mouse.look", std::nullopt), "s|ember|mouse.look",
       {"set-setting", "--game", "ember", "mouse.look", "--unset"}},
      {onlineLoadRequest(folders.places), "o|load", {"get-online", "--shared-dir", "/shared"}},
      {onlineMethodRequest(state.places, "repsn"), "o|method", {"set-online", "--method", "repsn"}},
      {onlineRepsnRequest(folders.places, "psn.example:3658", ""), "o|repsn",
       {"set-online", "--shared-dir", "/shared", "--server", "psn.example:3658"}},
      {onlineRepsnRequest(state.places, "", "Rook"), "o|repsn", {"set-online", "--name", "Rook"}},
      {onlinePresetUseRequest(state.places, "north"), "o|p|north", {"set-online", "--active", "north"}},
      {onlinePresetRemoveRequest(state.places, "north"), "o|p|north", {"set-online", "--delete-preset", "north"}},
      {onlineAddRequest(state.places, "north", "n.example", state.online.presets.empty()), "o|add",
       {"set-online", "--preset", "north", "--address", "n.example", "--active", "north"}},
      {onlineAddRequest(folders.places, "south", "s.example", folders.online.presets.empty()), "o|add",
       {"set-online", "--shared-dir", "/shared", "--preset", "south", "--address", "s.example"}},
      {firstScanRequest(state.places), "l|first_scan", {"scan", "--library", L, "--find-rpcs3"}},
      {preferenceRequest(folders.places, "theme", "dark"), "l|theme", {"set-pref", "--library", L, "theme", "dark"}},
      {switchPreferenceRequest(state.places, "update_check", false), "l|update_check",
       {"set-pref", "--library", L, "update_check", "off"}},
      {locationRequest(state.places, "library_folders", "D:\\Games\\", "--add"), "l|library_folders",
       {"set-location", "--library", L, "library_folders", "D:\\Games\\", "--add"}},
      {locationRequest(state.places, "logs", "/ignored", "--reset"), "l|logs",
       {"set-location", "--library", L, "logs", "--reset"}},
      {locationRequest(state.places, "rpcs3_auto", "false", ""), "l|rpcs3_auto",
       {"set-location", "--library", L, "rpcs3_auto", "false"}},
      {unofficialSetRequest(state.places, "ember", "/p/game.exe"), "u|ember",
       {"unofficial-set", "--library", L, "--game", "ember", "/p/game.exe"}},
      {unofficialClearRequest(state.places, "ember"), "u|ember", {"unofficial-clear", "--library", L, "--game", "ember"}},
      {overrideRequest(state.places, "ember", "disc", "/d/ember.iso"), "g|ember|disc",
       {"override", "--library", L, "--game", "ember", "--slot", "disc", "/d/ember.iso"}},
      {clearOverrideRequest(state.places, "ember", "saves"), "g|ember|saves",
       {"clear-override", "--library", L, "--game", "ember", "--slot", "saves"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call.key, c.key);
    EXPECT_EQ(c.call.args, c.args) << c.key;
  }
}

TEST(RequestKeys, LoadsMarkTheirModelWhenTheyStart) {
  Staged s;
  startSettingsLoad(s.state.runs, s.state.places, s.state.settings);
  EXPECT_TRUE(s.state.settings.loading);
  // Capture mode left the slot idle after the first load, so it is made busy by hand. A refused
  // load must not mark its model as loading, because no answer would come to clear it.
  s.state.runs.requestSlot->busy.exchange(1);
  startOnlineLoad(s.state.runs, s.state.places, s.state.online);
  EXPECT_FALSE(s.state.online.loading);
}

TEST(EngineRuns, JobsRequestsAndChecksRunTheEngineWithTheirArguments) {
  Staged s;
  s.state.runs.captureMode = false;
  s.state.kit.allowLocal = true;
  // This engine echoes the arguments it received as one ARGS line and exits with 1, so one run
  // checks both the argument vector and the handling of a failure.
  s.state.runs.engineCommand = scripted({"args", "exit:1"});
  startJob(s.state.runs, s.state.kit, s.state.places, "build", game("ember", "Ember"));
  // Asserted rather than expected: reading the first line below needs a finished run, and front()
  // on an empty list is undefined.
  ASSERT_TRUE(waitFor(s.state.runs.jobSlot->done));
  const std::string stop = stopFilePath(s.state.places);
  EXPECT_EQ(slotLines(*s.state.runs.jobSlot).front(),
            "ARGS [\"build\", \"--library\", \"" + s.state.places.libraryPath + "\", \"--game\", \"ember\", \"--stop-file\", \"" +
                stop + "\"]");
  // Folding turns the finished run into what the user sees. Each job here is folded before the
  // next one starts, so its result is not overwritten.
  foldEngineResults(s.state);
  EXPECT_EQ(s.state.runs.toast.text, "The build ended without a result (exit code 1). No log was reported.");

  startJob(s.state.runs, s.state.kit, s.state.places, "kit", game("ember", "Ember"));
  ASSERT_TRUE(waitFor(s.state.runs.jobSlot->done));
  // The kit script appears as the first argument because this command holds no catalog script to
  // swap. --allow-local comes last and follows from the allowLocal flag set above.
  EXPECT_EQ(slotLines(*s.state.runs.jobSlot).front(),
            "ARGS [\"tools/release/kit.py\", \"fetch\", \"--root\", \"/kit\", \"--expect\", \"" +
                std::string(kKitFingerprint) + "\", \"--url\", \"https://example.invalid/kit.zip\", \"--stop-file\", \"" +
                stop + "\", \"--allow-local\"]");
  foldEngineResults(s.state);

  startJob(s.state.runs, s.state.kit, s.state.places, "play", game("ember", "Ember"));
  ASSERT_TRUE(waitFor(s.state.runs.jobSlot->done));
  // The first 14 characters are exactly the ARGS prefix up to the comma and space after "play";
  // the remaining arguments are left unchecked here.
  EXPECT_EQ(slotLines(*s.state.runs.jobSlot).front().substr(0, 14), "ARGS [\"play\", ");
  foldEngineResults(s.state);
  EXPECT_FALSE(jobBusy(s.state.runs));

  // A failing request's last line is its message: here the arguments it got.
  EXPECT_TRUE(startRequest(s.state.runs, "l|theme", {"set-pref", "x y"}));
  ASSERT_TRUE(waitFor(s.state.runs.requestSlot->done));
  foldEngineResults(s.state);
  // "x y" arrives as a single argument, so values with spaces are not split on the way to the
  // engine.
  EXPECT_EQ(s.state.runs.failedRequestMessage, "ARGS [\"set-pref\", \"x y\"]");

  startKitFileCheck(s.state.runs, s.state.kit);
  ASSERT_TRUE(waitFor(s.state.runs.checkSlot->done));
  {
    std::lock_guard<std::mutex> hold(s.state.runs.checkSlot->lock);
    EXPECT_EQ(s.state.runs.checkSlot->output, "ARGS [\"tools/release/kit.py\", \"verify\", \"--root\", \"/kit\", \"--expect\", \"" +
                                             std::string(kKitFingerprint) + "\"]\n");
  }
  foldEngineResults(s.state);
  // Unlike a failed request, a failed verify shows a fixed message instead of the engine's last
  // line.
  EXPECT_EQ(s.state.runs.checkResults["kit|verify"].message, "Files of the build kit are missing or changed.");
}

// A child process inherits the signal mask of the thread that starts it. If a worker blocked
// signals for itself and did not restore them, the engine would start with them blocked too and
// might not react to a termination signal.
TEST(EngineRuns, WorkersStartTheEngineWithNoSignalsBlocked) {
  Staged s;
  s.state.runs.captureMode = false;
  s.state.runs.engineCommand = fake("sigmask.sh");
  startJob(s.state.runs, s.state.kit, s.state.places, "play", game("ember", "Ember"));
  ASSERT_TRUE(waitFor(s.state.runs.jobSlot->done));
  EXPECT_EQ(slotLines(*s.state.runs.jobSlot), std::vector<std::string>{"SIGBLK 0000000000000000"});
}

TEST(EngineRuns, StopEndsAJobWhoseEngineWatchesTheStopFile) {
  Staged s;
  s.state.runs.captureMode = false;
  s.state.runs.engineCommand = fake("wait_for_stop.py");
  startJob(s.state.runs, s.state.kit, s.state.places, "kit", game("ember", "Ember"));
  // Waits for the first output line, which shows the engine is up, before asking for the stop. The
  // limit is 24000 steps of 5 ms, about two minutes plus overhead.
  for (int i = 0; i < 24000 && slotLines(*s.state.runs.jobSlot).empty(); ++i) SDL_Delay(5);
  requestStop(s.state.runs, s.state.places);
  ASSERT_TRUE(waitFor(s.state.runs.jobSlot->done));
  foldEngineResults(s.state);
  EXPECT_EQ(s.state.runs.toast.text, "Download stopped. Nothing was installed.");
  // A stopped download leaves the kit in the state it had before.
  EXPECT_EQ(s.state.kit.state, "ready");
}

TEST(EngineRuns, ABuildWaitingForAnUnknownKitStartsOnceTheCheckSaysReady) {
  Staged s;
  s.state.runs.captureMode = false;
  s.state.kit.state = "unknown";
  // The same scripted command serves both the status check and the build that follows it.
  s.state.runs.engineCommand = scripted({"out:STATUS {\"state\":\"ready\",\"release\":\"0.4.3\"}\\n"});
  GameEntry collection = game("set", "The Set");
  // The waiting build is remembered by id, so the fold has to find ember inside a collection's
  // children, not just among the top-level games.
  collection.children.push_back(game("ember", "Ember"));
  s.state.library.games.push_back(collection);
  startJob(s.state.runs, s.state.kit, s.state.places, "build", s.state.library.games[0].children[0]);
  EXPECT_FALSE(jobBusy(s.state.runs));
  ASSERT_TRUE(waitFor(s.state.runs.checkSlot->done));
  // This single fold does three things in turn: it takes the kit state from the check, clears the
  // pending build, and starts it.
  foldEngineResults(s.state);
  EXPECT_EQ(s.state.kit.state, "ready");
  EXPECT_FALSE(s.state.kit.buildPending);
  EXPECT_TRUE(s.state.kit.pendingBuildId.empty());
  EXPECT_TRUE(jobBusy(s.state.runs));
  EXPECT_EQ(s.jobKind(), "build");
  // Lets the build's worker finish before the record is read and the state is torn down.
  ASSERT_TRUE(waitFor(s.state.runs.jobSlot->done));
  std::lock_guard<std::mutex> hold(s.state.runs.jobSlot->lock);
  EXPECT_EQ(s.state.runs.jobSlot->record.id, "ember");
}

}  // namespace
