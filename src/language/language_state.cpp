/*
 * Loads the catalogue of the language in force and tells the engine's environment about it. A
 * setting is resolved to a language code, showLanguage loads that code's file, and the language
 * really shown is then passed on. A failed load therefore puts both window and engine in English.
 */
#include "language/language_state.h"

#include <SDL3/SDL.h>

std::vector<SystemLocale> systemLocales() {
  std::vector<SystemLocale> found;
  int count = 0;
  SDL_Locale** locales = SDL_GetPreferredLocales(&count);
  if (!locales) return found;
  for (int i = 0; i < count; ++i) {
    if (!locales[i] || !locales[i]->language) continue;
    found.push_back({locales[i]->language, locales[i]->country ? locales[i]->country : ""});
  }
  SDL_free(locales);
  return found;
}

std::string showLanguage(Language& language, const std::string& code) {
  // English is set first, so each early return below leaves a usable state; `shown` changes only
  // after the catalogue has been read.
  language.shown = kEnglish;
  language.catalogue = Catalogue{};
  if (code == kEnglish) return "";
  const std::string path = language.folder + "/" + code + ".mo";
  size_t size = 0;
  void* data = SDL_LoadFile(path.c_str(), &size);
  if (!data) return "The catalogue " + path + " could not be read (" + SDL_GetError() + ").";
  // Built with its size, since a catalogue contains NULs.
  std::string bytes(static_cast<const char*>(data), size);
  SDL_free(data);
  std::string problem = readCatalogue(std::move(bytes), language.catalogue);
  if (!problem.empty()) return "The catalogue " + path + " cannot be used: " + problem;
  language.shown = code;
  return "";
}

std::string applyLanguageSetting(Language& language, const std::string& setting) {
  language.setting = setting;
  std::string problem = showLanguage(language, languageForSetting(setting, language.system));
  passLanguageToEngine(language.shown);
  return problem;
}

std::string applyWantedLanguage(Language& language) {
  if (language.wanted.empty()) return "";
  const std::string setting = std::move(language.wanted);
  // A moved-from string has no certain content; clearing it keeps the setting from being applied
  // again next time.
  language.wanted.clear();
  return applyLanguageSetting(language, setting);
}

void passLanguageToEngine(const std::string& shown) {
  SDL_SetEnvironmentVariable(SDL_GetEnvironment(), "LANGUAGE", engineLanguage(shown).c_str(), true);
}
