// Texts of several MiB through every recogniser and parser: each must give the right
// answer, stay off the call stack, and do work linear in the length (eight times the
// text may allocate and take about eight times as much, not sixty-four: see
// support/timing.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "StringUtil.h"
#include "support/timing.h"

namespace {

using LanugageV4::CStringUtil;

// The tests at the end build their texts from 1 and 8 of these units, which gives the factor of
// eight.
constexpr size_t kMiB = size_t{1} << 20;

// Takes the character first, the reverse of the std::string constructor it calls.
std::string Run(char c, size_t n) { return std::string(n, c); }

// Cycles through digits and both letter cases: Hex(24) runs through all 22 characters and then
// adds "01".
std::string Hex(size_t n) {
  std::string text;
  text.reserve(n);
  const char* digits = "0123456789abcdefABCDEF";
  for (size_t i = 0; i < n; ++i) {
    // 22 is the length of `digits`; the two must change together, or the index would miss
    // characters or run past the end.
    text += digits[i % 22];
  }
  return text;
}

// Repeats six white-space characters in turn, so a scan that handled only the plain space would
// stop at the second byte.
std::string WhiteSpace(size_t n) {
  std::string text;
  text.reserve(n);
  const char* spaces = " \t\n\v\f\r";
  for (size_t i = 0; i < n; ++i) {
    // 6 is the number of characters in `spaces` and must follow any change to it.
    text += spaces[i % 6];
  }
  return text;
}

// The name becomes part of a GoogleTest test name, so it must be unique in the table and use only
// letters, digits and underscores.
struct LargeCase {
  const char* name;                               // also the test name
  std::function<std::string(size_t)> make;        // a text of about n bytes
  std::function<bool(const std::string&)> holds;  // runs the operation, checks its answer
};

bool ToBooleanRefuses(const std::string& text) {
  // Starts as true, so the refusal counts only if toBoolean itself clears the flag.
  bool ok = true;
  return !CStringUtil::toBoolean(text, &ok) && !ok;
}

// T is deduced from the parser passed in, so one helper serves ToInt8 through ToInt64.
template <typename T>
bool IntParse(T (*parse)(const std::string&, bool*, int), const std::string& text, int base,
              bool expectedOk, int64_t expected) {
  // Starts as the opposite of the expected flag, so a parser that never writes it fails the case.
  bool ok = !expectedOk;
  const T value = parse(text, &ok, base);
  // On an expected failure the value must be 0 and `expected` is ignored. On success the result is
  // compared as a signed number: the ToInt64 maximum case feeds 18446744073709551615, which is
  // 2^64 - 1, and expects -1, the same 64 bits.
  return ok == expectedOk && (!expectedOk ? value == 0 : value == expected);
}

const std::vector<LargeCase>& Cases() {
  // A function-local static is built on the first call, so the table is ready when the suite
  // registration at the end of the file asks for its size during static initialisation.
  static const std::vector<LargeCase> cases = {
      {"IsIntegerNumber_SignedDigits", [](size_t n) { return "-" + Run('7', n); },
       [](const std::string& t) { return CStringUtil::IsIntegerNumber(t); }},
      {"IsIntegerNumber_DigitsThenX", [](size_t n) { return Run('7', n) + "x"; },
       [](const std::string& t) { return !CStringUtil::IsIntegerNumber(t); }},
      {"IsFloatNumber_Fraction", [](size_t n) { return Run('3', n / 2) + "." + Run('4', n / 2); },
       [](const std::string& t) { return CStringUtil::IsFloatNumber(t); }},
      {"IsFloatNumber_FractionThenPoint",
       [](size_t n) { return Run('3', n / 2) + "." + Run('4', n / 2) + "."; },
       [](const std::string& t) { return !CStringUtil::IsFloatNumber(t); }},
      {"IsNumber_Digits", [](size_t n) { return Run('1', n); },
       [](const std::string& t) { return CStringUtil::IsNumber(t); }},
      {"IsUnsignedNumber_Fraction",
       [](size_t n) { return Run('3', n / 2) + "." + Run('4', n / 2); },
       [](const std::string& t) {
         // One text goes through three recognisers: with a point in the middle it is an unsigned
         // number and an unsigned float, but not an unsigned integer.
         return CStringUtil::IsUnsignedNumber(t) && CStringUtil::IsUnsignedFloatNumber(t) &&
                !CStringUtil::IsUnsignedIntegerNumber(t);
       }},
      {"IsOXNumber_PrefixedHex", [](size_t n) { return "0x" + Hex(n); },
       [](const std::string& t) { return CStringUtil::IsOXNumber(t); }},
      {"IsOXNumberWithOutOX_HexThenG", [](size_t n) { return Hex(n) + "g"; },
       [](const std::string& t) { return !CStringUtil::IsOXNumberWithOutOX(t); }},
      {"IsEmpty_WhiteSpace", [](size_t n) { return WhiteSpace(n); },
       [](const std::string& t) { return CStringUtil::IsEmpty(t); }},
      {"IsEmpty_WhiteSpaceThenX", [](size_t n) { return WhiteSpace(n) + "x"; },
       [](const std::string& t) { return !CStringUtil::IsEmpty(t); }},
      {"trimEmpty_SpacesBetweenWords", [](size_t n) { return "a" + Run(' ', n) + "b"; },
       [](const std::string& t) {
         // trimEmpty takes a modifiable string, so it works on a copy and the shared text stays
         // intact for the next run.
         std::string copy = t;
         return CStringUtil::trimEmpty(copy);
       }},
      {"trimEmpty_OuterRunsAroundWord",
       [](size_t n) { return "?" + WhiteSpace(n / 2) + "a?b" + WhiteSpace(n / 2) + "?"; },
       [](const std::string& t) {
         std::string copy = t;
         // Here the long runs lie outside "a?b" and the expected answer is false, the reverse of
         // the case above, where the run lies between the words.
         return !CStringUtil::trimEmpty(copy);
       }},
      {"IsConst_QuotedText", [](size_t n) { return "\"" + Run('q', n) + "\""; },
       [](const std::string& t) {
         std::string copy = t;
         // The chain stops at the first wrong answer, so a passing run has gone through all six
         // calls and the growth covers each of them.
         return CStringUtil::IsConst(t) && CStringUtil::IsString(t) &&
                CStringUtil::CheckStringRemoveOuterDoubleQuates(copy) &&
                !CStringUtil::IsBoolean(t) && !CStringUtil::IsNull(t) && !CStringUtil::IsBlank(t);
       }},
      {"toBoolean_LongWord", [](size_t n) { return "true" + Run('e', n); }, &ToBooleanRefuses},

      {"strToInt_SpacesNumberJunk",
       [](size_t n) { return WhiteSpace(n / 2) + "-7" + Run('z', n / 2); },
       [](const std::string& t) {
         int64_t v = 0;
         // Half the text is skipped as leading white space and the other half, after -7, is
         // ignored: strToInt accepts a number followed by junk.
         return CStringUtil::strToInt(t, &v) && v == -7;
       }},
      {"strToInt_LeadingZeros", [](size_t n) { return "+" + Run('0', n) + "42"; },
       [](const std::string& t) {
         int64_t v = 0;
         return CStringUtil::strToInt(t, &v) && v == 42;
       }},
      {"strToInt_Overflow", [](size_t n) { return Run('9', n); },
       [](const std::string& t) {
         // The 5 is a marker: a failed conversion must return false and leave the target as it
         // was.
         int64_t v = 5;
         return !CStringUtil::strToInt(t, &v) && v == 5;
       }},
      {"strToDouble_LongFraction", [](size_t n) { return "1." + Run('5', n); },
       [](const std::string& t) {
         // The comparison is exact; digits far beyond a double's precision must still lead to the
         // correctly rounded value.
         double v = 0;
         return CStringUtil::strToDouble(t, &v) && v == 1.5555555555555556;
       }},
      {"strToDouble_Overflow", [](size_t n) { return "1" + Run('0', n); },
       [](const std::string& t) {
         // A 1 followed by n zeros is 10 to the power n, far above the largest double, about 1.8 *
         // 10^308.
         double v = 5;
         return !CStringUtil::strToDouble(t, &v) && v == 5;
       }},
      {"strToFloat_Underflow", [](size_t n) { return "0." + Run('0', n) + "25"; },
       [](const std::string& t) {
         // Starting from 5 proves that the zero was written by the call and not left over.
         float v = 5;
         // Too small to hold: the stream reads it as zero rather than failing.
         return CStringUtil::strToFloat(t, &v) && v == 0.0f;
       }},

      {"ToInt8_LeadingZerosMinimum", [](size_t n) { return "-" + Run('0', n) + "128"; },
       [](const std::string& t) { return IntParse(&CStringUtil::ToInt8, t, 10, true, -128); }},
      {"ToInt16_Overflow", [](size_t n) { return Run('9', n); },
       [](const std::string& t) { return IntParse(&CStringUtil::ToInt16, t, 10, false, 0); }},
      {"ToInt32_HexOverflow", [](size_t n) { return Hex(n); },
       [](const std::string& t) { return IntParse(&CStringUtil::ToInt32, t, 16, false, 0); }},
      {"ToInt64_LeadingZerosMaximum", [](size_t n) { return Run('0', n) + "18446744073709551615"; },
       [](const std::string& t) { return IntParse(&CStringUtil::ToInt64, t, 10, true, -1); }},
      {"ToInt64_Overflow", [](size_t n) { return Run('8', n); },
       [](const std::string& t) { return IntParse(&CStringUtil::ToInt64, t, 10, false, 0); }},
      {"ToInt64_Base36Overflow", [](size_t n) { return Hex(n); },
       [](const std::string& t) { return IntParse(&CStringUtil::ToInt64, t, 36, false, 0); }},

      {"ToFloat32_LongZeroFraction", [](size_t n) { return "1." + Run('0', n); },
       [](const std::string& t) {
         bool ok = false;
         return CStringUtil::ToFloat32(t, &ok) == 1.0f && ok;
       }},
      {"ToFloat32_Underflow", [](size_t n) { return "0." + Run('0', n) + "1"; },
       [](const std::string& t) {
         // The opposite rule to strToFloat: ToFloat32 refuses a value too small to hold, clearing
         // the flag and returning 0.
         bool ok = true;
         return CStringUtil::ToFloat32(t, &ok) == 0.0f && !ok;
       }},
      {"ToDouble64_LongFraction", [](size_t n) { return "1." + Run('2', n / 2) + Run('9', n / 2); },
       [](const std::string& t) {
         // The run of nines starts after n / 2 twos, much too late to alter the rounded result.
         bool ok = false;
         return CStringUtil::ToDouble64(t, &ok) == 1.2222222222222223 && ok;
       }},
      {"ToDouble64_Overflow", [](size_t n) { return "1" + Run('0', n); },
       [](const std::string& t) {
         // Overflow must come back as 0 with the flag cleared, not as infinity.
         bool ok = true;
         return CStringUtil::ToDouble64(t, &ok) == 0.0 && !ok;
       }},
      {"ToDouble64_NotAFloatText", [](size_t n) { return "1." + Run('2', n) + "e"; },
       [](const std::string& t) {
         // Only the final "e" spoils the text, so the whole length has to be read before it can be
         // refused.
         bool ok = true;
         return CStringUtil::ToDouble64(t, &ok) == 0.0 && !ok;
       }},
  };
  return cases;
}

// The parameter is an index into Cases(), not the case itself.
class LargeLiterals : public ::testing::TestWithParam<size_t> {};

TEST_P(LargeLiterals, SeveralMiBTextGivesTheRightAnswerInLinearTime) {
  const LargeCase& c = Cases()[GetParam()];
  // `holds` is passed unwrapped, so its bool tells whether the answer was right while the same
  // calls serve to judge the growth.
  EXPECT_TRUE(testsupport::GrowsLinearly(c.holds, c.make(kMiB), c.make(8 * kMiB))) << c.name;
}

std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
  return Cases()[info.param].name;
}

// Range leaves out its end, so the indexes run from 0 to size - 1, and a case added to the table
// becomes a test with no change here.
INSTANTIATE_TEST_SUITE_P(EveryOperation, LargeLiterals, ::testing::Range<size_t>(0, Cases().size()),
                         CaseName);

}  // namespace
