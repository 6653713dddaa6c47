// Starting engine runs: jobs (followed live), requests and checks (collected),
// one of each kind at a time; the stop file; the toast; file-dialog answers.
#pragma once

#include <SDL3/SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "library/game_status.h"

struct GameEntry;
struct JobView;
struct LauncherState;
struct ProcessGate;
struct RunSlot;

// kind "build", "kit" or "play"; refusals are shown as toasts.
void startJob(LauncherState& state, const std::string& kind, const GameEntry& record);
// A build for every game record, top-level or child, with this id.
void startBuildsFor(LauncherState& state, const std::string& id);
void requestStop(LauncherState& state);
std::string stopFilePath(const LauncherState& state);

// False when refused because a run of the same kind is busy.
bool startRequest(LauncherState& state, const std::string& key, const std::vector<std::string>& args);
bool startCheck(LauncherState& state, const std::string& key, const std::vector<std::string>& args);
// Runs the engine on a worker of its own and publishes the whole output into
// the slot, setting its done flag last.
void startCollectWorker(const std::shared_ptr<RunSlot>& slot, const std::shared_ptr<ProcessGate>& gate,
                        std::vector<std::string> argv);

// A request or check that has run this long may never end: it offers a Stop.
inline constexpr uint64_t kStuckRunMs = 30000;
inline constexpr const char* kStillWorking = "The setup engine is still working.";
inline constexpr const char* kStoppedRun = "Stopped.";
bool runLooksStuck(bool busy, uint64_t startedMs, uint64_t nowMs, uint64_t afterMs);
// The same for the running request or check, by the launcher's clock.
bool requestStuck(const LauncherState& state);
bool checkStuck(const LauncherState& state);
// How long until a run started at `startedMs` looks stuck; UINT64_MAX when it never will or already does.
uint64_t msUntilStuck(bool busy, uint64_t startedMs, uint64_t nowMs, uint64_t afterMs);
// The resting window loop needs a frame when a short run's Stop should appear.
double secondsUntilAStuckRun(const LauncherState& state);
// Ends the engine of the running request or check; the kind is free again
// once its worker has handed the run back, which then reads "Stopped.".
void stopRequest(LauncherState& state);
void stopCheck(LauncherState& state);

std::vector<std::string> kitScriptCommand(const std::vector<std::string>& engineCommand);
void appendDataFolder(const LauncherState& state, std::vector<std::string>& args);
void appendSharedFolder(const LauncherState& state, std::vector<std::string>& args);

void showToast(LauncherState& state, const std::string& text);

bool jobBusy(const LauncherState& state);
bool requestBusy(const LauncherState& state);
bool checkBusy(const LauncherState& state);
// How far the job has come.
struct JobProgress {
  std::string name;
  float percent = 0.0f;
};
JobProgress jobProgress(const JobView& job);
// The key of the check now running, or an empty text.
std::string runningCheckKey(LauncherState& state);

// User data for SDL_ShowOpenFileDialog / SDL_ShowOpenFolderDialog with
// dialogCallback: the answer lands in the mailbox under this slot and key.
void* newDialogRequest(LauncherState& state, int32_t slot, const std::string& key);
void SDLCALL dialogCallback(void* userdata, const char* const* filelist, int filter);
