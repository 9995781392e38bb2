#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "CommonMethod.h"

namespace {

using LanugageV4::CCommonMethod;

TEST(NamingRule, NamesThatBreakOrKeepTheRule) {
  struct Case {
    std::string name;
    int32_t rule;  // the first rule that refuses it, 0 for none
  };
  const Case cases[] = {
      // Acceptable names.
      {"speed", 0},
      {"x1", 0},
      {"_a", 0},
      {"速度", 0},
      {"NULL", 0},
      {"nullx", 0},
      {"1a2", 0},
      {"3km2", 0},
      {"truee", 0},
      {"a.b", 0},
      {"a|b", 0},
      {"a b", 0},
      {"Tr", 0},
      {"12\xE4\xB8\x80z", 3},  // U+4E00 is the first letter of the class
      {"12\xE9\xBE\xA5", 3},   // U+9FA5 the last
      {"12\xE9\xBE\xA6", 0},   // U+9FA6 is outside
      {"12\xE4\xB7\xBF", 0},   // U+4DFF is outside
      // Operator characters.
      {"a||b", 1},
      {"x-y", 1},
      {"a=b", 1},
      {"(x", 1},
      {"!x", 1},
      {"k:v", 1},
      {"a\"b", 1},
      {"a@b", 1},
      {"a;b", 1},
      {"x/y", 1},
      // Numbers and null-like words.
      {"", 2},
      {"5", 2},
      {"1.25", 2},
      {"null", 2},
      {"nul", 2},
      {"u", 2},
      {"ll7", 2},
      {"-5", 1},  // the operator character is the first rule it breaks
      {"5.", 0},
      {".5", 2},
      // Digits followed by letters.
      {"3km", 3},
      {"12速度", 3},
      // Boolean words.
      {"true", 4},
      {"TRUE", 4},
      {"tRu", 4},
      {"false", 4},
      {"Fals", 4},
      {"t|u", 4},
      // A name that several rules refuse is refused by the first.
      {"1-2", 1},
      {"12true", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CCommonMethod::isRegex(c.name), c.rule != 0) << c.name;
    EXPECT_EQ(CCommonMethod::NamingRuleBrokenBy(c.name), c.rule) << c.name;
  }
}

TEST(NamingRule, MalformedUtf8RaisesTheDecoderRangeError) {
  EXPECT_THROW((void)CCommonMethod::isRegex("a\x80"
                                            "b"),
               std::range_error);
  EXPECT_THROW((void)CCommonMethod::isRegex("\xC0\xAF"), std::range_error);
  EXPECT_THROW((void)CCommonMethod::NamingRuleBrokenBy("\xC0\xAF"), std::range_error);
}

}  // namespace
