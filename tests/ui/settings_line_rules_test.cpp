/*
 * Checks the small text under a settings row, chosen from the state of requests first and from the
 * stored layers after that. A value comes from the game, else the shared settings, else the
 * defaults, and the wording tells which one applies.
 */
#include "ui/pages/settings_line_rules.h"

#include <gtest/gtest.h>

#include "settings/settings_models.h"
#include "ui/kit/palette.h"

namespace {

// An unknown key throws, so a misspelt case fails its test instead of checking some other row.
const SettingDescriptor& find(std::string_view key) {
  for (auto list : {displaySettings(), controlSettings()}) {
    for (const SettingDescriptor& d : list) {
      if (d.key == key) return d;
    }
  }
  throw std::runtime_error("no descriptor");
}

TEST(SettingLine, RowTextsByScopeAndLayer) {
  SettingsModel model;
  model.loaded = true;
  model.defaults = {{"display.size", "1080p"}, {"mouse.invert_y", "off"}, {"keyboard.cross", "Space"}};
  model.shared = {{"display.mode", "borderless"}, {"keyboard.start", "Escape"}};
  model.games["ember"] = {{"display.size", "3840x2160"}, {"keyboard.start", "P"}, {"display.mode", "windowed"}};
  struct Case {
    const char* scope;
    const char* key;
    const char* text;
    bool mono;
  };
  // For ember, display.size has no shared value, so the text falls back to the default 1080p. Key
  // bindings show the value itself in mono; the other rows show only where it comes from.
  const Case cases[] = {
      {"shared", "display.mode", "Alt+Enter switches in the game.", false},
      {"shared", "display.size", "The first start's size. Each game then remembers its own window. (default)", false},
      {"shared", "mouse.invert_y", "(default)", false},
      {"shared", "keyboard.cross", "Space", true},
      {"ember", "display.mode", "This game only. Shared: Borderless", false},
      {"ember", "display.size", "This game only. Shared: 1080p", false},
      {"ember", "display.filter", "Shared value", false},
      {"ember", "keyboard.start", "P   (this game; shared: Escape)", true},
      {"ember", "keyboard.cross", "Space", true},
  };
  for (const Case& c : cases) {
    SettingLine line = settingLine(model, c.scope, find(c.key), RequestStatus{});
    EXPECT_EQ(line.text, c.text) << c.scope << " " << c.key;
    EXPECT_EQ(line.mono, c.mono) << c.key;
    EXPECT_EQ(line.entry, PalMutedText) << c.key;
  }
}

TEST(SettingLine, TheRequestOfTheRowComesFirst) {
  SettingsModel model;
  model.loaded = true;
  const SettingDescriptor& mode = find("display.mode");
  SettingLine checking = settingLine(model, "shared", mode, {true, "s|shared|display.mode", "", ""});
  EXPECT_EQ(checking.text, "Checking...");
  EXPECT_EQ(checking.entry, PalAccentText);
  // The failure belongs to this row and shows even while another request, "s|load", is running.
  SettingLine failed = settingLine(model, "ember", mode, {true, "s|load", "s|ember|display.mode", "Refused."});
  EXPECT_EQ(failed.text, "Refused.");
  EXPECT_EQ(failed.entry, PalErrorText);
  // The running request is for the shared scope, so the same setting under ember keeps its
  // ordinary text.
  EXPECT_EQ(settingLine(model, "ember", mode, {true, "s|shared|display.mode", "", ""}).text, "Shared value");
}

}  // namespace
