// Any bytes as the engine's answer to a settings load.
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/settings_models.h"
#include "ui/launcher_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LauncherState state;
  state.settings.loading = true;
  state.settings.shared = {{"display.mode", "windowed"}};
  readSettingsAnswer(state.settings, std::string(reinterpret_cast<const char*>(data), size));
  // Either a fresh document or the old values with the one sentence.
  if (state.settings.loading) __builtin_trap();
  if (!state.settings.loaded && (state.settings.error != kUnreadableAnswer || state.settings.shared.empty()))
    __builtin_trap();
  return 0;
}
