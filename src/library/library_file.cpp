#include "library/library_file.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <string>

#include "library/json.h"

GameState gameStateFromString(const std::string& text) {
  static const std::pair<const char*, GameState> kStates[] = {
      {"wrong_version", GameState::WrongVersion}, {"not_ported", GameState::NotPorted},
      {"ready_to_build", GameState::ReadyToBuild}, {"building", GameState::Building},
      {"built", GameState::Built},                 {"port_updated", GameState::PortUpdated},
      {"needs_attention", GameState::NeedsAttention},
  };
  for (const auto& [name, state] : kStates) {
    if (text == name) return state;
  }
  return GameState::Other;
}

namespace {

std::vector<std::string> stringList(const JsonValue& array) {
  std::vector<std::string> out;
  for (const JsonValue& item : array.items) out.push_back(item.asString());
  return out;
}

std::map<std::string, std::string> slotMap(const JsonValue& object) {
  std::map<std::string, std::string> out;
  for (const char* slot : kFileSlots) {
    const JsonValue& v = object.find(slot);
    if (v.present()) out[slot] = v.asString();
  }
  return out;
}

}  // namespace

GameEntry readGameEntry(const JsonValue& v) {
  GameEntry g;
  g.id = v.find("id").asString();
  g.title = v.find("title").asString();
  g.year = v.find("year").asInt();
  g.order = v.find("order").asInt();
  g.readmeState = v.find("readme_state").asString();
  g.supported = v.find("supported").asBool();
  g.state = gameStateFromString(v.find("state").asString());
  g.reason = v.find("reason").asString();
  g.untested = v.find("untested").asBool();
  g.digital = v.find("digital").asBool();
  g.titleId = v.find("title_id").asString();
  g.version = v.find("version").asString();
  g.needsUpdate = v.find("needs_update").asString();
  const std::string& program = v.find("program").asString();
  if (!program.empty()) g.program = program;
  const JsonValue& files = v.find("files");
  g.discFile = files.find("disc").asString();
  g.updateFile = files.find("update").asString();
  g.programFile = files.find("eboot").asString();
  g.savesFile = files.find("saves").asString();
  g.overrides = slotMap(v.find("overrides"));
  g.sources = slotMap(v.find("sources"));
  g.suggested = slotMap(v.find("suggested"));
  const JsonValue& check = v.find("eboot_check");
  g.programCheckLevel = check.find("level").asString();
  g.programCheckTag = check.find("tag").asString();
  g.programCheckMessage = check.find("message").asString();
  const JsonValue& art = v.find("art");
  g.icon = art.find("icon").asString();
  g.background = art.find("background").asString();
  const JsonValue& cover = v.find("igdb");
  g.coverServiceGame = cover.find("game").asInt64();
  g.coverServiceCover = cover.find("cover").asString();
  g.coverServiceArtwork = cover.find("artwork").asString();
  const JsonValue& build = v.find("build");
  if (build.present()) {
    g.hasBuild = true;
    g.buildProgram = build.find("exe").asString();
    g.buildPortVersion = build.find("port_version").asString();
    g.buildProgramDigest = build.find("exe_sha256").asString();
    g.builtAt = build.find("built_at").asString();
    g.buildRelease = build.find("release").asString();
    g.buildDebugInfo = build.find("debug_info").asString();
    g.buildDebugFile = build.find("debug_file").asString();
  }
  g.playability = v.find("playability").asString();
  g.playabilityNote = v.find("playability_note").asString();
  g.playabilityCheck = v.find("playability_checked").asString();
  const JsonValue& update = v.find("update_check");
  g.updateCheckLevel = update.find("level").asString();
  g.updateCheckTag = update.find("tag").asString();
  g.updateCheckMessage = update.find("message").asString();
  const JsonValue& estimate = v.find("estimate");
  if (estimate.present()) {
    g.hasEstimate = true;
    g.estimateMinutes = estimate.find("minutes").asInt();
    g.estimateDiskGb = estimate.find("disk_gb").asFloat();
  }
  const JsonValue& play = v.find("play");
  if (play.present()) {
    g.hasPlay = true;
    g.playSeconds = play.find("total_seconds").asInt64();
    g.playRuns = play.find("runs").asInt();
    g.lastStarted = play.find("last_started").asString();
    g.lastPlaySeconds = play.find("last_seconds").asInt64();
  }
  const JsonValue& children = v.find("children");
  if (children.kind == JsonValue::Array) {
    for (const JsonValue& child : children.items) g.children.push_back(readGameEntry(child));
    std::sort(g.children.begin(), g.children.end(),
              [](const GameEntry& a, const GameEntry& b) { return a.order < b.order; });
  }
  return g;
}

