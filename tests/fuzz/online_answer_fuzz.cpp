// Any bytes as the engine's answer to an online settings load or change.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "settings/settings_models.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  OnlineModel model;
  OnlineFields fields;
  setTextField(fields.name, "typed");
  bool keepTyped = data[0] & 1;
  const std::string answer(reinterpret_cast<const char*>(data) + 1, size - 1);
  bool read = readOnlineAnswer(model, fields, answer, keepTyped);
  if (read != model.loaded) __builtin_trap();
  // The text fields stay zero-terminated whatever the answer held.
  if (!std::memchr(fields.server.data(), 0, fields.server.size())) __builtin_trap();
  if (!std::memchr(fields.name.data(), 0, fields.name.size())) __builtin_trap();
  return 0;
}
