// Every request the launcher sends: its key and the engine arguments that
// follow the engine command. The pages start them with startRequest(call).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct LauncherState;

struct RequestCall {
  std::string key;
  std::vector<std::string> args;
};

bool startRequest(LauncherState& state, const RequestCall& call);

RequestCall settingsLoadRequest(const LauncherState& state);
// scope "shared" or a game id; no value: back to the layer below.
RequestCall settingRequest(const LauncherState& state, const std::string& scope, const std::string& name,
                           const std::optional<std::string>& value);

RequestCall onlineLoadRequest(const LauncherState& state);
RequestCall onlineMethodRequest(const LauncherState& state, const std::string& method);
// Empty texts are left out.
RequestCall onlineRepsnRequest(const LauncherState& state, const std::string& server, const std::string& name);
RequestCall onlinePresetUseRequest(const LauncherState& state, const std::string& preset);
RequestCall onlinePresetRemoveRequest(const LauncherState& state, const std::string& preset);
// The first preset added also becomes the active one.
RequestCall onlineAddRequest(const LauncherState& state, const std::string& preset, const std::string& address);

RequestCall firstScanRequest(const LauncherState& state);
RequestCall preferenceRequest(const LauncherState& state, const std::string& name, const std::string& value);
RequestCall switchPreferenceRequest(const LauncherState& state, const std::string& name, bool on);
// flag: "", "--add", "--remove" or "--reset" (which sends no value).
RequestCall locationRequest(const LauncherState& state, const std::string& name, const std::string& value,
                            const std::string& flag);
RequestCall unofficialSetRequest(const LauncherState& state, const std::string& id, const std::string& program);
RequestCall unofficialClearRequest(const LauncherState& state, const std::string& id);
RequestCall overrideRequest(const LauncherState& state, const std::string& id, const std::string& slot,
                            const std::string& path);
RequestCall clearOverrideRequest(const LauncherState& state, const std::string& id, const std::string& slot);

// The loads also mark their model as loading when they start.
void startSettingsLoad(LauncherState& state);
void startOnlineLoad(LauncherState& state);
