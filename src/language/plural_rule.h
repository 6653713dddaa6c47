// A catalogue's plural rule: the C expression of its "Plural-Forms" header
// (n, integers, ! * / % + - < > <= >= == != && || ?: and parentheses), read
// once and evaluated for each count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PluralRule {
  // The expression in postfix order; empty is the rule of English and of a
  // catalogue that names none: form 0 for one, form 1 otherwise.
  struct Step {
    uint8_t op = 0;
    uint64_t value = 0;
  };
  std::vector<Step> steps;
  int forms = 2;
};

// Reads "nplurals=N; plural=EXPR;" as a header line gives it. Empty when it
// reads, else what is wrong; `rule` is left as it was then.
std::string readPluralRule(std::string_view header, PluralRule& rule);

// The form for `n`, always below rule.forms.
int pluralForm(const PluralRule& rule, uint64_t n);
