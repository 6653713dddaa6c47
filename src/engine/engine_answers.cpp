#include "engine/engine_answers.h"

#include <utility>

#include "app/launcher_state.h"
#include "engine/engine_runs.h"
#include "library/game_status.h"
#include "library/json.h"
#include "library/output_folders.h"

namespace {

std::map<std::string, std::string> stringMembers(const JsonValue& object) {
  std::map<std::string, std::string> values;
  if (object.kind != JsonValue::Object) return values;
  for (const auto& [name, value] : object.members) values.insert_or_assign(name, value.asString());
  return values;
}

}  // namespace

// A warning line before the document may hold a "{" of its own.
bool readAnswerDocument(const std::string& output, JsonValue& document) {
  size_t start = output.rfind('{', 0) == 0 ? 0 : output.find("\n{");
  if (start == std::string::npos) return false;
  if (output[start] == '\n') ++start;
  std::string error;
  // The string's own terminating zero follows the view, as the reader needs.
  return parseJson(std::string_view(output).substr(start), document, error);
}

void reloadLibrary(LauncherState& state) {
  Library fresh = readLibrary(state.libraryPath);
  if (!fresh.error.empty()) {
    showToast(state, "Could not reload the library: " + fresh.error);
    return;
  }
  std::vector<GameEntry>& old = state.library.games;
  std::string selectedId;
  if (state.selectedIndex >= 0 && static_cast<size_t>(state.selectedIndex) < old.size()) {
    selectedId = old[static_cast<size_t>(state.selectedIndex)].id;
  }
  for (GameEntry& entry : fresh.games) {
    entry.colourFraction = initialColourFraction(entry.state);
    for (GameEntry& previous : old) {
      if (previous.id == entry.id) moveCoverArt(previous, entry);
    }
  }
  // The pictures of games that left the library.
  for (GameEntry& previous : old) releaseCoverTextures(previous);
  state.library = std::move(fresh);
  const std::vector<GameEntry>& games = state.library.games;
  for (size_t i = 0; i < games.size(); ++i) {
    if (games[i].id == selectedId) state.selectedIndex = static_cast<int>(i);
  }
  state.gamesFolder = gamesFolderOf(state.library, state.libraryPath);
}

void readSettingsAnswer(LauncherState& state, const std::string& output) {
  JsonValue document;
  if (!readAnswerDocument(output, document)) {
    state.settings.loading = false;
    state.settings.error = kUnreadableAnswer;
    return;
  }
  SettingsModel fresh;
  fresh.loaded = true;
  fresh.sharedFolder = document.find("shared_folder").asString();
  fresh.defaults = stringMembers(document.find("defaults"));
  fresh.shared = stringMembers(document.find("shared"));
  const JsonValue& games = document.find("games");
  if (games.kind == JsonValue::Object) {
    for (const auto& [id, values] : games.members) {
      if (values.kind != JsonValue::Object) continue;
      for (const auto& [name, value] : values.members) fresh.games[id].insert_or_assign(name, value.asString());
    }
  }
  state.settings = std::move(fresh);
}

bool readOnlineAnswer(LauncherState& state, const std::string& output, bool keepTyped) {
  JsonValue document;
  if (!readAnswerDocument(output, document)) return false;
  OnlineModel& model = state.online;
  model.loaded = true;
  model.loading = false;
  model.error.clear();
  model.folder = document.find("folder").asString();
  const JsonValue& method = document.find("method");
  model.method = method.kind == JsonValue::String ? method.text : "off";
  const JsonValue& repsn = document.find("repsn");
  model.server = repsn.find("server").asString();
  model.playerName = repsn.find("name").asString();
  const JsonValue& community = document.find("community");
  model.activePreset = community.find("active").asString();
  model.presets.clear();
  const JsonValue& presets = community.find("presets");
  if (presets.kind == JsonValue::Array) {
    for (const JsonValue& item : presets.items) {
      model.presets.push_back({item.find("name").asString(), item.find("address").asString(),
                               item.find("player_name").asString()});
    }
  }
  OnlineFields& fields = state.onlineFields;
  if (!keepTyped || fields.server[0] == '\0') setTextField(fields.server, model.server);
  if (!keepTyped || fields.name[0] == '\0') setTextField(fields.name, model.playerName);
  return true;
}
