// The release check and the launcher's debug symbols: arguments and outcomes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/build_kit.h"

struct JsonValue;

inline constexpr const char* kNoReleaseAddress = "This launcher was built without a release address.";

std::vector<std::string> releaseCheckArguments(const KitState& kit);

// The first of the launcher's program names that exists in `baseFolder`.
std::string symbolsProgramPath(const std::string& baseFolder);
std::vector<std::string> symbolsArguments(const KitState& kit, const std::string& baseFolder);

// What a finished release check changes besides the kit's release page.
struct ReleaseOutcome {
  // The "upd|check" line, when it changes.
  std::optional<CheckNote> note;
  // The toast to show, or an empty text.
  std::string toast;
};
// For "upd|auto" and "upd|check".
ReleaseOutcome applyReleaseOutcome(KitState& kit, const std::string& key, bool answered, const JsonValue& status,
                                   const std::string& reason, int exitStatus);
// The "sym|get" line.
CheckNote symbolsOutcome(const std::string& reason, int exitStatus);
