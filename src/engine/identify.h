// What the engine says a chosen path holds ("identify"), asked for the
// add-game drawer's fields in a slot of its own, so a slow answer (a large
// image) never holds up the requests the user makes meanwhile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct EngineRuns;

struct IdentifyAnswer {
  bool read = false;  // false: the engine gave no readable document
  std::string kind;   // "disc_folder", "iso", "update", "program" or "unknown"
  std::string titleId;
  std::string title;
  std::string version;
  std::string game;  // the catalog game's id, or empty
  std::string gameTitle;
  std::string problem;
  // The engine did not answer within kIdentifyLimitMs.
  bool timedOut = false;
};
IdentifyAnswer readIdentifyAnswer(const std::string& output);

// An identify that has not answered in this long is ended and its path
// reads "Could not check this path.".
inline constexpr uint64_t kIdentifyLimitMs = 10000;
inline constexpr const char* kIdentifyTimedOut = "Could not check this path.";

// Main thread only. Answers live while the drawer is open.
struct IdentifyBook {
  std::map<std::string, IdentifyAnswer> answers;
  std::string running;               // the path being identified, or empty
  uint64_t runningSinceMs = 0;        // when it started (SDL ticks)
  uint64_t limitMs = kIdentifyLimitMs;
  std::vector<std::string> waiting;  // paths to ask for next
  bool unsupported = false;          // the engine has no identify command
  // A typed path is asked for once it has stood still for half a second.
  std::array<std::string, 2> seen;
  std::array<double, 2> seenAt{};
};
inline constexpr double kIdentifyPause = 0.5;

// Forgets every answer (the files may have changed since).
void resetIdentify(EngineRuns& runs);
// A field's text as it stands at `now` (seconds of the GUI clock). While a typed
// path waits for its pause, `frameAskIn` is lowered to the pause's end.
void noteIdentifyField(EngineRuns& runs, double& frameAskIn, size_t field, const std::string& text, double now);
// A path a chooser answered with: asked for at once.
void identifyNow(EngineRuns& runs, size_t field, const std::string& path);
// Asked for and not answered yet.
bool identifyPending(const IdentifyBook& book, const std::string& path);
// The engine's answer for the path, or null.
const IdentifyAnswer* identifyAnswer(const IdentifyBook& book, const std::string& path);

// Once per frame: takes a finished identify out of its slot, ends one that
// has gone on too long or whose path no field shows any more, and starts the next one.
void foldIdentifyOutcome(EngineRuns& runs);
// Seconds until the running identify reaches its limit, infinity when none runs.
double secondsUntilIdentifyLimit(const EngineRuns& runs);
