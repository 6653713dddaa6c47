#include "app/command_line.h"

#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "build_config.h"
#include "language/languages.h"

namespace {

constexpr const char* kUsage =
    "usage: launcher [--play ID] [--library FILE] [--engine \"CMD\"] [--data DIR] [--shared-dir DIR] "
    "[--kit-root DIR] [--kit-url URL] [--release-api URL] [--symbols-url URL] [--kit-allow-local] "
    "[--screenshot OUT.png --screen library|details|add|settings|locations|files|about|sidebar|kit "
    "[--kit-state S] [--select ID] [--size WxH] [--progress F] [--replay FILE] [--live SECONDS] "
    "[--scroll PX] [--keys up,down,left,right,enter,esc,tab,f10,...]] [--theme system|light|dark] "
    "[--language system|CODE]\n";

std::string* stringField(LaunchOptions& o, const char* name) {
  struct Field {
    const char* name;
    std::string LaunchOptions::* field;
  };
  static const Field kFields[] = {
      {"--screenshot", &LaunchOptions::screenshotFile}, {"--screen", &LaunchOptions::screen},
      {"--select", &LaunchOptions::selectId},           {"--library", &LaunchOptions::libraryFile},
      {"--replay", &LaunchOptions::replayFile},         {"--fonts", &LaunchOptions::fontsFolder},
      {"--engine", &LaunchOptions::engineCommandString}, {"--keys", &LaunchOptions::keys},
      {"--shared-dir", &LaunchOptions::sharedFolder},   {"--kit-root", &LaunchOptions::kitRoot},
      {"--kit-url", &LaunchOptions::kitUrl},            {"--release-api", &LaunchOptions::releaseApiUrl},
      {"--symbols-url", &LaunchOptions::symbolsUrl},    {"--kit-state", &LaunchOptions::kitState},
      {"--linux-dialog", &LaunchOptions::linuxDialog},  {"--data", &LaunchOptions::dataFolder},
      {"--languages", &LaunchOptions::languagesFolder},
  };
  for (const Field& f : kFields) {
    if (std::strcmp(name, f.name) == 0) return &(o.*f.field);
  }
  return nullptr;
}

}  // namespace

bool parseCommandLine(int argc, char** argv, LaunchOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--kit-allow-local") == 0) {
      o.kitAllowLocal = true;
      continue;
    }
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    bool isPlay = std::strcmp(arg, "--play") == 0;
    if (!value || value[0] == '\0' || std::strncmp(value, "--", 2) == 0) {
      std::fprintf(stderr, "%s: %s\n", arg, isPlay ? "give one game ID" : "give a value");
      return false;
    }
    ++i;
    if (isPlay) {
      if (!o.playId.empty() || value[0] == '-') {
        std::fputs("--play: give one game ID\n", stderr);
        return false;
      }
      o.playId = value;
    } else if (std::strcmp(arg, "--size") == 0) {
      std::sscanf(value, "%dx%d", &o.windowWidth, &o.windowHeight);
    } else if (std::strcmp(arg, "--progress") == 0) {
      o.progress = static_cast<float>(std::atof(value));
    } else if (std::strcmp(arg, "--scroll") == 0) {
      o.scroll = static_cast<float>(std::atof(value));
    } else if (std::strcmp(arg, "--live") == 0) {
      o.live = true;
      o.liveSeconds = std::atoi(value);
    } else if (std::strcmp(arg, "--theme") == 0) {
      o.theme = value;
      if (o.theme != "system" && o.theme != "light" && o.theme != "dark") {
        std::fputs("--theme: system, light or dark\n", stderr);
        return false;
      }
    } else if (std::strcmp(arg, "--language") == 0) {
      o.language = value;
      if (o.language != kFollowSystem && o.language != kPseudoLanguage && !findLanguage(o.language)) {
        std::string codes;
        for (const LanguageInfo& l : kLanguages) codes += std::string(codes.empty() ? "" : ", ") + l.code;
        std::fprintf(stderr, "--language: system, %s or %s\n", codes.c_str(), kPseudoLanguage);
        return false;
      }
    } else if (std::string* field = stringField(o, arg)) {
      *field = value;
    } else {
      std::fputs(kUsage, stderr);
      return false;
    }
  }
  return true;
}

std::vector<std::string> splitEngineCommand(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  bool started = false;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      started = true;
    } else if (c == ' ' && !quoted) {
      if (started) words.push_back(word);
      word.clear();
      started = false;
      quoted = false;
    } else {
      word += c;
      started = true;
    }
  }
  if (started) words.push_back(word);
  return words;
}

bool isRegularFile(const std::string& path) {
  SDL_PathInfo info;
  return SDL_GetPathInfo(path.c_str(), &info) && info.type == SDL_PATHTYPE_FILE;
}

std::vector<std::string> findEngineCommand(const LaunchOptions& options, const std::string& baseFolder) {
  std::string command = options.engineCommandString;
  if (command.empty()) {
    const char* env = SDL_getenv("KV_LAUNCHER_ENGINE");
    if (env && env[0]) command = env;
  }
  if (!command.empty()) return splitEngineCommand(command);
  if (!baseFolder.empty()) {
    for (const char* interpreter : {"pythonw.exe", "python.exe"}) {
      std::string path = baseFolder + "python\\" + interpreter;
      if (isRegularFile(path)) return {path, baseFolder + "tools\\release\\catalog.py"};
    }
  }
  return {"python3", "tools/release/catalog.py"};
}

void applyWindowDefaults(LaunchOptions& o, const std::string& baseFolder, const std::string& storageFolder) {
  if (o.kitRoot.empty()) o.kitRoot = storageFolder.empty() ? "." : storageFolder;
  const std::string tag = "launcher-v" KV_RELEASE;
  if (o.kitUrl.empty()) o.kitUrl = KV_RELEASE_DOWNLOAD_BASE "/" + tag + "/Korvane-" KV_RELEASE "-Windows-x64.zip";
  if (o.releaseApiUrl.empty()) o.releaseApiUrl = KV_RELEASE_API_URL;
  if (o.symbolsUrl.empty())
    o.symbolsUrl = KV_RELEASE_DOWNLOAD_BASE "/" + tag + "/Korvane-" KV_RELEASE "-launcher-symbols.zip";
  if (o.fontsFolder.empty()) {
    SDL_PathInfo info;
    std::string probe = baseFolder + "fonts" + "/AdwaitaSans-Regular.ttf";
    o.fontsFolder = SDL_GetPathInfo(probe.c_str(), &info) ? baseFolder + "fonts" : "fonts";
  }
  if (o.languagesFolder.empty()) {
    SDL_PathInfo info;
    const std::string beside = baseFolder + "languages";
    o.languagesFolder = SDL_GetPathInfo(beside.c_str(), &info) ? beside : "languages";
  }
}
