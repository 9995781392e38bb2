/*
 * Runs the text-to-value functions of CStringUtil against tables of input text, expected success
 * and expected value. The stream-style reads return success and write through a pointer; the other
 * parsers return the value and report success through an optional flag. The table loops preset
 * outputs and flags so that a call which wrongly writes, or fails to write, shows up. One shared
 * helper drives the integer tables for the different widths. The last tests look at process-wide
 * state instead: errno, and the numeric locale.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "StringUtil.h"
#include "support/comma_locale.h"

namespace {

using LanugageV4::CStringUtil;

// ---- Stream-style reads ----

TEST(StreamParsing, StrToIntReadsTheLeadingDecimalNumber) {
  struct Case {
    std::string text;
    bool ok;
    int64_t value;
  };
  // The read skips leading whitespace and stops at the first character that cannot continue a
  // decimal integer: "1.5" gives 1, and "0x1F" gives 0 because it stops at the x. Both int64_t
  // limits are read, and one step past either fails. In the last row the literal is split because
  // "\05" would be a single octal escape; the explicit length 2 keeps the zero byte in the string.
  const std::vector<Case> cases = {
      {"12abc", true, 12},
      {" -7", true, -7},
      {"\t\n+42 tail", true, 42},
      {"1.5", true, 1},
      {"0x1F", true, 0},
      {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
      {"9223372036854775808", false, 0},
      {"-9223372036854775809", false, 0},
      {"99999999999999999999999", false, 0},
      {"", false, 0},
      {"abc", false, 0},
      {"-", false, 0},
      {"+ 1", false, 0},
      {std::string("\0"
                   "5",
                   2),
       false, 0},
  };
  for (const Case& c : cases) {
    // No row expects this value, so an output left alone can be told from one overwritten with 0,
    // which a standard stream extraction stores when it finds no number.
    const int64_t sentinel = 0x5A5A5A5A;
    int64_t out = sentinel;
    EXPECT_EQ(CStringUtil::strToInt(c.text, &out), c.ok) << c.text;
    // After a failure the caller's variable must keep its old content; the 0 in the table is not
    // compared then.
    EXPECT_EQ(out, c.ok ? c.value : sentinel) << c.text;
  }
}

TEST(StreamParsing, StrToFloatAndStrToDoubleReadTheLeadingNumber) {
  struct Case {
    std::string text;
    bool ok;
    double value;
  };
  // Values exact in both widths, so one table serves both reads.
  const std::vector<Case> cases = {
      {"1.5", true, 1.5},
      {"  -0.25xyz", true, -0.25},
      {"2e3", true, 2000.0},
      {"7.", true, 7.0},
      {".5", true, 0.5},
      {"12abc", true, 12.0},
      {"", false, 0},
      {"abc", false, 0},
      {"-", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"1e999", false, 0},
      {"-1e999", false, 0},
      // The stream takes an exponent marker into the number and then fails the
      // whole read when no exponent digits follow.
      {"1e", false, 0},
      {"12ex", false, 0},
      {"1.5E+", false, 0},
  };
  for (const Case& c : cases) {
    // No row reads as -99, so finding it after a failed read shows that the output was left alone.
    float f = -99.0f;
    double d = -99.0;
    EXPECT_EQ(CStringUtil::strToFloat(c.text, &f), c.ok) << c.text;
    EXPECT_EQ(CStringUtil::strToDouble(c.text, &d), c.ok) << c.text;
    EXPECT_EQ(f, c.ok ? static_cast<float>(c.value) : -99.0f) << c.text;
    EXPECT_EQ(d, c.ok ? c.value : -99.0) << c.text;
  }
  // Beyond float but within double: only the narrow read fails.
  float f = -99.0f;
  double d = 0;
  // The largest float is about 3.4e38, so 1e39 overflows it, while a double reaches about 1.8e308.
  EXPECT_FALSE(CStringUtil::strToFloat("1e39", &f));
  EXPECT_EQ(f, -99.0f);
  EXPECT_TRUE(CStringUtil::strToDouble("1e39", &d));
  EXPECT_EQ(d, 1e39);
}

// ---- Boolean ----

TEST(BooleanParsing, ToBooleanReadsTrueAndFalseInAnyCase) {
  // Here the value comes before ok, the other way round from the number tables: {"False", false,
  // true} is a successful read of false, {"yes", false, false} a refusal.
  struct Case {
    std::string text;
    bool value;
    bool ok;
  };
  const std::vector<Case> cases = {
      {"true", true, true},    {"TRUE", true, true},  {"False", false, true},
      {"fAlSe", false, true},  {"yes", false, false}, {"1", false, false},
      {" true", false, false}, {"", false, false},    {"truex", false, false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected flag, so a call that does not write the flag fails
    // the check.
    bool ok = !c.ok;
    EXPECT_EQ(CStringUtil::toBoolean(c.text, &ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
    // Without the flag, a refused text and a successfully read "false" look the same to the
    // caller.
    EXPECT_EQ(CStringUtil::toBoolean(c.text), c.value) << c.text;
  }
}

// ---- Integers of a given width ----

struct IntCase {
  std::string text;
  // Handed to the parser as it is; 0 lets the text's prefix choose the base, which is why "017"
  // gives 15.
  int base;
  bool ok;
  int64_t value;  // compared only when ok
};

// Calls the parser twice per row, with a flag and with nullptr, and requires the same value from
// both. A function pointer carries no default arguments, so text, flag and base are all passed.
// The row's value is ignored on failure, because a number too wide for the type returns its low
// bits and not 0.
template <typename Parse>
void ExpectIntCases(const char* name, Parse parse, const std::vector<IntCase>& cases) {
  for (const IntCase& c : cases) {
    bool ok = !c.ok;
    // Narrower results widen to int64_t with their sign kept, so -128 from ToInt8 equals the -128
    // in its row.
    const int64_t value = parse(c.text, &ok, c.base);
    EXPECT_EQ(ok, c.ok) << name << "(\"" << c.text << "\", base " << c.base << ")";
    if (c.ok) {
      EXPECT_EQ(value, c.value) << name << "(\"" << c.text << "\", base " << c.base << ")";
    }
    // A failure that is not a narrowing always comes back as 0, and the result never
    // depends on whether `ok` is asked for.
    EXPECT_EQ(parse(c.text, nullptr, c.base), value) << name << "(\"" << c.text << "\")";
  }
}

TEST(IntegerParsing, ToInt8HonoursItsRangeAndBase) {
  // Trailing letters or digits foreign to the base end the number without failing it: "1F" in base
  // 10 gives 1, and "08" in base 0 is octal and gives 0. A space on either side is refused, and so
  // is an 0x prefix with base 16. "80" in base 16 is 128 and out of range, while "-80" is exactly
  // -128. Bases 1, 37 and -1 are refused outright.
  ExpectIntCases("ToInt8", &CStringUtil::ToInt8,
                 {
                     {"127", 10, true, 127}, {"-128", 10, true, -128}, {"+5", 10, true, 5},
                     {"128", 10, false, 0},  {"-129", 10, false, 0},   {"7F", 16, true, 127},
                     {"7f", 16, true, 127},  {"-80", 16, true, -128},  {"80", 16, false, 0},
                     {"0x10", 16, false, 0}, {"1F", 10, true, 1},      {"FF", 10, false, 0},
                     {"017", 0, true, 15},   {"17", 0, true, 17},      {"08", 0, true, 0},
                     {"0b1", 0, true, 0},    {"0b1", 2, true, 0},      {"101", 2, true, 5},
                     {"zz", 36, false, 0},   {"f", 36, true, 15},      {"10", 36, true, 36},
                     {"12", 1, false, 0},    {"12", 37, false, 0},     {"12", -1, false, 0},
                     {"", 10, false, 0},     {" 1", 10, false, 0},     {"1 ", 10, false, 0},
                 });
}

TEST(IntegerParsing, NarrowingKeepsTheLowBitsWithOkFalse) {
  // Preset to true so that the false checked below must have been written by the call.
  bool ok = true;
  // 300 is 256 + 44, so the low eight bits are 44; in the same way 65537 is 65536 + 1 and leaves 1
  // in sixteen bits.
  EXPECT_EQ(CStringUtil::ToInt8("300", &ok), static_cast<int8_t>(44));
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_EQ(CStringUtil::ToInt16("65537", &ok), 1);
  EXPECT_FALSE(ok);
}

TEST(IntegerParsing, ToInt16AndToInt32HonourTheirRanges) {
  // "8000" in base 16 means 32768 and is refused; it is not taken as the bit pattern of -32768.
  ExpectIntCases("ToInt16", &CStringUtil::ToInt16,
                 {
                     {"32767", 10, true, 32767},
                     {"-32768", 10, true, -32768},
                     {"32768", 10, false, 0},
                     {"-32769", 10, false, 0},
                     {"7FFF", 16, true, 32767},
                     {"8000", 16, false, 0},
                 });
  // The minimum is spelled -2147483647 - 1 because 2147483648 does not fit an int before the minus
  // is applied. Leading zeros do not count towards the range, so the 24-digit text for 42 is read.
  ExpectIntCases("ToInt32", &CStringUtil::ToInt32,
                 {
                     {"2147483647", 10, true, 2147483647},
                     {"-2147483648", 10, true, -2147483647 - 1},
                     {"2147483648", 10, false, 0},
                     {"-2147483649", 10, false, 0},
                     {"99999999999999999999", 10, false, 0},
                     {"7fffffff", 16, true, 2147483647},
                     {"80000000", 16, false, 0},
                     {"-80000000", 16, true, -2147483647 - 1},
                     {"000000000000000000000042", 10, true, 42},
                 });
}

TEST(IntegerParsing, ToInt64ReadsUnsignedSixtyFourBits) {
  // The accepted range reaches 2^64 - 1 and the bits are returned as signed: 9223372036854775808
  // becomes the int64_t minimum and 18446744073709551615 becomes -1, both with ok true. Base 10
  // refuses a minus sign, even in "-0", whereas "-10" is read in base 16 as -16 and in base 0 as
  // -10.
  ExpectIntCases("ToInt64", &CStringUtil::ToInt64,
                 {
                     {"0", 10, true, 0},
                     {"9223372036854775807", 10, true, std::numeric_limits<int64_t>::max()},
                     {"9223372036854775808", 10, true, std::numeric_limits<int64_t>::min()},
                     {"18446744073709551615", 10, true, -1},
                     {"18446744073709551616", 10, false, 0},
                     {"-1", 10, false, 0},
                     {"-0", 10, false, 0},
                     {"+1", 10, true, 1},
                     {"-10", 16, true, -16},
                     {"FFFFFFFFFFFFFFFF", 16, true, -1},
                     {"-1", 16, true, -1},
                     {"-FF", 16, false, 0},
                     {"10000000000000000", 16, false, 0},
                     {"0x10", 16, false, 0},
                     {"DEADBEEF", 16, true, 0xDEADBEEF},
                     {"-10", 0, true, -10},
                     {"010", 0, true, 8},
                     {"0b11", 0, true, 0},
                     {"1F", 10, true, 1},
                     {"F", 10, false, 0},
                     {"1", 99, false, 0},
                     {"", 16, false, 0},
                 });
}

// ---- Floating point ----

TEST(FloatParsing, ToFloat32AndToDouble64AcceptOnlyFloatTexts) {
  struct Case {
    std::string text;
    bool floatOk;
    float floatValue;
    bool doubleOk;
    double doubleValue;
  };
  // Far above the float range, yet as a double it rounds to the same value as 1e40.
  const std::string forty(40, '9');
  // This is 1e-46, less than half the smallest positive float of about 1.4e-45.
  const std::string tinyFloat = "0." + std::string(45, '0') + "1";    // below float
  const std::string tinyDouble = "0." + std::string(330, '0') + "1";  // below double
  // Stricter than the stream reads: exponents, ".5", "5." and leading spaces are refused here. The
  // 39-digit row is exactly the largest float, so the limit itself is still accepted.
  const std::vector<Case> cases = {
      {"3.5", true, 3.5f, true, 3.5},
      {"-0.25", true, -0.25f, true, -0.25},
      {"+12", true, 12.0f, true, 12.0},
      {"0.1", true, 0.1f, true, 0.1},
      {"0", true, 0.0f, true, 0.0},
      {"0.000", true, 0.0f, true, 0.0},
      {"1e3", false, 0, false, 0},
      {".5", false, 0, false, 0},
      {"5.", false, 0, false, 0},
      {" 1", false, 0, false, 0},
      {"inf", false, 0, false, 0},
      {"0x1p3", false, 0, false, 0},
      {forty, false, 0, true, 1e40},
      {"340282346638528859811704183484516925440", true, std::numeric_limits<float>::max(), true,
       340282346638528859811704183484516925440.0},
      {tinyFloat, false, 0, true, 1e-46},
      {tinyDouble, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    bool ok = !c.floatOk;
    const float f = CStringUtil::ToFloat32(c.text, &ok);
    EXPECT_EQ(ok, c.floatOk) << "ToFloat32(" << c.text << ")";
    // Failed rows are compared too: overflow and underflow must return 0, not an infinity or a
    // limit.
    EXPECT_EQ(f, c.floatValue) << "ToFloat32(" << c.text << ")";
    EXPECT_EQ(CStringUtil::ToFloat32(c.text), f);
    ok = !c.doubleOk;
    const double d = CStringUtil::ToDouble64(c.text, &ok);
    EXPECT_EQ(ok, c.doubleOk) << "ToDouble64(" << c.text << ")";
    EXPECT_EQ(d, c.doubleValue) << "ToDouble64(" << c.text << ")";
    EXPECT_EQ(CStringUtil::ToDouble64(c.text), d);
  }
}

// ---- Behaviour shared by the parsers ----

TEST(ParsingEnvironment, ParsersLeaveErrnoAsTheyFoundIt) {
  // An arbitrary marker. The calls below overflow or underflow their types, which is when the C
  // conversion functions would set errno to ERANGE.
  errno = 1234;
  bool ok = true;
  (void)CStringUtil::ToInt32("99999999999", &ok);
  (void)CStringUtil::ToInt64("99999999999999999999999", &ok);
  (void)CStringUtil::ToFloat32("1" + std::string(60, '0'), &ok);
  (void)CStringUtil::ToDouble64("0." + std::string(400, '0') + "1", &ok);
  EXPECT_EQ(errno, 1234);
}

// A host program may switch LC_NUMERIC to a locale whose decimal separator is a comma;
// literal text still uses the point.
TEST(ParsingEnvironment, FloatReadsIgnoreTheProgramsNumericLocale) {
  // A named local lives to the end of the test, so the reads below all run while it exists.
  const testsupport::CommaDecimalLocale comma;
  // Machines without such a locale skip the test, since the reads would prove nothing there.
  if (!comma.active()) {
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  bool floatOk = false;
  bool doubleOk = false;
  const float f = CStringUtil::ToFloat32("1.5", &floatOk);
  const double d = CStringUtil::ToDouble64("-2.25", &doubleOk);
  float sf = 0;
  const bool streamOk = CStringUtil::strToFloat("0.75", &sf);
  EXPECT_TRUE(floatOk);
  EXPECT_EQ(f, 1.5f);
  EXPECT_TRUE(doubleOk);
  EXPECT_EQ(d, -2.25);
  EXPECT_TRUE(streamOk);
  EXPECT_EQ(sf, 0.75f);
  // Values at the edges of the types and long digit runs take other conversion paths;
  // read with a comma, each of these would stop at the point.
  float tiny = 0;
  // 1.5e-40 is a subnormal float, below the smallest normal one of about 1.2e-38; the leading
  // space and trailing x must still be tolerated.
  EXPECT_TRUE(CStringUtil::strToFloat(" 1.5e-40x", &tiny));
  EXPECT_EQ(tiny, 1.5e-40f);
  double subnormal = 0;
  // Subnormal as well, this time for double, whose smallest normal value is about 2.2e-308.
  EXPECT_TRUE(CStringUtil::strToDouble("4.5e-320", &subnormal));
  EXPECT_EQ(subnormal, 4.5e-320);
  bool tinyOk = true;
  // The text is 1e-45, just under the smallest positive float; it is refused with 0 and not
  // rounded up.
  EXPECT_EQ(CStringUtil::ToFloat32("0." + std::string(44, '0') + "1", &tinyOk), 0.0f);
  EXPECT_FALSE(tinyOk);
  bool longOk = false;
  // Twenty-five digits are more than a double can hold, and the result must still equal the
  // compiler's rounding of the same literal.
  EXPECT_EQ(CStringUtil::ToDouble64("0.1234567890123456789012345", &longOk),
            0.1234567890123456789012345);
  EXPECT_TRUE(longOk);
}

}  // namespace
