// Workers wake the window loop once what they publish is in place, and never
// once the window has closed the gate.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/engine_runs.h"
#include "engine/launcher_checks.h"
#include "engine/main_wake.h"
#include "engine/request_keys.h"
#include "engine_support.h"
#include "settings/setting_change.h"

namespace {

// SDL's event queue, as the window loop has it.
struct EventQueue {
  EventQueue() {
    EXPECT_TRUE(SDL_Init(SDL_INIT_EVENTS));
    SDL_FlushEvent(SDL_EVENT_USER);
  }
  ~EventQueue() { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  static int wakes() {
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_EVENT_USER, SDL_EVENT_USER);
  }
  // The loop taking its wake, as each pass does before the fold.
  static void take(ProcessGate& gate) {
    SDL_FlushEvent(SDL_EVENT_USER);
    takeMainLoopWake(gate);
  }
};

// Waits for a wake, and says whether `published` held when it came. Only a
// guard against a hang, never a measure.
bool wokenAfter(const std::function<bool()>& published) {
  for (int i = 0; i < 120000 / 5; ++i) {
    const bool before = published();
    if (EventQueue::wakes() > 0) return before;
    SDL_Delay(5);
  }
  ADD_FAILURE() << "no wake came";
  return false;
}

GameEntry ember() {
  GameEntry g;
  g.id = "ember";
  g.title = "Ember";
  return g;
}

TEST(MainLoopWake, EachWorkerWakesTheLoopOnceItsOutcomeIsPublished) {
  struct Case {
    const char* what;
    std::function<void(LauncherState&)> start;
    std::function<bool(LauncherState&)> published;
  };
  const Case cases[] = {
      {"a request", [](LauncherState& s) { startSettingsLoad(s.runs, s.places, s.settings); },
       [](LauncherState& s) { return s.runs.requestSlot->done.load() == 1; }},
      {"a check", [](LauncherState& s) { startKitStatusCheck(s.runs, s.kit); },
       [](LauncherState& s) { return s.runs.checkSlot->done.load() == 1; }},
      // Its lines wake the loop as they come (the end of a job: below).
      {"a job", [](LauncherState& s) { startJob(s.runs, s.kit, s.places, "build", ember()); },
       [](LauncherState& s) {
         std::lock_guard<std::mutex> hold(s.runs.jobSlot->lock);
         return s.runs.jobSlot->record.result == 1;
       }},
      {"a file dialog's answer",
       [](LauncherState& s) {
         const char* const chosen[] = {"/games/ember", nullptr};
         dialogCallback(newDialogRequest(s.runs, 0, "loc|library_folders|--add"), chosen, 0);
       },
       [](LauncherState& s) {
         std::lock_guard<std::mutex> hold(s.runs.dialogMailbox->lock);
         return s.runs.dialogMailbox->pending;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EventQueue queue;
    LauncherState s;
    s.places.libraryPath = makeTempFolder() + "/library.json";
    s.kit.state = "ready";
    // The engine answers after a pause, so a wake that came too early is seen.
    s.runs.engineCommand = scripted({"sleep:0.2", "out:RESULT ok=1\\n"});
    c.start(s);
    EXPECT_TRUE(wokenAfter([&] { return c.published(s); }));
    // As the window does before SDL goes: a worker still finishing leaves the queue alone.
    closeProcessGate(*s.runs.processGate);
  }
}

TEST(MainLoopWake, AJobWakesTheLoopForItsLinesWhileItRunsAndAtItsEnd) {
  EventQueue queue;
  LauncherState s;
  const std::string folder = makeTempFolder();
  s.places.libraryPath = folder + "/library.json";
  s.kit.state = "ready";
  s.runs.engineCommand = scripted({"out:PROGRESS name=compile pct=40\\n", "waitfile:" + folder + "/go",
                              "out:PROGRESS name=compile pct=80\\n", "waitfile:" + folder + "/end"});
  startJob(s.runs, s.kit, s.places, "build", ember());
  EXPECT_TRUE(wokenAfter([&] { return jobView(*s.runs.jobSlot, 0).record.progressPercent == 40.0f; }));
  EventQueue::take(*s.runs.processGate);
  writeFile(folder + "/go", "");
  EXPECT_TRUE(wokenAfter([&] { return jobView(*s.runs.jobSlot, 0).record.progressPercent == 80.0f; }));
  EXPECT_EQ(s.runs.jobSlot->done.load(), 0);
  EventQueue::take(*s.runs.processGate);
  writeFile(folder + "/end", "");
  EXPECT_TRUE(wokenAfter([&] { return s.runs.jobSlot->done.load() == 1; }));
  closeProcessGate(*s.runs.processGate);
}

TEST(MainLoopWake, OneWakeWaitsUntilTheLoopTakesItAndNoneAfterTheGateCloses) {
  EventQueue queue;
  ProcessGate gate;
  wakeMainLoop(gate);
  wakeMainLoop(gate);
  EXPECT_EQ(EventQueue::wakes(), 1) << "a wake not yet taken is not pushed again";
  EventQueue::take(gate);
  wakeMainLoop(gate);
  EXPECT_EQ(EventQueue::wakes(), 1) << "once taken, the next publish wakes the loop again";
  EventQueue::take(gate);
  closeProcessGate(gate);
  wakeMainLoop(gate);
  EXPECT_EQ(EventQueue::wakes(), 0) << "the window has closed: SDL may be gone";
}

}  // namespace
