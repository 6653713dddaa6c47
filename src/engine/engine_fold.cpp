/*
 * Moves finished work from the mailbox and the run slots into the launcher state, once per frame.
 * A finished run raises its slot's done flag; a fold clears that flag, copies the result out under
 * the slot's lock and frees the slot through busy. Only then does it act on the result, because
 * acting may reload the library, queue the next override or start a waiting build, which needs the
 * slot free again.
 */
#include "engine/engine_fold.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/launcher_state.h"
#include "engine/engine_answers.h"
#include "engine/engine_runs.h"
#include "engine/identify.h"
#include "engine/job_slot.h"
#include "engine/launcher_checks.h"
#include "engine/request_keys.h"
#include "kit/build_kit.h"

namespace {

// No row shows more of a failure line than this; the rest is cut away.
constexpr size_t kFailureLineBytes = 300;
constexpr const char* kChosenPathMissing = "The chosen place does not exist on this PC, so nothing was changed.";

// A private copy of one short run's result, so the folds can work on it without holding the slot's
// lock.
struct RunOutcome {
  std::string key;
  std::string output;
  int32_t status = 0;
  bool stopped = false;
};

// Takes a finished short run out of its slot and frees the kind for the next one.
bool takeFinishedRun(RunSlot& slot, RunOutcome& run) {
  // The exchange reads and clears the flag in one step, so one finished run is folded once.
  if (!slot.done.exchange(0)) return false;
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    run.key = slot.key;
    run.output = std::move(slot.output);
    run.status = slot.exitStatus;
    run.stopped = slot.stopped;
  }
  // Busy is cleared last: until then no new run can claim the slot and overwrite the key and
  // output being taken. Callers may start another run in this slot as soon as this returns.
  slot.busy.exchange(0);
  return true;
}

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Searches games and their direct children. The pointer points into the library's own lists, so it
// must not be kept across a reload.
const GameEntry* findRecord(const Library& library, const std::string& id) {
  for (const GameEntry& game : library.games) {
    if (game.id == id) return &game;
    for (const GameEntry& child : game.children) {
      if (child.id == id) return &child;
    }
  }
  return nullptr;
}

// An empty key means the answer belongs to an add-game path field, chosen by slot. Otherwise the
// key says which request to build around the path.
void foldDialogAnswer(LauncherState& state) {
  int32_t slot = 0;
  std::string key;
  std::string path;
  {
    DialogMailbox& mailbox = *state.dialogMailbox;
    std::lock_guard<std::mutex> hold(mailbox.lock);
    if (!mailbox.pending) return;
    mailbox.pending = false;
    slot = mailbox.slot;
    key = std::move(mailbox.key);
    path = std::move(mailbox.path);
  }
  // Slots 0 to 2 fill a field, but only 0 and 1 are also identified. Other numbers are ignored.
  if (key.empty()) {
    if (slot >= 0 && slot <= 2) setTextField(state.addGame.pathFields[static_cast<size_t>(slot)], path);
    if (slot >= 0 && slot <= 1) identifyNow(state, static_cast<size_t>(slot), path);
    return;
  }
  // Only the first two bars split the key, so the last part may hold bars itself: "ov|g1|a|b"
  // gives the kind "ov", the middle "g1" and the rest "a|b". A key with fewer than two bars is
  // dropped.
  size_t first = key.find('|');
  size_t second = first == std::string::npos ? std::string::npos : key.find('|', first + 1);
  if (second == std::string::npos) return;
  std::string kind = key.substr(0, first);
  std::string middle = key.substr(first + 1, second - first - 1);
  std::string rest = key.substr(second + 1);
  std::optional<RequestCall> call;
  if (kind == "ov") call = overrideRequest(state, middle, rest, path);
  else if (kind == "loc") call = locationRequest(state, middle, path, rest);
  else if (kind == "unofficial") call = unofficialSetRequest(state, middle, path);
  // Still empty when the kind is none of the three above.
  if (!call) return;
  // A chooser can answer a path cut short; it is shown under its control, not sent.
  SDL_PathInfo info;
  if (!SDL_GetPathInfo(path.c_str(), &info)) {
    // Recorded under the key the request would have had, as if the engine itself had refused it.
    state.failedRequestKey = call->key;
    state.failedRequestMessage = kChosenPathMissing;
    return;
  }
  startRequest(state, *call);
}

// The add-game drawer's fields go back to what the library records for its game.
void restoreSetupFields(LauncherState& state) {
  AddGameSetup& setup = state.addGame;
  // The queue is emptied even when the game is no longer found: after a failed or stopped override
  // the remaining ones must not be sent.
  setup.overrideQueue.clear();
  const GameEntry* game = findRecord(state.library, setup.setupGameId);
  if (!game) return;
  setTextField(setup.pathFields[0], game->discFile);
  setTextField(setup.pathFields[1], game->updateFile);
  setup.rememberedDiscPath = game->discFile;
  setup.rememberedUpdatePath = game->updateFile;
}

