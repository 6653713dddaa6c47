// The command line: options, the engine command and the default locations.
#pragma once

#include <string>
#include <vector>

struct LaunchOptions {
  std::string playId;
  std::string libraryFile;
  std::string engineCommandString;
  std::string dataFolder;
  std::string sharedFolder;
  std::string kitRoot;
  std::string kitUrl;
  std::string releaseApiUrl;
  std::string symbolsUrl;
  bool kitAllowLocal = false;
  std::string screenshotFile;
  std::string screen = "library";
  std::string kitState;
  std::string selectId;
  int windowWidth = 1280;
  int windowHeight = 720;
  float progress = -1.0f;
  std::string replayFile;
  int liveSeconds = 0;
  bool live = false;
  float scroll = -1.0f;
  std::string keys;
  std::string theme;
  std::string fontsFolder;
  // For this run only, like the theme: kFollowSystem, a language's code or the pseudo-language.
  std::string language;
  std::string languagesFolder;
  std::string linuxDialog;
};

inline constexpr int kExitStartupFailure = 90;
inline constexpr int kExitCommandLine = 91;

// Returns false after printing the message; the caller exits with 91.
// `options` arrives with its defaults (the library path among them).
bool parseCommandLine(int argc, char** argv, LaunchOptions& options);

std::vector<std::string> splitEngineCommand(const std::string& text);

// `baseFolder` ends in the path separator, or is empty when unknown.
std::vector<std::string> findEngineCommand(const LaunchOptions& options, const std::string& baseFolder);

// The defaults applied after the play-only check: kit root (in the storage
// folder), the release addresses and the fonts and languages folders (beside
// the program).
void applyWindowDefaults(LaunchOptions& options, const std::string& baseFolder, const std::string& storageFolder);

bool isRegularFile(const std::string& path);
