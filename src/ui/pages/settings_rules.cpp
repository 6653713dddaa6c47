/*
 * Turns stored settings and check state into what the page shows: segment positions, line texts,
 * folder paths and whether a button may act. The functions read only their arguments and constants
 * such as the tables at the top, so equal input gives equal output. A stored value missing from a
 * choice table falls back to a fixed segment.
 */
#include "ui/pages/settings_rules.h"

#include "engine/engine_runs.h"

namespace {

// A label and its value share a position in the two lists, so an addition goes into both at the
// same place.
const Choice kStyleChoice{{"System", "Light", "Dark"}, {"system", "light", "dark"}};
const Choice kInterfaceSizeChoice{{"Small", "Normal", "Large"}, {"small", "normal", "large"}};
const Choice kOnlineMethodChoice{{"Off", "re-psn", "Community server"}, {"off", "repsn", "community"}};
// The first field is the name storedOutputFolder compares; a new entry without a branch there
// would read the art cache folder.
const std::vector<OutputFolder> kOutputFolders = {
    {"build", "Built games", "games"},
    {"saves", "Saves and settings", "saves"},
    {"logs", "Logs", "logs"},
    {"art_cache", "Art cache", "art-cache"},
};

int indexOf(const Choice& choice, const std::string& value, int otherwise) {
  for (size_t i = 0; i < choice.values.size(); ++i) {
    if (choice.values[i] == value) return static_cast<int>(i);
  }
  return otherwise;
}

}  // namespace

const Choice& styleChoice() { return kStyleChoice; }
const Choice& interfaceSizeChoice() { return kInterfaceSizeChoice; }
const Choice& onlineMethodChoice() { return kOnlineMethodChoice; }

int styleSegment(const std::string& themeSetting) { return indexOf(styleChoice(), themeSetting, 0); }

// Without a match the answer is 1, "Normal", since 0 would show "Small"; the other two choices
// fall back to their first segment.
int interfaceSizeSegment(const std::string& interfaceSize) {
  return indexOf(interfaceSizeChoice(), interfaceSize, 1);
}

int onlineMethodSegment(const std::string& method) { return indexOf(onlineMethodChoice(), method, 0); }

bool onlineLoadWanted(const OnlineModel& model, bool requestRunning) {
  return !model.loaded && !model.loading && !requestRunning && model.error.empty();
}

std::string styleLine(const std::string& themeSetting) {
  return themeSetting == "system" ? "Follows your system's light or dark setting."
                                  : "Always this style, whatever the system uses.";
}

std::string onlineMethodLine(const std::string& method) {
  if (method == "both") return "Both files turn a method on; choose one.";
  if (method == "repsn") return "Games use the re-psn server below.";
  if (method == "community") {
    return "Games use the chosen community server. Port-exclusive features do not work there.";
  }
  return "No game connects to any server.";
}

std::string presetLine(const OnlinePreset& preset) {
  return preset.playerName.empty() ? preset.address : preset.address + "  \xC2\xB7  " + preset.playerName;
}

std::string folderTitle(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
  // For "C:\Games\" the loop leaves "C:\Games", the cut is at 2 and the title is "Games". A path
  // without a separator is returned whole.
  size_t cut = trimmed.find_last_of("/\\");
  return cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);
}

const std::vector<OutputFolder>& outputFolders() { return kOutputFolders; }

// Returns a reference into `library`, valid only while that object lives. Any name but the first
// three gives artCacheFolder.
const std::string& storedOutputFolder(const Library& library, const std::string& name) {
  if (name == "build") return library.buildFolder;
  if (name == "saves") return library.savesFolder;
  if (name == "logs") return library.logsFolder;
  return library.artCacheFolder;
}

std::string outputFolderLine(const std::string& stored, const std::string& defaultPath) {
  return stored.empty() ? "Default: " + defaultPath : stored;
}

std::string outputFolderTarget(const std::string& stored, const std::string& defaultPath) {
  return stored.empty() ? defaultPath : stored;
}

PaletteEntry checkToneEntry(CheckTone tone) {
  switch (tone) {
    case CheckTone::Accent: return PalAccentText;
    case CheckTone::Error: return PalErrorText;
    case CheckTone::Success: return PalSuccessText;
    case CheckTone::Muted: break;
  }
  return PalMutedText;
}

// A running check that matches `key` wins over a stored result; a check with another key does not.
// With key "upd|check" while "kit|verify" runs, the last release result still shows. Without a
// match or a result, `applies` is false.
CheckStatus checkStatusFor(const std::string& key, const std::string& runningKey, const CheckResults& results,
                           const Palette& palette, bool stuck) {
  // Tested before the plain waiting text, whose condition also holds for a stuck check.
  if (!runningKey.empty() && (key.empty() || key == runningKey) && stuck) {
    return {true, kStillWorking, palette[PalWarningText]};
  }
  if (!runningKey.empty() && (key.empty() || key == runningKey)) {
    const char* text = key == "kit|verify"   ? "Checking every file..."
                       : key == "kit|status" ? "Checking..."
                                             : "Asking GitHub...";
    return {true, text, palette[PalAccentText]};
  }
  auto it = results.find(key);
  if (it != results.end()) return {true, it->second.message, palette[checkToneEntry(it->second.tone)]};
  return {};
}

bool canCheckKitFiles(const std::string& kitState, bool checkRunning) {
  return !checkRunning && kitState != "missing" && kitState != "unknown";
}

// An empty prefix would match every address, as comparing zero characters gives 0, so it is
// refused first. An address shorter than the prefix does not match.
bool releasePageAllowed(const std::string& url, const std::string& sitePrefix) {
  return !sitePrefix.empty() && url.compare(0, sitePrefix.size(), sitePrefix) == 0;
}

std::string coverArtLine() {
  return "Off by default. When on, cover images are downloaded from IGDB by their id and kept in the art cache; "
         "no account is needed. Until then no art is fetched and the launcher uses your own disc art. Preview: "
         "not wired yet, nothing is fetched.";
}
