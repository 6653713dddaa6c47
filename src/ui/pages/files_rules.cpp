/*
 * Turns a game record into what the four file rows show: titles, paths, chips, lines, buttons and
 * the keys of their requests. It draws nothing and keeps no state, so the same record and request
 * status give the same answer. The row index ties it together: the table, the title switch and the
 * path switch must list the kinds in the same order. The chip and the check row share one test, so
 * the check's message can appear only where its tag does.
 */
#include "ui/pages/files_rules.h"

#include "ui/kit/palette.h"

namespace {

// The position is the row index. The kind string is the key into the record's overrides,
// suggestions and sources and a part of the request keys, so renaming one breaks those lookups.
// Text after "##" is not displayed.
const FileKindRow kRows[kFileKindCount] = {
    {"disc", "Folder##bf", "File##bz"},
    {"update", "Browse##bf", nullptr},
    {"eboot", nullptr, "Browse##bz"},
    {"saves", "Browse##bf", nullptr},
};

// Uses find, as operator[] cannot be called on a const map. A missing kind reads as an empty
// string, which callers treat as "none".
std::string mapValue(const std::map<std::string, std::string>& values, const char* kind) {
  auto it = values.find(kind);
  return it == values.end() ? std::string() : it->second;
}

// An unknown or empty level is shown as an error, not as a success.
PaletteEntry levelEntry(const std::string& level) {
  if (level == "warn") return PalWarningText;
  if (level == "ok") return PalSuccessText;
  return PalErrorText;
}

}  // namespace

// The index is not checked; it must be below kFileKindCount.
const FileKindRow& fileKindRow(size_t index) { return kRows[index]; }

std::string fileKindTitle(const GameEntry& game, size_t index) {
  switch (index) {
    case 0: return "Game files (disc folder or ISO)";
    case 1: return "Update (installed folder)";
    case 2: return game.details().program + " (decrypted)";
    default: return "Saves";
  }
}

// Returns a reference into the record, so it must not be kept longer than the game entry.
const std::string& fileKindPath(const GameEntry& game, size_t index) {
  switch (index) {
    case 0: return game.details().discFile;
    case 1: return game.details().updateFile;
    case 2: return game.details().programFile;
    default: return game.details().savesFile;
  }
}

bool hasOverride(const GameEntry& game, size_t index) { return game.details().overrides.count(kRows[index].kind) > 0; }

std::string suggestedPath(const GameEntry& game, size_t index) { return mapValue(game.details().suggested, kRows[index].kind); }

bool chipShowsTag(const GameEntry& game, size_t index) {
  return index == 2 && !game.details().programFile.empty() && !game.details().programCheckTag.empty();
}

// The first match wins: the check's tag, then a missing path, then the source. An eboot with a
// path and a tag shows the tag even when the user chose the file.
FileChip fileChip(const GameEntry& game, size_t index) {
  if (chipShowsTag(game, index)) return {game.details().programCheckTag, levelEntry(game.details().programCheckLevel)};
  if (fileKindPath(game, index).empty()) return {"Not found", PalMutedText};
  std::string source = mapValue(game.details().sources, kRows[index].kind);
  if (source == "rpcs3") return {"RPCS3", PalAccentText};
  if (source == "override") return {"Chosen by you", PalAccentText};
  return {"Found", PalSuccessText};
}

// The disc row with an override gives Folder, File, Open, Use found. While busy only Open stays
// enabled, as it sends no request.
std::vector<FileRowButton> fileRowButtons(const GameEntry& game, size_t index, bool busy) {
  const FileKindRow& row = kRows[index];
  std::vector<FileRowButton> buttons;
  if (row.folderButton) {
    buttons.push_back({row.folderButton, ButtonSecondary, IconFolder, busy, FileRowAction::ChooseFolder});
  }
  if (row.fileButton) buttons.push_back({row.fileButton, ButtonSecondary, IconNone, busy, FileRowAction::ChooseFile});
  buttons.push_back({"Open##of", ButtonQuiet, IconNone, false, FileRowAction::OpenFolder});
  if (hasOverride(game, index)) {
    buttons.push_back({"Use found##uf", ButtonQuiet, IconNone, busy, FileRowAction::UseFound});
  }
  return buttons;
}

// Three full passes, strongest sign first: an override with a found alternative, one whose path is
// gone, then any override. With overrides on 0 and 2 and a suggestion only for 2, the answer is 2,
// though 0 comes first in the table. One merged loop would return 0.
int attentionKind(const GameEntry& game, const std::function<bool(const std::string&)>& exists) {
  if (game.state != GameState::NeedsAttention) return -1;
  for (size_t i = 0; i < kFileKindCount; ++i) {
    if (hasOverride(game, i) && !suggestedPath(game, i).empty()) return static_cast<int>(i);
  }
  for (size_t i = 0; i < kFileKindCount; ++i) {
    if (hasOverride(game, i) && !exists(mapValue(game.details().overrides, kRows[i].kind))) return static_cast<int>(i);
  }
  for (size_t i = 0; i < kFileKindCount; ++i) {
    if (hasOverride(game, i)) return static_cast<int>(i);
  }
  return -1;
}

// A request status hides the path while it has text. The attention colour applies only to a path.
FileLine fileLine(const GameEntry& game, size_t index, bool attention, const RequestStatus& requests) {
  StatusText status = requestStatusText(fileRequestKey(game, index), requests);
  if (!status.text.empty()) return {status.text, status.entry, false, true};
  const std::string& path = fileKindPath(game, index);
  if (!path.empty()) return {path, attention ? PalErrorText : PalText, true, false};
  return {"Nothing found yet", PalMutedText, false, false};
}

bool showsCheckRow(const GameEntry& game, size_t index, bool statusApplies) {
  return chipShowsTag(game, index) && !statusApplies;
}

PaletteEntry checkRowEntry(const GameEntry& game) {
  // A good result is written in muted text; the chip above already carries the success colour.
  return game.details().programCheckLevel == "ok" ? PalMutedText : levelEntry(game.details().programCheckLevel);
}

std::string fileRequestKey(const GameEntry& game, size_t index) {
  return "g|" + game.id + "|" + kRows[index].kind;
}

// Differs from fileRequestKey only in its prefix: "ov|" names an open chooser, "g|" the request
// whose status the row shows.
std::string fileDialogKey(const GameEntry& game, size_t index) {
  return "ov|" + game.id + "|" + kRows[index].kind;
}
