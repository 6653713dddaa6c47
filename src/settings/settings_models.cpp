/*
 * Turns the engine's output into the settings and online models. Both readers parse the whole
 * document before touching the values they hold, so an unreadable answer leaves those values
 * alone. The settings reader then swaps in a complete new model, while the online reader updates
 * its model in place and may also fill the typed fields.
 */
#include "settings/settings_models.h"

#include <utility>

#include "engine/engine_answers.h"
#include "library/json.h"

namespace {

std::map<std::string, std::string> stringMembers(const JsonValue& object) {
  std::map<std::string, std::string> values;
  if (object.kind != JsonValue::Object) return values;
  for (const auto& [name, value] : object.members) values.insert_or_assign(name, value.asString());
  return values;
}

}  // namespace

// Clears `loading` on both paths; on failure only `loading` and `error` change.
void readSettingsAnswer(SettingsModel& model, const std::string& output) {
  JsonValue document;
  if (!readAnswerDocument(output, document)) {
    model.loading = false;
    model.error = kUnreadableAnswer;
    return;
  }
  // Starting from an empty model drops keys the engine no longer reports and resets `loading` and
  // `error` through their defaults.
  SettingsModel fresh;
  fresh.loaded = true;
  fresh.sharedFolder = document.find("shared_folder").asString();
  fresh.defaults = stringMembers(document.find("defaults"));
  fresh.shared = stringMembers(document.find("shared"));
  const JsonValue& games = document.find("games");
  if (games.kind == JsonValue::Object) {
    for (const auto& [id, values] : games.members) {
      if (values.kind != JsonValue::Object) continue;
      // `games[id]` is created here, so a game with an empty object gets no entry.
      for (const auto& [name, value] : values.members) fresh.games[id].insert_or_assign(name, value.asString());
    }
  }
  model = std::move(fresh);
}

bool readOnlineAnswer(OnlineModel& model, OnlineFields& fields, const std::string& output, bool keepTyped) {
  JsonValue document;
  if (!readAnswerDocument(output, document)) return false;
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
  // With `keepTyped`, text the user has already typed survives the answer and only an empty field
  // is filled.
  if (!keepTyped || fields.server[0] == '\0') setTextField(fields.server, model.server);
  if (!keepTyped || fields.name[0] == '\0') setTextField(fields.name, model.playerName);
  return true;
}
