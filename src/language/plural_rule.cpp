/*
 * Turns the text of a plural rule into postfix steps and later runs those steps for a count.
 * readPluralRule cuts the two fields out of the header, then a recursive-descent parser walks the
 * expression with one method per precedence level, from condition (loosest) down to primary. Each
 * level emits its operator after both operands, so pluralForm needs only a stack of numbers. The
 * first error stops the parse, and the rule passed in is written only once everything has been
 * read.
 */
#include "language/plural_rule.h"

#include <array>
#include <cctype>

namespace {

// Num pushes its stored value and N pushes the count; the others take their operands from the
// stack.
enum Op : uint8_t { Num, N, Not, Mul, Div, Mod, Add, Sub, Lt, Gt, Le, Ge, Eq, Ne, And, Or, Select };

// Real rules are a few dozen steps; these bounds keep a hostile header cheap.
constexpr size_t kMaxSteps = 256;
// Bounds the recursion of condition and unary, and so the call stack a long run of parentheses
// could use.
constexpr int kMaxDepth = 32;
constexpr int kMaxForms = 16;

// One parse of one expression. `at` never passes the end of `text`, and once `error` is set the
// loops stop and the steps are of no use.
struct Parser {
  std::string_view text;
  size_t at = 0;
  int depth = 0;
  std::vector<PluralRule::Step> steps;
  std::string error;

  void skipSpace() {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  }
  // Moves on only when the whole token is there; otherwise only the spaces before it are consumed,
  // so the caller can try another token.
  bool take(std::string_view token) {
    skipSpace();
    if (text.substr(at, token.size()) != token) return false;
    at += token.size();
    return true;
  }
  // One of two-character operators must not be read as its first character.
  bool takeAlone(char c, char notNext) {
    skipSpace();
    if (at >= text.size() || text[at] != c) return false;
    if (at + 1 < text.size() && text[at + 1] == notNext) return false;
    ++at;
    return true;
  }
  // The limit here is also what makes pluralForm's fixed stack large enough: a step pushes at most
  // one number.
  void emit(Op op, uint64_t value = 0) {
    if (steps.size() >= kMaxSteps) {
      fail("the plural rule is too long");
      return;
    }
    steps.push_back({op, value});
  }
  // Keeps the first reason, as later failures are mostly its consequences.
  void fail(const char* why) {
    if (error.empty()) error = why;
  }
  bool failed() const { return !error.empty(); }

  void primary() {
    skipSpace();
    if (at >= text.size()) return fail("the plural rule ends too early");
    const char c = text[at];
    if (c == 'n') {
      ++at;
      emit(N);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      uint64_t value = 0;
      while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
        // Checked before each further digit, so the value stays near ten billion at most and
        // cannot overflow 64 bits.
        if (value > 1000000000u) return fail("a number in the plural rule is too large");
        value = value * 10 + static_cast<uint64_t>(text[at++] - '0');
      }
      emit(Num, value);
    } else if (c == '(') {
      ++at;
      condition();
      if (!failed() && !take(")")) fail("a parenthesis in the plural rule is not closed");
    } else {
      fail("the plural rule has a character it cannot read");
    }
  }
  void unary() {
    // A "!" followed by "=" is left alone, so "!=" is never taken for a negation.
    if (takeAlone('!', '=')) {
      if (++depth > kMaxDepth) return fail("the plural rule nests too deeply");
      unary();
      --depth;
      emit(Not);
    } else {
      primary();
    }
  }
  void multiplicative() {
    unary();
    while (!failed()) {
      // The operator is emitted after its right operand, and the loop makes equal operators group
      // to the left: "8 / 4 / 2" becomes 8 4 / 2 /, which is 1.
      if (take("*")) unary(), emit(Mul);
      else if (take("/")) unary(), emit(Div);
      else if (take("%")) unary(), emit(Mod);
      else break;
    }
  }
  void additive() {
    multiplicative();
    while (!failed()) {
      if (take("+")) multiplicative(), emit(Add);
      else if (take("-")) multiplicative(), emit(Sub);
      else break;
    }
  }
  void relational() {
    additive();
    while (!failed()) {
      // The two-character operators are tried first; "<" would otherwise match the start of "<="
      // and leave a "=" that primary cannot read.
      if (take("<=")) additive(), emit(Le);
      else if (take(">=")) additive(), emit(Ge);
      else if (take("<")) additive(), emit(Lt);
      else if (take(">")) additive(), emit(Gt);
      else break;
    }
  }
  void equality() {
    relational();
    while (!failed()) {
      if (take("==")) relational(), emit(Eq);
      else if (take("!=")) relational(), emit(Ne);
      else break;
    }
  }
  void conjunction() {
    equality();
    while (!failed() && take("&&")) equality(), emit(And);
  }
  void disjunction() {
    conjunction();
    while (!failed() && take("||")) conjunction(), emit(Or);
  }
  void condition() {
    // Each parenthesis and each branch of a ?: adds a level, so a chain such as "a ? 0 : b ? 1 :
    // 2" nests once more per "?".
    if (++depth > kMaxDepth) return fail("the plural rule nests too deeply");
    disjunction();
    if (!failed() && take("?")) {
      condition();
      if (!failed() && !take(":")) fail("a ? in the plural rule has no :");
      // Reading the last branch as a full condition makes ?: group to the right, as in C.
      if (!failed()) condition();
      emit(Select);
    }
    --depth;
  }
};

