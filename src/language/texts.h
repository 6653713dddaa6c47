// The functions every text of the window goes through. The English text is
// the key: it comes back unchanged when the catalogue has no translation (and
// always for English, whose catalogue is empty). The template's extraction
// knows these names and where their texts sit (tr:2, trc:2c,3, trn:2,3,
// markText:1).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "language/catalogue.h"

// Marks a text kept in a table, for the template; tr translates it where it is drawn.
constexpr const char* markText(const char* english) { return english; }

const char* tr(const Catalogue& catalogue, const char* english);
// With a context, for one English text that reads differently in two places.
const char* trc(const Catalogue& catalogue, const char* context, const char* english);
// The form for `count`: English takes `one` for 1 and `many` otherwise.
const char* trn(const Catalogue& catalogue, const char* one, const char* many, uint64_t count);

// A value for a placeholder: "{name}" in a text.
struct TextValue {
  std::string_view name;
  std::string_view value;
};
// The text with each "{name}" of `values` replaced by its value, wherever the
// translator put it; braces around any other name stay as they are.
std::string fillText(std::string_view text, std::initializer_list<TextValue> values);
