// Changing one setting through the engine, and loading them all.
#pragma once

#include <optional>
#include <string>

struct EngineRuns;
struct OnlineModel;
struct Places;
struct SettingsModel;

// Starts "set-setting" for the scope ("shared" or a game id) and changes the
// model at once to match; no value sends an unset. Capture modes run nothing
// and leave the model as it is.
void sendSetting(EngineRuns& runs, const Places& places, SettingsModel& model, const std::string& scope,
                 const std::string& key, const std::optional<std::string>& value);

// The model as it looks right after such a change.
void applySettingChange(SettingsModel& model, const std::string& scope, const std::string& key,
                        const std::optional<std::string>& value);

// Whether the view starts the settings load by itself this frame.
bool settingsLoadWanted(const SettingsModel& model, bool requestRunning);

// The loads also mark their model as loading when they start.
void startSettingsLoad(EngineRuns& runs, const Places& places, SettingsModel& model);
void startOnlineLoad(EngineRuns& runs, const Places& places, OnlineModel& model);