// The text after "name=" up to the next ";" (or the end).
bool fieldValue(std::string_view header, std::string_view name, std::string_view& value) {
  size_t at = 0;
  while ((at = header.find(name, at)) != std::string_view::npos) {
    size_t p = at + name.size();
    // "plural" inside "nplurals" is not the field.
    if (at > 0 && std::isalpha(static_cast<unsigned char>(header[at - 1]))) {
      at = p;
      continue;
    }
    while (p < header.size() && header[p] == ' ') ++p;
    if (p < header.size() && header[p] == '=') {
      const size_t end = header.find(';', p + 1);
      // For "nplurals=2; plural=n != 1;" the name "plural" skips the match inside "nplurals" and
      // gives "n != 1". The value is a view into the header, not a copy.
      value = header.substr(p + 1, end == std::string_view::npos ? std::string_view::npos : end - p - 1);
      return true;
    }
    at = p;
  }
  return false;
}

}  // namespace

std::string readPluralRule(std::string_view header, PluralRule& rule) {
  std::string_view count, expression;
  if (!fieldValue(header, "nplurals", count)) return "the plural rule has no nplurals";
  if (!fieldValue(header, "plural", expression)) return "the plural rule has no plural expression";
  int forms = 0;
  // Two digits at most keep `forms` from overflowing; a value without digits leaves it 0, which
  // the range check refuses.
  size_t digits = 0;
  for (char c : count) {
    if (c == ' ') continue;
    if (!std::isdigit(static_cast<unsigned char>(c)) || ++digits > 2) return "nplurals is not a small number";
    forms = forms * 10 + (c - '0');
  }
  if (forms < 1 || forms > kMaxForms) return "nplurals is not between 1 and 16";
  Parser parser;
  parser.text = expression;
  parser.condition();
  parser.skipSpace();
  // A complete expression followed by more text, as in "n > 1 n", is an error and not a shorter
  // rule.
  if (!parser.failed() && parser.at != expression.size()) parser.fail("the plural rule has text after its end");
  if (parser.failed()) return parser.error;
  rule.steps = std::move(parser.steps);
  rule.forms = forms;
  return "";
}

int pluralForm(const PluralRule& rule, uint64_t n) {
  if (rule.steps.empty()) return n == 1 || rule.forms < 2 ? 0 : 1;
  // For "n % 10 == 1" and a count of 21 the stack goes 21; 21 10; 1; 1 1; 1, so the form is 1.
  std::array<uint64_t, kMaxSteps> stack;
  size_t top = 0;
  for (const PluralRule::Step& step : rule.steps) {
    if (step.op == Num || step.op == N) {
      stack[top++] = step.op == N ? n : step.value;
      continue;
    }
    if (step.op == Not) {
      stack[top - 1] = !stack[top - 1];
      continue;
    }
    if (step.op == Select) {
      // The last operand lies on top, so the else value comes off first. Both branches have
      // already been computed; only the choice is made here.
      const uint64_t otherwise = stack[--top], then = stack[--top];
      stack[top - 1] = stack[top - 1] ? then : otherwise;
      continue;
    }
    // The right operand is popped and the result replaces the left one in place.
    const uint64_t b = stack[--top];
    uint64_t& a = stack[top - 1];
    switch (step.op) {
      case Mul: a = a * b; break;
      // No rule divides by zero on purpose; one that does gets 0, not a crash.
      case Div: a = b ? a / b : 0; break;
      case Mod: a = b ? a % b : 0; break;
      case Add: a = a + b; break;
      // Unsigned, so 1 - 2 wraps to a huge number instead of going below zero.
      case Sub: a = a - b; break;
      case Lt: a = a < b; break;
      case Gt: a = a > b; break;
      case Le: a = a <= b; break;
      case Ge: a = a >= b; break;
      case Eq: a = a == b; break;
      case Ne: a = a != b; break;
      case And: a = a && b; break;
      case Or: a = a || b; break;
      default: break;
    }
  }
  // A result outside the rule's forms falls back to form 0, so callers can use it as an index
  // without a check of their own.
  const uint64_t form = top == 1 ? stack[0] : 0;
  return form < static_cast<uint64_t>(rule.forms) ? static_cast<int>(form) : 0;
}
