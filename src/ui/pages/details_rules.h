// What the Details page shows and allows, as pure functions of a game record
// and the job view: sentences, the primary action, the result rows, the game
// rows and the fact cards.
#pragma once

#include <string>
#include <vector>

#include "library/library_file.h"
#include "engine/job_view.h"
#include "ui/kit/kit.h"
#include "ui/kit/palette.h"

// The job's id is the game's or one of its children's, running or not.
bool isJobTarget(const GameEntry& game, const JobView& job);
bool buildingThis(const GameEntry& game, const JobView& job);
bool beingBuilt(const GameEntry& game, const JobView& job);

// "In this release: ..." or empty when the playability has no label.
std::string releaseLine(const GameEntry& game);
// "Changed since this build: ..." out of an update reason, else the reason.
std::string changeLine(const std::string& reason);
// "Step 3 of 5: Recompiling, 40%".
std::string stepSentence(const JobView& job);
bool showsStepSentence(const GameEntry& game, const JobView& job);
std::string statusSentence(const GameEntry& game, const JobView& job);

enum class DetailsAction { None, AddGame, Build, ShowDetails, Play, ShowFiles };
struct PrimaryAction {
  std::string label;  // empty: no primary button
  DetailsAction action = DetailsAction::None;
};
PrimaryAction primaryAction(const GameEntry& game);

// The Manage menu's "Rebuild": a message, or empty when it opens the drawer.
std::string manageRebuildMessage(const GameEntry& game);
std::string manageFilesMessage(const GameEntry& game);

bool showsBuildSection(const GameEntry& game, const JobView& job);
std::string buildSectionHelp(const GameEntry& game);

// The row that reports the job of this game when it is not building.
struct ResultRow {
  bool shown = false;
  std::string title;
  std::string value;
  PaletteEntry entry = PalBackground;  // of the value
  bool playing = false;  // the row has the Stop button
};
ResultRow jobResultRow(const JobView& job);

// The palette entry a log line is drawn in, by how it begins.
PaletteEntry logLineEntry(const std::string& line);
std::vector<std::string> stepNames();

struct GameRowButton {
  std::string label;
  ButtonVariant variant = ButtonSecondary;
  DetailsAction action = DetailsAction::None;
};
std::vector<GameRowButton> gameRowButtons(const GameEntry& game);
bool hasCompatibilityBadge(const GameEntry& game);
std::string gameRowStatus(const GameEntry& game);

struct FactLine {
  std::string title;
  std::string value;
  bool mono = false;
};
struct FactCard {
  std::string title;
  std::vector<FactLine> lines;
};
std::vector<FactCard> factCards(const GameEntry& game);
