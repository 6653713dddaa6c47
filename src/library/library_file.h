// library.json as the launcher reads it: the games, their files and builds,
// and the launcher's own preferences and folder locations.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct JsonValue;
struct SDL_Texture;

enum class GameState {
  Other = 0,
  WrongVersion = 1,
  NotPorted = 2,
  ReadyToBuild = 3,
  Building = 4,
  Built = 5,
  PortUpdated = 6,
  NeedsAttention = 7,
};

GameState gameStateFromString(const std::string& text);

// Slot names of the file maps, in their order.
inline constexpr const char* kFileSlots[] = {"disc", "update", "eboot", "saves"};

// What the file says of a game beyond what the Library grid needs to sort and
// draw it: paths, checks, the build's facts. Most games of a large library
// leave it all empty, so a record holds it apart, and only once any of it is set.
struct GameDetails {
  std::string readmeState;
  std::string reason;
  std::string titleId;
  std::string version;
  std::string needsUpdate;
  std::string program = "EBOOT.elf";
  std::string discFile;
  std::string updateFile;
  std::string programFile;
  std::string savesFile;
  std::map<std::string, std::string> overrides;
  std::map<std::string, std::string> sources;
  std::map<std::string, std::string> suggested;
  std::string programCheckLevel;
  std::string programCheckTag;
  std::string programCheckMessage;
  std::string icon;
  std::string background;
  std::string coverServiceCover;
  std::string coverServiceArtwork;
  std::string buildProgram;
  std::string buildPortVersion;
  std::string buildProgramDigest;
  std::string builtAt;
  std::string buildRelease;
  std::string buildDebugInfo;
  std::string buildDebugFile;
  std::string playability;
  std::string playabilityNote;
  std::string playabilityCheck;
  std::string updateCheckLevel;
  std::string updateCheckTag;
  std::string updateCheckMessage;
  std::string lastStarted;  // UTC, ISO 8601, of the play record
  bool operator==(const GameDetails&) const = default;
};

struct GameEntry {
  std::string id;
  std::string title;
  int year = 0;
  int order = 0;
  GameState state = GameState::Other;
  bool supported = false;
  bool untested = false;
  bool digital = false;
  bool hasBuild = false;
  bool hasEstimate = false;
  // The engine's play record; absent until the game's first finished run.
  bool hasPlay = false;
  int estimateMinutes = 0;
  double estimateDiskGb = 0.0;
  int64_t coverServiceGame = 0;
  int64_t playSeconds = 0;
  int playRuns = 0;
  int64_t lastPlaySeconds = 0;
  std::vector<GameEntry> children;

  // The rest of the record; shared by copies until one of them is changed.
  std::shared_ptr<GameDetails> more;
  const GameDetails& details() const;
  GameDetails& editDetails();

  // Runtime only, not in the file.
  float colourFraction = 0.0f;
  bool coverTried = false;
  SDL_Texture* coverTexture = nullptr;
  SDL_Texture* greyTexture = nullptr;
  int coverWidth = 0;
  int coverHeight = 0;
  // Asked of the cover worker and not back yet.
  bool coverPending = false;
  // The box, in pixels, the textures were made to fill; a full-size picture
  // has no larger copy to ask for.
  int coverBoxWidth = 0;
  int coverBoxHeight = 0;
  bool coverFullSize = false;
  // The GUI frame that last drew the cover.
  int coverDrawnFrame = -1;
};

struct UnofficialProject {
  std::string id, title, project, url, licence, exeName, layout, requiresText, exe, state, reason, warning;
};

struct Library {
  std::string portVersion;
  std::string generated;
  std::string error;
  bool noGames = false;
  std::vector<std::string> libraryFolders;
  std::vector<std::string> excluded;
  std::vector<std::string> emulatorFolders;
  bool emulatorAutoSearch = true;
  std::string buildFolder;
  std::string savesFolder;
  std::string logsFolder;
  std::string artCacheFolder;
  std::string themePreference;
  std::string debugInfoPreference;
  std::string updateCheckPreference;
  std::string interfaceSizePreference;
  bool unofficialEnabled = false;
  std::string librarySortPreference;
  std::string languagePreference;
  std::vector<UnofficialProject> unofficialProjects;
  std::vector<GameEntry> games;
  std::vector<std::string> scanProblems;
};

GameEntry readGameEntry(const JsonValue& value);
// Reads a parsed document; `readLibrary` adds the file handling.
Library readLibraryDocument(const JsonValue& root);
// Limits that keep a runaway file from taking the memory: a file of 64 MB
// holds some 85,000 games of the demo's size, and a record takes about 250
// bytes (those with paths and builds about 1.5 KB), so 250,000 games stay
// within some hundreds of megabytes.
inline constexpr uint64_t kLibraryFileLimit = uint64_t{64} << 20;
inline constexpr size_t kLibraryGameLimit = 250000;

// Never fails: problems end up in `error`.
Library readLibrary(const std::string& path);
