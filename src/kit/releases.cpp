/*
 * Builds the arguments of the release check and of the debug symbols run, and turns their results
 * into notes for the page. applyReleaseOutcome serves both the automatic check and the asked-for
 * one: the key decides whether a failure is told and whether a toast is shown. Its one change to
 * KitState is the release page's address, stored when a newer release is reported.
 */
#include "kit/releases.h"

#include <SDL3/SDL.h>

#include "kit/build_kit.h"
#include "library/json.h"

std::vector<std::string> releaseCheckArguments(const KitState& kit) {
  std::vector<std::string> args = {"check-release", "--api", kit.releaseApiUrl, "--current", launcherRelease()};
  if (kit.allowLocal) args.push_back("--allow-local");
  return args;
}

// The names are appended as they stand, so `baseFolder` must end in a separator.
std::string symbolsProgramPath(const std::string& baseFolder) {
  for (const char* name : {"Korvane-launcher.exe", "launcher.exe", "launcher"}) {
    std::string path = baseFolder + name;
    SDL_PathInfo info;
    if (SDL_GetPathInfo(path.c_str(), &info) && info.type == SDL_PATHTYPE_FILE) return path;
  }
  // Reached when none of the names is a file there, so a returned path is no proof that the
  // program exists.
  return baseFolder + "launcher.exe";
}

std::vector<std::string> symbolsArguments(const KitState& kit, const std::string& baseFolder) {
  std::vector<std::string> args = {"symbols", "--exe", symbolsProgramPath(baseFolder), "--url", kit.symbolsUrl};
  // The release list states the archive's digest; nothing is placed before it matches.
  if (!kit.releaseApiUrl.empty()) {
    args.push_back("--api");
    args.push_back(kit.releaseApiUrl);
  }
  if (kit.allowLocal) args.push_back("--allow-local");
  return args;
}

ReleaseOutcome applyReleaseOutcome(KitState& kit, const std::string& key, bool answered, const JsonValue& status,
                                   const std::string& reason, int exitStatus) {
  if (exitStatus != 0 || !answered) {
    // An automatic check never reports a failure.
    if (key == "upd|check") return {CheckNote{reason.empty() ? "The release list could not be read." : reason,
                                              CheckTone::Error}, {}};
    // `note` holds no value here, which differs from a note with empty text: the line on the page
    // is not to change.
    return {};
  }
  const std::string& latest = status.find("latest").asString();
  const JsonValue& newer = status.find("newer");
  // Only a JSON true counts. Anything else, even the text "true", ends in the last return, and
  // releasePageUrl keeps what an earlier check stored.
  if (newer.kind == JsonValue::Bool && newer.boolValue) {
    kit.releasePageUrl = status.find("url").asString();
    ReleaseOutcome outcome{CheckNote{"Release " + latest + " is out (you have " + launcherRelease() +
                                         "). Download it from the release page.",
                                     CheckTone::Accent},
                           {}};
    if (key == "upd|auto") outcome.toast = "Release " + latest + " is out: Settings > Updates has the link";
    return outcome;
  }
  return {CheckNote{latest.empty() ? "No release is listed yet." : "You have the newest release (" + latest + ").",
                    CheckTone::Success},
          {}};
}

CheckNote symbolsOutcome(const std::string& reason, int exitStatus) {
  if (exitStatus != 0) {
    return {reason.empty() ? "The debug information could not be fetched." : reason, CheckTone::Error};
  }
  return {"The launcher's debug information is next to it now.", CheckTone::Success};
}
