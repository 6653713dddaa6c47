/*
 * Turns the text of the add-game drawer's fields into decisions and draws nothing itself. Field 0
 * holds the disc path and field 1 the update path; both are cleaned before use, so paths are
 * compared as cleaned text. addGameView collects the facts of the moment, and buildLine picks one
 * sentence from them. queueChangedPaths accepts the edited fields: they stop counting as changed,
 * and the wait for the overrides shows as `checking` instead, which also holds back the build.
 */
#include "ui/pages/add_game_rules.h"

#include <SDL3/SDL.h>

#include "ui/launcher_state.h"

std::string cleanPath(const std::string& typed) {
  constexpr const char* kSpace = " \t\r\n\v\f";
  const size_t first = typed.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  std::string path = typed.substr(first, typed.find_last_not_of(kSpace) - first + 1);
  // The size check keeps a lone quote, which is its own front and back, from being taken for a
  // pair. White space inside the quotes stays: ' "C:\My Games" ' becomes C:\My Games.
  if (path.size() >= 2 && (path.front() == '"' || path.front() == '\'') && path.back() == path.front()) {
    path = path.substr(1, path.size() - 2);
  }
  return path;
}

std::string field(const AddGameSetup& setup, size_t index) { return cleanPath(setup.pathFields[index].data()); }

PathKind pathKind(const std::string& path) {
  SDL_PathInfo info;
  // SDL reports a failed lookup the same way as an absent path, so both end up as Missing.
  if (path.empty() || !SDL_GetPathInfo(path.c_str(), &info)) return PathKind::Missing;
  return info.type == SDL_PATHTYPE_DIRECTORY ? PathKind::Directory : PathKind::Other;
}

PathStatus pathStatusFor(const std::string& value, const std::string& recorded, const std::string& noun,
                         PathKind kind) {
  if (value.empty()) return {false, "Choose the " + noun};
  if (kind == PathKind::Directory) return {true, "Found: a folder"};
  if (kind == PathKind::Other) return {true, "Found: a file"};
  // Reached only when nothing was found on disk: the recorded path still passes, while any other
  // missing path fails.
  if (value == recorded) return {true, "Recorded by the library"};
  return {false, "Nothing at that path"};
}

PathStatus pathStatus(const std::string& value, const std::string& recorded, const std::string& noun) {
  return pathStatusFor(value, recorded, noun, pathKind(value));
}

AddGameView addGameView(const GameEntry& game, const AddGameSetup& setup, const JobView& job,
                        const std::string& runningRequestKey, bool discOk, bool updateOk) {
  AddGameView view;
  view.buildingHere = isBuildingNow(game, buildJobView(job));
  view.buildComplete = !view.buildingHere &&
                       isBuilt(game.state) &&
                       job.record.kind == "build" && job.record.id == game.id && job.record.result == 1;
  view.shownProgress = view.buildingHere || view.buildComplete;
  view.updateNeeded = updateNeeded(game);
  const std::string disc = field(setup, 0);
  const std::string update = field(setup, 1);
  // An empty field is no change, and the update field counts only for a game that needs an update.
  view.changed = (!disc.empty() && disc != setup.rememberedDiscPath) ||
                 (view.updateNeeded && !update.empty() && update != setup.rememberedUpdatePath);
  // rfind with position 0 is a prefix test: only keys that begin with "g|" match.
  view.checking = !setup.overrideQueue.empty() || runningRequestKey.rfind("g|", 0) == 0;
  view.canBuild = isBuildable(game.state) && discOk && updateOk && !view.changed && !view.checking && !job.busy;
  return view;
}

BuildLine buildLine(const GameEntry& game, const AddGameView& view, const JobView& job) {
  if (job.busy && !view.canBuild) {
    if (job.record.kind == "build") return {"Another build is running; start this one when it is done."};
    return {"A game is running."};
  }
  // The recorded reason is shown only while the fields are unchanged; after an edit the line asks
  // for the new files to be used first.
  if (!view.changed && game.state == GameState::NeedsAttention) {
    return {game.details().reason.empty() ? "The game files need attention: choose them on the Files page." : game.details().reason,
            LineStyle::MutedWrapped};
  }
  if (view.changed || view.checking) return {"Use these files first; Build then starts from them."};
  if (!isBuildable(game.state) && !game.details().reason.empty()) return {game.details().reason, LineStyle::MutedWrapped};
  if (view.canBuild) return {"Builds on this PC from your files; the Details page shows its log."};
  return {"Fix the files above to enable Build."};
}

bool queueChangedPaths(AddGameSetup& setup, bool updateNeeded, std::pair<std::string, std::string>& first) {
  setup.overrideQueue.clear();
  const std::string disc = field(setup, 0);
  const std::string update = field(setup, 1);
  if (!disc.empty() && disc != setup.rememberedDiscPath) setup.overrideQueue.emplace_back("disc", disc);
  if (updateNeeded && !update.empty() && update != setup.rememberedUpdatePath) {
    setup.overrideQueue.emplace_back("update", update);
  }
  // Remembered when queued, before any result is known, so a second call with the same text queues
  // nothing.
  setup.rememberedDiscPath = disc;
  if (updateNeeded) setup.rememberedUpdatePath = update;
  if (setup.overrideQueue.empty()) return false;
  // From here on `first` is no longer in the queue, so the caller has to send it. With both paths
  // changed, the disc goes out first and the update stays queued.
  first = std::move(setup.overrideQueue.front());
  setup.overrideQueue.pop_front();
  return true;
}
