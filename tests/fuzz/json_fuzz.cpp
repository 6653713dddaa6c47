// parseJson on any bytes, then every lookup a reader makes on the tree.
#include <cstddef>
#include <cstdint>
#include <string>

#include "library/json.h"

namespace {

// Reads every value the way the readers do, down the whole tree.
size_t walk(const JsonValue& v) {
  size_t seen = 1 + v.asString().size() + static_cast<size_t>(v.asInt() & 1) +
                static_cast<size_t>(v.asInt64() & 1) + static_cast<size_t>(v.asBool()) +
                static_cast<size_t>(v.present());
  if (v.asFloat() > 0.0) ++seen;
  for (const JsonValue& item : v.items) seen += walk(item);
  for (const JsonMember& m : v.members) {
    seen += walk(m.value);
    seen += v.find(m.key.c_str()).present() ? 1 : 0;
  }
  return seen + (v.find("games").find("id").present() ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader needs a zero after the text, as SDL_LoadFile and std::string give.
  std::string text(reinterpret_cast<const char*>(data), size);
  JsonValue value;
  std::string error;
  if (parseJson(text, value, error)) {
    // A copy is a whole tree of its own and reads the same.
    JsonValue copy = value;
    if (walk(copy) != walk(value)) __builtin_trap();
  } else if (error.empty()) {
    __builtin_trap();  // a failure always says why
  }
  return 0;
}
