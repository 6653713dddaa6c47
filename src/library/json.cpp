/*
 * Parses JSON by recursive descent into a tree of JsonValue. parseValue looks at the first byte
 * and calls itself through parseItems for arrays and directly for object members; every helper
 * leaves the position just behind what it read. Failures return false up the whole chain, with the
 * first message kept in the Parser. When a sink is given, parseHandedArray sends the items of one
 * top-level array to it and keeps them out of the tree. The lookups and conversions of JsonValue
 * answer with a null or default value when the kind does not fit.
 */
#include "library/json.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Each level of nesting is a level of C++ recursion, so this bounds the call stack.
constexpr int kMaxDepth = 64;

// The state of one parse: `pos` moves forward to `end`, and `sink` is cleared once its member has
// been met.
struct Parser {
  const char* pos;
  const char* end;
  std::string error;
  const JsonItemSink* sink = nullptr;
};

// Always false, so that a caller can report and leave in one statement.
bool fail(Parser& p, const char* message) {
  if (p.error.empty()) p.error = message;
  return false;
}

void skipWhitespace(Parser& p) {
  while (p.pos < p.end && (*p.pos == ' ' || *p.pos == '\t' || *p.pos == '\n' || *p.pos == '\r')) ++p.pos;
}

bool readHex4(Parser& p, uint32_t& unit) {
  if (p.end - p.pos < 4) return fail(p, "bad \\u escape");
  // Four digits, most significant first: "00e9" gives 0xE9. The position moves only when all four
  // are valid.
  unit = 0;
  for (int i = 0; i < 4; ++i) {
    char c = p.pos[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f') digit = static_cast<uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') digit = static_cast<uint32_t>(c - 'A' + 10);
    else return fail(p, "bad \\u escape");
    unit = unit * 16 + digit;
  }
  p.pos += 4;
  return true;
}

// The leading byte tells the length and each further byte carries six bits: 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp <= 0xFFFF) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The current byte is the opening quote.
bool parseString(Parser& p, std::string& out) {
  ++p.pos;
  for (;;) {
    // Plain text is copied in whole runs up to the next quote or backslash, not byte by byte.
    const char* run = p.pos;
    while (p.pos < p.end && *p.pos != '"' && *p.pos != '\\') ++p.pos;
    out.append(run, static_cast<size_t>(p.pos - run));
    if (p.pos >= p.end) return fail(p, "unterminated string");
    if (*p.pos == '"') {
      ++p.pos;
      return true;
    }
    ++p.pos;  // the backslash
    if (p.pos >= p.end) return fail(p, "unterminated string");
    char c = *p.pos++;
    switch (c) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        uint32_t unit;
        if (!readHex4(p, unit)) return false;
        uint32_t cp = unit;
        // Characters above 0xFFFF come as two escapes. D83D and DE00 give 61 * 1024 + 512 +
        // 0x10000, which is 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && p.end - p.pos >= 6 && p.pos[0] == '\\' && p.pos[1] == 'u') {
          p.pos += 2;
          uint32_t second;
          if (!readHex4(p, second)) return false;
          // The second unit is not checked: a wrong one gives a wrong code point, not an error.
          cp = (unit - 0xD800) * 1024 + (second - 0xDC00) + 0x10000;
        }
        appendUtf8(out, cp);
        break;
      }
      // Covers the escaped quote, backslash and slash; any other character after a backslash also
      // stands for itself.
      default: out += c; break;
    }
  }
}

bool startsWith(const Parser& p, const char* word, size_t n) {
  // The length is compared first, so memcmp never reads past the end of the document.
  return static_cast<size_t>(p.end - p.pos) >= n && std::memcmp(p.pos, word, n) == 0;
}

