/*
 * Derives what is shown of a game from its record: labels, yes-or-no answers about its state, the
 * two parts of its title and captions. These functions only read, and hold no state of their own.
 * The exceptions are moveCoverArt and releaseCoverTextures, which pass on or end the ownership of
 * a record's SDL textures.
 */
#include "library/game_status.h"

#include <SDL3/SDL.h>

#include <utility>

std::string statusLabel(const GameEntry& game) {
  switch (game.state) {
    case GameState::WrongVersion:
      return game.details().needsUpdate.empty() ? "Needs update" : "Needs update " + game.details().needsUpdate;
    case GameState::NotPorted:
      // Tested before `digital`, so a game with both flags is shown as not tested.
      if (game.untested) return "Recognised, not tested";
      if (game.digital) return "Digital copy: not yet supported";
      return "Not ported yet";
    case GameState::ReadyToBuild: return "Ready to build";
    case GameState::Building: return "Building";
    case GameState::Built: return "Built";
    case GameState::PortUpdated: return "Update available: rebuild";
    case GameState::NeedsAttention: return "Needs attention";
    case GameState::Other: break;
  }
  return "Not added";
}

// A built game counts too, since it can be built again.
bool isBuildable(GameState state) { return state == GameState::ReadyToBuild || isBuilt(state); }

bool isBuilt(GameState state) { return state == GameState::Built || state == GameState::PortUpdated; }

bool updateNeeded(const GameEntry& game) { return !game.details().needsUpdate.empty() || game.state == GameState::WrongVersion; }

bool isBuildingNow(const GameEntry& game, const BuildJobView& job) {
  if (!job.busy || job.kind != "build") return false;
  // A job may name the game in either field. An empty currentGame is no match, even for a record
  // whose id is empty.
  return job.gameId == game.id || (!job.currentGame.empty() && job.currentGame == game.id);
}

// "Brakkus: Northern Gate" and "Brakkus Northern Gate" both give "Brakkus" and "Northern Gate".
// The first ": " decides when there is one; a title without either form becomes the name, with an
// empty series.
TitleParts splitTitle(const std::string& title) {
  size_t colon = title.find(": ");
  if (colon != std::string::npos) return {title.substr(0, colon), title.substr(colon + 2)};
  const std::string series = "Brakkus";
  // The length test comes first so that the character behind the series name exists; the space
  // keeps a longer word with the same beginning whole.
  if (title.size() > series.size() && title.compare(0, series.size(), series) == 0 && title[series.size()] == ' ') {
    return {series, title.substr(series.size() + 1)};
  }
  return {"", title};
}

std::string unofficialCaption(const UnofficialProject& project) {
  std::string text = "Another project's build (" + project.project;
  if (!project.licence.empty()) text += ", " + project.licence;
  return text + "), not supported here.";
}

float initialColourFraction(GameState s) {
  bool coloured = s == GameState::ReadyToBuild || s == GameState::Building || s == GameState::Built ||
                  s == GameState::PortUpdated || s == GameState::NeedsAttention;
  return coloured ? 1.0f : 0.0f;
}

// Each field of `from` goes back to its empty value, so the textures have one owner and releasing
// both records destroys them once. `to` must hold no textures beforehand, as its pointers are
// overwritten without being destroyed.
void moveCoverArt(GameEntry& from, GameEntry& to) {
  to.coverTried = std::exchange(from.coverTried, false);
  to.coverTexture = std::exchange(from.coverTexture, nullptr);
  to.greyTexture = std::exchange(from.greyTexture, nullptr);
  to.coverWidth = std::exchange(from.coverWidth, 0);
  to.coverHeight = std::exchange(from.coverHeight, 0);
  to.coverPending = std::exchange(from.coverPending, false);
  to.coverBoxWidth = std::exchange(from.coverBoxWidth, 0);
  to.coverBoxHeight = std::exchange(from.coverBoxHeight, 0);
  to.coverFullSize = std::exchange(from.coverFullSize, false);
  to.coverDrawnFrame = std::exchange(from.coverDrawnFrame, -1);
}

void releaseCoverTextures(GameEntry& game) {
  if (game.coverTexture) SDL_DestroyTexture(game.coverTexture);
  if (game.greyTexture) SDL_DestroyTexture(game.greyTexture);
  // Cleared after the destruction, so a second call does nothing and no drawing code finds a dead
  // pointer.
  game.coverTexture = game.greyTexture = nullptr;
  game.coverWidth = game.coverHeight = 0;
  game.coverBoxWidth = game.coverBoxHeight = 0;
  game.coverFullSize = false;
}
