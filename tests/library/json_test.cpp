/*
 * Checks the JSON reader: its error texts, nesting limit, string and number decoding, and the
 * lookups on the finished tree. The parse helper bundles the outcome, so a test can inspect the
 * value or the error afterwards. The last two tests cover the second way of reading, where a sink
 * receives the items of one top-level array one at a time and the tree keeps none of them. There
 * the sink hears the item count before the first item and can refuse it.
 */
#include "library/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct ParseResult {
  bool ok;
  JsonValue value;
  std::string error;
};

ParseResult parse(const std::string& text) {
  ParseResult r;
  r.ok = parseJson(text, r.value, r.error);
  return r;
}

struct ErrorCase {
  const char* text;
  const char* error;
};

TEST(JsonReader, ReportsTheFirstErrorOnly) {
  // The same typo is reported by where it stands: "truex" on its own reads true and finds trailing
  // characters, while inside an array the x stands where a comma or bracket is due. A byte order
  // mark is not skipped, so it fails as a missing value.
  const ErrorCase cases[] = {
      {"", "unexpected end"},
      {"   \n\t", "unexpected end"},
      {"\xEF\xBB\xBF{}", "value expected"},
      {"[1,]", "value expected"},
      {"{\"a\":1,}", "object key expected"},
      {"{\"a\" 5}", "':' expected"},
      {"{\"a\":1 \"b\":2}", "',' or '}' expected"},
      {"[1 2]", "',' or ']' expected"},
      {"truex", "trailing characters"},
      {"[truex]", "',' or ']' expected"},
      {"{} {}", "trailing characters"},
      {"\"abc", "unterminated string"},
      {"\"abc\\", "unterminated string"},
      {"\"\\u12\"", "bad \\u escape"},
      {"\"\\u12G4\"", "bad \\u escape"},
      {"\"\\uD800\\uZZZZ\"", "bad \\u escape"},
      {"[\"ok\", {\"k\": tru}]", "value expected"},
      {"{1:2}", "object key expected"},
      {"nul", "value expected"},
      {"[", "unexpected end"},
      {"{\"a\":", "unexpected end"},
  };
  for (const ErrorCase& c : cases) {
    ParseResult r = parse(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
  }
}

TEST(JsonReader, NestingStopsBelowSixtyFourLevels) {
  auto nested = [](int depth, const std::string& inner) {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
  };
  // With the outermost value at depth 0, depth 64 is the deepest accepted. 65 empty arrays just
  // reach it. A 1 inside them would sit at 65 and fails, while inside 64 arrays it sits at 64 and
  // passes.
  EXPECT_TRUE(parse(nested(65, "")).ok);
  ParseResult deep = parse(nested(65, "1"));
  EXPECT_FALSE(deep.ok);
  EXPECT_EQ(deep.error, "nesting too deep");
  EXPECT_TRUE(parse(nested(64, "1")).ok);
  // A document far deeper than the limit fails at the limit, not on the stack.
  ParseResult huge = parse(std::string(100000, '['));
  EXPECT_EQ(huge.error, "nesting too deep");
}

TEST(JsonReader, DecodesEscapes) {
  struct Case {
    const char* text;
    std::string expected;
  };
  // The pair D83D DE00 joins to 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, four bytes in UTF-8. A
  // lone surrogate is no error and is written as three bytes. An unknown escape such as \q gives
  // the letter itself, and raw bytes pass through unchanged.
  const Case cases[] = {
      {"\"\\uD83D\\uDE00\"", "\xF0\x9F\x98\x80"},
      {"\"\\uD800\"", "\xED\xA0\x80"},
      {"\"\\uD800x\"", "\xED\xA0\x80x"},
      {"\"\\u00e9\\u20AC\"", "\xC3\xA9\xE2\x82\xAC"},
      {"\"\\u0041\"", "A"},
      {"\"\\q\\/\\\\\\\"\"", "q/\\\""},
      {"\"\\b\\f\\n\\r\\t\"", "\b\f\n\r\t"},
      {"\"raw\x01\xFF\"", "raw\x01\xFF"},
  };
  for (const Case& c : cases) {
    ParseResult r = parse(c.text);
    ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
    EXPECT_EQ(r.value.kind, JsonValue::String);
    EXPECT_EQ(r.value.text, c.expected) << c.text;
  }
}

TEST(JsonReader, ReadsNumbersAsStrtodDoes) {
  struct Case {
    const char* text;
    double value;
  };
  // strtod takes more than the JSON grammar allows: a leading plus, leading zeros, a bare decimal
  // point and hex are all read as numbers here.
  const Case cases[] = {{"+5", 5.0}, {"007", 7.0}, {".5", 0.5}, {"0x10", 16.0}, {"-1e3", -1000.0}, {"2007.9", 2007.9}};
  for (const Case& c : cases) {
    ParseResult r = parse(c.text);
    ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
    EXPECT_EQ(r.value.kind, JsonValue::Number);
    EXPECT_DOUBLE_EQ(r.value.number, c.value) << c.text;
  }
  ParseResult inf = parse("[inf, nan]");
  ASSERT_TRUE(inf.ok);
  EXPECT_TRUE(std::isinf(inf.value.items[0].number));
  // NaN compares unequal even to itself, so an equality check could not test this.
  EXPECT_TRUE(std::isnan(inf.value.items[1].number));
}

TEST(JsonReader, NumberStopsAtTheEndOfTheText) {
  // Only "12" belongs to the document; the digits after it in the buffer do not.
  std::string buffer = "12345";
  JsonValue v;
  std::string error;
  // The view has no NUL after its two bytes. strtod run straight on this buffer would carry on to
  // 12345, so the reader has to stop the number at the view's end.
  ASSERT_TRUE(parseJson(std::string_view(buffer.data(), 2), v, error)) << error;
  EXPECT_EQ(v.number, 12.0);
}

TEST(JsonReader, KeepsMembersInOrderWithDuplicates) {
  ParseResult r = parse("{\"b\":1,\"a\":2,\"b\":3}");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.value.members.size(), 3u);
  EXPECT_EQ(r.value.members[0].key, "b");
  EXPECT_EQ(r.value.members[1].key, "a");
  // find returns the first match, 1 and not 3, while members still holds both entries for "b".
  EXPECT_EQ(r.value.find("b").asInt(), 1);
}

