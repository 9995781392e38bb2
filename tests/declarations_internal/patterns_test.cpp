// White-box checks of the hand-written declaration matchers: each one must decide
// exactly what its regular expression decides, capture group included.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "StringUtil.h"
#include "declarations/DeclarationPatterns_p.h"

namespace {

using namespace LanugageV4;

// ---- Generators (fixed seeds, so a failure reproduces) ----

std::wstring Pick(std::mt19937& rng, const std::vector<std::wstring>& pieces, size_t maxCount) {
  // Joins up to maxCount pieces drawn independently, so the empty string can come out too. The
  // count is drawn before the pieces; any change in the order of draws changes all later strings
  // for the same seed.
  std::uniform_int_distribution<size_t> count(0, maxCount);
  // The list of pieces must not be empty, or size() - 1 would wrap round to the largest size_t.
  std::uniform_int_distribution<size_t> which(0, pieces.size() - 1);
  std::wstring out;
  for (size_t n = count(rng); n > 0; --n) {
    out += pieces[which(rng)];
  }
  return out;
}

// Short names over characters that each rule of the naming rule turns on, plus
// characters just outside its classes.
std::vector<std::wstring> GenerateNames() {
  // A lone & or | is no operator in the pattern while the doubled ones are, so both spellings are
  // offered.
  const std::vector<std::wstring> operators = {L"@",  L":", L"?",  L",",  L";",  L"&", L"=", L"!",
                                               L"<",  L">", L"+",  L"-",  L"*",  L"/", L"(", L")",
                                               L"\"", L"|", L"||", L"&&", L"<=", L"!="};
  // The capital N and the x lie outside the numeric pattern, whose class [null] is just the
  // letters n, u and l.
  const std::vector<std::wstring> numeric = {L"n", L"u", L"l", L"0", L"5",
                                             L"9", L"-", L".", L"N", L"x"};
  // Holds both ends of the range U+4E00 to U+9FA5 and the code points next to them, as well as @
  // just before A and the backquote just before a, so that a bound off by one shows.
  const std::vector<std::wstring> digitsLetters = {L"0",      L"7",      L"a",      L"Z",
                                                   L"\u4E00", L"\u9FA5", L"\u4DFF", L"\u9FA6",
                                                   L"\u901F", L"_",      L"@",      L"`"};
  const std::vector<std::wstring> boolean = {L"t", L"T", L"r", L"R", L"u", L"U", L"e", L"E", L"f",
                                             L"F", L"a", L"A", L"l", L"L", L"s", L"S", L"|", L"x"};
  const std::vector<std::wstring> everything = {
      L"@", L":", L"|", L"n", L"u", L"l", L"1", L"-", L".",  L"\u4E00", L"\u9FA6", L"t",
      L"R", L"e", L"F", L"a", L"L", L"s", L"E", L" ", L"\n", L"\r",     L"_"};
  std::mt19937 rng(20240601);
  // Boolean-shaped words: each letter of true or false in either case, a vertical
  // bar or a stray letter, with the final e kept, dropped or doubled.
  auto booleanWord = [&rng]() {
    const std::wstring word = std::uniform_int_distribution<int>(0, 1)(rng) ? L"true" : L"false";
    const size_t length = word.size() - 1 + std::uniform_int_distribution<size_t>(0, 2)(rng);
    std::wstring out;
    for (size_t i = 0; i < length; ++i) {
      const wchar_t lower = i < word.size() ? word[i] : L'e';
      // Of eight equal draws one gives a bar, one an x, two the capital and four the small letter.
      // The bar still matches, since a class such as [t|T] contains it, so the x is the one draw
      // that spoils a letter.
      switch (std::uniform_int_distribution<int>(0, 7)(rng)) {
        case 0:
          out += L'|';
          break;
        case 1:
          out += L'x';
          break;
        case 2:
        case 3:
          // Both words are lower-case ASCII, so subtracting the distance between a and A gives the
          // capital.
          out += static_cast<wchar_t>(lower - (L'a' - L'A'));
          break;
        default:
          out += lower;
          break;
      }
    }
    return out;
  };
  // The empty name is added by hand so that it is certain to be compared; the numeric pattern
  // accepts it, as all its parts are optional. With six names a round the list grows to 18001.
  std::vector<std::wstring> names = {L""};
  for (int i = 0; i < 3000; ++i) {
    names.push_back(Pick(rng, operators, 3) + Pick(rng, everything, 3));
    names.push_back(Pick(rng, numeric, 7));
    names.push_back(Pick(rng, digitsLetters, 6));
    names.push_back(Pick(rng, boolean, 6));
    names.push_back(booleanWord());
    names.push_back(Pick(rng, everything, 8));
  }
  return names;
}

// Works on bytes because descriptions are matched undecoded, so a piece may be a lone byte such as
// 0xE5 without the rest of its character.
std::string PickBytes(std::mt19937& rng, const std::vector<std::string>& pieces, size_t maxCount) {
  std::uniform_int_distribution<size_t> count(0, maxCount);
  std::uniform_int_distribution<size_t> which(0, pieces.size() - 1);
  std::string out;
  for (size_t n = count(rng); n > 0; --n) {
    out += pieces[which(rng)];
  }
  return out;
}

// Short descriptions: blanks (every \s byte and line breaks), brackets, commas and
// item bytes, most of them shaped like an enumeration or a range.
std::vector<std::string> GenerateDescriptions() {
  const std::vector<std::string> blanks = {" ", " ", "\t", "\n", "\r", "\v", "\f"};
  const std::vector<std::string> brackets = {"{", "}", "(", ")", "[", "]"};
  // The space and the comma stand twice to be drawn more often. The NUL needs the count
  // constructor, because the literal "\0" would give an empty string.
  const std::vector<std::string> inner = {" ",   " ", "\t", "\n", "\r", ",",
                                          ",",   "=", "1",  "a",  ".",  "-",
                                          "{",   "}", "(",  "]",  "\v", std::string(1, '\0'),
                                          "\xE5"};
  std::mt19937 rng(1234567);
  std::uniform_int_distribution<size_t> bracket(0, brackets.size() - 1);
  std::uniform_int_distribution<int> shape(0, 9);
  std::vector<std::string> texts = {"", "{}", "()", "[,]", "{ }", "(1,2)"};
  for (int i = 0; i < 12000; ++i) {
    std::string text;
    const int s = shape(rng);
    if (s == 0) {
      text = PickBytes(rng, inner, 10);
    } else {
      // One text in ten, shape 0, was built above without enclosing brackets. Shapes 1 to 3 open
      // with a brace, 4 to 6 with a parenthesis and 7 to 9 with a square bracket.
      const std::string open = s < 4 ? "{" : (s < 7 ? "(" : "[");
      // Mostly the bracket that closes the opening one, so that matches are common.
      std::string close = brackets[bracket(rng)];
      // Six times in ten the random bracket is replaced: a brace gets its partner, while a range
      // gets either closing bracket with equal chance, because its two ends may differ.
      if (shape(rng) < 6) {
        close = s < 4 ? "}" : (shape(rng) < 5 ? ")" : "]");
      }
      text = PickBytes(rng, blanks, 2) + open + PickBytes(rng, inner, 7) + close +
             PickBytes(rng, blanks, 2);
    }
    texts.push_back(text);
  }
  return texts;
}

// ---- Naming rule ----

struct NameRule {
  const char* label;
  std::wregex pattern;
  bool search;  // regex_search, else regex_match
  bool (*hand)(const std::wstring&);
};

std::vector<NameRule> NameRules() {
  // Listed in the order in which the naming rule tries them. The classes are taken literally:
  // [null] is a set of letters and [t|T] contains the bar, so ll7 is numeric and t|u a boolean
  // word, and the hand-written matchers must agree.
  return {
      {"operators",
       std::wregex(L"@|:|\\?|,|;|\\|\\||&&|&|==|!=|<|>|<=|>=|=|\\+|\\-|\\*|/|\\(|\\)|\"|!"), true,
       declpattern::NameHasOperator},
      {"numeric", std::wregex(L"^[null]*[0-9]*(-?\\d+)?(\\.\\d+)?$"), true,
       declpattern::NameLooksNumeric},
      {"digits then letters", std::wregex(L"^[0-9]+[\u4E00-\u9FA5A-Za-z]+$"), false,
       declpattern::NameIsDigitsThenLetters},
      {"boolean word", std::wregex(L"^[t|T][r|R][u|U][e|E]?$|^[f|F][a|A][l|L][s|S][e|E]?$"), false,
       declpattern::NameIsBooleanWord},
  };
}

bool ApplyRule(const NameRule& rule, const std::wstring& name) {
  // Searching matters for the operators, which may stand anywhere in a name; a full match needs
  // the whole name to fit.
  return rule.search ? std::regex_search(name, rule.pattern) : std::regex_match(name, rule.pattern);
}

TEST(NamingRuleMatchers, EachRuleEqualsItsPattern) {
  const std::vector<NameRule> rules = NameRules();
  const std::vector<std::wstring> names = GenerateNames();
  std::vector<int> hits(rules.size(), 0);
  for (const std::wstring& name : names) {
    for (size_t r = 0; r < rules.size(); ++r) {
      const bool expected = ApplyRule(rules[r], name);
      hits[r] += expected ? 1 : 0;
      // Stops at the first difference, so one faulty matcher does not print thousands of failures.
      ASSERT_EQ(rules[r].hand(name), expected)
          << rules[r].label << " on " << CStringUtil::WString2String(name);
    }
  }
  // The generator must reach both answers of every rule, or the comparison is idle.
  for (size_t r = 0; r < rules.size(); ++r) {
    EXPECT_GT(hits[r], 100) << rules[r].label;
    EXPECT_LT(hits[r], static_cast<int>(names.size()) - 100) << rules[r].label;
  }
}

TEST(NamingRuleMatchers, IsRegexEqualsTheFourPatternsInOrder) {
  const std::vector<NameRule> rules = NameRules();
  for (const std::wstring& name : GenerateNames()) {
    // The expected answer is a plain or of the four rules, so this checks that some rule refuses a
    // name and not which one.
    bool expected = false;
    for (const NameRule& rule : rules) {
      if (ApplyRule(rule, name)) {
        expected = true;
        break;
      }
    }
    // The function under test takes UTF-8, so its decoding is compared along with the rules.
    const std::string utf8 = CStringUtil::WString2String(name);
    ASSERT_EQ(CCommonMethod::isRegex(utf8), expected) << utf8;
  }
}

// ---- Value-description forms ----

void ExpectSameAsRegex(const std::regex& pattern, const std::string& text, bool matched,
                       const std::string& inner, const char* label) {
  std::smatch m;
  const bool expected = std::regex_match(text, m, pattern);
  ASSERT_EQ(matched, expected) << label << " on [" << text << "]";
  // The captured text is compared just for a match; what a matcher leaves in inner after a refusal
  // is not checked.
  if (expected) {
    ASSERT_EQ(inner, m[1].str()) << label << " on [" << text << "]";
  }
}

TEST(DescriptionMatchers, EnumerationEqualsItsPatternAndGroup) {
  // The greedy (.+) also takes blanks before the closing brace, but it cannot take a line break.
  // In "{\n1,2\n}" the breaks therefore fall to the \s* on either side, and the group is 1,2.
  const std::regex pattern("\\s*\\{\\s*(.+)\\s*\\}\\s*");
  int matches = 0;
  for (const std::string& text : GenerateDescriptions()) {
    std::string inner;
    const bool matched = declpattern::MatchEnumeration(text, &inner);
    matches += matched ? 1 : 0;
    ExpectSameAsRegex(pattern, text, matched, inner, "enumeration");
  }
  // Groups are compared just on matches, so a generator that rarely matched would leave them
  // almost untested.
  EXPECT_GT(matches, 500);
}

TEST(DescriptionMatchers, EveryRangeFormEqualsItsPatternAndGroup) {
  struct Form {
    char open;
    char close;
    const char* pattern;
  };
  // Each [^,]+ takes any bytes but a comma, brackets and line breaks included, so exactly one
  // comma must stand between the brackets with at least one byte on both sides of it.
  const Form forms[] = {
      {'(', ')', "\\s*\\(\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\)\\s*"},
      {'(', ']', "\\s*\\(\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\]\\s*"},
      {'[', ')', "\\s*\\[\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\)\\s*"},
      {'[', ']', "\\s*\\[\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\]\\s*"},
  };
  // Shared by the four forms, so each one also meets texts made for the others as near misses.
  const std::vector<std::string> texts = GenerateDescriptions();
  for (const Form& form : forms) {
    const std::regex pattern(form.pattern);
    int matches = 0;
    for (const std::string& text : texts) {
      std::string inner;
      const bool matched = declpattern::MatchRange(text, form.open, form.close, &inner);
      matches += matched ? 1 : 0;
      ExpectSameAsRegex(pattern, text, matched, inner, form.pattern);
    }
    EXPECT_GT(matches, 50) << form.pattern;
  }
}

// The group boundaries that the analysis depends on, spelled out.
TEST(DescriptionMatchers, GroupsKeepTheBlanksBeforeTheClosingBracket) {
  struct Case {
    std::string text;
    bool matched;
    std::string inner;
  };
  // The group needs one byte other than a line break. In "{ }" the leading \s* gives its blank
  // back to the group, while "{\r\n}" has nothing to give and fails.
  const Case enumerations[] = {
      {" { 1 , 2 } ", true, "1 , 2 "},
      {"{\n1,2\n}", true, "1,2"},
      {"{1,\n2}", false, ""},
      {"{ }", true, " "},
      {"{}", false, ""},
      {"{}}", true, "}"},
      {"{\r\n}", false, ""},
  };
  for (const Case& c : enumerations) {
    std::string inner;
    EXPECT_EQ(declpattern::MatchEnumeration(c.text, &inner), c.matched) << c.text;
    if (c.matched) {
      EXPECT_EQ(inner, c.inner) << c.text;
    }
  }
  // In [ ,1] the blank goes back to the left part, which needs a byte, so the group starts with
  // it; [,1] has no such byte and fails.
  const Case ranges[] = {
      {"[ 0, 100 ]", true, "0, 100 "},
      {"[\t0,\t5\t]", true, "0,\t5\t"},
      {"[ ,1]", true, " ,1"},
      {"[,1]", false, ""},
      {"[1,]", false, ""},
      {"[1,2,3]", false, ""},
      {"[1,2", false, ""},
  };
  for (const Case& c : ranges) {
    std::string inner;
    EXPECT_EQ(declpattern::MatchRange(c.text, '[', ']', &inner), c.matched) << c.text;
    if (c.matched) {
      EXPECT_EQ(inner, c.inner) << c.text;
    }
  }
}

// ---- Single-precision narrowing ----

TEST(NarrowToSingle, RoundsLikeTheHardwareConversion) {
  const double top = static_cast<double>(FLT_MAX);
  // The floats next to FLT_MAX lie 2^104 apart, so this is half a step. A quarter step above the
  // top rounds back to FLT_MAX, while exactly half a step is a tie that goes to the even neighbour
  // and so to infinity.
  const double halfUnit = 0x1p103;
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    double value;
    float expected;
  };
  // Expected values are written out and not computed by a cast, whose result beyond the range of
  // float the language itself leaves undefined. The row 16777217 is a tie between 16777216 and
  // 16777218 that goes to the even significand.
  const Case cases[] = {
      {0.0, 0.0f},
      {0.1, 0.1f},
      {-2.5, -2.5f},
      {16777217.0, 16777216.0f},
      {top, FLT_MAX},
      {top + halfUnit / 2, FLT_MAX},
      {top + halfUnit, inf},
      {-(top + halfUnit), -inf},
      {1e300, inf},
      {-1e300, -inf},
      {static_cast<double>(std::numeric_limits<double>::infinity()), inf},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(declpattern::NarrowToSingle(c.value), c.expected) << c.value;
  }
  // NaN compares unequal even to itself, so it cannot be a row of the table above.
  EXPECT_TRUE(std::isnan(declpattern::NarrowToSingle(std::nan(""))));
}

}  // namespace
