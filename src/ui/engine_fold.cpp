/*
 * Brings the results of background engine runs into the launcher's state. Each fold checks its
 * mailbox or slot, takes a finished result out, and returns at once when there is none. The run's
 * key then decides what happens: settings and online answers fill their models, other successful
 * requests reload the library, and checks update the kit or a stored note. Some outcomes start the
 * next run, such as a queued override or a build that waited for the kit, so a slot has to be
 * freed before its result is acted on.
 */
#include "ui/engine_fold.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/engine_answers.h"
#include "engine/engine_runs.h"
#include "engine/identify.h"
#include "engine/job_slot.h"
#include "engine/launcher_checks.h"
#include "engine/request_keys.h"
#include "kit/build_kit.h"
#include "kit/releases.h"
#include "library/game_status.h"
#include "library/json.h"
#include "library/output_folders.h"
#include "settings/setting_change.h"
#include "settings/settings_models.h"
#include "ui/launcher_state.h"
#include "ui/kit/palette.h"

namespace {

constexpr const char* kChosenPathMissing = "The chosen place does not exist on this PC, so nothing was changed.";

struct RunOutcome {
  std::string key;
  std::string output;
  int32_t status = 0;
  int32_t signal = 0;
  bool stopped = false;
};

// Takes a finished short run out of its slot and frees the kind for the next one.
bool takeFinishedRun(RunSlot& slot, RunOutcome& run) {
  // The exchange claims the result, so one finished run is handed out once.
  if (!slot.done.exchange(0)) return false;
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    run.key = slot.key;
    run.output = std::move(slot.output);
    run.status = slot.exitStatus;
    run.signal = slot.exitSignal;
    run.stopped = slot.stopped;
  }
  // Freed only after the fields are copied; a new run started earlier could overwrite them.
  slot.busy.exchange(0);
  return true;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Searches games and their children. The pointer leads into the library's vectors, so it does not
// outlive a reload.
const GameEntry* findRecord(const Library& library, const std::string& id) {
  for (const GameEntry& game : library.games) {
    if (game.id == id) return &game;
    for (const GameEntry& child : game.children) {
      if (child.id == id) return &child;
    }
  }
  return nullptr;
}

// Routes a path picked in a file dialog. An empty key means an add-game field chosen by `slot`;
// any other key names the engine request the path belongs to.
void foldDialogAnswer(LauncherState& state) {
  int32_t slot = 0;
  std::string key;
  std::string path;
  {
    DialogMailbox& mailbox = *state.runs.dialogMailbox;
    // The answer is moved out and the lock dropped before anything is started with it.
    std::lock_guard<std::mutex> hold(mailbox.lock);
    if (!mailbox.pending) return;
    mailbox.pending = false;
    slot = mailbox.slot;
    key = std::move(mailbox.key);
    path = std::move(mailbox.path);
  }
  if (key.empty()) {
    if (slot >= 0 && slot <= 2) setTextField(state.addGame.pathFields[static_cast<size_t>(slot)], path);
    // Slots 0 to 2 fill a field, but only 0 and 1 are also identified.
    if (slot >= 0 && slot <= 1) identifyNow(state.runs, static_cast<size_t>(slot), path);
    return;
  }
  size_t first = key.find('|');
  size_t second = first == std::string::npos ? std::string::npos : key.find('|', first + 1);
  // The key has three parts split at the first two bars: "ov|abc|x|y" gives "ov", "abc" and "x|y",
  // so later bars stay in `rest`. With fewer than two bars the answer is dropped.
  if (second == std::string::npos) return;
  std::string kind = key.substr(0, first);
  std::string middle = key.substr(first + 1, second - first - 1);
  std::string rest = key.substr(second + 1);
  std::optional<RequestCall> call;
  if (kind == "ov") call = overrideRequest(state.places, middle, rest, path);
  else if (kind == "loc") call = locationRequest(state.places, middle, path, rest);
  else if (kind == "unofficial") call = unofficialSetRequest(state.places, middle, path);
  if (!call) return;
  // A chooser can answer a path cut short; it is shown under its control, not sent.
  SDL_PathInfo info;
  if (!SDL_GetPathInfo(path.c_str(), &info)) {
    // Recorded under the request's own key, as a failed run would be, though nothing was started.
    state.runs.failedRequestKey = call->key;
    state.runs.failedRequestMessage = kChosenPathMissing;
    return;
  }
  startRequest(state.runs, *call);
}

// The add-game drawer's fields go back to what the library records for its game.
void restoreSetupFields(LauncherState& state) {
  AddGameSetup& setup = state.addGame;
  // Overrides still waiting are dropped, even when the game is not found, so none follows one that
  // failed or was stopped.
  setup.overrideQueue.clear();
  const GameEntry* game = findRecord(state.library, setup.setupGameId);
  if (!game) return;
  setTextField(setup.pathFields[0], game->details().discFile);
  setTextField(setup.pathFields[1], game->details().updateFile);
  // The remembered paths are set along with the fields so that both hold the same recorded values.
  setup.rememberedDiscPath = game->details().discFile;
  setup.rememberedUpdatePath = game->details().updateFile;
}

// Applies a finished request by its key prefix: "s|" for settings, "o|" for online, anything else
// for the library. Stopped runs come first, then successes, then failures.
void foldRequestOutcome(LauncherState& state) {
  RunOutcome run;
  if (!takeFinishedRun(*state.runs.requestSlot, run)) return;
  const std::string& key = run.key;
  std::string& output = run.output;
  const int32_t status = run.status;
  state.runs.currentRequestKey.clear();
  AddGameSetup& setup = state.addGame;
  // The closing bar matters: without it, a setup for game "ab" would also claim the keys of game
  // "abc".
  bool setupOverride = !setup.setupGameId.empty() && startsWith(key, "g|" + setup.setupGameId + "|");
  if (run.stopped) {
    // Whatever the engine did before it was ended is read back with the library.
    if (setupOverride) restoreSetupFields(state);
    state.runs.failedRequestKey = key;
    state.runs.failedRequestMessage = kStoppedRun;
    if (key == "s|load") {
      state.settings.loading = false;
      state.settings.error = kStoppedRun;
    } else if (key == "o|load") {
      state.online.loading = false;
      state.online.error = kStoppedRun;
    } else if (!startsWith(key, "s|") && !startsWith(key, "o|")) {
      reloadLibrary(state);
    }
    return;
  }

  if (status == 0 && startsWith(key, "s|")) {
    readSettingsAnswer(state.settings, output);
    return;
  }
  if (status == 0 && startsWith(key, "o|")) {
    // Only a plain load may overwrite what is typed; answers to other online requests keep it.
    if (readOnlineAnswer(state.online, state.onlineFields, output, key != "o|load")) {
      if (key == "o|add") {
        setTextField(state.onlineFields.presetName, "");
        setTextField(state.onlineFields.presetAddress, "");
      }
    } else {
      state.online.loading = false;
      state.online.error = kUnreadableAnswer;
    }
    return;
  }
  if (status == 0) {
    reloadLibrary(state);
    // Overrides go out one at a time: each success starts the next, after the library has been
    // reloaded.
    if (setupOverride && !setup.overrideQueue.empty()) {
      auto [overrideSlot, path] = std::move(setup.overrideQueue.front());
      setup.overrideQueue.pop_front();
      startRequest(state.runs, overrideRequest(state.places, setup.setupGameId, overrideSlot, path));
    }
    return;
  }
  if (setupOverride) restoreSetupFields(state);
  state.runs.failedRequestKey = key;
  state.runs.failedRequestMessage = requestFailureMessage(output, status, run.signal);
  if (key == "s|load") {
    state.settings.loading = false;
    state.settings.error = state.runs.failedRequestMessage;
  } else if (startsWith(key, "s|")) {
    // `sendSetting` changes the model before the engine answers, so after a failure the real
    // values have to be loaded again.
    startSettingsLoad(state.runs, state.places, state.settings);
  } else if (key == "o|load") {
    state.online.loading = false;
    state.online.error = state.runs.failedRequestMessage;
  }
}

void foldJobOutcome(LauncherState& state) {
  JobSlot& job = *state.runs.jobSlot;
  {
    // A staged capture job keeps its slot for display and is never applied.
    std::lock_guard<std::mutex> hold(job.lock);
    if (job.record.holdOutcome) return;
  }
  // Tested after the hold check, so a held job keeps its `done` flag.
  if (!job.done.exchange(0)) return;
  job.busy.exchange(0);
  std::string kind;
  std::string label;
  std::string firstReason;
  int32_t result = -1;
  int32_t gameExitCode = 0;
  bool gameExited = false;
  bool stopped = false;
  {
    std::lock_guard<std::mutex> hold(job.lock);
    kind = job.record.kind;
    label = job.record.label;
    // The first reason is the one shown to the user if the job fails.
    if (!job.record.reasons.empty()) firstReason = job.record.reasons.front();
    result = job.record.result;
    gameExitCode = job.record.gameExitCode;
    gameExited = job.record.gameExited;
    stopped = job.record.stopped;
  }
  if (kind == "build") {
    reloadLibrary(state);
    // A result of 1 wins over everything else, then a stop by the user, then the engine's reason;
    // the general sentence is used when there is none.
    showToast(state.runs, result == 1          ? label + " is built"
                     : stopped            ? "Build stopped. Build again to continue where it stopped."
                     : firstReason.empty() ? "The build stopped. The log on the Details page says why."
                                           : firstReason);
  } else if (kind == "kit") {
    if (result == 1) {
      state.kit.state = "ready";
      state.kit.release = launcherRelease();
      state.kit.buildPending = false;
      showToast(state.runs, "The build kit is in place");
      // The id is emptied as it is taken, so the waiting build starts once.
      std::string id = std::exchange(state.kit.pendingBuildId, {});
      if (!id.empty()) startBuildsFor(state.runs, state.kit, state.places, state.library, id);
    } else if (stopped) {
      showToast(state.runs, "Download stopped. Nothing was installed.");
    }
  } else {
    // The engine may have recorded the run in the game's play history.
    if (gameExited) reloadLibrary(state);
    if (stopped && gameExited) {
      showToast(state.runs, label + " was stopped");
    } else if (gameExited) {
      char text[160];
      // A long label is cut to fit the buffer, which can lose the exit code at the end.
      std::snprintf(text, sizeof text, "%s closed (exit code %d)", label.c_str(), gameExitCode);
      showToast(state.runs, text);
    } else {
      showToast(state.runs, firstReason.empty() ? "The game could not be started." : firstReason);
    }
  }
}

void foldCheckOutcome(LauncherState& state) {
  RunOutcome run;
  if (!takeFinishedRun(*state.runs.checkSlot, run)) return;
  const std::string& key = run.key;
  const std::string& output = run.output;
  const int32_t status = run.status;
  if (run.stopped) {
    state.runs.checkResults[key] = {kStoppedRun, CheckTone::Muted};
    return;
  }
  applyCheckOutcome(state, key, output, status);
}

}  // namespace

