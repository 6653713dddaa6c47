/*
 * Turns library.json into a Library of game records. readLibrary checks the file's size, loads it
 * and parses it with a sink, so each entry of "games" goes through readGameEntry while the file is
 * still being read. The other fields are then taken from the remaining tree, and the games are
 * sorted last. readLibraryDocument does the same from a tree that is already complete. Missing or
 * wrongly typed fields become empty or default values; failures to load or parse come back as a
 * Library with only its error set.
 */
#include "library/library_file.h"

#include <SDL3/SDL.h>

#include <algorithm>
#include <string>

#include "library/json.h"

// A missing or unknown name gives Other, so a state this program does not know still loads.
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

// Anything but an array has no items and gives an empty list; an item that is not a string becomes
// an empty one.
std::vector<std::string> stringList(const JsonValue& array) {
  std::vector<std::string> out;
  for (const JsonValue& item : array.items) out.push_back(item.asString());
  return out;
}

std::map<std::string, std::string> slotMap(const JsonValue& object) {
  std::map<std::string, std::string> out;
  for (const char* slot : kFileSlots) {
    const JsonValue& v = object.find(slot);
    // A slot that is absent or null gets no entry, while an empty string does, so the map can tell
    // the two apart.
    if (v.present()) out[slot] = v.asString();
  }
  return out;
}

}  // namespace

// A record without details answers with one shared, empty object, so readers need no null check.
// It is the same object for all such records and must not be changed.
const GameDetails& GameEntry::details() const {
  static const GameDetails none;
  return more ? *more : none;
}

// Copy on write: after b = a both records point to one object, and the first b.editDetails() gives
// b its own copy while a keeps the old one. A reference got from details() earlier may therefore
// still show the old values.
GameDetails& GameEntry::editDetails() {
  if (!more) more = std::make_shared<GameDetails>();
  // Copies share the details they were made with; a change is this record's alone.
  else if (more.use_count() > 1) more = std::make_shared<GameDetails>(*more);
  return *more;
}

// The record takes the numbers, flags, id and title, and everything else is gathered in `d`, which
// is attached at the end only if something in it was set. Calls itself for the children.
GameEntry readGameEntry(const JsonValue& v) {
  GameEntry g;
  GameDetails d;
  g.id = v.find("id").asString();
  g.title = v.find("title").asString();
  g.year = v.find("year").asInt();
  g.order = v.find("order").asInt();
  d.readmeState = v.find("readme_state").asString();
  g.supported = v.find("supported").asBool();
  g.state = gameStateFromString(v.find("state").asString());
  d.reason = v.find("reason").asString();
  g.untested = v.find("untested").asBool();
  g.digital = v.find("digital").asBool();
  d.titleId = v.find("title_id").asString();
  d.version = v.find("version").asString();
  d.needsUpdate = v.find("needs_update").asString();
  const std::string& program = v.find("program").asString();
  // Assigned only when the file names one, so that the default of GameDetails survives an empty or
  // missing field.
  if (!program.empty()) d.program = program;
  const JsonValue& files = v.find("files");
  d.discFile = files.find("disc").asString();
  d.updateFile = files.find("update").asString();
  d.programFile = files.find("eboot").asString();
  d.savesFile = files.find("saves").asString();
  d.overrides = slotMap(v.find("overrides"));
  d.sources = slotMap(v.find("sources"));
  d.suggested = slotMap(v.find("suggested"));
  const JsonValue& check = v.find("eboot_check");
  d.programCheckLevel = check.find("level").asString();
  d.programCheckTag = check.find("tag").asString();
  d.programCheckMessage = check.find("message").asString();
  const JsonValue& art = v.find("art");
  d.icon = art.find("icon").asString();
  d.background = art.find("background").asString();
  const JsonValue& cover = v.find("igdb");
  g.coverServiceGame = cover.find("game").asInt64();
  d.coverServiceCover = cover.find("cover").asString();
  d.coverServiceArtwork = cover.find("artwork").asString();
  const JsonValue& build = v.find("build");
  // The flag records that the object is there, even if all its fields are empty.
  if (build.present()) {
    g.hasBuild = true;
    d.buildProgram = build.find("exe").asString();
    d.buildPortVersion = build.find("port_version").asString();
    d.buildProgramDigest = build.find("exe_sha256").asString();
    d.builtAt = build.find("built_at").asString();
    d.buildRelease = build.find("release").asString();
    d.buildDebugInfo = build.find("debug_info").asString();
    d.buildDebugFile = build.find("debug_file").asString();
  }
  d.playability = v.find("playability").asString();
  d.playabilityNote = v.find("playability_note").asString();
  d.playabilityCheck = v.find("playability_checked").asString();
  const JsonValue& update = v.find("update_check");
  d.updateCheckLevel = update.find("level").asString();
  d.updateCheckTag = update.find("tag").asString();
  d.updateCheckMessage = update.find("message").asString();
  const JsonValue& estimate = v.find("estimate");
  // As with the build, the flag tells a missing estimate from one of zero minutes.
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
    d.lastStarted = play.find("last_started").asString();
    g.lastPlaySeconds = play.find("last_seconds").asInt64();
  }
  // A game whose details are all defaults allocates nothing, and details() answers for it. `d` has
  // been moved from after this line, so every field of it must be read above.
  if (!(d == GameDetails())) g.more = std::make_shared<GameDetails>(std::move(d));
  const JsonValue& children = v.find("children");
  if (children.kind == JsonValue::Array) {
    g.children.reserve(children.items.size());
    // The recursion goes no deeper than the tree does, which the JSON reader limits.
    for (const JsonValue& child : children.items) g.children.push_back(readGameEntry(child));
    std::sort(g.children.begin(), g.children.end(),
              [](const GameEntry& a, const GameEntry& b) { return a.order < b.order; });
  }
  return g;
}

