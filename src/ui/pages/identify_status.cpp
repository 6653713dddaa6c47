/*
 * Turns the engine's answer about a path into the status line of a drawer field. fieldStatus is
 * the entry: it skips missing paths, notes the field's value for asking, then hands the pending
 * flag and the answer to identifiedStatus. That chooses between the base line, a waiting line and
 * the verdict of the disc or update check. Both checks end in success only when the answer names
 * this game or one of its children.
 */
#include "ui/pages/identify_status.h"

#include "ui/launcher_state.h"

namespace {

// The engine's sentences end with a full stop; the path lines do not.
std::string line(std::string text) {
  // The empty test must come first, as back() on an empty string is undefined. Only one full stop
  // is removed.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// Takes the best name there is: the known game's title, then the title with its ID in brackets,
// then the bare ID.
std::string named(const IdentifyAnswer& a) {
  if (!a.gameTitle.empty()) return a.gameTitle;
  if (!a.title.empty()) return a.title + " (" + a.titleId + ")";
  return a.titleId;
}

// The setup game, or a game of its collection.
bool isThisGame(const IdentifyAnswer& a, const GameEntry& game) {
  if (a.game == game.id) return true;
  for (const GameEntry& child : game.children) {
    if (a.game == child.id) return true;
  }
  return false;
}

// Each test relies on those before it: a reported problem ends the matter, then the kind must be a
// disc, then the game must be known, and only then is it compared with this one.
PathStatus discStatus(const IdentifyAnswer& a, const GameEntry& game) {
  const bool disc = a.kind == "disc_folder" || a.kind == "iso";
  if (!a.problem.empty()) return {false, line(a.problem)};
  if (!disc) {
    if (a.kind == "update") return {false, "This is an installed update, not the game's disc"};
    if (a.kind == "program") return {false, "This is a program file, not the game's disc"};
    return {false, "This folder holds no game disc"};
  }
  if (a.game.empty()) {
    if (a.titleId.empty()) return {false, "This disc has no title ID"};
    return {false, "This is " + named(a) + ", which the port does not know"};
  }
  if (!isThisGame(a, game)) return {false, "This is " + named(a) + ", not " + game.title};
  std::string text = "Found: " + named(a);
  // The version is optional, and without it the line ends after the name.
  if (!a.version.empty()) text += ", disc version " + a.version;
  return {true, text};
}

// Follows the order of discStatus, but names a disc put in the update field, so the user sees the
// two were swapped.
PathStatus updateStatus(const IdentifyAnswer& a, const GameEntry& game) {
  if (!a.problem.empty()) return {false, line(a.problem)};
  if (a.kind == "disc_folder" || a.kind == "iso") return {false, "This is a game disc, not an installed update"};
  if (a.kind != "update") return {false, "This folder holds no installed update"};
  if (a.game.empty()) return {false, "This update is for " + named(a) + ", which the port does not know"};
  if (!isThisGame(a, game)) return {false, "This is an update for " + named(a) + ", not for " + game.title};
  return {true, "Found: update " + (a.version.empty() ? std::string("(no version)") : a.version) + " for " + named(a)};
}

}  // namespace

// An answer outranks pending, so a finished result is not hidden by "Checking...". While waiting,
// ok keeps the base line's value. An answer neither read nor timed out falls back to the waiting
// or base line.
PathStatus identifiedStatus(const PathStatus& base, const std::string& value, bool pending,
                            const IdentifyAnswer* answer, PathField field, const GameEntry& game) {
  if (value.empty()) return base;
  if (answer && answer->timedOut) return {false, kIdentifyTimedOut};
  if (answer && answer->read) {
    return field == PathField::GameFiles ? discStatus(*answer, game) : updateStatus(*answer, game);
  }
  if (pending) return {base.ok, "Checking...", true};
  return base;
}

PathStatus fieldStatus(LauncherState& state, const GameEntry& game, PathField field, const PathStatus& base,
                       const std::string& value, double now) {
  // Nothing there to read: the line without the engine says all there is.
  if (pathKind(value) == PathKind::Missing) return base;
  // Comes before the two lookups below, so they see the state after this frame's note. The enum's
  // value is the field's slot, so its numbers matter.
  noteIdentifyField(state.runs, state.frameAskIn, static_cast<size_t>(field), value, now);
  return identifiedStatus(base, value, identifyPending(state.runs.identify, value), identifyAnswer(state.runs.identify, value),
                          field, game);
}
