// The window's language: the setting in force, the language it shows and its
// catalogue. The system's preferred languages are read once at start, before
// the engine's LANGUAGE is set in the environment they are read from.
#pragma once

#include <string>
#include <vector>

#include "language/catalogue.h"
#include "language/languages.h"

struct Language {
  // Where the compiled catalogues are: CODE.mo for each language but English.
  std::string folder;
  std::vector<SystemLocale> system;
  // kFollowSystem or a language's code.
  std::string setting = kFollowSystem;
  std::string shown = kEnglish;
  Catalogue catalogue;
  // A setting chosen during a frame; the next frame starts in it, so no text
  // of the frame that chose it loses its catalogue half way.
  std::string wanted;
};

// The system's preferred languages, from SDL.
std::vector<SystemLocale> systemLocales();

// Shows `code` from now on: its catalogue, or none for English. Empty when it
// could be read, else a sentence saying why not (the window is then English).
std::string showLanguage(Language& language, const std::string& code);

// Makes `setting` the one in force and shows its language.
std::string applyLanguageSetting(Language& language, const std::string& setting);

// Applies the setting chosen during the last frame, if any; what
// applyLanguageSetting says.
std::string applyWantedLanguage(Language& language);

// Sets LANGUAGE in the environment every engine run inherits.
void passLanguageToEngine(const std::string& shown);
