#include "settings/setting_change.h"

#include "app/launcher_state.h"
#include "engine/engine_runs.h"
#include "engine/request_keys.h"
#include "settings/game_settings.h"

void sendSetting(LauncherState& state, const std::string& scope, const std::string& key,
                 const std::optional<std::string>& value) {
  if (!startRequest(state, settingRequest(state, scope, key, value))) return;
  if (!state.captureMode) applySettingChange(state.settings, scope, key, value);
}

void applySettingChange(SettingsModel& model, const std::string& scope, const std::string& key,
                        const std::optional<std::string>& value) {
  std::map<std::string, std::string>& values = scope == kSharedScope ? model.shared : model.games[scope];
  if (value) {
    values.insert_or_assign(key, *value);
  } else {
    values.erase(key);
  }
}

bool settingsLoadWanted(const SettingsModel& model, bool requestRunning) {
  return !model.loaded && !model.loading && !requestRunning && model.error.empty();
}
