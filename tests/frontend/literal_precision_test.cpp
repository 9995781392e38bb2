// Literals judged against value descriptions at the number their text means in the
// declared type, the warning for a fraction the library holds as a float where a double is
// expected, and how the integer texts the library reads as another number are reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_report.h"
#include "frontend/NumberRules.h"

namespace {

using frontend_test::Codes;
using frontend_test::Diagnose;
using frontend_test::Find;

// Rows 1-11; the statement of a case stands on row 12.
const std::string kDeclarations =
    "[variables]\n"
    "d\tv_d\tdouble\t[0, 123456789.123]\n"
    "e\tv_e\tdouble\t[0, 100000000]\n"
    "r\tv_r\tfloat\t[0, 0.1]\n"
    "big\tv_big\tint64\t[0, 9223372036854775806]\n"
    "b\tv_b\tbool\t\n"
    "w\tv_w\tdouble\t\n"
    "[functions]\n"
    "scale\tf_s\tdouble\tdouble\t\n"
    "[statements]\n"
    "b = true !\n";

TEST(FrontendLiteralPrecision, VerdictsUseTheNumberTheTextMeansInTheDeclaredType) {
  struct Case {
    const char* statement;
    const char* codes;  // "row:code" of what is reported
  };
  const std::vector<Case> cases = {
      // A double bound is no float: 123456789.123 is not 123456792.
      {"d = 123456790 !", "12:3040"},
      {"d = 123456789 !", ""},
      // 123456788.9 is admitted although its float (123456792) is not.
      {"b = d > 123456788.9 !", "12:7013"},
      {"b = e > 99999999.5 !", "12:7013"},
      {"b = e <= 100000000 !", "12:7004"},
      // A float is a float: its bound and the literal round alike.
      {"r = 0.1 !", ""},
      {"b = r <= 0.1 !", "12:7004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(Codes(Diagnose(kDeclarations + c.statement + "\n", false)), c.codes);
  }
}

// Every 64-bit integer is exact, also where a double would round two of them together.
// (The numbers are held as long doubles, whose 64-bit significand valgrind does not
// emulate: tools/valgrind.sh leaves this test out.)
TEST(FrontendLiteralPrecision, EverySixtyFourBitIntegerIsExact) {
  struct Case {
    const char* statement;
    const char* codes;
  };
  const std::vector<Case> cases = {
      {"big = 9223372036854775807 !", "12:3040"},
      {"big = 9223372036854775806 !", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(Codes(Diagnose(kDeclarations + c.statement + "\n", false)), c.codes);
  }
}

TEST(FrontendLiteralPrecision, AFractionHeldAsAFloatWhereADoubleIsExpectedIsNamed) {
  struct Case {
    const char* statement;
    const char* becomes;  // null: no warning
  };
  const std::vector<Case> cases = {
      {"w = 0.1 !", "0.10000000149011612"},
      {"b = 0.1 < w !", "0.10000000149011612"},
      {"w = scale(2.2) !", "2.2000000476837158"},
      {"b = d > 123456788.9 !", "123456792"},
      // Held exactly, or as a double, or where a float is expected: nothing to say.
      {"w = 0.5 !", nullptr},
      {"w = 340282366920938463463374607431768211456.0 !", nullptr},
      {"r = 0.1 !", nullptr},
      {"r = r * 0.1 !", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const auto diagnostics = Diagnose(kDeclarations + c.statement + "\n", false);
    const LanguageFrontend::Diagnostic* warning = Find(diagnostics, 7013, 12);
    if (c.becomes == nullptr) {
      EXPECT_EQ(warning, nullptr) << Codes(diagnostics);
      continue;
    }
    ASSERT_NE(warning, nullptr) << Codes(diagnostics);
    EXPECT_EQ(warning->level, LanugageV4::CompileLogLevel::Warning);
    EXPECT_EQ(warning->keywords.at("becomes"), c.becomes);
  }
  // A constant is held as the library converts it, too.
  const auto constants = Diagnose(
      "[variables]\nb\tv_b\tbool\t\n[constants]\nC\tdouble\t0.1\nH\tdouble\t0.5\n"
      "[statements]\nb = true !\n",
      false);
  EXPECT_EQ(Codes(constants), "4:7013");
}

TEST(FrontendLiteralPrecision, RangeWarningsOrderBoundsInTheDeclaredType) {
  // Distinct doubles, one float.
  const std::string description = "[0.30000000000000004, 0.3]";
  const auto asDouble =
      Diagnose("[variables]\na\tv_a\tdouble\t" + description + "\n[statements]\na = 0.3 !\n");
  EXPECT_NE(Find(asDouble, 7011, 2), nullptr) << Codes(asDouble);
  const auto asFloat =
      Diagnose("[variables]\na\tv_a\tfloat\t" + description + "\n[statements]\na = 0.3 !\n");
  EXPECT_EQ(Codes(asFloat), "");
}

TEST(FrontendLiteralPrecision, IntegerReadingsSayWhatTheyBecomeOrHowToWriteThem) {
  using LanguageFrontend::NumberVerdict;
  struct Case {
    const char* text;
    NumberVerdict verdict;
    const char* becomes;
    const char* write;
  };
  const std::vector<Case> cases = {
      // -2^31 is the last negative number the pattern may stand for.
      {"0xFFFFFFFF80000000", NumberVerdict::Changed, "-2147483648", ""},
      {"0xFFFFFFFF7FFFFFFF", NumberVerdict::Unholdable, "", "(0 - 2147483649)"},
      {"0x8000000000000000", NumberVerdict::Unholdable, "", "(0 - 9223372036854775807 - 1)"},
      {"0x1FFFFFFFFFFFFFFFF", NumberVerdict::Changed, "0", ""},
      {"0x7FFFFFFFFFFFFFFF", NumberVerdict::Kept, "", ""},
      {"-2147483649", NumberVerdict::Unsigned64, "", "(0 - 2147483649)"},
      {"-2147483648", NumberVerdict::Kept, "", ""},
      {"18446744073709551615", NumberVerdict::Changed, "-1", ""},
      {"99999999999999999999", NumberVerdict::Unholdable, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LanguageFrontend::NumberReading reading = LanguageFrontend::ReadNumber(c.text);
    EXPECT_EQ(reading.verdict, c.verdict);
    EXPECT_EQ(reading.becomes, c.becomes);
    EXPECT_EQ(reading.write, c.write);
    const std::string head = "[variables]\nbig\tv_big\tint64\t\n[statements]\n";
    const auto diagnostics = Diagnose(head + "big = " + c.text + " !\n");
    const LanguageFrontend::Diagnostic* fault = Find(diagnostics, 6001, 4);
    ASSERT_EQ(fault != nullptr, c.verdict != NumberVerdict::Kept) << Codes(diagnostics);
    if (fault != nullptr) {
      const auto& keywords = fault->keywords;
      EXPECT_EQ(keywords.count("write") ? keywords.at("write") : "", c.write);
      EXPECT_EQ(keywords.count("becomes") ? keywords.at("becomes") : "", c.becomes);
    }
    // What the keyword says to write is a statement the library reads.
    if (*c.write != '\0') {
      EXPECT_EQ(Codes(Diagnose(head + "big = " + c.write + " !\n")), "") << c.write;
    }
  }
}

TEST(FrontendLiteralPrecision, BelowMinus2To31OnlyAnInt64SaysTheSignRule) {
  // A narrower type cannot hold the number at all, which is the library's own verdict.
  struct Case {
    const char* type;
    int32_t description;  // for a range bound
    int32_t constant;     // for a constant's value
  };
  const std::vector<Case> cases = {
      {"int8", 3036, 3211}, {"int16", 3036, 3211}, {"int32", 3036, 3211}, {"int64", 6001, 6001}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string type = c.type;
    EXPECT_EQ(
        Codes(Diagnose(
            "[variables]\na\tv_a\t" + type + "\t[-3000000000, 0]\n[statements]\na = 0 !\n", false)),
        "2:" + std::to_string(c.description));
    EXPECT_EQ(Codes(Diagnose("[variables]\na\tv_a\tint8\t\n[constants]\nC\t" + type +
                                 "\t-3000000000\n[statements]\na = 0 !\n",
                             false)),
              "4:" + std::to_string(c.constant));
  }
}

}  // namespace