void foldEngineResults(LauncherState& state) {
  foldDialogAnswer(state);
  foldRequestOutcome(state);
  foldJobOutcome(state);
  foldCheckOutcome(state);
  foldIdentifyOutcome(state.runs);
}

// Replaces the library with what is on disk while keeping pictures and selection. If the file
// cannot be read, the old library stays and only a message appears.
void reloadLibrary(LauncherState& state) {
  Library fresh = readLibrary(state.places.libraryPath);
  if (!fresh.error.empty()) {
    showToast(state.runs, "Could not reload the library: " + fresh.error);
    return;
  }
  std::vector<GameEntry>& old = state.library.games;
  std::string selectedId;
  if (state.nav.selectedIndex >= 0 && static_cast<size_t>(state.nav.selectedIndex) < old.size()) {
    // The selection is remembered by id because a game's index may differ in the new list.
    selectedId = old[static_cast<size_t>(state.nav.selectedIndex)].id;
  }
  // Each game's pictures go to the new record with its id, found by hashing,
  // so a reload costs as much as reading the file.
  std::unordered_map<std::string_view, GameEntry*> byId(old.size());
  // The keys are views of the old records' ids, so the map is usable only until the library is
  // replaced below.
  for (GameEntry& previous : old) byId.emplace(previous.id, &previous);
  for (GameEntry& entry : fresh.games) {
    entry.colourFraction = initialColourFraction(entry.state);
    if (auto found = byId.find(entry.id); found != byId.end()) moveCoverArt(*found->second, entry);
  }
  // The pictures of games that left the library.
  for (GameEntry& previous : old) releaseCoverTextures(previous);
  // `old` refers to this same vector, so from here on it names the new games.
  state.library = std::move(fresh);
  ++state.libraryRevision;
  const std::vector<GameEntry>& games = state.library.games;
  for (size_t i = 0; i < games.size(); ++i) {
    if (games[i].id == selectedId) state.nav.selectedIndex = static_cast<int>(i);
  }
  state.places.gamesFolder = gamesFolderOf(state.library, state.places.libraryPath);
}