// Items of the array starting at `at`, counted by their commas outside
// strings and nested values; a hint, so a broken array may count wrong.
size_t countItems(const char* at, const char* end) {
  size_t commas = 0;
  int depth = 0;
  bool any = false;
  for (const char* c = at + 1; c < end; ++c) {
    switch (*c) {
      case '"':
        any = true;
        // Strings are skipped whole, escaped quotes included, so that commas and brackets inside
        // them do not count.
        for (++c; c < end && *c != '"'; ++c) {
          if (*c == '\\') ++c;
        }
        break;
      case '[': case '{': any = true; ++depth; break;
      case ']': case '}':
        // A closing bracket at depth 0 is the array's own. "[1,[2,3],{}]" has two commas at that
        // depth and so three items; "[]" has nothing in it and gives 0.
        if (depth-- == 0) return any ? commas + 1 : 0;
        break;
      case ',': if (depth == 0) ++commas; break;
      case ' ': case '\t': case '\n': case '\r': break;
      default: any = true; break;
    }
  }
  return any ? commas + 1 : 0;
}

// Declared ahead because parseItems and parseValue call each other.
bool parseValue(Parser& p, JsonValue& out, int depth);

// The items of the array starting at the current byte, each read at
// `itemDepth` and given to `take`.
template <class Take>
bool parseItems(Parser& p, int itemDepth, Take take) {
  ++p.pos;
  skipWhitespace(p);
  if (p.pos < p.end && *p.pos == ']') {
    ++p.pos;
    return true;
  }
  for (;;) {
    JsonValue item;
    if (!parseValue(p, item, itemDepth)) return false;
    take(item);
    skipWhitespace(p);
    // A comma must be followed by another value, so "[1,]" fails in parseValue at the bracket.
    if (p.pos < p.end && *p.pos == ',') { ++p.pos; continue; }
    if (p.pos < p.end && *p.pos == ']') { ++p.pos; return true; }
    return fail(p, "',' or ']' expected");
  }
}

// The array of the sink's member, each item handed over as soon as it is read.
bool parseHandedArray(Parser& p, JsonValue& out, int depth) {
  const JsonItemSink& sink = *p.sink;
  // Cleared before the items are read, so neither an array inside them nor a later member of the
  // same name is handed over. The reference above keeps the sink reachable.
  p.sink = nullptr;
  out.kind = JsonValue::Array;
  if (sink.count) {
    // Asked before the first item is parsed, so a refusal costs only the scan. An empty answer
    // accepts.
    std::string refused = sink.count(countItems(p.pos, p.end));
    if (!refused.empty()) {
      p.error = std::move(refused);
      return false;
    }
  }
  // The item lives only for the length of the call; the sink must move or copy what it wants to
  // keep.
  return parseItems(p, depth + 1, [&](JsonValue& item) { sink.item(item); });
}

