// The add-game drawer: a modal on the right that takes one game from its
// files to a finished build.
#pragma once

#include <string>

#include "ui/pages/add_game_rules.h"

struct GameEntry;
struct LauncherState;

// Fills the set-up from the game's record and asks for the drawer to open.
void openAddGame(LauncherState& state, const GameEntry& game);
// Draws the drawer while it is open; called once per frame.
void drawAddGame(LauncherState& state);

// Step marks.
enum StepMark { StepToDo = 0, StepDone = 1, StepSkipped = 2 };
void stepHeader(LauncherState& state, int number, const std::string& title, int mark);
// A path field with its folder (and file) chooser; `slot` is the field's number.
void pathInput(LauncherState& state, const std::string& id, size_t slot, bool filesAllowed);
void pathStatusLine(LauncherState& state, const PathStatus& status);