// An automatic check and one the user asked for differ only in their key, which
// `applyReleaseOutcome` receives.
void startReleaseCheck(LauncherState& state, bool automatic) {
  if (state.kit.releaseApiUrl.empty()) {
    state.runs.checkResults["upd|check"] = {kNoReleaseAddress, CheckTone::Muted};
    return;
  }
  startCheck(state.runs, automatic ? "upd|auto" : "upd|check", releaseCheckArguments(state.kit));
}

void startSymbolsDownload(LauncherState& state) {
  if (state.kit.symbolsUrl.empty()) {
    state.runs.checkResults["sym|get"] = {kNoReleaseAddress, CheckTone::Muted};
    return;
  }
  startCheck(state.runs, "sym|get", symbolsArguments(state.kit, state.places.baseFolder));
}

// Reads the last "STATUS " line as JSON and the last "REASON " line as text, then hands both to
// the handler for the key. Output without a usable status counts as unanswered.
void applyCheckOutcome(LauncherState& state, const std::string& key, const std::string& output, int exitStatus) {
  std::string reason = lastPrefixedLine(output, "REASON ");
  std::string statusText = lastPrefixedLine(output, "STATUS ");
  JsonValue status;
  std::string error;
  bool answered = parseJson(statusText, status, error) && status.kind != JsonValue::Null;
  // A value the reader gave up on must not be looked into.
  if (!answered) status = JsonValue();
  // Reaching the kit status is what triggers the automatic release check, provided the preference
  // is "on" and nothing is being captured. `foldCheckOutcome` has already freed the check slot by
  // then.
  if (key == "kit|status" && state.library.updateCheckPreference == "on" && !state.runs.captureMode) {
    startReleaseCheck(state, true);
  }
  if (key == "kit|status") {
    applyKitStatusOutcome(state.kit, answered, status);
  } else if (key == "kit|verify") {
    state.runs.checkResults["kit|verify"] = applyKitVerifyOutcome(state.kit, answered, status, reason, exitStatus);
  } else if (key == "upd|auto" || key == "upd|check") {
    ReleaseOutcome outcome = applyReleaseOutcome(state.kit, key, answered, status, reason, exitStatus);
    if (outcome.note) state.runs.checkResults["upd|check"] = *outcome.note;
    if (!outcome.toast.empty()) showToast(state.runs, outcome.toast);
  } else if (key == "sym|get") {
    state.runs.checkResults["sym|get"] = symbolsOutcome(reason, exitStatus);
  }
  // A build that waited for the kit starts when a check finds it ready. While a job is busy the
  // request stays pending for a later check; the flag and id are cleared before starting so it
  // cannot start twice.
  if ((key == "kit|status" || key == "kit|verify") && state.kit.state == "ready" && state.kit.buildPending &&
      !state.kit.pendingBuildId.empty() && !jobBusy(state.runs)) {
    state.kit.buildPending = false;
    std::string id = std::exchange(state.kit.pendingBuildId, {});
    startBuildsFor(state.runs, state.kit, state.places, state.library, id);
  }
}
