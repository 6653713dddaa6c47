// The add-game drawer's decisions: path statuses, what changed, whether a
// build may start, the line under the Build button and the override queue.
#pragma once

#include <string>

#include "library/library_file.h"
#include "engine/job_view.h"

struct AddGameSetup;

struct PathStatus {
  bool ok = false;
  std::string text;
  bool pending = false;  // the engine is still looking: no mark, muted text
};
enum class PathKind { Missing, Directory, Other };
PathKind pathKind(const std::string& path);
// Noun: "game files" or "update file".
PathStatus pathStatusFor(const std::string& field, const std::string& recorded, const std::string& noun,
                         PathKind kind);
PathStatus pathStatus(const std::string& field, const std::string& recorded, const std::string& noun);

struct AddGameView {
  bool buildingHere = false;
  bool buildComplete = false;
  bool shownProgress = false;
  bool updateNeeded = false;
  bool changed = false;
  bool checking = false;
  bool canBuild = false;
};
// `runningRequestKey` is empty when no request runs.
AddGameView addGameView(const GameEntry& game, const AddGameSetup& setup, const JobView& job,
                        const std::string& runningRequestKey, bool discOk, bool updateOk);

enum class LineStyle { Muted, MutedWrapped };
struct BuildLine {
  std::string text;
  LineStyle style = LineStyle::Muted;
};
BuildLine buildLine(const GameEntry& game, const AddGameView& view, const JobView& job);

// "Use these files": queues the changed paths, remembers them, and returns
// whether there is a first override to send (taken off the queue into `first`).
bool queueChangedPaths(AddGameSetup& setup, bool updateNeeded, std::pair<std::string, std::string>& first);

// A path as typed or pasted, without the white space and the one pair of
// quotes around it that a copied path often brings ("Copy as path" quotes it).
std::string cleanPath(const std::string& typed);
// The path in a field, cleaned.
std::string field(const AddGameSetup& setup, size_t index);
