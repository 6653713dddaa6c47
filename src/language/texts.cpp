/*
 * Looks English texts up in a catalogue and falls back to the English itself, so a caller always
 * has something to draw. trn adds the choice of a plural form through pluralForm, and fillText
 * puts values into the finished text. Translation comes first and filling second, because the
 * lookup needs the text with its placeholders still in it.
 */
#include "language/texts.h"

#include <cstring>

const char* tr(const Catalogue& catalogue, const char* english) {
  const char* found = findTranslation(catalogue, {}, english);
  return found ? found : english;
}

const char* trc(const Catalogue& catalogue, const char* context, const char* english) {
  const char* found = findTranslation(catalogue, context, english);
  return found ? found : english;
}

// The forms lie one after another, each ended by a zero byte, and the lookup uses `one` alone as
// its key. With "Datei", "Dateien" and a length of 13, form 1 starts at byte 6; form 2 would start
// at 14, past the end, and gives English.
const char* trn(const Catalogue& catalogue, const char* one, const char* many, uint64_t count) {
  size_t length = 0;
  const char* forms = findTranslation(catalogue, {}, one, &length);
  if (!forms) return count == 1 ? one : many;
  const char* end = forms + length;
  const char* form = forms;
  for (int i = pluralForm(catalogue.plural, count); i > 0; --i) {
    form += std::strlen(form) + 1;
    // A catalogue with fewer forms than its rule names: English, not a wrong form.
    if (form >= end) return count == 1 ? one : many;
  }
  return form;
}

std::string fillText(std::string_view text, std::initializer_list<TextValue> values) {
  std::string out;
  out.reserve(text.size() + 16 * values.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('{', at);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('}', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view name = text.substr(open + 1, close - open - 1);
    const TextValue* value = nullptr;
    for (const TextValue& v : values) {
      // No early exit, so the last of two values with the same name wins.
      if (v.name == name) value = &v;
    }
    // An unknown name passes only its "{" through and the search resumes right behind it. In "{a
    // {name}" the first brace is kept and "{name}" is still found.
    out.append(text.substr(at, (value ? open : open + 1) - at));
    if (value) {
      out.append(value->value);
      // The search goes on behind the placeholder in the source text, so braces inside an inserted
      // value are never read as placeholders.
      at = close + 1;
    } else {
      at = open + 1;
    }
  }
  out.append(text.substr(at));
  return out;
}
