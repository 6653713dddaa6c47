/*
 * Starts engine requests for settings and marks the models only once startRequest returns true, so
 * a request that did not start leaves them unchanged.
 */
#include "settings/setting_change.h"

#include "engine/engine_runs.h"
#include "engine/request_keys.h"
#include "settings/game_settings.h"
#include "settings/settings_models.h"

void sendSetting(EngineRuns& runs, const Places& places, SettingsModel& model, const std::string& scope,
                 const std::string& key, const std::optional<std::string>& value) {
  if (!startRequest(runs, settingRequest(places, scope, key, value))) return;
  // In capture mode the model keeps its old value even though the request started.
  if (!runs.captureMode) applySettingChange(model, scope, key, value);
}

void applySettingChange(SettingsModel& model, const std::string& scope, const std::string& key,
                        const std::optional<std::string>& value) {
  // The index operator adds an empty map for a game that had none.
  std::map<std::string, std::string>& values = scope == kSharedScope ? model.shared : model.games[scope];
  if (value) {
    values.insert_or_assign(key, *value);
  } else {
    // With its own value gone, settingValue falls back to the next layer.
    values.erase(key);
  }
}

bool settingsLoadWanted(const SettingsModel& model, bool requestRunning) {
  // An error text blocks loading until it is cleared, so a failure is not repeated endlessly.
  return !model.loaded && !model.loading && !requestRunning && model.error.empty();
}

void startSettingsLoad(EngineRuns& runs, const Places& places, SettingsModel& model) {
  if (startRequest(runs, settingsLoadRequest(places))) model.loading = true;
}

void startOnlineLoad(EngineRuns& runs, const Places& places, OnlineModel& model) {
  if (startRequest(runs, onlineLoadRequest(places))) model.loading = true;
}
