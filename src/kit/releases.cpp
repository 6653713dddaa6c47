#include "kit/releases.h"

#include <SDL3/SDL.h>

#include "app/launcher_state.h"
#include "kit/build_kit.h"
#include "library/json.h"

std::vector<std::string> releaseCheckArguments(const LauncherState& state) {
  std::vector<std::string> args = {"check-release", "--api", state.releaseApiUrl, "--current", launcherRelease()};
  if (state.kitAllowLocal) args.push_back("--allow-local");
  return args;
}

std::string symbolsProgramPath(const std::string& baseFolder) {
  for (const char* name : {"Korvane-launcher.exe", "launcher.exe", "launcher"}) {
    std::string path = baseFolder + name;
    SDL_PathInfo info;
    if (SDL_GetPathInfo(path.c_str(), &info) && info.type == SDL_PATHTYPE_FILE) return path;
  }
  return baseFolder + "launcher.exe";
}

std::vector<std::string> symbolsArguments(const LauncherState& state) {
  std::vector<std::string> args = {"symbols", "--exe", symbolsProgramPath(state.baseFolder), "--url",
                                   state.symbolsUrl};
  // The release list states the archive's digest; nothing is placed before it matches.
  if (!state.releaseApiUrl.empty()) {
    args.push_back("--api");
    args.push_back(state.releaseApiUrl);
  }
  if (state.kitAllowLocal) args.push_back("--allow-local");
  return args;
}

std::string applyReleaseOutcome(LauncherState& state, const std::string& key, bool answered, const JsonValue& status,
                                const std::string& reason, int exitStatus) {
  const Palette& palette = *state.paletteCurrent;
  if (exitStatus != 0 || !answered) {
    // An automatic check never reports a failure.
    if (key == "upd|check") {
      state.checkResults["upd|check"] = {reason.empty() ? "The release list could not be read." : reason,
                                         palette[PalErrorText]};
    }
    return {};
  }
  const std::string& latest = status.find("latest").asString();
  const JsonValue& newer = status.find("newer");
  if (newer.kind == JsonValue::Bool && newer.boolValue) {
    state.releasePageUrl = status.find("url").asString();
    state.checkResults["upd|check"] = {"Release " + latest + " is out (you have " + launcherRelease() +
                                           "). Download it from the release page.",
                                       palette[PalAccentText]};
    if (key == "upd|auto") return "Release " + latest + " is out: Settings > Updates has the link";
    return {};
  }
  state.checkResults["upd|check"] = {
      latest.empty() ? "No release is listed yet." : "You have the newest release (" + latest + ").",
      palette[PalSuccessText]};
  return {};
}

void applySymbolsOutcome(LauncherState& state, const std::string& reason, int exitStatus) {
  const Palette& palette = *state.paletteCurrent;
  if (exitStatus != 0) {
    state.checkResults["sym|get"] = {reason.empty() ? "The debug information could not be fetched." : reason,
                                     palette[PalErrorText]};
  } else {
    state.checkResults["sym|get"] = {"The launcher's debug information is next to it now.", palette[PalSuccessText]};
  }
}
