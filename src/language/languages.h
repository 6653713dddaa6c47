// The languages the launcher speaks, and which one a player gets: the stored
// setting when it names one, else the first of the system's preferred
// languages that the launcher has, else English.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct LanguageInfo {
  // The catalogue's name, as gettext and the engine's LANGUAGE spell it.
  const char* code;
  // How the language names itself; never translated.
  const char* ownName;
};

// English first, the source of every text; it needs no catalogue.
inline constexpr LanguageInfo kLanguages[] = {
    {"en", "English"},
    {"de", "Deutsch"},
    {"fr", "Fran\xC3\xA7" "ais"},
    {"es", "Espa\xC3\xB1ol"},
    {"pt_BR", "Portugu\xC3\xAAs (Brasil)"},
    {"ru", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"},
    {"pl", "Polski"},
    {"ja", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
    {"zh_CN", "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87"},
    {"ko", "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"},
};
inline constexpr const char* kEnglish = "en";
// The setting that follows the system's preferred languages.
inline constexpr const char* kFollowSystem = "system";
// Every text lengthened and bracketed, for layout and coverage tests; it is
// built beside the program but never offered.
inline constexpr const char* kPseudoLanguage = "pseudo";

// Null when the launcher has no such language.
const LanguageInfo* findLanguage(std::string_view code);

// One of the system's preferred languages, as SDL gives it ("pt" and "BR").
struct SystemLocale {
  std::string language;
  std::string country;
};

// The first of `preferred` the launcher has, else English. A country only
// picks between variants: Portuguese reads Brazilian, Chinese reads the
// simplified script unless it is the traditional one's.
std::string languageForLocales(const std::vector<SystemLocale>& preferred);

// The language the window shows for a setting: the language it names when
// the launcher has it (the pseudo-language included), else (kFollowSystem, or a setting it does not know)
// the system's.
std::string languageForSetting(std::string_view setting, const std::vector<SystemLocale>& preferred);

// The engine's LANGUAGE for the language shown.
std::string engineLanguage(std::string_view shown);
