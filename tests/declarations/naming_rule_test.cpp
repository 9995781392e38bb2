#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "CommonMethod.h"

namespace {

using LanugageV4::CCommonMethod;

TEST(NamingRule, NamesThatBreakOrKeepTheRule) {
  struct Case {
    std::string name;
    bool breaks;
  };
  const Case cases[] = {
      // Acceptable names.
      {"speed", false},
      {"x1", false},
      {"_a", false},
      {"速度", false},
      {"NULL", false},
      {"nullx", false},
      {"1a2", false},
      {"3km2", false},
      {"truee", false},
      {"a.b", false},
      {"a|b", false},
      {"a b", false},
      {"Tr", false},
      {"12\xE4\xB8\x80z", true},  // U+4E00 is the first letter of the class
      {"12\xE9\xBE\xA5", true},   // U+9FA5 the last
      {"12\xE9\xBE\xA6", false},  // U+9FA6 is outside
      {"12\xE4\xB7\xBF", false},  // U+4DFF is outside
      // Operator characters.
      {"a||b", true},
      {"x-y", true},
      {"a=b", true},
      {"(x", true},
      {"!x", true},
      {"k:v", true},
      {"a\"b", true},
      {"a@b", true},
      {"a;b", true},
      {"x/y", true},
      // Numbers and null-like words.
      {"", true},
      {"5", true},
      {"1.25", true},
      {"null", true},
      {"nul", true},
      {"u", true},
      {"ll7", true},
      {"-5", true},
      {"5.", false},
      {".5", true},
      // Digits followed by letters.
      {"3km", true},
      {"12速度", true},
      // Boolean words.
      {"true", true},
      {"TRUE", true},
      {"tRu", true},
      {"false", true},
      {"Fals", true},
      {"t|u", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CCommonMethod::isRegex(c.name), c.breaks) << c.name;
  }
}

TEST(NamingRule, MalformedUtf8RaisesTheDecoderRangeError) {
  EXPECT_THROW((void)CCommonMethod::isRegex("a\x80"
                                            "b"),
               std::range_error);
  EXPECT_THROW((void)CCommonMethod::isRegex("\xC0\xAF"), std::range_error);
}

}  // namespace
