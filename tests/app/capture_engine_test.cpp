// The capture set-up's replayed recording and pre-loaded settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../engine/engine_support.h"
#include "app/capture.h"
#include "app/command_line.h"
#include "engine/engine_answers.h"
#include "engine/engine_runs.h"
#include "ui/engine_fold.h"

namespace {

// A capture-mode state with its own temporary folder, so tests do not share files. library.json is
// only named here, not written.
struct Capturing {
  LauncherState state;
  std::string folder = makeTempFolder();
  GameEntry game;
  Capturing() {
    state.runs.captureMode = true;
    state.kit.state = "ready";
    state.places.libraryPath = folder + "/library.json";
    game.id = "ember";
    game.title = "Ember";
  }
  // Writes the text as a recording, replays it and returns the kind of job it was taken for. The
  // lock is released on return, so a test that reads the record afterwards takes it again.
  std::string replay(const std::string& text, bool kitScreen = false) {
    std::string path = folder + "/recording.txt";
    writeFile(path, text);
    replayRecording(state, path, game, kitScreen);
    std::lock_guard<std::mutex> hold(state.runs.jobSlot->lock);
    return state.runs.jobSlot->record.kind;
  }
};

TEST(Replay, TheRecordingChoosesTheKindAndWhetherItStillRuns) {
  struct Case {
    const char* what;
    std::string text;
    bool kitScreen;
    std::string kind;
    bool running;
  };
  // STARTED counts only at the start of a line, so "x STARTED y" stays a build. The kit screen's
  // flag outranks it: the last case has a real STARTED line and is still a kit job. A RESULT
  // without a newline ends its run as well.
  const Case cases[] = {
      {"a build under way", "PROGRESS name=compile pct=40\nLOG path=/l\n", false, "build", true},
      {"a finished build", "RESULT ok=1", false, "build", false},
      {"a game still running", "STARTED ember\nGAMELOG path=/g\n", false, "play", true},
      {"a game that ended", "LOG path=/l\nSTARTED ember\nEXITED code=0\n", false, "play", false},
      {"STARTED inside a line", "x STARTED y\n", false, "build", true},
      {"a kit download", "STARTED ember\nPROGRESS name=download pct=10\n", true, "kit", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Capturing cap;
    EXPECT_EQ(cap.replay(c.text, c.kitScreen), c.kind);
    EXPECT_EQ(jobBusy(cap.state.runs), c.running);
    // The outcome is held, so folding must neither free the slot nor raise a toast: a finished job
    // is as idle, and a running one as busy, as before.
    foldEngineResults(cap.state);
    EXPECT_EQ(jobBusy(cap.state.runs), c.running);
    EXPECT_TRUE(cap.state.runs.toast.text.empty());
  }
}

TEST(Replay, EveryPieceIsALineAndTheLastOnlyWhenNotEmpty) {
  Capturing cap;
  // Four things are checked at once: "one\r" loses its carriage return, the empty line is kept,
  // the PROGRESS line is not among the slot's lines, and "last" counts without a newline.
  cap.replay("one\r\n\nPROGRESS name=stage pct=90\nlast");
  EXPECT_EQ(slotLines(*cap.state.runs.jobSlot), (std::vector<std::string>{"one", "", "last"}));
  Capturing ended;
  ended.replay("RESULT ok=1\n");
  // The newline that ends the text adds no empty line after RESULT.
  EXPECT_EQ(slotLines(*ended.state.runs.jobSlot), std::vector<std::string>{"RESULT ok=1"});
  std::lock_guard<std::mutex> hold(ended.state.runs.jobSlot->lock);
  EXPECT_TRUE(ended.state.runs.jobSlot->record.holdOutcome);
}

// The record keeps its defaults, so a mistyped path does not look like an empty build.
TEST(Replay, AnUnreadableFileChangesNothing) {
  Capturing cap;
  replayRecording(cap.state, cap.folder + "/missing.txt", cap.game, false);
  std::lock_guard<std::mutex> hold(cap.state.runs.jobSlot->lock);
  EXPECT_TRUE(cap.state.runs.jobSlot->record.kind.empty());
  EXPECT_FALSE(cap.state.runs.jobSlot->record.holdOutcome);
}

// A capture's screen staged from the command line, on a small library.
struct Staged {
  LauncherState state;
  LaunchOptions options;
  // A negative progress stands for none given. Only ember is ready to build and it is second, so
  // picking it cannot be mistaken for keeping the default selection, jade.
  explicit Staged(const std::string& screen, float progress = -1.0f) {
    state.runs.captureMode = true;
    state.places.libraryPath = makeTempFolder() + "/library.json";
    for (const char* id : {"jade", "ember", "opal"}) {
      GameEntry game;
      game.id = id;
      game.state = std::string(id) == "ember" ? GameState::ReadyToBuild : GameState::Built;
      state.library.games.push_back(game);
    }
    options.screen = screen;
    options.progress = progress;
  }
  // Kept apart from the constructor so that a test can still change the options, as the one with
  // the missing kit does.
  void setUp() { captureSetUp(state, options); }
  struct Job {
    std::string kind, id, progressName;
    float percent = 0.0f;
    bool held = false, busy = false;
  };
  // Copies the fields under one lock, so the checks run on a consistent snapshot without holding
  // it.
  Job job() {
    JobSlot& slot = *state.runs.jobSlot;
    std::lock_guard<std::mutex> hold(slot.lock);
    const JobRecord& run = slot.record;
    return {run.kind, run.id, run.progressName, run.progressPercent, run.holdOutcome, slot.busy.load() != 0};
  }
};

TEST(CaptureStaging, ProgressStagesTheAddScreensBuildAndTheKitDownload) {
  struct Case {
    const char* screen;
    float progress;
    const char* kind;
    const char* name;
    float percent;
  };
  // The step follows from the progress: for the add screen 0 is check, 0.5 ppu-lift, and 0.95 and
  // 1 stage. For the kit screen 0.5 is still download, while 0.9 already belongs to install. The
  // percentage is the progress times 100.
  const Case cases[] = {
      {"add", 0.95f, "build", "stage", 95.0f},   {"add", 0.5f, "build", "ppu-lift", 50.0f},
      {"add", 0.0f, "build", "check", 0.0f},     {"add", 1.0f, "build", "stage", 100.0f},
      {"kit", 0.95f, "kit", "install", 95.0f},   {"kit", 0.5f, "kit", "download", 50.0f},
      {"kit", 0.9f, "kit", "install", 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(c.progress));
    Staged staged(c.screen, c.progress);
    staged.setUp();
    Staged::Job job = staged.job();
    EXPECT_EQ(job.kind, c.kind);
    // The add screen picks the first game ready to build; the kit screen keeps the selection.
    EXPECT_EQ(job.id, std::string(c.screen) == "add" ? "ember" : "jade");
    EXPECT_EQ(job.progressName, c.name);
    EXPECT_FLOAT_EQ(job.percent, c.percent);
    EXPECT_TRUE(job.held);
    EXPECT_TRUE(job.busy);
    // The kit screen waits with the selected game's build; the add screen's build is not held back.
    EXPECT_EQ(staged.state.kit.buildPending, std::string(c.screen) == "kit");
    // A staged job has no worker that could finish it, so it must outlast the fold to be seen in
    // the captured frame.
    foldEngineResults(staged.state);
    EXPECT_TRUE(jobBusy(staged.state.runs));
  }
}

TEST(CaptureStaging, WithoutProgressOrOnOtherScreensNoJobIsStaged) {
  for (const char* screen : {"library", "about", "sidebar", "add", "kit"}) {
    // add and kit stage a job as soon as they get a progress, so they are tried without one. The
    // other screens get 0.4 to show that a progress alone stages nothing.
    Staged staged(screen, std::string(screen) == "add" || std::string(screen) == "kit" ? -1.0f : 0.4f);
    staged.setUp();
    EXPECT_EQ(staged.job().kind, "") << screen;
    EXPECT_FALSE(jobBusy(staged.state.runs)) << screen;
  }
  // Without a progress the kit screen shows the prompt: the kit is missing and the selected game's
  // build waits for it.
  Staged kit("kit");
  kit.setUp();
  EXPECT_EQ(kit.state.kit.state, "missing");
  EXPECT_TRUE(kit.state.kit.buildPending);
  EXPECT_EQ(kit.state.kit.pendingBuildId, "jade");
}

// The progress would stage a build, but the missing kit comes first: ember's build becomes the
// pending one and the job slot stays empty.
TEST(CaptureStaging, AnAddScreenBuildWithoutAKitShowsTheKitPrompt) {
  Staged staged("add", 0.4f);
  staged.options.kitState = "missing";
  staged.setUp();
  EXPECT_TRUE(staged.state.kit.buildPending);
  EXPECT_EQ(staged.state.kit.pendingBuildId, "ember");
  EXPECT_EQ(staged.job().kind, "");
  EXPECT_FALSE(jobBusy(staged.state.runs));
}

// Running means busy and not yet done. Going by the busy flag alone, a held job would keep a live
// capture waiting until its seconds ran out.
TEST(CaptureLiveWait, AStagedJobEndsTheWaitWhenItsWorkerIsDone) {
  Capturing cap;
  EXPECT_FALSE(liveJobRunning(cap.state));
  cap.state.runs.jobSlot->busy.exchange(1);
  EXPECT_TRUE(liveJobRunning(cap.state));
  // The worker finished; the held outcome keeps the busy flag.
  cap.state.runs.jobSlot->done.exchange(1);
  EXPECT_FALSE(liveJobRunning(cap.state));
}

// Runs Python scripts from the source tree through the shell, so it needs KV_PYTHON and a POSIX
// shell. Each command is asserted, because the later steps read the files it writes.
TEST(Replay, ARecordedBuildShowsItsStepsAndLog) {
  // A real build's output, recorded from the stand-in engine.
  std::string world = makeTempFolder() + "/world";
  std::string make = std::string(KV_PYTHON) + " \"" KV_SOURCE_DIR "/scripts/make_demo_world.py\" \"" + world +
                     "\" --library > /dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  std::string recording = world + "/build.txt";
  // Only standard output goes into the recording; error output stays on the test's console.
  std::string build = "KV_ENGINE_PACE=0 " + std::string(KV_PYTHON) + " \"" KV_SOURCE_DIR
                      "/tools/release/catalog.py\" build --library \"" + world + "/library.json\" --game ember > \"" +
                      recording + "\"";
  ASSERT_EQ(std::system(build.c_str()), 0);

  Capturing cap;
  cap.state.places.libraryPath = world + "/library.json";
  replayRecording(cap.state, recording, cap.game, false);
  std::vector<std::string> lines = slotLines(*cap.state.runs.jobSlot);
  ASSERT_GT(lines.size(), 5u);
  // rfind from position 0 is a test for the beginning, so the line may carry more fields after
  // ok=1.
  EXPECT_EQ(lines.back().rfind("RESULT ok=1", 0), 0u) << lines.back();
  JobSlot& job = *cap.state.runs.jobSlot;
  std::lock_guard<std::mutex> hold(job.lock);
  EXPECT_EQ(job.record.kind, "build");
  EXPECT_EQ(job.record.result, 1);
  EXPECT_EQ(progressStep(job.record.progressName), 4);
  EXPECT_FALSE(job.record.logPath.empty());
  EXPECT_TRUE(job.record.holdOutcome);
}

TEST(LiveReport, NamesTheJobAndItsLastEightLines) {
  Capturing cap;
  EXPECT_EQ(liveReport(cap.state), "live: task=(none) result=-1 proc=0 lines=0\n");
  cap.replay("1\n2\n3\n4\n5\n6\n7\n8\n9\nRESULT ok=1\n");
  // Ten lines came in and the last eight are shown, so 1 and 2 drop out while lines= still counts
  // all ten.
  EXPECT_EQ(liveReport(cap.state),
            "live: task=build result=1 proc=0 lines=10\n"
            "live: 3\nlive: 4\nlive: 5\nlive: 6\nlive: 7\nlive: 8\nlive: 9\nlive: RESULT ok=1\n");
}

// Without the online part the load is left as a request in flight, under the key "s|load"; the
// fold is what turns its answer into settings and frees the request.
TEST(PreloadedSettings, ArriveAsAFinishedLoadForTheFirstFrame) {
  Capturing cap;
  cap.state.runs.engineCommand = scripted({"out:{\"shared\":{\"display.mode\":\"borderless\"}}", "exit:0"});
  preloadSettings(cap.state, false);
  EXPECT_TRUE(cap.state.settings.loading);
  EXPECT_FALSE(cap.state.settings.loaded);
  EXPECT_EQ(cap.state.runs.currentRequestKey, "s|load");
  EXPECT_TRUE(requestBusy(cap.state.runs));
  foldEngineResults(cap.state);
  EXPECT_FALSE(requestBusy(cap.state.runs));
  EXPECT_EQ(cap.state.settings.shared.at("display.mode"), "borderless");
}

// With true, the online answer or its error is already in the state on return, before any fold.
// The one scripted answer serves both the settings and the online request.
TEST(PreloadedSettings, TheSettingsPageAlsoGetsTheOnlineAnswer) {
  Capturing cap;
  cap.state.runs.engineCommand = scripted({"out:{\"method\":\"repsn\",\"repsn\":{\"server\":\"s.example\"}}"});
  preloadSettings(cap.state, true);
  EXPECT_TRUE(cap.state.settings.loaded);
  EXPECT_EQ(cap.state.online.method, "repsn");
  EXPECT_STREQ(cap.state.onlineFields.server.data(), "s.example");

  Capturing failing;
  // On a failing exit code the printed text itself becomes the error message, first for the online
  // part and after the fold for the settings.
  failing.state.runs.engineCommand = scripted({"out:no shared folder", "exit:4"});
  preloadSettings(failing.state, true);
  EXPECT_EQ(failing.state.online.error, "no shared folder");
  foldEngineResults(failing.state);
  EXPECT_EQ(failing.state.settings.error, "no shared folder");

  // An answer without a document is an error, not a load still to come.
  Capturing unreadable;
  // Output that cannot be parsed is replaced by kUnreadableAnswer, so the traceback is not shown.
  // The error is what tells this state from a load that has not arrived, as loaded is false in
  // both.
  unreadable.state.runs.engineCommand = scripted({"out:Traceback: boom"});
  preloadSettings(unreadable.state, true);
  EXPECT_FALSE(unreadable.state.online.loaded);
  EXPECT_EQ(unreadable.state.online.error, kUnreadableAnswer);
}

}  // namespace
