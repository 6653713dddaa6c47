/*
 * Builds compiled catalogues in memory with moBytes, reads them with readCatalogue and looks texts
 * up by context and English. A read answers with an empty string on success or a sentence naming
 * the problem, and a refused file leaves the catalogue empty even if it held messages before.
 * Several of the damaged files are a good one cut short or with one word changed. The last test
 * reads catalogues from disk instead.
 */
#include "language/catalogue.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <string>

#include "language/mo_writer.h"

namespace {

using namespace std::string_literals;

// Three plural forms: 21 takes form 0, 22 takes form 1, and 11 and 5 take form 2.
const std::string kHeader = "Language: ru\nPlural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : "
                            "n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n";

Catalogue readOrFail(const std::string& bytes) {
  Catalogue c;
  EXPECT_EQ(readCatalogue(bytes, c), "");
  return c;
}

// Taking the returned length keeps a zero byte inside the text, which a plain C string would stop
// at.
std::string found(const Catalogue& c, std::string_view context, std::string_view english) {
  size_t length = 0;
  const char* text = findTranslation(c, context, english, &length);
  return text ? std::string(text, length) : "(none)";
}

TEST(Catalogue, FindsEachTextByItsEnglishAndContext) {
  // The byte 4 parts a context from its English, and a zero byte parts singular from plural; the s
  // suffix keeps that zero in the string.
  const std::vector<MoMessage> messages = {
      {"Licence", "Lizenz"},
      {"Open", "\xC3\x96" "ffnen"},
      {"menu\x04Open", "Aufmachen"},
      {"{count} game\0{count} games"s, "{count} Spiel\0{count} Spiele"s},
  };
  for (bool bigEndian : {false, true}) {
    const Catalogue c = readOrFail(moBytes(messages, kHeader, bigEndian));
    EXPECT_EQ(messageCount(c), 4u);
    EXPECT_EQ(found(c, "", "Licence"), "Lizenz");
    EXPECT_EQ(found(c, "", "Open"), "\xC3\x96" "ffnen");
    EXPECT_EQ(found(c, "menu", "Open"), "Aufmachen");
    EXPECT_EQ(found(c, "", "{count} game"), "{count} Spiel\0{count} Spiele"s);
    // One letter short, then one space too long: only the whole key may match.
    EXPECT_EQ(found(c, "", "Licenc"), "(none)");
    EXPECT_EQ(found(c, "", "Licence "), "(none)");
    EXPECT_EQ(found(c, "other", "Open"), "(none)");
    EXPECT_EQ(found(c, "", ""), "(none)") << "the header is no message";
    EXPECT_EQ(c.plural.forms, 3);
  }
}

TEST(Catalogue, ACopyHoldsItsOwnTexts) {
  Catalogue copy;
  {
    // The original is destroyed at the end of this block, so a copy pointing into its bytes would
    // read freed memory below.
    const Catalogue original = readOrFail(moBytes({{"Licence", "Lizenz"}}));
    copy = original;
  }
  EXPECT_EQ(found(copy, "", "Licence"), "Lizenz");
}

TEST(Catalogue, AnEmptyTranslationIsNone) {
  const Catalogue c = readOrFail(moBytes({{"Licence", ""}, {"Credits", "Mitwirkende"}}));
  EXPECT_EQ(found(c, "", "Licence"), "(none)");
  EXPECT_EQ(found(c, "", "Credits"), "Mitwirkende");
}

TEST(Catalogue, ManyMessagesAreAllFound) {
  std::vector<MoMessage> messages;
  // Counting order is not sorted order ("text 10" follows "text 9"), so finding every text cannot
  // rest on the file's table being sorted.
  for (int i = 0; i < 3000; ++i) messages.push_back({"text " + std::to_string(i), "Text " + std::to_string(i)});
  const Catalogue c = readOrFail(moBytes(messages));
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(found(c, "", "text " + std::to_string(i)), "Text " + std::to_string(i));
  EXPECT_EQ(found(c, "", "text 3000"), "(none)");
}

// A word of the file set to `value` (little-endian) at `at`.
std::string withWord(std::string bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
  return bytes;
}

TEST(Catalogue, RefusesADamagedFileAndKeepsNothing) {
  const std::string good = moBytes({{"Licence", "Lizenz"}, {"Credits", "Mitwirkende"}});
  const size_t firstKey = kMoHeaderSize;            // length, offset of message 0's English
  // The 8 * 2 steps over the table of English texts, 8 bytes for each of the two messages, so it
  // changes with their number.
  const size_t firstValue = kMoHeaderSize + 8 * 2;  // and of its translation
  std::string unterminated = good;
  // The last byte is the zero that closes the last translation.
  unterminated[unterminated.size() - 1] = 'x';
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;
  };
  // The offset size - 2 leaves too little room for the 7 bytes of "Licence". The length 0xfffffff0
  // also catches a 32-bit sum that wraps: with an offset of 64 it would come to 48.
  const Case cases[] = {
      {"empty", "", "It is not a compiled catalogue."},
      {"a text file", "msgid \"Licence\"\nmsgstr \"Lizenz\"\n", "It is not a compiled catalogue."},
      {"cut in its header", good.substr(0, 14), "Its header is cut short."},
      {"a later format", withWord(good, 4, 2u << 16), "It is of a catalogue format this launcher does not know."},
      {"a huge count", withWord(good, 8, 0x10000000), "It names more messages than it holds."},
      {"tables past the end", withWord(good, 12, static_cast<uint32_t>(good.size())),
       "Its table of messages runs past its end."},
      {"a text past the end", withWord(good, firstKey + 4, static_cast<uint32_t>(good.size() - 2)),
       "A message in it runs past its end."},
      {"a length past the end", withWord(good, firstValue, 0xfffffff0), "A message in it runs past its end."},
      {"a text without its NUL", unterminated, "A message in it runs past its end."},
      {"one message twice", moBytes({{"Licence", "Lizenz"}, {"Licence", "Lizenz"}}), "It holds one message twice."},
      {"a broken plural rule", moBytes({{"Licence", "Lizenz"}}, "Plural-Forms: nplurals=2; plural=(n;\n"),
       "Its plural rule cannot be read: a parenthesis in the plural rule is not closed."},
  };
  for (const Case& c : cases) {
    // Filled first, so the checks below show that a refused read clears old messages.
    Catalogue catalogue = readOrFail(moBytes({{"Other", "Andere"}}));
    EXPECT_EQ(readCatalogue(c.bytes, catalogue), c.problem) << c.what;
    EXPECT_EQ(messageCount(catalogue), 0u) << c.what;
    EXPECT_EQ(found(catalogue, "", "Other"), "(none)") << c.what;
  }
}

// What msgfmt made of the shipped catalogues reads, whole.
TEST(Catalogue, ReadsTheBuiltCatalogues) {
  for (const char* language : {"de", "ru", "ja", "pseudo"}) {
    const std::string path = std::string(KV_LANGUAGES_DIR) + "/" + language + ".mo";
    size_t size = 0;
    void* data = SDL_LoadFile(path.c_str(), &size);
    ASSERT_NE(data, nullptr) << path;
    std::string bytes(static_cast<const char*>(data), size);
    SDL_free(data);
    const Catalogue c = readOrFail(bytes);
    EXPECT_NE(findTranslation(c, "", "Licence"), nullptr) << language;
    EXPECT_GT(messageCount(c), 20u) << language;
  }
}

}  // namespace
