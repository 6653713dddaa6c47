/*
 * Asks the engine what the paths in two text fields hold, one run at a time, and keeps the answers
 * by path. A path goes from a field through ask into the waiting list, and startNext hands it to a
 * worker. foldIdentifyOutcome later takes the output from the slot and files it under
 * book.running. The book has no lock of its own, while the slot's key, output and status are
 * shared with the worker and used under the slot's lock. The slot stays busy until the fold has
 * taken the output, which keeps a second run out of it.
 */
#include "engine/identify.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/engine_answers.h"
#include "engine/engine_runs.h"
#include "engine/process_runner.h"
#include "library/json.h"

namespace {

// The library is never this many paths; a long typing session is.
constexpr size_t kKeptAnswers = 64;

bool known(const IdentifyBook& book, const std::string& path) {
  return book.answers.count(path) != 0 || book.running == path ||
         std::find(book.waiting.begin(), book.waiting.end(), path) != book.waiting.end();
}

void startNext(EngineRuns& runs) {
  IdentifyBook& book = runs.identify;
  RunSlot& slot = *runs.identifySlot;
  // Only paths a field still shows are worth an engine run.
  book.waiting.erase(std::remove_if(book.waiting.begin(), book.waiting.end(),
                                    [&](const std::string& p) { return p != book.seen[0] && p != book.seen[1]; }),
                     book.waiting.end());
  if (book.waiting.empty() || book.unsupported || slot.busy.load()) return;
  std::string path = book.waiting.front();
  book.waiting.erase(book.waiting.begin());
  // Both flags are set before the worker starts; clearing done afterwards could wipe out the
  // signal of a run that ended quickly.
  slot.busy.exchange(1);
  slot.done.exchange(0);
  {
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.key = "id|" + path;
  }
  book.running = path;
  book.runningSinceMs = SDL_GetTicks();
  std::vector<std::string> argv = runs.engineCommand;
  argv.insert(argv.end(), {"identify", "--path", path});
  startCollectWorker(runs.identifySlot, runs.processGate, std::move(argv));
}

void ask(EngineRuns& runs, const std::string& path) {
  IdentifyBook& book = runs.identify;
  // Capture modes run no engine from the frame; their answers are fetched before it.
  if (path.empty() || book.unsupported || runs.captureMode || known(book, path)) return;
  // All answers go at once, even one for a path still on show; noteIdentifyField then asks for
  // that path again, as known no longer finds it.
  if (book.answers.size() >= kKeptAnswers) book.answers.clear();
  book.waiting.push_back(path);
  startNext(runs);
}

}  // namespace

IdentifyAnswer readIdentifyAnswer(const std::string& output) {
  IdentifyAnswer answer;
  JsonValue doc;
  if (!readAnswerDocument(output, doc) || doc.kind != JsonValue::Object) return answer;
  answer.read = true;
  answer.kind = doc.find("kind").asString();
  answer.titleId = doc.find("title_id").asString();
  answer.title = doc.find("title").asString();
  answer.version = doc.find("version").asString();
  answer.game = doc.find("game").asString();
  answer.gameTitle = doc.find("game_title").asString();
  answer.problem = doc.find("problem").asString();
  return answer;
}

void resetIdentify(EngineRuns& runs) {
  IdentifyBook& book = runs.identify;
  book.answers.clear();
  book.waiting.clear();
  // With seen emptied, the next non-empty text counts as a change and gets a new seenAt, so the
  // old times can stay.
  book.seen = {};
  // A run still going stays marked, so its path is not asked for twice.
}

void noteIdentifyField(EngineRuns& runs, double& frameAskIn, size_t field, const std::string& text, double now) {
  IdentifyBook& book = runs.identify;
  if (field >= book.seen.size()) return;
  if (text != book.seen[field]) {
    book.seen[field] = text;
    book.seenAt[field] = now;
  }
  // If the text last changed at 10.3, a frame at 10.5 has waited 0.2 and lowers frameAskIn to at
  // most 0.3; a frame at 10.9 asks.
  const double waited = now - book.seenAt[field];
  if (waited >= kIdentifyPause) {
    ask(runs, text);
  } else if (!text.empty() && !known(book, text)) {
    // A resting loop draws no frame of its own when typing pauses.
    frameAskIn = std::min(frameAskIn, kIdentifyPause - waited);
  }
}

void identifyNow(EngineRuns& runs, size_t field, const std::string& path) {
  IdentifyBook& book = runs.identify;
  if (field >= book.seen.size()) return;
  // This comes before ask because startNext drops waiting paths that no field shows.
  book.seen[field] = path;
  ask(runs, path);
}

bool identifyPending(const IdentifyBook& book, const std::string& path) {
  return !path.empty() && book.answers.count(path) == 0 &&
         (book.running == path || std::find(book.waiting.begin(), book.waiting.end(), path) != book.waiting.end());
}

const IdentifyAnswer* identifyAnswer(const IdentifyBook& book, const std::string& path) {
  auto it = book.answers.find(path);
  // The pointer leads into the map, so it must not be kept across a call that may clear the
  // answers, such as resetIdentify or ask.
  return it == book.answers.end() ? nullptr : &it->second;
}

void foldIdentifyOutcome(EngineRuns& runs) {
  RunSlot& slot = *runs.identifySlot;
  IdentifyBook& book = runs.identify;
  if (!book.running.empty() && slot.busy.load() && !slot.done.load()) {
    const bool replaced = book.running != book.seen[0] && book.running != book.seen[1];
    const bool tooLong = SDL_GetTicks() - book.runningSinceMs >= book.limitMs;
    if (replaced || tooLong) {
      // Its answer is no use now; the slot is free once the worker hands the run back.
      if (tooLong) {
        IdentifyAnswer late;
        late.timedOut = true;
        // Filing the timeout as an answer keeps the path from being asked for again on the next
        // frame. A path that was merely replaced gets no answer and can be asked for anew.
        book.answers[book.running] = late;
      }
      // An empty running marks the run as abandoned: this block is not entered for it again, and
      // its output is dropped below.
      book.running.clear();
      stopCollectRun(slot.running, *runs.processGate);
    }
  }
  if (slot.done.exchange(0)) {
    std::string output;
    int32_t status = 0;
    {
      std::lock_guard<std::mutex> hold(slot.lock);
      output = std::move(slot.output);
      status = slot.exitStatus;
    }
    slot.busy.exchange(0);
    // A usage error: this engine has no identify, and the drawer says what it can without it.
    if (status == 2) book.unsupported = true;
    // A failed run is filed too, with read left false, so it is not repeated every frame.
    IdentifyAnswer answer = status == 0 ? readIdentifyAnswer(output) : IdentifyAnswer{};
    if (!book.running.empty()) book.answers[book.running] = std::move(answer);
    book.running.clear();
  }
  startNext(runs);
}

double secondsUntilIdentifyLimit(const EngineRuns& runs) {
  const IdentifyBook& book = runs.identify;
  if (book.running.empty()) return std::numeric_limits<double>::infinity();
  const uint64_t ran = SDL_GetTicks() - book.runningSinceMs;
  // The comparison comes first because the unsigned subtraction would wrap once the limit is
  // passed. With a limit of 10000 and 9250 ms run, 0.75 is returned.
  return ran >= book.limitMs ? 0.0 : static_cast<double>(book.limitMs - ran) / 1000.0;
}
