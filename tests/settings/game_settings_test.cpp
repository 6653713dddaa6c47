/*
 * Checks the settings rules on plain data, without drawing anything. A value is looked up in the
 * game's layer, then the shared one, then the defaults, and changes are written only to the layer
 * of the scope they name. The descriptors supply each key's kind, choices and limits, which decide
 * how a stored string is matched, shown and stepped. The last test covers when settings may load
 * by themselves.
 */
#include "settings/game_settings.h"

#include <gtest/gtest.h>

#include "settings/setting_change.h"
#include "settings/settings_models.h"

namespace {

// Throws for an unknown key, which gtest reports as a failure of the calling test, so a mistyped
// key cannot pass unnoticed.
const SettingDescriptor& descriptor(std::string_view key) {
  for (auto list : {displaySettings(), controlSettings()}) {
    for (const SettingDescriptor& d : list) {
      if (d.key == key) return d;
    }
  }
  throw std::runtime_error("no descriptor " + std::string(key));
}

// Each key has a different top layer: display.mode is overridden by ember, mouse.sensitivity by
// the shared layer, and keyboard.cross exists only as a default. The lookup and change tests both
// depend on this spread.
SettingsModel layeredModel() {
  SettingsModel model;
  model.loaded = true;
  model.defaults = {{"display.mode", "windowed"}, {"mouse.sensitivity", "1"}, {"keyboard.cross", "Space"}};
  model.shared = {{"mouse.sensitivity", "2"}};
  model.games["ember"] = {{"display.mode", "fullscreen"}};
  return model;
}

TEST(SettingValue, GameThenSharedThenDefaultThenEmpty) {
  const SettingsModel model = layeredModel();
  struct Case {
    const char* scope;
    const char* key;
    const char* value;
    // These tell whether the layer itself holds the key, so both are false when the value is a
    // default or there is none.
    bool gameHolds, sharedHolds;
  };
  const Case cases[] = {
      {"ember", "display.mode", "fullscreen", true, false},
      {"ember", "mouse.sensitivity", "2", false, true},
      {"ember", "keyboard.cross", "Space", false, false},
      {"ember", "display.filter", "", false, false},
      {"garnet", "display.mode", "windowed", false, false},
      // The shared scope never reads a game's own values, even one named "shared".
      {"shared", "display.mode", "windowed", false, false},
      {"shared", "mouse.sensitivity", "2", false, true},
  };
  for (const Case& c : cases) {
    SettingValue v = settingValue(model, c.scope, c.key);
    EXPECT_EQ(v.value, c.value) << c.scope << " " << c.key;
    EXPECT_EQ(v.gameHolds, c.gameHolds) << c.scope << " " << c.key;
    EXPECT_EQ(v.sharedHolds, c.sharedHolds) << c.scope << " " << c.key;
  }
}

TEST(SegmentIndex, PixelNamesAndCaseForWindowSizeOnly) {
  struct Case {
    const char* key;
    const char* value;
    int index;
    const char* shown;
  };
  // Index -1 means that no choice matches, and the stored text is then shown unchanged. For
  // display.size, pixel sizes and the 4K label lead to the same choices as the stored names:
  // 3840x2160, 4K and 2160p all give index 3. Other keys get no such translation, so 1920x1080 is
  // unknown to display.scaling.
  const Case cases[] = {
      {"display.size", "1920x1080", 1, "1080p"}, {"display.size", "1280X720", 0, "720p"},
      {"display.size", "2560x1440", 2, "1440p"}, {"display.size", "3840x2160", 3, "4K"},
      {"display.size", "4K", 3, "4K"},           {"display.size", "2160p", 3, "4K"},
      {"display.size", "800x600", -1, "800x600"}, {"display.mode", "Borderless", 1, "Borderless"},
      {"display.mode", "4k", -1, "4k"},           {"display.upscale", "fsr1", 1, "FSR 1"},
      {"display.upscale", "", -1, ""},           {"display.scaling", "1920x1080", -1, "1920x1080"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(segmentIndex(descriptor(c.key), c.value), c.index) << c.key << " " << c.value;
    EXPECT_EQ(shownText(descriptor(c.key), c.value), c.shown) << c.key << " " << c.value;
  }
}

TEST(ShownText, SwitchesAreOnOnlyForTheWordOn) {
  const SettingDescriptor& vsync = descriptor("display.vsync");
  EXPECT_EQ(shownText(vsync, "ON"), "On");
  EXPECT_EQ(shownText(vsync, "on"), "On");
  // Anything but the word itself, in either case, counts as off; it is not trimmed, so a leading
  // space is enough to turn it off.
  EXPECT_EQ(shownText(vsync, "true"), "Off");
  EXPECT_EQ(shownText(vsync, " on"), "Off");
  EXPECT_EQ(shownText(descriptor("mouse.sensitivity"), "2.5"), "2.5");
  EXPECT_EQ(shownText(descriptor("keyboard.start"), "Escape"), "Escape");
}

TEST(NumberStep, StopsAtTheLimitsAndFormatsWithG) {
  struct Case {
    const char* key;
    const char* value;
    const char* down;  // nullptr: the press does nothing
    const char* up;
  };
  // A step that would pass a limit does nothing instead of stopping at the limit: 4.9 plus 0.25
  // would be 5.15, so up has no effect. Text that is no number, nan included, counts as 0, so up
  // gives 0.1. With trailing text the leading number is used, so 3x steps from 3. Trailing zeros
  // are not written: 1.9 plus 0.1 gives 2, not 2.0.
  const Case cases[] = {
      {"mouse.sensitivity", "20", "19.75", nullptr},
      {"mouse.sensitivity", "0.25", nullptr, "0.5"},
      {"mouse.sensitivity", "2.5", "2.25", "2.75"},
      {"display.upscale_sharpness", "sharp", nullptr, "0.1"},
      {"display.upscale_sharpness", "nan", nullptr, "0.1"},
      {"display.upscale_sharpness", "1.9", "1.8", "2"},
      {"display.upscale_sharpness", "2", "1.9", nullptr},
      {"mouse.zoom_sensitivity", "4.9", "4.65", nullptr},
      {"mouse.zoom_sensitivity", "3x", "2.75", "3.25"},
  };
  for (const Case& c : cases) {
    const SettingDescriptor& d = descriptor(c.key);
    auto down = numberStep(d, c.value, -1);
    auto up = numberStep(d, c.value, +1);
    // The placeholder stands for a press without effect on both sides, so a mismatch prints
    // readable text and a null pointer is never compared as a string.
    EXPECT_EQ(down.value_or("(nothing)"), c.down ? c.down : "(nothing)") << c.key << " " << c.value;
    EXPECT_EQ(up.value_or("(nothing)"), c.up ? c.up : "(nothing)") << c.key << " " << c.value;
  }
}

TEST(DescriptorLists, OrderKindsAndStepLimits) {
  std::vector<std::string> display, controls;
  for (const SettingDescriptor& d : displaySettings()) display.emplace_back(d.key);
  for (const SettingDescriptor& d : controlSettings()) controls.emplace_back(d.key);
  // The whole list is compared because the order is part of what is promised, not only the
  // presence of the keys.
  EXPECT_EQ(display, (std::vector<std::string>{"display.mode", "display.size", "display.scaling", "display.filter",
                                               "display.vsync", "display.upscale", "display.upscale_sharpness"}));
  ASSERT_EQ(controls.size(), 14u);
  EXPECT_EQ(controls.front(), "mouse.look");
  EXPECT_EQ(controls.back(), "keyboard.start");
  for (const SettingDescriptor& d : displaySettings()) {
    // Labels and values are parallel lists: one index from segmentIndex has to be valid in both.
    EXPECT_EQ(d.choiceLabels.size(), d.choiceValues.size()) << d.key;
  }
  EXPECT_EQ(descriptor("display.size").choiceValues[3], "2160p");
  EXPECT_EQ(descriptor("keyboard.rs_left").kind, SettingKind::Key);
  EXPECT_EQ(descriptor("mouse.sensitivity").help, "");
}

TEST(SettingChange, SetsAndErasesTheScopesOwnLayer) {
  SettingsModel model = layeredModel();
  // A value sets the key and nullopt erases it, each in the named scope only. Garnet has no layer
  // yet, so the third change has to create one.
  applySettingChange(model, "shared", "display.filter", "nearest");
  applySettingChange(model, "shared", "mouse.sensitivity", std::nullopt);
  applySettingChange(model, "garnet", "display.vsync", "off");
  applySettingChange(model, "ember", "display.mode", std::nullopt);
  EXPECT_EQ(model.shared, (std::map<std::string, std::string>{{"display.filter", "nearest"}}));
  EXPECT_EQ(model.games["garnet"], (std::map<std::string, std::string>{{"display.vsync", "off"}}));
  // Indexing the map would add a missing entry, so this shows that no value is left, not whether
  // the empty layer itself was kept.
  EXPECT_TRUE(model.games["ember"].empty());
  // With ember's own value erased and no shared one, the lookup falls through to the default.
  EXPECT_EQ(settingValue(model, "ember", "display.mode").value, "windowed");
  EXPECT_EQ(settingKey("shared", "display.mode"), "s|shared|display.mode");
}

TEST(SettingsLoad, StartsItselfOnlyWhenNothingIsUnderWay) {
  SettingsModel model;
  EXPECT_TRUE(settingsLoadWanted(model, false));
  EXPECT_FALSE(settingsLoadWanted(model, true));
  model.loading = true;
  EXPECT_FALSE(settingsLoadWanted(model, false));
  model.loading = false;
  // A kept error message blocks the automatic load, so a failed load is not started again by
  // itself. Each step first undoes the one before, so that a single condition is responsible for
  // each refusal.
  model.error = "The engine failed without a message.";
  EXPECT_FALSE(settingsLoadWanted(model, false));
  model.error.clear();
  model.loaded = true;
  EXPECT_FALSE(settingsLoadWanted(model, false));
}

}  // namespace
