/*
 * Chooses the text under a setting's title by precedence: a request's status first, then the bound
 * key, then which scope the value comes from, and for the shared scope the help text.
 */
#include "ui/pages/settings_line_rules.h"

#include "settings/settings_models.h"
#include "ui/kit/palette.h"

SettingLine settingLine(const SettingsModel& model, const std::string& scope, const SettingDescriptor& descriptor,
                        const RequestStatus& requests) {
  StatusText status = requestStatusText(settingKey(scope, descriptor.key), requests);
  if (!status.text.empty()) return {status.text, status.entry, false, true};
  const bool gameScope = scope != kSharedScope;
  const SettingValue value = settingValue(model, scope, descriptor.key);
  const std::string shared = settingValue(model, kSharedScope, descriptor.key).value;
  if (descriptor.kind == SettingKind::Key) {
    std::string text = value.value;
    if (gameScope && value.gameHolds) text += "   (this game; shared: " + shared + ")";
    return {text, PalMutedText, true};
  }
  if (gameScope) {
    if (value.gameHolds) return {"This game only. Shared: " + shownText(descriptor, shared), PalMutedText, false};
    return {"Shared value", PalMutedText, false};
  }
  std::string text(descriptor.help);
  // The leading space is only for a help text before it: "Sets volume" becomes "Sets volume
  // (default)", while an empty help gives just "(default)".
  if (!value.sharedHolds) text += text.empty() ? "(default)" : " (default)";
  return {text, PalMutedText, false};
}
