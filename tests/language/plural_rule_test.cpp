/*
 * Checks two steps: readPluralRule turns a Plural-Forms header into a rule, and pluralForm turns
 * that rule and a count into a form index. The tests of valid rules go through readOrFail, so a
 * parse problem shows up under its own message before any form is compared. The refusal test calls
 * readPluralRule itself, because it compares the problem text and looks at the rule left behind.
 */
#include "language/plural_rule.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Uses EXPECT, since a fatal gtest assertion cannot be used in a function that returns a value.
// After a failed parse the caller still goes on with the rule as it stands.
PluralRule readOrFail(const std::string& header) {
  PluralRule rule;
  const std::string problem = readPluralRule(header, rule);
  EXPECT_EQ(problem, "") << header;
  return rule;
}

// The forms the shipped languages' rules give, each known from the language's grammar.
TEST(PluralRule, TheShippedLanguagesPickTheirForms) {
  // Shared end of the Russian and Polish rules; its parenthesis closes the one each header opens.
  // For 112, n%10 is 2 but n%100 is 12, so the bracketed part is false and the form is 2. For 122,
  // n%100 is 22 and the form is 1.
  const std::string slavicTail = "n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";
  struct Case {
    const char* language;
    std::string header;
    std::map<uint64_t, int> forms;
  };
  // 21 tells Russian from Polish: Russian tests n%10==1 and gives form 0, while Polish tests n==1,
  // falls through to the tail and gives form 2.
  const Case cases[] = {
      {"de", "nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
      {"fr", "nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}, {100, 1}}},
      {"ru", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : " + slavicTail,
       {{0, 2}, {1, 0}, {2, 1}, {4, 1}, {5, 2}, {11, 2}, {12, 2}, {14, 2}, {21, 0}, {22, 1}, {25, 2}, {101, 0},
        {111, 2}, {112, 2}, {122, 1}, {1000001, 0}}},
      {"pl", "nplurals=3; plural=(n==1 ? 0 : " + slavicTail,
       {{0, 2}, {1, 0}, {2, 1}, {5, 2}, {12, 2}, {21, 2}, {22, 1}, {102, 1}, {112, 2}}},
      {"ja", "nplurals=1; plural=0;", {{0, 0}, {1, 0}, {7, 0}}},
  };
  for (const Case& c : cases) {
    const PluralRule rule = readOrFail(c.header);
    for (auto [n, form] : c.forms) EXPECT_EQ(pluralForm(rule, n), form) << c.language << " n=" << n;
  }
}

TEST(PluralRule, ReadsTheOperatorsAsCDoes) {
  struct Case {
    const char* expression;
    uint64_t n;
    int form;
  };
  const Case cases[] = {
      {"n+1*2", 1, 3},           // * before +
      {"(n+1)*2", 1, 4},         // parentheses first
      {"n-1-1", 5, 3},           // left to right
      {"n/2%3", 14, 1},          // (14/2)%3
      {"!n", 0, 1},              // not
      {"!n==0", 3, 1},           // (!3)==0
      {"n!=1", 2, 1},            // != is not ! and =
      {"n>1 ? n>2 ? 2 : 1 : 0", 2, 1},  // ?: nests to the right
      {"n>1 ? n>2 ? 2 : 1 : 0", 3, 2},
      {"n>1 ? n>2 ? 2 : 1 : 0", 0, 0},
      {"n<=2 && n>=2", 2, 1},
      {"n<2 || n>3", 2, 0},
      {"n/0", 5, 0},             // no crash on a zero divisor
      {"n%0", 5, 0},
      {"7", 1, 0},               // a form past the count is form 0
  };
  for (const Case& c : cases) {
    // Five forms leave room for results 0 to 4, so a case can show its arithmetic directly as the
    // form index.
    const PluralRule rule = readOrFail(std::string("nplurals=5; plural=") + c.expression + ";");
    EXPECT_EQ(pluralForm(rule, c.n), c.form) << c.expression << " n=" << c.n;
  }
}

TEST(PluralRule, WithoutARuleOneIsSingular) {
  const PluralRule english;
  EXPECT_EQ(pluralForm(english, 1), 0);
  EXPECT_EQ(pluralForm(english, 0), 1);
  EXPECT_EQ(pluralForm(english, 2), 1);
}

TEST(PluralRule, RefusesWhatItCannotRead) {
  const std::string deep = std::string(40, '(') + "n" + std::string(40, ')');
  std::string longRule = "n";
  // Makes 401 characters without a parenthesis, so this rule meets the length limit and not the
  // nesting limit that the 40 parentheses above are for.
  for (int i = 0; i < 200; ++i) longRule += "+n";
  struct Case {
    std::string header;
    const char* problem;
  };
  const Case cases[] = {
      {"plural=(n != 1);", "the plural rule has no nplurals"},
      {"nplurals=2;", "the plural rule has no plural expression"},
      {"nplurals=0; plural=0;", "nplurals is not between 1 and 16"},
      {"nplurals=17; plural=0;", "nplurals is not between 1 and 16"},
      {"nplurals=x; plural=0;", "nplurals is not a small number"},
      {"nplurals=2; plural=(n != 1;", "a parenthesis in the plural rule is not closed"},
      {"nplurals=2; plural=n ? 1;", "a ? in the plural rule has no :"},
      {"nplurals=2; plural=n $ 1;", "the plural rule has text after its end"},
      {"nplurals=2; plural=m;", "the plural rule has a character it cannot read"},
      {"nplurals=2; plural=n ==;", "the plural rule ends too early"},
      {"nplurals=2; plural=" + deep + ";", "the plural rule nests too deeply"},
      {"nplurals=2; plural=" + longRule + ";", "the plural rule is too long"},
      {"nplurals=2; plural=99999999999;", "a number in the plural rule is too large"},
  };
  for (const Case& c : cases) {
    PluralRule rule;
    // A marker that none of the headers below names. Several of them fail after a valid
    // nplurals=2, so a count stored before the expression was accepted would show as 2.
    rule.forms = 9;
    EXPECT_EQ(readPluralRule(c.header, rule), c.problem) << c.header;
    EXPECT_EQ(rule.forms, 9) << "a refused rule leaves the old one: " << c.header;
  }
}

}  // namespace
