// The display and control settings every built game reads: the two fixed
// descriptor lists and the rules that turn the engine's values into what a row
// shows and what a step sends.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct SettingsModel;

enum class SettingKind { Choice, Switch, Number, Key };

struct SettingDescriptor {
  std::string_view key;
  std::string_view label;
  std::string_view help;
  SettingKind kind = SettingKind::Key;
  std::span<const std::string_view> choiceLabels;
  std::span<const std::string_view> choiceValues;
  float step = 0.0f;
  float minimum = 0.0f;
  float maximum = 0.0f;
};

inline constexpr std::string_view kSharedScope = "shared";

std::span<const SettingDescriptor> displaySettings();
std::span<const SettingDescriptor> controlSettings();

// The value a scope sees, and which layer held it.
struct SettingValue {
  std::string value;
  bool gameHolds = false;
  bool sharedHolds = false;
};
SettingValue settingValue(const SettingsModel& model, std::string_view scope, std::string_view key);

// The segment of a stored choice value, or -1.
int segmentIndex(const SettingDescriptor& descriptor, const std::string& value);
// What a row shows for a value: a segment label, "On"/"Off", or the raw text.
std::string shownText(const SettingDescriptor& descriptor, const std::string& value);

// The value of a number row as a float; text that is not a number counts as 0.
float numberValue(const std::string& value);
std::string formatNumber(float value);
// The text one step down (direction -1) or up (+1) sends, or none at a limit.
std::optional<std::string> numberStep(const SettingDescriptor& descriptor, const std::string& value, int direction);

// The request key of a row: "s|" scope "|" key.
std::string settingKey(std::string_view scope, std::string_view key);
