/*
 * Holds the fixed rows of the settings pages and the rules between stored text and what a row
 * shows. settingValue picks the layer a value comes from, shownText and segmentIndex turn that
 * text into a label or a segment, and numberStep works out the text to send for a step. Values
 * stay strings throughout, and nothing here changes the model; settingKey only names a row within
 * a scope.
 */
#include "settings/game_settings.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "settings/settings_models.h"

namespace {

// Labels and values are paired by position, so both arrays of a pair need the same order and
// length. The values must be lower case, because segmentIndex lowers the stored text but not
// these.
constexpr std::array<std::string_view, 3> kModeLabels = {"Windowed", "Borderless", "Fullscreen"};
constexpr std::array<std::string_view, 3> kModeValues = {"windowed", "borderless", "fullscreen"};
constexpr std::array<std::string_view, 4> kSizeLabels = {"720p", "1080p", "1440p", "4K"};
constexpr std::array<std::string_view, 4> kSizeValues = {"720p", "1080p", "1440p", "2160p"};
constexpr std::array<std::string_view, 2> kScalingLabels = {"Fit", "Stretch"};
constexpr std::array<std::string_view, 2> kScalingValues = {"fit", "stretch"};
constexpr std::array<std::string_view, 2> kFilterLabels = {"Bilinear", "Nearest"};
constexpr std::array<std::string_view, 2> kFilterValues = {"bilinear", "nearest"};
constexpr std::array<std::string_view, 2> kUpscaleLabels = {"Off", "FSR 1"};
constexpr std::array<std::string_view, 2> kUpscaleValues = {"none", "fsr1"};

// The descriptor keeps spans and string views, not copies, so what is passed in has to live as
// long as the descriptor. The arrays above and string literals do.
constexpr SettingDescriptor choice(std::string_view key, std::string_view label, std::string_view help,
                                   std::span<const std::string_view> labels,
                                   std::span<const std::string_view> values) {
  return {key, label, help, SettingKind::Choice, labels, values, 0.0f, 0.0f, 0.0f};
}
constexpr SettingDescriptor onOff(std::string_view key, std::string_view label, std::string_view help) {
  return {key, label, help, SettingKind::Switch, {}, {}, 0.0f, 0.0f, 0.0f};
}
constexpr SettingDescriptor number(std::string_view key, std::string_view label, std::string_view help, float step,
                                   float minimum, float maximum) {
  return {key, label, help, SettingKind::Number, {}, {}, step, minimum, maximum};
}
constexpr SettingDescriptor keyRow(std::string_view key, std::string_view label) {
  return {key, label, "", SettingKind::Key, {}, {}, 0.0f, 0.0f, 0.0f};
}

// The key is what the model is searched by, so changing one here leaves values stored under the
// old key unread. The numbers of the last row are step, minimum and maximum.
const std::array<SettingDescriptor, 7> kDisplay = {
    choice("display.mode", "Window mode", "Alt+Enter switches in the game.", kModeLabels, kModeValues),
    choice("display.size", "Window size", "The first start's size. Each game then remembers its own window.",
           kSizeLabels, kSizeValues),
    choice("display.scaling", "Scaling", "Fit keeps the picture's shape (black bars); Stretch fills the window.",
           kScalingLabels, kScalingValues),
    choice("display.filter", "Filter", "Nearest with Fit scales by whole numbers (sharp pixels).", kFilterLabels,
           kFilterValues),
    onOff("display.vsync", "Vertical sync", "Waits for the screen: no tearing."),
    choice("display.upscale", "Upscaler", "FSR 1 sharpens the picture when the window is larger than 720p.",
           kUpscaleLabels, kUpscaleValues),
    number("display.upscale_sharpness", "FSR 1 sharpness", "0 is the sharpest, 2 the softest.", 0.1f, 0.0f, 2.0f),
};

const std::array<SettingDescriptor, 14> kControls = {
    onOff("mouse.look", "Mouse look", "The mouse turns the camera."),
    number("mouse.sensitivity", "Mouse sensitivity", "", 0.25f, 0.25f, 20.0f),
    number("mouse.zoom_sensitivity", "Zoomed sensitivity", "A factor while zoomed in.", 0.25f, 0.25f, 5.0f),
    onOff("mouse.invert_y", "Invert mouse Y", ""),
    keyRow("keyboard.ls_up", "Move forward"),
    keyRow("keyboard.ls_down", "Move back"),
    keyRow("keyboard.ls_left", "Move left"),
    keyRow("keyboard.ls_right", "Move right"),
    keyRow("keyboard.rs_up", "Camera up"),
    keyRow("keyboard.rs_down", "Camera down"),
    keyRow("keyboard.rs_left", "Camera left"),
    keyRow("keyboard.rs_right", "Camera right"),
    keyRow("keyboard.cross", "Jump, accept"),
    keyRow("keyboard.start", "Pause menu"),
};

// Changes A to Z alone, whatever the locale; the bytes of UTF-8 text beyond ASCII pass through
// untouched.
std::string lowerAscii(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Null means the key is absent, while an empty stored text is still found and counts as held. The
// pointer leads into the map, so it is good only until that entry is erased.
const std::string* lookUp(const std::map<std::string, std::string>& values, std::string_view key) {
  auto it = values.find(std::string(key));
  return it == values.end() ? nullptr : &it->second;
}

}  // namespace

std::span<const SettingDescriptor> displaySettings() { return kDisplay; }
std::span<const SettingDescriptor> controlSettings() { return kControls; }

// The first layer that has the key wins: the game's own values, then the shared ones, then the
// defaults. With "off" in the game and "on" in shared, the game scope gets "off" with gameHolds
// set and the shared scope gets "on" with sharedHolds set. When both flags are false, the value is
// a default, or empty if there is none.
SettingValue settingValue(const SettingsModel& model, std::string_view scope, std::string_view key) {
  SettingValue result;
  if (scope != kSharedScope) {
    auto game = model.games.find(std::string(scope));
    if (game != model.games.end()) {
      if (const std::string* own = lookUp(game->second, key)) {
        result.value = *own;
        result.gameHolds = true;
        return result;
      }
    }
  }
  if (const std::string* shared = lookUp(model.shared, key)) {
    result.value = *shared;
    result.sharedHolds = true;
    return result;
  }
  if (const std::string* fallback = lookUp(model.defaults, key)) result.value = *fallback;
  return result;
}

int segmentIndex(const SettingDescriptor& descriptor, const std::string& value) {
  std::string lower = lowerAscii(value);
  // A size may also be stored as pixels or as "4k"; the numbers returned are positions in
  // kSizeLabels and must follow its order. "2160p" is found by the loop below.
  if (descriptor.key == "display.size") {
    if (lower == "1280x720") return 0;
    if (lower == "1920x1080") return 1;
    if (lower == "2560x1440") return 2;
    if (lower == "3840x2160" || lower == "4k") return 3;
  }
  for (size_t i = 0; i < descriptor.choiceValues.size(); ++i) {
    if (descriptor.choiceValues[i] == lower) return static_cast<int>(i);
  }
  return -1;
}

std::string shownText(const SettingDescriptor& descriptor, const std::string& value) {
  switch (descriptor.kind) {
    case SettingKind::Choice: {
      int index = segmentIndex(descriptor, value);
      // A stored value that matches no segment is shown as it is, so the user still sees what is
      // set.
      return index < 0 ? value : std::string(descriptor.choiceLabels[static_cast<size_t>(index)]);
    }
    // Any text other than "on", in whichever case, shows as "Off", an empty one included.
    case SettingKind::Switch: return lowerAscii(value) == "on" ? "On" : "Off";
    case SettingKind::Number:
    case SettingKind::Key: break;
  }
  return value;
}

// Reads the number at the start of the text, so "2.5x" gives 2.5. One too large for a float
// becomes infinite and so counts as 0.
float numberValue(const std::string& value) {
  // strtof also reads words such as "nan" and "inf"; neither is a number here.
  float number = std::strtof(value.c_str(), nullptr);
  return std::isfinite(number) ? number : 0.0f;
}

std::string formatNumber(float value) {
  char text[32];
  // Six significant digits hide the rounding of floats: 0.1f is written "0.1", and 2.0f "2".
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Checks only the limit in the direction of the step. With step 0.25 and range 0.25 to 20, "0.25"
// down would give 0 and yields none, while a stored "25" can still step down to "24.75". A
// direction of 0 counts as up.
std::optional<std::string> numberStep(const SettingDescriptor& descriptor, const std::string& value, int direction) {
  const float current = numberValue(value);
  // The small margin lets a limit be reached through rounded float steps.
  if (direction < 0) {
    float next = current - descriptor.step;
    if (next >= descriptor.minimum - 0.0001f) return formatNumber(next);
  } else {
    float next = current + descriptor.step;
    if (next <= descriptor.maximum + 0.0001f) return formatNumber(next);
  }
  return std::nullopt;
}

std::string settingKey(std::string_view scope, std::string_view key) {
  std::string text = "s|";
  text.append(scope);
  text += '|';
  text.append(key);
  return text;
}
