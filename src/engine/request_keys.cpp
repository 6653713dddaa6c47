/*
 * Builds each request as a key plus an argument list; nothing runs until startRequest passes both
 * on. Arguments begin with the engine's subcommand, followed by the folder or library it works on
 * and then the details. Keys start with a letter for their area and, where several targets exist,
 * end with the setting, preset or game concerned. Values stay out of the keys, so two requests
 * that differ only in value carry the same key.
 */
#include "engine/request_keys.h"

#include "engine/engine_runs.h"
#include "library/places.h"

namespace {

// Takes the key by value so that it can be moved into the call; the options follow the shared
// folder in the order given.
RequestCall onlineChange(const Places& places, std::string key, const std::vector<std::string>& options) {
  RequestCall call{std::move(key), {"set-online"}};
  appendSharedFolder(places, call.args);
  call.args.insert(call.args.end(), options.begin(), options.end());
  return call;
}

}  // namespace

bool startRequest(EngineRuns& runs, const RequestCall& call) { return startRequest(runs, call.key, call.args); }

RequestCall settingsLoadRequest(const Places& places) {
  RequestCall call{"s|load", {"get-settings"}};
  appendDataFolder(places, call.args);
  return call;
}

RequestCall settingRequest(const Places& places, const std::string& scope, const std::string& name,
                           const std::optional<std::string>& value) {
  // For scope "shared", name "x" and no value, the key is "s|shared|x" and the arguments end in
  // --shared x --unset.
  RequestCall call{"s|" + scope + "|" + name, {"set-setting"}};
  appendDataFolder(places, call.args);
  if (scope == "shared") {
    call.args.push_back("--shared");
  } else {
    call.args.push_back("--game");
    call.args.push_back(scope);
  }
  call.args.push_back(name);
  // An empty string is still a value and is sent as an empty argument; only a missing one becomes
  // --unset.
  call.args.push_back(value ? *value : "--unset");
  return call;
}

RequestCall onlineLoadRequest(const Places& places) {
  RequestCall call{"o|load", {"get-online"}};
  appendSharedFolder(places, call.args);
  return call;
}

RequestCall onlineMethodRequest(const Places& places, const std::string& method) {
  return onlineChange(places, "o|method", {"--method", method});
}

RequestCall onlineRepsnRequest(const Places& places, const std::string& server, const std::string& name) {
  // With both texts empty the request still goes out, carrying only the subcommand and the shared
  // folder.
  std::vector<std::string> options;
  if (!server.empty()) options.insert(options.end(), {"--server", server});
  if (!name.empty()) options.insert(options.end(), {"--name", name});
  return onlineChange(places, "o|repsn", options);
}

RequestCall onlinePresetUseRequest(const Places& places, const std::string& preset) {
  return onlineChange(places, "o|p|" + preset, {"--active", preset});
}

RequestCall onlinePresetRemoveRequest(const Places& places, const std::string& preset) {
  // Same key as choosing this preset, so the key alone does not tell the two apart.
  return onlineChange(places, "o|p|" + preset, {"--delete-preset", preset});
}

RequestCall onlineAddRequest(const Places& places, const std::string& preset, const std::string& address,
                             bool firstPreset) {
  std::vector<std::string> options = {"--preset", preset, "--address", address};
  // Adding and activating travel in one call, so no second request has to wait for the preset to
  // exist.
  if (firstPreset) options.insert(options.end(), {"--active", preset});
  return onlineChange(places, "o|add", options);
}

RequestCall firstScanRequest(const Places& places) {
  return {"l|first_scan", {"scan", "--library", places.libraryPath, "--find-rpcs3"}};
}

RequestCall preferenceRequest(const Places& places, const std::string& name, const std::string& value) {
  // Preferences, locations and the first scan share the "l|" prefix, so their names must differ
  // for their keys to differ.
  return {"l|" + name, {"set-pref", "--library", places.libraryPath, name, value}};
}

RequestCall switchPreferenceRequest(const Places& places, const std::string& name, bool on) {
  return preferenceRequest(places, name, on ? "on" : "off");
}

RequestCall locationRequest(const Places& places, const std::string& name, const std::string& value,
                            const std::string& flag) {
  RequestCall call{"l|" + name, {"set-location", "--library", places.libraryPath, name}};
  if (flag == "--reset") {
    call.args.push_back("--reset");
    return call;
  }
  call.args.push_back(value);
  // The flag goes after the value, as in name, value, --add; an empty flag would otherwise become
  // an extra empty argument.
  if (!flag.empty()) call.args.push_back(flag);
  return call;
}

RequestCall unofficialSetRequest(const Places& places, const std::string& id, const std::string& program) {
  return {"u|" + id, {"unofficial-set", "--library", places.libraryPath, "--game", id, program}};
}

RequestCall unofficialClearRequest(const Places& places, const std::string& id) {
  return {"u|" + id, {"unofficial-clear", "--library", places.libraryPath, "--game", id}};
}

RequestCall overrideRequest(const Places& places, const std::string& id, const std::string& slot,
                            const std::string& path) {
  // The slot is part of the key, so overrides for two slots of one game stay distinct, while
  // setting and clearing one slot share a key.
  return {"g|" + id + "|" + slot, {"override", "--library", places.libraryPath, "--game", id, "--slot", slot, path}};
}

RequestCall clearOverrideRequest(const Places& places, const std::string& id, const std::string& slot) {
  return {"g|" + id + "|" + slot, {"clear-override", "--library", places.libraryPath, "--game", id, "--slot", slot}};
}