TEST(JsonReader, LookupsNeverFailAndNeverConvert) {
  ParseResult r = parse("{\"n\":5,\"s\":\"5\",\"t\":true,\"one\":1,\"big\":1e300,\"neg\":-2.9,\"o\":{\"x\":[1]}}");
  ASSERT_TRUE(r.ok);
  const JsonValue& v = r.value;
  EXPECT_EQ(v.find("s").asInt(), 0);
  EXPECT_EQ(v.find("n").asString(), "");
  // A number is not a truth value: 1 leaves the caller's fallback standing, whichever it is.
  EXPECT_TRUE(v.find("one").asBool(true));
  EXPECT_FALSE(v.find("one").asBool(false));
  EXPECT_TRUE(v.find("t").asBool(false));
  EXPECT_EQ(v.find("neg").asInt(), -2);
  // Values out of range are clamped to the limit. A plain cast of 1e300 to an integer type would
  // be undefined behaviour in C++.
  EXPECT_EQ(v.find("big").asInt(), INT32_MAX);
  EXPECT_EQ(v.find("big").asInt64(), INT64_MAX);
  EXPECT_EQ(v.find("o").find("x").items.size(), 1u);
  EXPECT_FALSE(v.find("missing").present());
  // A failed lookup returns a reference to one shared null value, so lookups can be chained
  // without a check between them. Comparing addresses proves it is that very object.
  EXPECT_EQ(&v.find("missing"), &jsonNull());
  EXPECT_EQ(&v.find("n").find("x"), &jsonNull());
  EXPECT_EQ(&v.find("s").find("x").find("y"), &jsonNull());
  EXPECT_TRUE(v.find("n").items.empty());
}

TEST(JsonReader, KeyLookupComparesLengthAndBytes) {
  // The longer key comes first on purpose: a comparison over just the length of "a" would stop at
  // "ab" and give 1.
  ParseResult r = parse("{\"ab\":1,\"a\":2}");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.value.find("a").asInt(), 2);
  EXPECT_FALSE(r.value.find("abc").present());
}

}  // namespace

TEST(JsonItemSink, HandsOverTheItemsOfTheFirstTopLevelMemberOnly) {
  struct Case {
    const char* text;
    std::vector<std::string> handed;  // each item's "id", in order
    size_t counted;
    size_t keptItems;  // what the tree's "games" holds afterwards
  };
  // Brackets, commas and escaped quotes inside strings must not upset the count, which is made
  // before the items are handed over. When the first "games" is an object, the later array is not
  // used in its place.
  const Case cases[] = {
      {R"({"games":[{"id":"a"},{"id":"b","x":[1,{"y":"]"}]},{"id":"c"}]})", {"a", "b", "c"}, 3, 0},
      {R"({"games":[]})", {}, 0, 0},
      {R"({"games":[ "a,b" , [1,2] , {"id":"\"]"} ]})", {"", "", "\"]"}, 3, 0},
      {R"({"other":{"games":[{"id":"a"}]},"games":[{"id":"b"}]})", {"b"}, 1, 0},
      {R"({"games":{"id":"a"},"games":[{"id":"b"}]})", {}, 0, 0},
      {R"([{"games":[{"id":"a"}]}])", {}, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> handed;
    size_t counted = 0;
    JsonItemSink sink;
    sink.key = "games";
    // The returned text is the verdict: empty lets the parse go on, anything else ends it and
    // becomes the error.
    sink.count = [&](size_t n) {
      counted = n;
      return std::string();
    };
    sink.item = [&](JsonValue& item) { handed.push_back(item.find("id").asString()); };
    JsonValue root;
    std::string error;
    ASSERT_TRUE(parseJson(c.text, root, error, sink)) << c.text << ": " << error;
    EXPECT_EQ(handed, c.handed) << c.text;
    EXPECT_EQ(counted, c.counted) << c.text;
    EXPECT_EQ(root.find("games").items.size(), c.keptItems) << c.text;
  }
}

TEST(JsonItemSink, ARefusedCountAndABrokenItemEndTheParse) {
  JsonItemSink sink;
  sink.key = "games";
  int items = 0;
  sink.count = [](size_t n) { return n > 2 ? std::string("too many") : std::string(); };
  sink.item = [&](JsonValue&) { ++items; };
  JsonValue root;
  std::string error;
  EXPECT_FALSE(parseJson(R"({"games":[1,2,3]})", root, error, sink));
  EXPECT_EQ(error, "too many");
  // The refusal comes before any item is handed over.
  EXPECT_EQ(items, 0);
  error.clear();
  EXPECT_FALSE(parseJson(R"({"games":[1,2 x]})", root, error, sink));
  EXPECT_EQ(error, "',' or ']' expected");
  // Both items had already been handed over when the x was met. A sink that stores items must be
  // ready to drop them when the parse fails.
  EXPECT_EQ(items, 2);
}
