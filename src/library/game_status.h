// What the pages show of a game's raw facts: its status label, what its state
// allows, whether it is being built now, its title split, and another
// project's caption.
#pragma once

#include <string>

#include "library/library_file.h"

std::string statusLabel(const GameEntry& game);

// The files are in place: it can be built, and once built, played.
bool isBuildable(GameState state);
// It has a build, current or made with an older port.
bool isBuilt(GameState state);
// The game's files need an update installed over them.
bool updateNeeded(const GameEntry& game);

// 1 for the states whose art is drawn in colour, else 0, when a library is read.
float initialColourFraction(GameState state);

// Hands the cover textures of `from` to `to` (a reloaded record of the same
// game), so that each game's textures are made once.
void moveCoverArt(GameEntry& from, GameEntry& to);
// Destroys a game's cover textures; the record then holds none.
void releaseCoverTextures(GameEntry& game);

// What a job says about itself; the job runner fills it from its slot.
struct BuildJobView {
  bool busy = false;
  std::string kind;
  std::string gameId;
  std::string currentGame;  // read under the job lock
};
bool isBuildingNow(const GameEntry& game, const BuildJobView& job);

struct TitleParts {
  std::string series;
  std::string name;
};
TitleParts splitTitle(const std::string& title);

std::string unofficialCaption(const UnofficialProject& project);
