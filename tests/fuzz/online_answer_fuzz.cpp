// Any bytes as the engine's answer to an online settings load or change.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "settings/settings_models.h"
#include "ui/launcher_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  LauncherState state;
  setTextField(state.onlineFields.name, "typed");
  bool keepTyped = data[0] & 1;
  bool read = readOnlineAnswer(state.online, state.onlineFields, std::string(reinterpret_cast<const char*>(data) + 1, size - 1), keepTyped);
  if (read != state.online.loaded) __builtin_trap();
  // The text fields stay zero-terminated whatever the answer held.
  if (!std::memchr(state.onlineFields.server.data(), 0, state.onlineFields.server.size())) __builtin_trap();
  if (!std::memchr(state.onlineFields.name.data(), 0, state.onlineFields.name.size())) __builtin_trap();
  return 0;
}
