#include "engine/request_keys.h"

#include "app/launcher_state.h"
#include "engine/engine_runs.h"

namespace {

RequestCall onlineChange(const LauncherState& state, std::string key, const std::vector<std::string>& options) {
  RequestCall call{std::move(key), {"set-online"}};
  appendSharedFolder(state, call.args);
  call.args.insert(call.args.end(), options.begin(), options.end());
  return call;
}

}  // namespace

bool startRequest(LauncherState& state, const RequestCall& call) { return startRequest(state, call.key, call.args); }

RequestCall settingsLoadRequest(const LauncherState& state) {
  RequestCall call{"s|load", {"get-settings"}};
  appendDataFolder(state, call.args);
  return call;
}

RequestCall settingRequest(const LauncherState& state, const std::string& scope, const std::string& name,
                           const std::optional<std::string>& value) {
  RequestCall call{"s|" + scope + "|" + name, {"set-setting"}};
  appendDataFolder(state, call.args);
  if (scope == "shared") {
    call.args.push_back("--shared");
  } else {
    call.args.push_back("--game");
    call.args.push_back(scope);
  }
  call.args.push_back(name);
  call.args.push_back(value ? *value : "--unset");
  return call;
}

RequestCall onlineLoadRequest(const LauncherState& state) {
  RequestCall call{"o|load", {"get-online"}};
  appendSharedFolder(state, call.args);
  return call;
}

RequestCall onlineMethodRequest(const LauncherState& state, const std::string& method) {
  return onlineChange(state, "o|method", {"--method", method});
}

RequestCall onlineRepsnRequest(const LauncherState& state, const std::string& server, const std::string& name) {
  std::vector<std::string> options;
  if (!server.empty()) options.insert(options.end(), {"--server", server});
  if (!name.empty()) options.insert(options.end(), {"--name", name});
  return onlineChange(state, "o|repsn", options);
}

RequestCall onlinePresetUseRequest(const LauncherState& state, const std::string& preset) {
  return onlineChange(state, "o|p|" + preset, {"--active", preset});
}

RequestCall onlinePresetRemoveRequest(const LauncherState& state, const std::string& preset) {
  return onlineChange(state, "o|p|" + preset, {"--delete-preset", preset});
}

RequestCall onlineAddRequest(const LauncherState& state, const std::string& preset, const std::string& address) {
  std::vector<std::string> options = {"--preset", preset, "--address", address};
  if (state.online.presets.empty()) options.insert(options.end(), {"--active", preset});
  return onlineChange(state, "o|add", options);
}

RequestCall firstScanRequest(const LauncherState& state) {
  return {"l|first_scan", {"scan", "--library", state.libraryPath, "--find-rpcs3"}};
}

RequestCall preferenceRequest(const LauncherState& state, const std::string& name, const std::string& value) {
  return {"l|" + name, {"set-pref", "--library", state.libraryPath, name, value}};
}

RequestCall switchPreferenceRequest(const LauncherState& state, const std::string& name, bool on) {
  return preferenceRequest(state, name, on ? "on" : "off");
}

RequestCall locationRequest(const LauncherState& state, const std::string& name, const std::string& value,
                            const std::string& flag) {
  RequestCall call{"l|" + name, {"set-location", "--library", state.libraryPath, name}};
  if (flag == "--reset") {
    call.args.push_back("--reset");
    return call;
  }
  call.args.push_back(value);
  if (!flag.empty()) call.args.push_back(flag);
  return call;
}

RequestCall unofficialSetRequest(const LauncherState& state, const std::string& id, const std::string& program) {
  return {"u|" + id, {"unofficial-set", "--library", state.libraryPath, "--game", id, program}};
}

RequestCall unofficialClearRequest(const LauncherState& state, const std::string& id) {
  return {"u|" + id, {"unofficial-clear", "--library", state.libraryPath, "--game", id}};
}

RequestCall overrideRequest(const LauncherState& state, const std::string& id, const std::string& slot,
                            const std::string& path) {
  return {"g|" + id + "|" + slot, {"override", "--library", state.libraryPath, "--game", id, "--slot", slot, path}};
}

RequestCall clearOverrideRequest(const LauncherState& state, const std::string& id, const std::string& slot) {
  return {"g|" + id + "|" + slot, {"clear-override", "--library", state.libraryPath, "--game", id, "--slot", slot}};
}

void startSettingsLoad(LauncherState& state) {
  if (startRequest(state, settingsLoadRequest(state))) state.settings.loading = true;
}

void startOnlineLoad(LauncherState& state) {
  if (startRequest(state, onlineLoadRequest(state))) state.online.loading = true;
}