bool parseValue(Parser& p, JsonValue& out, int depth) {
  if (depth > kMaxDepth) return fail(p, "nesting too deep");
  skipWhitespace(p);
  if (p.pos >= p.end) return fail(p, "unexpected end");
  char c = *p.pos;
  if (c == '"') {
    out.kind = JsonValue::String;
    return parseString(p, out.text);
  }
  if (c == '[') {
    // Each item is moved into the tree, so nested values are not copied on the way up.
    out.kind = JsonValue::Array;
    return parseItems(p, depth + 1, [&](JsonValue& item) { out.items.push_back(std::move(item)); });
  }
  if (c == '{') {
    out.kind = JsonValue::Object;
    ++p.pos;
    skipWhitespace(p);
    if (p.pos < p.end && *p.pos == '}') {
      ++p.pos;
      return true;
    }
    for (;;) {
      skipWhitespace(p);
      if (p.pos >= p.end || *p.pos != '"') return fail(p, "object key expected");
      std::string key;
      if (!parseString(p, key)) return false;
      skipWhitespace(p);
      if (p.pos >= p.end || *p.pos != ':') return fail(p, "':' expected");
      ++p.pos;
      JsonValue value;
      skipWhitespace(p);
      // Only the first member of the name is handed over, as lookups find only the first.
      const bool named = depth == 0 && p.sink && key == p.sink->key;
      const bool handed = named && p.pos < p.end && *p.pos == '[';
      // A first member of that name that is not an array uses the sink up, and is parsed into the
      // tree like any other.
      if (named && !handed) p.sink = nullptr;
      if (!(handed ? parseHandedArray(p, value, depth + 1) : parseValue(p, value, depth + 1))) return false;
      // Members keep their order and duplicates stay in the list; a handed array is stored here
      // with its kind but no items.
      out.members.push_back({std::move(key), std::move(value)});
      skipWhitespace(p);
      if (p.pos < p.end && *p.pos == ',') { ++p.pos; continue; }
      if (p.pos < p.end && *p.pos == '}') { ++p.pos; return true; }
      return fail(p, "',' or '}' expected");
    }
  }
  if (startsWith(p, "true", 4)) {
    out.kind = JsonValue::Bool;
    out.boolValue = true;
    p.pos += 4;
    return true;
  }
  if (startsWith(p, "false", 5)) {
    out.kind = JsonValue::Bool;
    out.boolValue = false;
    p.pos += 5;
    return true;
  }
  if (startsWith(p, "null", 4)) {
    out.kind = JsonValue::Null;
    p.pos += 4;
    return true;
  }
  // strtod may look past the end of the document up to the buffer's
  // terminating zero; a number running past the end is cut back to it.
  char* stop = nullptr;
  double number = std::strtod(p.pos, &stop);
  // strtod consumed nothing, so the text is no value at all; this also catches unknown words and
  // stray punctuation.
  if (stop == p.pos) return fail(p, "value expected");
  if (stop > p.end) {
    // The copy ends exactly where the document does, so the second conversion cannot see the bytes
    // behind it. Its length is then carried back to the original position.
    std::string copy(p.pos, static_cast<size_t>(p.end - p.pos));
    char* copyStop = nullptr;
    number = std::strtod(copy.c_str(), &copyStop);
    if (copyStop == copy.c_str()) return fail(p, "value expected");
    stop = const_cast<char*>(p.pos) + (copyStop - copy.c_str());
  }
  out.kind = JsonValue::Number;
  out.number = number;
  p.pos = stop;
  return true;
}

}  // namespace

// Built on first use and shared from then on; its empty text also serves as the empty string of
// asString.
const JsonValue& jsonNull() {
  static const JsonValue null;
  return null;
}

const JsonValue& JsonValue::find(const char* key) const {
  // Any other kind answers null, so lookups can be chained through missing objects without a check
  // at each step.
  if (kind != Object) return jsonNull();
  size_t n = std::strlen(key);
  for (const auto& [k, v] : members) {
    if (k.size() == n && std::memcmp(k.data(), key, n) == 0) return v;
  }
  return jsonNull();
}

const std::string& JsonValue::asString() const {
  return kind == String ? text : jsonNull().text;
}

int32_t JsonValue::asInt() const {
  if (kind != Number || std::isnan(number)) return 0;
  // Clamped before the cast, because converting a double outside the integer's range is undefined
  // in C++. Within it the fraction is dropped: 2.9 gives 2.
  if (number >= 2147483647.0) return INT32_MAX;
  if (number <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(number);
}

int64_t JsonValue::asInt64() const {
  if (kind != Number || std::isnan(number)) return 0;
  // As a double this constant rounds up to 2 to the power of 63, the first value that does not
  // fit, so ">=" leaves only numbers that can be cast.
  if (number >= 9223372036854775807.0) return INT64_MAX;
  if (number <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(number);
}

double JsonValue::asFloat() const { return kind == Number ? number : 0.0; }

bool JsonValue::asBool(bool fallback) const { return kind == Bool ? boolValue : fallback; }

bool parseJson(std::string_view text, JsonValue& out, std::string& error) {
  return parseJson(text, out, error, JsonItemSink());
}

bool parseJson(std::string_view text, JsonValue& out, std::string& error, const JsonItemSink& sink) {
  // Without both a key and an item function the sink is ignored and the whole document goes into
  // the tree; `count` is optional.
  Parser p{text.data(), text.data() + text.size(), {}, sink.key && sink.item ? &sink : nullptr};
  if (!parseValue(p, out, 0)) {
    error = p.error;
    return false;
  }
  skipWhitespace(p);
  // One value must fill the document; only whitespace may follow it.
  if (p.pos != p.end) {
    error = "trailing characters";
    return false;
  }
  return true;
}
