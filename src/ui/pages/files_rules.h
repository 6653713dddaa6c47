// The Files page's decisions: the four kinds of files, their chips, the kind
// that needs attention, the line each row shows and its buttons.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "library/library_file.h"
#include "ui/kit/kit.h"

inline constexpr size_t kFileKindCount = 4;

struct FileKindRow {
  const char* kind;          // "disc", "update", "eboot", "saves"
  const char* folderButton;  // nullptr: none
  const char* fileButton;    // nullptr: none
};
const FileKindRow& fileKindRow(size_t index);

std::string fileKindTitle(const GameEntry& game, size_t index);
const std::string& fileKindPath(const GameEntry& game, size_t index);
bool hasOverride(const GameEntry& game, size_t index);
std::string suggestedPath(const GameEntry& game, size_t index);

struct FileChip {
  std::string text;
  PaletteEntry entry = PalBackground;
};
FileChip fileChip(const GameEntry& game, size_t index);
// The eboot row shows the program check's tag in its chip.
bool chipShowsTag(const GameEntry& game, size_t index);

// What a row's button does when pressed.
enum class FileRowAction { ChooseFolder, ChooseFile, OpenFolder, UseFound };
struct FileRowButton {
  std::string label;
  ButtonVariant variant = ButtonSecondary;
  Icon icon = IconNone;
  bool disabled = false;
  FileRowAction action = FileRowAction::OpenFolder;
};
// In the order drawn; `busy`: a request runs, so nothing that sends one is enabled.
std::vector<FileRowButton> fileRowButtons(const GameEntry& game, size_t index, bool busy);

// The kind marked in a game that needs attention, or -1.
int attentionKind(const GameEntry& game, const std::function<bool(const std::string&)>& exists);

struct FileLine {
  std::string text;
  PaletteEntry entry = PalBackground;
  bool mono = false;
  bool status = false;  // a request status, not the path
};
FileLine fileLine(const GameEntry& game, size_t index, bool attention, const RequestStatus& requests);

// The row under the eboot row with the check's message, when it is shown.
bool showsCheckRow(const GameEntry& game, size_t index, bool statusApplies);
PaletteEntry checkRowEntry(const GameEntry& game);

std::string fileRequestKey(const GameEntry& game, size_t index);
std::string fileDialogKey(const GameEntry& game, size_t index);
