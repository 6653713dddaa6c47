/*
 * Chooses the language to show from a setting or from the system's preferences, and the one to
 * name to the engine. A known code is taken as it is; any other setting goes through the preferred
 * locales in order, with English as the last resort.
 */
#include "language/languages.h"

#include <cctype>

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// SDL passes a script with the country ("Hant_TW") where the system names one.
bool traditionalChinese(const std::string& country) {
  bool traditional = false;
  size_t at = 0;
  const std::string c = lower(country);
  while (at <= c.size()) {
    size_t end = c.find('_', at);
    if (end == std::string::npos) end = c.size();
    const std::string part = c.substr(at, end - at);
    if (part == "hans") return false;
    traditional = traditional || part == "hant" || part == "tw" || part == "hk" || part == "mo";
    at = end + 1;
  }
  return traditional;
}

}  // namespace

const LanguageInfo* findLanguage(std::string_view code) {
  for (const LanguageInfo& l : kLanguages) {
    if (code == l.code) return &l;
  }
  return nullptr;
}

std::string languageForLocales(const std::vector<SystemLocale>& preferred) {
  for (const SystemLocale& locale : preferred) {
    const std::string language = lower(locale.language);
    if (language == "pt") return "pt_BR";
    if (language == "zh") {
      // Traditional readers are not given zh_CN; their next preference is tried, so zh with TW
      // followed by pt gives pt_BR.
      if (traditionalChinese(locale.country)) continue;
      return "zh_CN";
    }
    for (const LanguageInfo& l : kLanguages) {
      if (language == l.code) return l.code;
    }
  }
  return kEnglish;
}

std::string languageForSetting(std::string_view setting, const std::vector<SystemLocale>& preferred) {
  if (findLanguage(setting) || setting == kPseudoLanguage) return std::string(setting);
  return languageForLocales(preferred);
}

std::string engineLanguage(std::string_view shown) {
  // A shown code that is not in kLanguages reaches the engine as English.
  return findLanguage(shown) ? std::string(shown) : std::string(kEnglish);
}
