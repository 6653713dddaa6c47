// The line under a settings row's title, as a pure function of the model,
// the scope and the request bookkeeping.
#pragma once

#include <string>

#include "settings/game_settings.h"
#include "ui/kit/kit.h"

struct SettingsModel;

struct SettingLine {
  std::string text;
  PaletteEntry entry = PalBackground;
  bool mono = false;
  bool status = false;  // a request status: each of its lines is cut to the row
};
SettingLine settingLine(const SettingsModel& model, const std::string& scope, const SettingDescriptor& descriptor,
                        const RequestStatus& requests);
