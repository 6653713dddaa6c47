// Misbehaving engines, run for real while the window's frames go on: each
// fault ends in its sentence, the library file stays as it was, and the next
// frames are drawn in full.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_runs.h"
#include "engine/launcher_checks.h"
#include "engine/request_keys.h"
#include "engine/process_runner.h"
#include "engine/engine_answers.h"
#include "settings/setting_change.h"
#include "ui/frame_rules.h"
#include "ui/kit/kit.h"
#include "ui/pages/settings_page.h"
#include "ui/kit/settings_row.h"
#include "engine_support.h"
#include "ui/ui_fixture.h"

namespace {

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The last frame drew the launcher's window through to its end.
bool drewTheWindow() {
  const ImGuiWindow* root = ImGui::FindWindowByName("root");
  return root && root->LastFrameActive == ImGui::GetFrameCount();
}

// Frames until `idle` holds. Only a guard against a hang, never a measure.
bool framesUntil(UiHarness& ui, const std::function<bool()>& idle) {
  for (int i = 0; i < 120000 / 5; ++i) {
    runLauncherFrame(ui);
    if (idle()) return true;
    SDL_Delay(5);
  }
  return false;
}

// The window's state over a copy of the demo library, with a ready kit.
struct World {
  UiHarness ui;
  std::string folder = makeTempFolder();
  std::string library;

