// The text functions of language/texts.h, taking the state whose catalogue
// the window shows. The template's extraction reads both the same way (the
// English text is the second argument), so a page calls tr(state, "...").
#pragma once

#include <cstdint>

#include "language/texts.h"
#include "ui/launcher_state.h"

inline const char* tr(const LauncherState& state, const char* english) {
  return tr(state.language.catalogue, english);
}
inline const char* trc(const LauncherState& state, const char* context, const char* english) {
  return trc(state.language.catalogue, context, english);
}
inline const char* trn(const LauncherState& state, const char* one, const char* many, uint64_t count) {
  return trn(state.language.catalogue, one, many, count);
}
