/*
 * Checks how a text is looked up in a catalogue and how placeholders in it are filled. The helper
 * catalogue() has moBytes lay out the messages, reads those bytes with readCatalogue, and the
 * tests then ask tr, trc and trn for texts. The English text serves as both key and fallback, so a
 * missing entry hands back what was passed in. fillText is tested on its own, as it takes no
 * catalogue.
 */
#include "language/texts.h"

#include <gtest/gtest.h>

#include <string>

#include "language/mo_writer.h"

namespace {

using namespace std::string_literals;

// The plural rule travels in the header entry as a Plural-Forms line, so reading the catalogue
// also reads the rule that trn later applies.
Catalogue catalogue(const std::vector<MoMessage>& messages, const std::string& pluralForms) {
  Catalogue c;
  EXPECT_EQ(readCatalogue(moBytes(messages, "Plural-Forms: " + pluralForms + "\n"), c), "");
  return c;
}

TEST(Texts, EnglishIsTheSourceTextItself) {
  const Catalogue english;
  const char* text = "Launcher {release} (preview)   \xC2\xB7   port {port}";
  // EXPECT_EQ on two char pointers compares addresses, not characters. The tests with a loaded
  // catalogue use EXPECT_STREQ because there the contents matter.
  EXPECT_EQ(tr(english, text), text) << "the very same bytes, not a copy";
  EXPECT_EQ(trc(english, "menu", text), text);
  const char* one = "{count} game";
  const char* many = "{count} games";
  for (auto [count, form] : {std::pair{0u, many}, {1u, one}, {2u, many}, {21u, many}}) {
    EXPECT_EQ(trn(english, one, many, count), form) << count;
  }
}

TEST(Texts, ACatalogueTextReplacesItsEnglish) {
  // The \x04 escape ends at the O because that is no hex digit. A text starting with a digit or A
  // to F would be drawn into the escape and need a split literal.
  const Catalogue de = catalogue({{"Licence", "Lizenz"}, {"menu\x04Open", "Aufmachen"}}, "nplurals=2; plural=(n != 1);");
  EXPECT_STREQ(tr(de, "Licence"), "Lizenz");
  EXPECT_STREQ(tr(de, "Credits"), "Credits") << "a text the catalogue lacks stays English";
  EXPECT_STREQ(trc(de, "menu", "Open"), "Aufmachen");
  EXPECT_STREQ(tr(de, "Open"), "Open") << "the context is part of the key";
}

TEST(Texts, EachCountTakesItsLanguagesForm) {
  // The s suffix keeps the whole literal. Built from a plain char pointer, the string would end at
  // the first NUL and lose the later forms.
  const std::vector<MoMessage> ru = {{"{count} game\0{count} games"s, "{count} игра\0{count} игры\0{count} игр"s}};
  const Catalogue c = catalogue(ru, "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && "
                                    "(n%100<10 || n%100>=20) ? 1 : 2);");
  struct Case {
    uint64_t count;
    const char* text;
  };
  const Case cases[] = {{1, "{count} игра"}, {2, "{count} игры"}, {5, "{count} игр"}, {11, "{count} игр"},
                        {21, "{count} игра"}, {0, "{count} игр"}};
  for (const Case& k : cases) EXPECT_STREQ(trn(c, "{count} game", "{count} games", k.count), k.text) << k.count;

  // A catalogue with fewer forms than its rule names falls back to English rather than a wrong form.
  const Catalogue short_ = catalogue({{"{count} game\0{count} games"s, "{count} игра"}},
                                     "nplurals=3; plural=(n==1 ? 0 : n<5 ? 1 : 2);");
  // Count 1 picks form 0, which is there. Count 3 picks form 1, which the single stored form does
  // not cover, so the English plural comes back.
  EXPECT_STREQ(trn(short_, "{count} game", "{count} games", 1), "{count} игра");
  EXPECT_STREQ(trn(short_, "{count} game", "{count} games", 3), "{count} games");
}

TEST(Texts, PlaceholdersTakeTheirValuesInAnyOrder) {
  struct Case {
    const char* text;
    const char* filled;
  };
  const Case cases[] = {
      {"Launcher {release}, port {port}", "Launcher 0.4.3, port 1.2"},
      {"{port} / {release}", "1.2 / 0.4.3"},                       // a translator's order
      {"{release}{release}", "0.4.3" "0.4.3"},                       // a placeholder used twice
      {"{other} and {release}", "{other} and 0.4.3"},               // a name without a value stays
      {"{release", "{release"},                                      // unclosed
      {"{ {release}", "{ 0.4.3"},                                     // a lone brace before one
      {"{}", "{}"},
      {"no placeholder", "no placeholder"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fillText(c.text, {{"release", "0.4.3"}, {"port", "1.2"}}), c.filled) << c.text;
  }
  // A value is never read for placeholders itself.
  EXPECT_EQ(fillText("In {folder}.", {{"folder", "C:\\{port}\\"}, {"port", "x"}}), "In C:\\{port}\\.");
}

}  // namespace
