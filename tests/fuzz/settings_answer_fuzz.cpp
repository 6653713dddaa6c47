// Any bytes as the engine's answer to a settings load.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/engine_answers.h"
#include "settings/settings_models.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SettingsModel model;
  model.loading = true;
  model.shared = {{"display.mode", "windowed"}};
  readSettingsAnswer(model, std::string(reinterpret_cast<const char*>(data), size));
  // Either a fresh document or the old values with the one sentence.
  if (model.loading) __builtin_trap();
  if (!model.loaded && (model.error != kUnreadableAnswer || model.shared.empty())) __builtin_trap();
  return 0;
}
