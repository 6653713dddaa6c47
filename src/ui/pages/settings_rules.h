// What the Settings page shows and allows, as pure functions of the state:
// segment choices, row lines, folder titles, check statuses and which
// addresses may be opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine_slots.h"
#include "library/library_file.h"
#include "settings/settings_models.h"
#include "ui/kit/palette.h"

// A choice the page offers: segment labels with the value each one stores.
struct Choice {
  std::vector<std::string> labels;
  std::vector<std::string> values;
};
const Choice& styleChoice();
const Choice& interfaceSizeChoice();
const Choice& onlineMethodChoice();
int styleSegment(const std::string& themeSetting);
int interfaceSizeSegment(const std::string& interfaceSize);
// "both", like any value but "repsn" and "community", shows Off.
int onlineMethodSegment(const std::string& method);

// The online section loads by itself once, unless a load failed.
bool onlineLoadWanted(const OnlineModel& model, bool requestRunning);

std::string styleLine(const std::string& themeSetting);
std::string onlineMethodLine(const std::string& method);
// The address, then the player name when there is one.
std::string presetLine(const OnlinePreset& preset);

// A folder's last name: trailing separators dropped while more than one
// character is left, then the text after the last "/" or "\".
std::string folderTitle(const std::string& path);

struct OutputFolder {
  const char* name;
  const char* title;
  const char* subfolder;
};
const std::vector<OutputFolder>& outputFolders();
const std::string& storedOutputFolder(const Library& library, const std::string& name);
// What the row shows under its title, and what Open opens.
std::string outputFolderLine(const std::string& stored, const std::string& defaultPath);
std::string outputFolderTarget(const std::string& stored, const std::string& defaultPath);

// The waiting text of a running launcher check, or the last result of `key`.
struct CheckStatus {
  bool applies = false;
  std::string text;
  uint32_t colour = 0;  // 0xRRGGBBAA
};
// The palette entry a check's tone is drawn in.
PaletteEntry checkToneEntry(CheckTone tone);
// `palette` is the one drawn with now. `runningKey` is the key of the check now running, empty when none runs;
// `stuck` says it has run long enough to offer a Stop.
CheckStatus checkStatusFor(const std::string& key, const std::string& runningKey, const CheckResults& results,
                           const Palette& palette, bool stuck = false);

bool canCheckKitFiles(const std::string& kitState, bool checkRunning);

// Only addresses that start with the release host's prefix are opened.
bool releasePageAllowed(const std::string& url, const std::string& sitePrefix);

// The "Fetch cover art" row's line.
std::string coverArtLine();
