// The Settings page's Language row: "Follow the system" or a language by its
// own name, chosen from a list that opens under the row's button.
#pragma once

#include <string>
#include <vector>

#include "ui/kit/kit.h"

struct LauncherState;

// The list's entries in order: "Follow the system" (translated) first, then
// each language by its own name; and the setting each one stores.
struct LanguageChoices {
  std::vector<std::string> labels;
  std::vector<std::string> settings;
};
LanguageChoices languageChoices(const LauncherState& state);

// The button's text for the setting in force.
std::string languageButtonText(const LauncherState& state);

// Draws the row in the Appearance card. A choice shows at the next frame and
// is stored with the set-preference request "language".
void languageRow(LauncherState& state, Card& card, const RequestStatus& status);