// A stopped run is handled first, since its exit status says nothing about success. Then come
// successes by key prefix ("s|" settings, "o|" online, everything else the library), and failures
// last.
void foldRequestOutcome(LauncherState& state) {
  RunOutcome run;
  if (!takeFinishedRun(*state.requestSlot, run)) return;
  const std::string& key = run.key;
  std::string& output = run.output;
  const int32_t status = run.status;
  state.currentRequestKey.clear();
  AddGameSetup& setup = state.addGame;
  // The closing bar keeps one id from matching a longer one: with the game "ab", the key "g|ab|x"
  // matches and "g|abc|x" does not.
  bool setupOverride = !setup.setupGameId.empty() && startsWith(key, "g|" + setup.setupGameId + "|");
  if (run.stopped) {
    // Whatever the engine did before it was ended is read back with the library.
    if (setupOverride) restoreSetupFields(state);
    state.failedRequestKey = key;
    state.failedRequestMessage = kStoppedRun;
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
    readSettingsAnswer(state, output);
    return;
  }
  if (status == 0 && startsWith(key, "o|")) {
    if (readOnlineAnswer(state, output, key != "o|load")) {
      // The typed name and address are cleared only once the add has succeeded, so a failed add
      // leaves them there to correct.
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
    // The request slot holds one run at a time, so queued overrides go out one by one, each
    // started when the one before it has succeeded.
    if (setupOverride && !setup.overrideQueue.empty()) {
      // The pair is moved into locals before the pop destroys the queue's element.
      auto [overrideSlot, path] = std::move(setup.overrideQueue.front());
      setup.overrideQueue.pop_front();
      startRequest(state, overrideRequest(state, setup.setupGameId, overrideSlot, path));
    }
    return;
  }
  // From here on the run has failed by itself: its status is not zero and nobody stopped it.
  if (setupOverride) restoreSetupFields(state);
  state.failedRequestKey = key;
  state.failedRequestMessage = requestFailureMessage(output, status);
  if (key == "s|load") {
    state.settings.loading = false;
    state.settings.error = state.failedRequestMessage;
  } else if (startsWith(key, "s|")) {
    // A settings change that failed leads to a fresh load of the settings. A failed load does not,
    // or it would repeat without end.
    startSettingsLoad(state);
  } else if (key == "o|load") {
    state.online.loading = false;
    state.online.error = state.failedRequestMessage;
  }
}

// Copies the record before acting on it, because starting a follow-up build resets that same
// record.
void foldJobOutcome(LauncherState& state) {
  JobSlot& job = *state.jobSlot;
  {
    // A staged capture job keeps its slot for display and is never applied.
    std::lock_guard<std::mutex> hold(job.lock);
    if (job.record.holdOutcome) return;
  }
  if (!job.done.exchange(0)) return;
  // Freed before the kit branch below, whose startBuildsFor needs to claim this slot again.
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
    if (!job.record.reasons.empty()) firstReason = job.record.reasons.front();
    result = job.record.result;
    gameExitCode = job.record.gameExitCode;
    gameExited = job.record.gameExited;
    stopped = job.record.stopped;
  }
  if (kind == "build") {
    reloadLibrary(state);
    showToast(state, result == 1          ? label + " is built"
                     : stopped            ? "Build stopped. Build again to continue where it stopped."
                     : firstReason.empty() ? "The build stopped. The log on the Details page says why."
                                           : firstReason);
  } else if (kind == "kit") {
    if (result == 1) {
      // The state must read "ready" before startBuildsFor runs, or startJob would put the build
      // back to waiting instead of starting it.
      state.kit.state = "ready";
      state.kit.release = launcherRelease();
      state.kit.buildPending = false;
      showToast(state, "The build kit is in place");
      // Taking the id out also clears it, so the waiting build is started once.
      std::string id = std::exchange(state.kit.pendingBuildId, {});
      if (!id.empty()) startBuildsFor(state, id);
    } else if (stopped) {
      showToast(state, "Download stopped. Nothing was installed.");
    }
  } else {
    // The engine may have recorded the run in the game's play history.
    if (gameExited) reloadLibrary(state);
    // Checked before the plain exit, so a game the user stopped is not reported with an exit code.
    if (stopped && gameExited) {
      showToast(state, label + " was stopped");
    } else if (gameExited) {
      char text[160];
      std::snprintf(text, sizeof text, "%s closed (exit code %d)", label.c_str(), gameExitCode);
      showToast(state, text);
    } else {
      showToast(state, firstReason.empty() ? "The game could not be started." : firstReason);
    }
  }
}

// Results are kept per check key. A stopped check gets a muted note and its output is not
// interpreted.
void foldCheckOutcome(LauncherState& state) {
  RunOutcome run;
  if (!takeFinishedRun(*state.checkSlot, run)) return;
  const std::string& key = run.key;
  const std::string& output = run.output;
  const int32_t status = run.status;
  if (run.stopped) {
    state.checkResults[key] = {kStoppedRun, (*state.paletteCurrent)[PalMutedText]};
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
  foldIdentifyOutcome(state);
}

// Walks backwards from the last text and puts each line in front of those already found.
// "a\nb\r\n" gives "b" with status 1, and "a\nb" with status 2.
std::string requestFailureMessage(const std::string& output, int exitStatus) {
  size_t end = output.find_last_not_of("\n\r ");
  if (end == std::string::npos) return "The engine failed without a message.";
  // A usage text's last lines say what was wrong; other failures say it in their last line.
  const int wanted = exitStatus == 2 || exitStatus == 91 ? 3 : 1;
  std::vector<std::string> lines;
  size_t stop = end + 1;
  while (static_cast<int>(lines.size()) < wanted) {
    // With stop at 0, stop - 1 would wrap round to the largest value and search the whole output
    // again.
    size_t newline = stop == 0 ? std::string::npos : output.rfind('\n', stop - 1);
    size_t start = newline == std::string::npos ? 0 : newline + 1;
    std::string_view line = std::string_view(output).substr(start, stop - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view kept = utf8Prefix(line, kFailureLineBytes);
    // The dots appear only when the line was really cut.
    lines.insert(lines.begin(), std::string(kept) + (kept.size() < line.size() ? "..." : ""));
    if (newline == std::string::npos) break;
    stop = newline;
  }
  std::string message;
  for (const std::string& line : lines) message += (message.empty() ? "" : "\n") + line;
  return message;
}