  World() {
    LauncherState& s = ui.state;
    s.places.libraryPath = folder + "/library.json";
    std::filesystem::copy_file(std::string(KV_SOURCE_DIR) + "/demo/library.json", s.places.libraryPath);
    s.library = readLibrary(s.places.libraryPath);
    s.kit.state = "ready";
    s.kit.root = folder + "/kit";
    s.kit.url = "https://example.invalid/kit.zip";
    library = fileBytes(s.places.libraryPath);
  }
  const GameEntry& firstGame() const { return ui.state.library.games.front(); }
};

TEST(EngineFaults, EachEndsInItsSentenceWhileTheWindowGoesOn) {
  struct Case {
    const char* what;
    std::vector<std::string> engine;
    std::function<void(LauncherState&, const GameEntry&)> start;
    bool stopOnceWaiting;
    std::function<std::string(const LauncherState&)> said;
    std::string sentence;
  };
  auto build = [](LauncherState& s, const GameEntry& g) { startJob(s.runs, s.kit, s.places, "build", g); };
  auto toast = [](const LauncherState& s) { return s.runs.toast.text; };
  const Case cases[] = {
      {"crashes mid-build",
       scripted({"out:PROGRESS name=compile pct=40\\nLOG path=/tmp/kv-crash.log\\n", "signal:KILL"}), build,
       false, toast, "The setup engine crashed (signal 9). Log: /tmp/kv-crash.log"},
      {"hangs until its stop file", fake("wait_for_stop.py"), build, true, toast,
       "Build stopped. Build again to continue where it stopped."},
      {"floods its output", fake("flood.py", {"30000000"}), build, false, toast,
       "The build ended without a result (exit code 0). No log was reported."},
      {"answers a settings load with broken JSON",
       scripted({"out:{\"defaults\": {\"display.mode\": \"windowed\",, }\\n"}),
       [](LauncherState& s, const GameEntry&) { startSettingsLoad(s.runs, s.places, s.settings); }, false,
       [](const LauncherState& s) { return s.settings.error; }, kUnreadableAnswer},
      {"answers an online load with broken JSON", scripted({"out:{\"method\": \"repsn\", \"repsn\": {\"server\"\\n"}),
       [](LauncherState& s, const GameEntry&) { startOnlineLoad(s.runs, s.places, s.online); }, false,
       [](const LauncherState& s) { return s.online.error; }, kUnreadableAnswer},
      {"answers a settings load with 24 MiB", fake("hostile.py", {"24", "1048576"}),
       [](LauncherState& s, const GameEntry&) { startSettingsLoad(s.runs, s.places, s.settings); }, false,
       [](const LauncherState& s) { return s.settings.error; }, kAnswerTooLarge},
      {"warns with a brace before its document",
       scripted({"out:warning: {profile} is unset\\n{\"shared_folder\": \"/shared\", "
                 "\"shared\": {\"display.mode\": \"borderless\"}}\\n"}),
       [](LauncherState& s, const GameEntry&) { startSettingsLoad(s.runs, s.places, s.settings); }, false,
       [](const LauncherState& s) { return s.settings.error + s.settings.sharedFolder; }, "/shared"},
      {"fails a preference with a long usage text",
       scripted({"out:" + [] {
                   std::string usage;
                   for (int i = 1; i <= 300; ++i) usage += "usage line " + std::to_string(i) + "\\n";
                   return usage;
                 }(),
                 "exit:2"}),
       [](LauncherState& s, const GameEntry&) { startRequest(s.runs, preferenceRequest(s.places, "theme", "dark")); }, false,
       [](const LauncherState& s) { return s.runs.failedRequestMessage; },
       "usage line 298\nusage line 299\nusage line 300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    LauncherState& s = w.ui.state;
    s.runs.engineCommand = c.engine;
    s.settings.shared = {{"display.mode", "borderless"}};
    c.start(s, w.firstGame());
    auto idle = [&s] { return !jobBusy(s.runs) && !requestBusy(s.runs); };
    s.nav.page = PageDetails;
    if (c.stopOnceWaiting) {
      ASSERT_TRUE(framesUntil(w.ui, [&s] { return !slotLines(*s.runs.jobSlot).empty(); }));
      requestStop(s.runs, s.places);
    }
    ASSERT_TRUE(framesUntil(w.ui, idle));
    EXPECT_EQ(c.said(s), c.sentence);
    // What was kept of the run stays within its bounds, however much came.
    std::vector<std::string> lines = slotLines(*s.runs.jobSlot);
    EXPECT_LE(lines.size(), kJobLineLimit);
    size_t bytes = 0;
    for (const std::string& line : lines) {
      EXPECT_LE(line.size(), kEngineLineCap);
      bytes += line.size();
    }
    EXPECT_LE(bytes, kJobLineBytes);
    EXPECT_EQ(s.settings.shared.at("display.mode"), "borderless");
    EXPECT_EQ(fileBytes(s.places.libraryPath), w.library);
    EXPECT_EQ(s.library.games.size(), readLibrary(s.places.libraryPath).games.size());
    runLauncherFrame(w.ui);
    EXPECT_TRUE(drewTheWindow());
  }
}

// Percentages that are no number, or out of range, as the pages draw them
// (the Details page, the status bar) while the build goes on.
TEST(EngineFaults, AnyProgressPercentIsDrawnAsOneFromZeroToAHundred) {
  struct Case {
    const char* pct;
    const char* shown;
  };
  const Case cases[] = {{"nan", "0%"},        {"inf", "100%"},      {"-inf", "0%"}, {"1e30", "100%"},
                        {"1e400", "100%"},    {"INFINITY", "100%"}, {"-5", "0%"},   {"42.9", "42%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pct);
    World w;
    LauncherState& s = w.ui.state;
    const std::string go = w.folder + "/go";
    s.runs.engineCommand = scripted({std::string("out:PROGRESS name=compile pct=") + c.pct + "\\nSHOWN\\n", "waitfile:" + go,
                                "out:RESULT ok=1\\n"});
    s.nav.page = PageDetails;
    s.nav.selectedIndex = 0;
    startJob(s.runs, s.kit, s.places, "build", w.firstGame());
    ASSERT_TRUE(framesUntil(w.ui, [&s] { return !slotLines(*s.runs.jobSlot).empty(); }));
    runLauncherFrame(w.ui);
    EXPECT_TRUE(drewTheWindow());
    const std::string queue = queueText(buildJobView(s.runs.frameJob), jobProgress(s.runs.frameJob));
    EXPECT_EQ(queue.substr(queue.size() - std::string(c.shown).size()), c.shown) << queue;
    writeFile(go, "");
    ASSERT_TRUE(framesUntil(w.ui, [&s] { return !jobBusy(s.runs); }));
  }
}

// A request or a check whose engine never ends offers a Stop where its status
// shows and in the status bar; Stop ends the engine and frees the kind.
TEST(EngineFaults, AShortRunThatNeverEndsCanBeStopped) {
  struct Case {
    const char* what;
    std::function<void(LauncherState&)> start;
    std::function<bool(const LauncherState&)> busy;
    std::function<std::string(LauncherState&)> status;
  };
  const Case cases[] = {
      {"a scan of the library folders", [](LauncherState& s) { startRequest(s.runs, locationRequest(s.places, "library_folders", "/x", "--add")); },
       [](const LauncherState& s) { return requestBusy(s.runs); },
       [](LauncherState& s) { return requestStatusText("l|library_folders", requestStatusOf(s)).text; }},
      {"a kit status check", [](LauncherState& s) { startKitStatusCheck(s.runs, s.kit); },
       [](const LauncherState& s) { return checkBusy(s.runs); },
       [](LauncherState& s) { return checkStatus(s, "kit|status").text; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    LauncherState& s = w.ui.state;
    s.runs.engineCommand = scripted({"out:SCANNING\\n", "sleep:120"});
    c.start(s);
    runLauncherFrame(w.ui);
    EXPECT_EQ(findItem(s, "Stop"), nullptr);
    EXPECT_NE(c.status(s), kStillWorking);
    // As if the run had gone on for the whole wait already.
    s.runs.stuckRunMs = 0;
    runLauncherFrame(w.ui);
    EXPECT_EQ(c.status(s), kStillWorking);
    const SubmittedItem* stop = findItem(s, "Stop");
    ASSERT_NE(stop, nullptr);
    EXPECT_FALSE(stop->disabled);
    const ImVec2 at((stop->min.x + stop->max.x) / 2.0f, (stop->min.y + stop->max.y) / 2.0f);
    setMouse(at, false);
    runLauncherFrame(w.ui);
    setMouse(at, true);
    runLauncherFrame(w.ui);
    setMouse(at, false);
    ASSERT_TRUE(framesUntil(w.ui, [&] { return !c.busy(s); }));
    EXPECT_EQ(c.status(s), kStoppedRun);
    EXPECT_EQ(findItem(s, "Stop"), nullptr);
    EXPECT_EQ(fileBytes(s.places.libraryPath), w.library);
  }
}

// A press at the middle of an item of the last launcher frame, over three frames.
void clickItem(UiHarness& ui, const SubmittedItem& item) {
  const ImVec2 at((item.min.x + item.max.x) / 2.0f, (item.min.y + item.max.y) / 2.0f);
  setMouse(at, false);
  runLauncherFrame(ui);
  setMouse(at, true);
  runLauncherFrame(ui);
  setMouse(at, false);
  runLauncherFrame(ui);
}

// An engine that never looks at its stop file: after the wait, "End it now"
// beside "Stopping..." ends it and everything it started, and the build
// settles as stopped.
TEST(EngineFaults, AJobThatIgnoresItsStopFileIsEndedByEndItNow) {
  struct Case {
    const char* what;
    std::string kind;
    Page page;
    const char* toast;
  };
  const Case cases[] = {
      {"a build, on its Details page", "build", PageDetails, "Build stopped. Build again to continue where it stopped."},
      {"a kit download, in the kit dialog", "kit", PageDetails, "Download stopped. Nothing was installed."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    LauncherState& s = w.ui.state;
    const std::string marker = w.folder + "/engine";
    // A wrapper script whose engine, its child, prints its progress and then only waits.
    s.runs.engineCommand = plus(fake("wrapper.sh"), {KV_PYTHON, fakePath("scripted.py"), "pidfile:" + marker,
                                                     "out:PROGRESS name=compile pct=40\\n", "sleep:600", "--"});
    s.nav.page = c.page;
    s.nav.selectedIndex = 0;
    if (c.kind == "kit") {
      s.kit.buildPending = true;
      s.kit.pendingBuildId = w.firstGame().id;
    }
    startJob(s.runs, s.kit, s.places, c.kind, w.firstGame());
    const std::vector<int> engines = waitForPids(marker, 1);
    ASSERT_EQ(engines.size(), 1u);
    requestStop(s.runs, s.places);
    runLauncherFrame(w.ui);
    ASSERT_NE(findItem(s, "Stopping..."), nullptr);
    EXPECT_EQ(findItem(s, kEndNowLabel), nullptr);
    EXPECT_FALSE(offersEndNow(s.runs));
    // As if the Stop had gone unheeded for the whole wait already.
    s.runs.endNowAfterMs = 0;
    runLauncherFrame(w.ui);
    // A dialog fits a new row in the frame after it, and moves to stay centred.
    runLauncherFrame(w.ui);
    const SubmittedItem* end = findItem(s, kEndNowLabel);
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->disabled);
    clickItem(w.ui, *end);
    ASSERT_TRUE(framesUntil(w.ui, [&s] { return !jobBusy(s.runs); }));
    EXPECT_EQ(s.runs.toast.text, c.toast);
    for (int i = 0; i < 2000 && !processEnded(engines[0]); ++i) SDL_Delay(5);
    EXPECT_TRUE(processEnded(engines[0]));
    EXPECT_EQ(findItem(s, kEndNowLabel), nullptr);
  }
}

TEST(StuckRuns, OnlyARunningOneThatHasGoneOnForTheWaitIsStuck) {
  // `until` is how soon a resting window loop must draw to show the Stop.
  struct Case {
    bool busy;
    uint64_t started, now;
    bool stuck;
    uint64_t until;
  };
  const Case cases[] = {
      {true, 1000, 1000, false, kStuckRunMs},
      {true, 1000, 1000 + kStuckRunMs - 1, false, 1},
      {true, 1000, 1000 + kStuckRunMs, true, UINT64_MAX},
      {false, 1000, 1000 + 10 * kStuckRunMs, false, UINT64_MAX},
      {false, 1000, 1000, false, UINT64_MAX},
      {true, 5000, 4000, false, UINT64_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(runLooksStuck(c.busy, c.started, c.now, kStuckRunMs), c.stuck) << c.started << " " << c.now;
    EXPECT_EQ(msUntilStuck(c.busy, c.started, c.now, kStuckRunMs), c.until) << c.started << " " << c.now;
  }
}

// The window closes while a build, a request and a check all wait on their
// engines: the state goes as the window's end lets it go, the engines finish
// afterwards on their own, and nothing they hand back touches freed memory.
TEST(EngineFaults, QuittingWhileABuildARequestAndACheckRun) {
  std::string folder = makeTempFolder();
  std::string release = folder + "/engines-may-end";
  std::string marker = folder + "/ended";
  auto state = std::make_unique<LauncherState>();
  state->places.libraryPath = folder + "/library.json";
  std::filesystem::copy_file(std::string(KV_SOURCE_DIR) + "/demo/library.json", state->places.libraryPath);
  const std::string library = fileBytes(state->places.libraryPath);
  state->library = readLibrary(state->places.libraryPath);
  state->kit.state = "ready";
  state->kit.root = folder + "/kit";
  state->kit.url = "https://example.invalid/kit.zip";
  // Each engine says it runs, waits to be let go, then leaves a mark.
  state->runs.engineCommand = scripted({"out:RUNNING\\n", "waitfile:" + release, "pidfile:" + marker});
  startJob(state->runs, state->kit, state->places, "build", state->library.games.front());
  startSettingsLoad(state->runs, state->places, state->settings);
  startKitStatusCheck(state->runs, state->kit);
  ASSERT_TRUE(jobBusy(state->runs) && requestBusy(state->runs) && checkBusy(state->runs));
  for (int i = 0; i < 24000 && slotLines(*state->runs.jobSlot).empty(); ++i) SDL_Delay(5);

  std::shared_ptr<JobSlot> job = state->runs.jobSlot;
  std::shared_ptr<RunSlot> request = state->runs.requestSlot;
  std::shared_ptr<CheckSlot> check = state->runs.checkSlot;
  closeProcessGate(*state->runs.processGate);
  state.reset();
  writeFile(release, "");
  EXPECT_TRUE(waitFor(job->done));
  EXPECT_TRUE(waitFor(request->done));
  EXPECT_TRUE(waitFor(check->done));
  // All three engines ran to their own end.
  int ended = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("ended.", 0) == 0) ++ended;
  }
  EXPECT_EQ(ended, 3);
  EXPECT_EQ(fileBytes(folder + "/library.json"), library);
}

}  // namespace