namespace {

// Works on a complete tree and on the one readLibrary gets, where "games" is only an empty array;
// it does not touch lib.games.
void readEverythingButGames(const JsonValue& root, Library& lib) {
  lib.portVersion = root.find("port_version").asString();
  lib.generated = root.find("generated").asString();
  const JsonValue& loc = root.find("locations");
  lib.libraryFolders = stringList(loc.find("library_folders"));
  lib.excluded = stringList(loc.find("excluded"));
  lib.emulatorFolders = stringList(loc.find("rpcs3_folders"));
  // On unless the file says otherwise; the other fields here fall back to empty or off.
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
  // The setting must be read before this point: while it is off, the projects in the file are not
  // loaded at all.
  if (lib.unofficialEnabled) {
    for (const JsonValue& item : root.find("unofficial").items) {
      UnofficialProject u;
      u.id = item.find("id").asString();
      // An entry without an id is left out, and the rest of the list still loads.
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
  for (const JsonValue& item : root.find("scan_problems").items) {
    if (!item.asString().empty()) lib.scanProblems.push_back(item.asString());
  }
}

// Games with equal order keep their order in the file; a list the engine
// wrote in order is left as it is.
void sortGames(Library& lib) {
  auto before = [](const GameEntry& a, const GameEntry& b) { return a.order < b.order; };
  // The check is one pass over the list and spares a sorted one the work of stable_sort.
  if (!std::is_sorted(lib.games.begin(), lib.games.end(), before)) {
    std::stable_sort(lib.games.begin(), lib.games.end(), before);
  }
  // Taken from the final list, so it has to come after all games have been added.
  lib.noGames = lib.games.empty();
}

}  // namespace

Library readLibraryDocument(const JsonValue& root) {
  Library lib;
  readEverythingButGames(root, lib);
  const JsonValue& games = root.find("games");
  // A missing "games" reads as the shared null value, which has no items, and leaves the list
  // empty.
  lib.games.reserve(games.items.size());
  for (const JsonValue& item : games.items) lib.games.push_back(readGameEntry(item));
  sortGames(lib);
  return lib;
}

Library readLibrary(const std::string& path) {
  // A larger file, or more games, would take more memory than a library
  // should; refused before they are read.
  SDL_PathInfo info;
  // A file of exactly the limit is still read. When the path cannot be queried, the load below
  // fails or succeeds on its own and reports the error.
  if (SDL_GetPathInfo(path.c_str(), &info) && info.size > kLibraryFileLimit) {
    Library lib;
    // The shift by 20 turns bytes into units of 1024 * 1024.
    lib.error = "library.json is too large (over " + std::to_string(kLibraryFileLimit >> 20) + " MB)";
    return lib;
  }
  size_t size = 0;
  // The buffer belongs to this function and must be released with SDL_free on each path that
  // follows a successful load.
  void* data = SDL_LoadFile(path.c_str(), &size);
  if (!data) {
    Library lib;
    lib.error = "Could not read " + path;
    return lib;
  }
  // Each game becomes its record as soon as it is read, so the games are never
  // held as a tree, and the list is made as long as it will be at once.
  Library lib;
  JsonItemSink games;
  games.key = "games";
  games.count = [&lib](size_t count) -> std::string {
    // The comparison after the parse looks for exactly this message, so the two texts must change
    // together.
    if (count > kLibraryGameLimit) return "too many games";
    // Reserved from the scanned count, so the records are not moved again and again while the list
    // grows.
    lib.games.reserve(count);
    return {};
  };
  // Captures `lib` by reference, so `lib` has to outlive the parse; the record is built before the
  // item is dropped.
  games.item = [&lib](JsonValue& item) { lib.games.push_back(readGameEntry(item)); };
  JsonValue root;
  std::string error;
  // SDL_LoadFile ends the buffer with a zero byte, as the parser needs.
  bool ok = parseJson(std::string_view(static_cast<const char*>(data), size), root, error, games);
  // Freed before the result is looked at, which covers both outcomes; the tree and the error hold
  // their own copies of the text.
  SDL_free(data);
  if (!ok) {
    // A fresh Library, because `lib` may already hold the games read before the error and a
    // partial list must not be shown as the whole.
    Library failed;
    failed.error = error == "too many games"
                       ? "library.json holds too many games (over " + std::to_string(kLibraryGameLimit) + ")"
                       : "library.json is not valid JSON (" + error + ")";
    return failed;
  }
  // Only now is the tree complete. If the file has no "games" array the sink was never called, and
  // sortGames marks the library as having no games.
  readEverythingButGames(root, lib);
  sortGames(lib);
  return lib;
}
