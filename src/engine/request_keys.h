// Every request the launcher sends: its key and the engine arguments that
// follow the engine command. The pages start them with startRequest(call).
#pragma once

#include <optional>
#include <string>
#include <vector>

struct EngineRuns;
struct Places;

struct RequestCall {
  std::string key;
  std::vector<std::string> args;
};

bool startRequest(EngineRuns& runs, const RequestCall& call);

RequestCall settingsLoadRequest(const Places& places);
// scope "shared" or a game id; no value: back to the layer below.
RequestCall settingRequest(const Places& places, const std::string& scope, const std::string& name,
                           const std::optional<std::string>& value);

RequestCall onlineLoadRequest(const Places& places);
RequestCall onlineMethodRequest(const Places& places, const std::string& method);
// Empty texts are left out.
RequestCall onlineRepsnRequest(const Places& places, const std::string& server, const std::string& name);
RequestCall onlinePresetUseRequest(const Places& places, const std::string& preset);
RequestCall onlinePresetRemoveRequest(const Places& places, const std::string& preset);
// The first preset added (`firstPreset`) also becomes the active one.
RequestCall onlineAddRequest(const Places& places, const std::string& preset, const std::string& address,
                             bool firstPreset);

RequestCall firstScanRequest(const Places& places);
RequestCall preferenceRequest(const Places& places, const std::string& name, const std::string& value);
RequestCall switchPreferenceRequest(const Places& places, const std::string& name, bool on);
// flag: "", "--add", "--remove" or "--reset" (which sends no value).
RequestCall locationRequest(const Places& places, const std::string& name, const std::string& value,
                            const std::string& flag);
RequestCall unofficialSetRequest(const Places& places, const std::string& id, const std::string& program);
RequestCall unofficialClearRequest(const Places& places, const std::string& id);
RequestCall overrideRequest(const Places& places, const std::string& id, const std::string& slot,
                            const std::string& path);
RequestCall clearOverrideRequest(const Places& places, const std::string& id, const std::string& slot);
