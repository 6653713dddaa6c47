// A small JSON reader: the whole document in memory, the first error as a
// phrase, and lookups that never fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct JsonMember;

struct JsonValue {
  enum Kind { Null = 0, Bool = 1, Number = 2, String = 3, Array = 4, Object = 5 };

  Kind kind = Null;
  bool boolValue = false;
  double number = 0.0;
  std::string text;
  std::vector<JsonValue> items;
  // A vector of pairs would need the pair, and so this type, complete here.
  std::vector<JsonMember> members;

  // First member with this key; the shared null value when there is none.
  const JsonValue& find(const char* key) const;

  const std::string& asString() const;
  int32_t asInt() const;
  int64_t asInt64() const;
  double asFloat() const;
  bool asBool(bool fallback = false) const;
  bool present() const { return kind != Null; }
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

// The shared, immutable null value that failed lookups return.
const JsonValue& jsonNull();

// `text` must be followed by a terminating zero in its buffer (number
// conversion reads up to it). On false, `error` holds the first problem and
// `out` must not be used.
bool parseJson(std::string_view text, JsonValue& out, std::string& error);

// Where the items of one array are handed over as they are read, so that a
// large list is never held as a tree: the first member named `key` of the
// top-level object, when its value is an array. `count` hears first how many
// items the array holds (from a quick scan, before they are read) and may
// refuse them with a message; `item` then takes each one, which is not kept:
// the member is left an empty array in the tree.
struct JsonItemSink {
  const char* key = nullptr;
  std::function<std::string(size_t)> count;
  std::function<void(JsonValue&)> item;
};
bool parseJson(std::string_view text, JsonValue& out, std::string& error, const JsonItemSink& sink);
