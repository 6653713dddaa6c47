// Starting engine runs: jobs (followed live), requests and checks (collected),
// one of each kind at a time; the stop file; the toast; file-dialog answers.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_slots.h"
#include "engine/identify.h"
#include "engine/job_slot.h"
#include "engine/job_view.h"
#include "engine/process_runner.h"
#include "library/game_status.h"

struct GameEntry;
struct KitState;
struct Library;
struct Places;

// A request or check that has run this long may never end: it offers a Stop.
inline constexpr uint64_t kStuckRunMs = 30000;
// A job asked to stop that has not ended this long after offers "End it now".
inline constexpr uint64_t kEndNowAfterMs = 15000;

// The engine runs: how the engine is started, its slots and what the frame
// keeps of their outcomes.
struct EngineRuns {
  std::vector<std::string> engineCommand;
  // Capture modes stage runs without starting them; a live capture still runs jobs.
  bool captureMode = false;
  bool liveMode = false;
  // The GUI clock of the frame being drawn (seconds), which a message's time counts from.
  double guiClock = 0.0;

  // Workers hold these records too, so they outlive the window.
  std::shared_ptr<ProcessGate> processGate = std::make_shared<ProcessGate>();
  std::shared_ptr<JobSlot> jobSlot = std::make_shared<JobSlot>();
  std::shared_ptr<RequestSlot> requestSlot = std::make_shared<RequestSlot>();
  std::shared_ptr<CheckSlot> checkSlot = std::make_shared<CheckSlot>();
  std::shared_ptr<DialogMailbox> dialogMailbox = std::make_shared<DialogMailbox>();
  // The add-game drawer's "identify" runs, apart from the requests.
  std::shared_ptr<RunSlot> identifySlot = std::make_shared<RunSlot>();
  IdentifyBook identify;
  // Main thread only: the request now running and the last one that failed.
  std::string currentRequestKey;
  std::string failedRequestKey;
  std::string failedRequestMessage;
  // When the running request and check started (SDL ticks), and how long a
  // short run goes on before it offers a Stop.
  uint64_t requestStartedMs = 0;
  uint64_t checkStartedMs = 0;
  uint64_t stuckRunMs = kStuckRunMs;
  // When Stop was asked of the running job (SDL ticks), 0 when it was not.
  uint64_t jobStopAskedMs = 0;
  uint64_t endNowAfterMs = kEndNowAfterMs;
  CheckResults checkResults;
  Toast toast;
  // The frame's copy of the job, brought up to date once a frame.
  JobView frameJob;
};

// kind "build", "kit" or "play"; refusals are shown as toasts.
void startJob(EngineRuns& runs, KitState& kit, const Places& places, const std::string& kind,
              const GameEntry& record);
// A build for every game record, top-level or child, with this id.
void startBuildsFor(EngineRuns& runs, KitState& kit, const Places& places, const Library& library,
                    const std::string& id);
void requestStop(EngineRuns& runs, const Places& places);
std::string stopFilePath(const Places& places);
// Once a Stop has gone unheeded for endNowAfterMs: the job may be ended at once.
bool offersEndNow(const EngineRuns& runs);
// Seconds until offersEndNow turns true, infinity when it never will or already is.
double secondsUntilEndNow(const EngineRuns& runs);
// Ends every process of the running job; it then settles as stopped.
void endJobNow(EngineRuns& runs);
// The words beside "End it now".
inline constexpr const char* kEndNowLabel = "End it now";
inline constexpr const char* kEndNowSentence =
    "It has not stopped by itself; ending it now may lose the work of the step it is on.";

// False when refused because a run of the same kind is busy.
bool startRequest(EngineRuns& runs, const std::string& key, const std::vector<std::string>& args);
bool startCheck(EngineRuns& runs, const std::string& key, const std::vector<std::string>& args);
// Runs the engine on a worker of its own and publishes the whole output into
// the slot, setting its done flag last.
void startCollectWorker(const std::shared_ptr<RunSlot>& slot, const std::shared_ptr<ProcessGate>& gate,
                        std::vector<std::string> argv);

inline constexpr const char* kStillWorking = "The setup engine is still working.";
inline constexpr const char* kStoppedRun = "Stopped.";
bool runLooksStuck(bool busy, uint64_t startedMs, uint64_t nowMs, uint64_t afterMs);
// The same for the running request or check, by the launcher's clock.
bool requestStuck(const EngineRuns& runs);
bool checkStuck(const EngineRuns& runs);
// How long until a run started at `startedMs` looks stuck; UINT64_MAX when it never will or already does.
uint64_t msUntilStuck(bool busy, uint64_t startedMs, uint64_t nowMs, uint64_t afterMs);
// The resting window loop needs a frame when a short run's Stop should appear.
double secondsUntilAStuckRun(const EngineRuns& runs);
// Ends the engine of the running request or check; the kind is free again
// once its worker has handed the run back, which then reads "Stopped.".
void stopRequest(EngineRuns& runs);
void stopCheck(EngineRuns& runs);
// The running request changes a file (every request but the two loads).
bool writingRequestRunning(EngineRuns& runs);
// Ends the running check and identify, and the running request too unless it
// writes a file and `writesToo` is false.
void endShortRuns(EngineRuns& runs, bool writesToo);
// A worker is still running the job (a capture's staged job has none).
bool jobWorkerRunning(const EngineRuns& runs);
// Some worker still runs its engine; one that has handed its run back counts as done.
bool anyWorkerRunning(const EngineRuns& runs);

std::vector<std::string> kitScriptCommand(const std::vector<std::string>& engineCommand);
void appendDataFolder(const Places& places, std::vector<std::string>& args);
void appendSharedFolder(const Places& places, std::vector<std::string>& args);

void showToast(EngineRuns& runs, const std::string& text);

bool jobBusy(const EngineRuns& runs);
bool requestBusy(const EngineRuns& runs);
bool checkBusy(const EngineRuns& runs);
// How far the job has come.
struct JobProgress {
  std::string name;
  float percent = 0.0f;
};
JobProgress jobProgress(const JobView& job);
// The key of the check now running, or an empty text.
std::string runningCheckKey(EngineRuns& runs);

// User data for SDL_ShowOpenFileDialog / SDL_ShowOpenFolderDialog with
// dialogCallback: the answer lands in the mailbox under this slot and key.
void* newDialogRequest(EngineRuns& runs, int32_t slot, const std::string& key);
void SDLCALL dialogCallback(void* userdata, const char* const* filelist, int filter);