Library readLibraryDocument(const JsonValue& root) {
  Library lib;
  lib.portVersion = root.find("port_version").asString();
  lib.generated = root.find("generated").asString();
  const JsonValue& loc = root.find("locations");
  lib.libraryFolders = stringList(loc.find("library_folders"));
  lib.excluded = stringList(loc.find("excluded"));
  lib.emulatorFolders = stringList(loc.find("rpcs3_folders"));
  lib.emulatorAutoSearch = loc.find("rpcs3_auto").asBool(true);
  lib.buildFolder = loc.find("build").asString();
  lib.savesFolder = loc.find("saves").asString();
  lib.logsFolder = loc.find("logs").asString();
  lib.artCacheFolder = loc.find("art_cache").asString();
  const JsonValue& prefs = root.find("prefs");
  lib.themePreference = prefs.find("theme").asString();
  lib.debugInfoPreference = prefs.find("debug_info").asString();
  lib.updateCheckPreference = prefs.find("update_check").asString();
  lib.interfaceSizePreference = prefs.find("interface_size").asString();
  lib.unofficialEnabled = prefs.find("unofficial").asString() == "on";
  lib.librarySortPreference = prefs.find("library_sort").asString();
  lib.languagePreference = prefs.find("language").asString();
  if (lib.unofficialEnabled) {
    for (const JsonValue& item : root.find("unofficial").items) {
      UnofficialProject u;
      u.id = item.find("id").asString();
      if (u.id.empty()) continue;
      u.title = item.find("title").asString();
      u.project = item.find("project").asString();
      u.url = item.find("url").asString();
      u.licence = item.find("licence").asString();
      u.exeName = item.find("exe_name").asString();
      u.layout = item.find("layout").asString();
      u.requiresText = item.find("requires").asString();
      u.exe = item.find("exe").asString();
      u.state = item.find("state").asString();
      u.reason = item.find("reason").asString();
      u.warning = item.find("warning").asString();
      lib.unofficialProjects.push_back(std::move(u));
    }
  }
  for (const JsonValue& item : root.find("games").items) lib.games.push_back(readGameEntry(item));
  for (const JsonValue& item : root.find("scan_problems").items) {
    if (!item.asString().empty()) lib.scanProblems.push_back(item.asString());
  }
  std::stable_sort(lib.games.begin(), lib.games.end(),
                   [](const GameEntry& a, const GameEntry& b) { return a.order < b.order; });
  lib.noGames = lib.games.empty();
  return lib;
}

Library readLibrary(const std::string& path) {
  // Read whole and parsed into a tree many times its size, so a runaway file
  // is refused before it is read.
  SDL_PathInfo info;
  if (SDL_GetPathInfo(path.c_str(), &info) && info.size > kLibraryFileLimit) {
    Library lib;
    lib.error = "library.json is too large (over " + std::to_string(kLibraryFileLimit >> 20) + " MB)";
    return lib;
  }
  size_t size = 0;
  void* data = SDL_LoadFile(path.c_str(), &size);
  if (!data) {
    Library lib;
    lib.error = "Could not read " + path;
    return lib;
  }
  JsonValue root;
  std::string error;
  // SDL_LoadFile ends the buffer with a zero byte, as the parser needs.
  bool ok = parseJson(std::string_view(static_cast<const char*>(data), size), root, error);
  SDL_free(data);
  if (!ok) {
    Library lib;
    lib.error = "library.json is not valid JSON (" + error + ")";
    return lib;
  }
  return readLibraryDocument(root);
}
