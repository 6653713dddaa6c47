/*
 * Checks how a setting and the system's preferred locales lead to a shown language, and how
 * applying it loads a catalogue and sets the LANGUAGE environment variable for the engine. The
 * first tests call the lookups directly; the fixture's tests go through a Language, whose folder
 * is set before anything is applied. The variable belongs to the whole process and outlives each
 * test, so every check of it follows a call that sets it.
 */
#include "language/languages.h"

#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <fstream>
#include <sstream>
#include <string>

#include "language/language_state.h"
#include "language/texts.h"

namespace {

TEST(Languages, TheSystemsFirstLanguageTheLauncherHasWins) {
  struct Case {
    const char* what;
    std::vector<SystemLocale> preferred;
    const char* shown;
  };
  // Order counts first: fr wins over de because it comes earlier. For Chinese a script outranks
  // the country, so Hans_HK gives zh_CN, while TW or Hant is passed over and the search moves on,
  // ending at en.
  const Case cases[] = {
      {"nothing preferred", {}, "en"},
      {"German", {{"de", "AT"}}, "de"},
      {"capital letters", {{"DE", ""}}, "de"},
      {"a language it lacks, then one it has", {{"nl", "NL"}, {"fr", "CA"}, {"de", ""}}, "fr"},
      {"English before German", {{"en", "GB"}, {"de", "DE"}}, "en"},
      {"only languages it lacks", {{"nl", ""}, {"sv", "SE"}}, "en"},
      {"Portuguese of Portugal reads Brazilian", {{"pt", "PT"}}, "pt_BR"},
      {"Brazilian Portuguese", {{"pt", "BR"}}, "pt_BR"},
      {"Chinese of China", {{"zh", "CN"}}, "zh_CN"},
      {"Chinese with the simplified script", {{"zh", "Hans_SG"}}, "zh_CN"},
      {"simplified Chinese in Hong Kong", {{"zh", "Hans_HK"}}, "zh_CN"},
      {"Chinese without a country", {{"zh", ""}}, "zh_CN"},
      {"traditional Chinese is skipped", {{"zh", "TW"}, {"ja", "JP"}}, "ja"},
      {"the traditional script is skipped", {{"zh", "Hant_HK"}}, "en"},
      {"Korean", {{"ko", "KR"}}, "ko"},
      {"a code it knows only with a country", {{"pt_BR", ""}}, "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(languageForLocales(c.preferred), c.shown) << c.what;
}

TEST(Languages, ASettingNamesALanguageOrFollowsTheSystem) {
  const std::vector<SystemLocale> russian = {{"ru", "RU"}};
  struct Case {
    const char* setting;
    const char* shown;
  };
  // Matching is exact here, unlike for locales: "Pl" is no known code and falls back to the
  // system's ru, as the empty setting does.
  const Case cases[] = {{"system", "ru"}, {"pl", "pl"}, {"en", "en"}, {"pseudo", "pseudo"},
                        {"", "ru"},       {"Pl", "ru"}, {"xx", "ru"}};
  for (const Case& c : cases) EXPECT_EQ(languageForSetting(c.setting, russian), c.shown) << c.setting;
  EXPECT_EQ(engineLanguage("zh_CN"), "zh_CN");
  EXPECT_EQ(engineLanguage("pseudo"), "en") << "no engine speaks the pseudo-language";
  EXPECT_EQ(findLanguage("ru")->ownName, std::string("\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"));
  EXPECT_EQ(findLanguage("system"), nullptr);
}

// The table the Settings row lists and the catalogues the build makes are the same languages.
TEST(Languages, EveryListedLanguageHasACatalogue) {
  std::ifstream linguas(std::string(KV_SOURCE_DIR) + "/po/LINGUAS");
  ASSERT_TRUE(linguas) << "po/LINGUAS";
  std::vector<std::string> built;
  for (std::string line; std::getline(linguas, line);) {
    if (line.empty() || line[0] == '#') continue;
    // One line may hold several codes, so it is split at white space.
    std::istringstream words(line);
    for (std::string w; words >> w;) built.push_back(w);
  }
  std::vector<std::string> listed;
  for (const LanguageInfo& l : kLanguages) {
    // English needs no catalogue, since the keys are the English texts themselves.
    if (std::string(l.code) != kEnglish) listed.push_back(l.code);
  }
  // Comparing the vectors checks order too, so both lists must name the languages in the same
  // sequence.
  EXPECT_EQ(listed, built);
}

struct LanguageFolder : ::testing::Test {
  Language language;
  void SetUp() override { language.folder = KV_LANGUAGES_DIR; }
};

TEST_F(LanguageFolder, ShowsTheChosenLanguageAndTellsTheEngine) {
  EXPECT_EQ(applyLanguageSetting(language, "de"), "");
  EXPECT_EQ(language.shown, "de");
  EXPECT_STREQ(tr(language.catalogue, "Licence"), "Lizenz");
  EXPECT_STREQ(SDL_GetEnvironmentVariable(SDL_GetEnvironment(), "LANGUAGE"), "de");

  language.system = {{"ja", "JP"}};
  EXPECT_EQ(applyLanguageSetting(language, "system"), "");
  // The setting stays "system" while shown holds what it resolved to.
  EXPECT_EQ(language.setting, "system");
  EXPECT_EQ(language.shown, "ja");
  EXPECT_STREQ(SDL_GetEnvironmentVariable(SDL_GetEnvironment(), "LANGUAGE"), "ja");

  EXPECT_EQ(applyLanguageSetting(language, "en"), "");
  EXPECT_STREQ(tr(language.catalogue, "Licence"), "Licence");
  EXPECT_STREQ(SDL_GetEnvironmentVariable(SDL_GetEnvironment(), "LANGUAGE"), "en");

  EXPECT_EQ(applyLanguageSetting(language, "pseudo"), "");
  EXPECT_EQ(language.shown, "pseudo");
  EXPECT_STREQ(SDL_GetEnvironmentVariable(SDL_GetEnvironment(), "LANGUAGE"), "en");
}

TEST_F(LanguageFolder, AChoiceWaitsForTheNextFrame) {
  ASSERT_EQ(applyLanguageSetting(language, "en"), "");
  // Only noted here; applyWantedLanguage below switches to it and then empties wanted.
  language.wanted = "fr";
  EXPECT_EQ(language.shown, "en");
  EXPECT_EQ(applyWantedLanguage(language), "");
  EXPECT_EQ(language.shown, "fr");
  EXPECT_EQ(language.setting, "fr");
  EXPECT_EQ(language.wanted, "");
  // Nothing wanted: nothing changes.
  language.catalogue = Catalogue{};
  // The emptied catalogue is the marker: loading fr again would fill it.
  EXPECT_EQ(applyWantedLanguage(language), "");
  EXPECT_EQ(messageCount(language.catalogue), 0u);
}

TEST_F(LanguageFolder, AMissingCatalogueShowsEnglishAndSaysWhy) {
  // German is loaded first, so a German text left behind after the failed switch would show in the
  // check of tr.
  ASSERT_EQ(applyLanguageSetting(language, "de"), "");
  language.folder = std::string(KV_LANGUAGES_DIR) + "/nowhere";
  const std::string problem = applyLanguageSetting(language, "ru");
  // rfind from position 0 tests only the start; the reason in parentheses is left unchecked.
  EXPECT_EQ(problem.rfind("The catalogue " + language.folder + "/ru.mo could not be read (", 0), 0u) << problem;
  EXPECT_EQ(language.shown, "en");
  EXPECT_STREQ(tr(language.catalogue, "Licence"), "Licence");
  EXPECT_STREQ(SDL_GetEnvironmentVariable(SDL_GetEnvironment(), "LANGUAGE"), "en");
}

}  // namespace
