#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "BasicData.h"
#include "CommonMethod.h"
#include "support/comma_locale.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;

TEST(Fraction, EighteenDigitsCutToNineAfterThePoint) {
  struct Row {
    long double value;
    const char* printed;
  };
  const Row rows[] = {
      {0.1, "0.100000000"},
      {0.1f, "0.100000001"},
      {3.14f, "3.140000104"},
      {1.0 / 3.0, "0.333333333"},
      {2.0 / 3.0, "0.666666666"},    // cut, not rounded
      {0.123456789, "0.123456788"},  // the double lies just below
      {123.456, "123.456000000"},    // no trailing zeros are dropped after the cut
      {-0.1, "-0.100000000"},
      {0.0001, "0.000100000"},
      {1.5, "1.5"},
      {0.001953125, "0.001953125"},  // exactly nine digits after the point
      {2.0, "2"},
      {100.0, "100"},
      {0.0, "0"},
      {-0.0, "-0"},
      {1e17, "100000000000000000"},
      {1e20, "1e+20"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(CCommonMethod::do_fraction(row.value), row.printed) << row.printed;
  EXPECT_EQ(CCommonMethod::do_fraction(std::nanl("")).find('.'), std::string::npos);
}

TEST(Fraction, ExponentFormsKeepTheirExponentAfterTheCut) {
  struct Row {
    long double value;
    const char* printed;
  };
  const Row rows[] = {
      {1.2345678901234567e20, "1.234567890e+20"},
      {0.00001f, "9.999999747e-06"},
      {1e-5, "1.000000000e-05"},
      {1.23456e20, "1.23456e+20"},  // few mantissa digits: nothing cut, exponent whole
      {1.25e-7, "1.249999999e-07"},
      {-1.2345678901234567e-300, "-1.234567890e-300"},
      {std::numeric_limits<double>::max(), "1.797693134e+308"},
      {std::numeric_limits<double>::denorm_min(), "4.940656458e-324"},
      {std::numeric_limits<long double>::max(), "1.189731495e+4932"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(CCommonMethod::do_fraction(row.value), row.printed) << row.printed;
}

// A host program may switch LC_NUMERIC to a locale whose decimal separator is a comma;
// printed numbers still use the point, and the cut after nine digits still applies.
TEST(Fraction, PrintedFormIgnoresTheProgramsNumericLocale) {
  const testsupport::CommaDecimalLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma installed";
  const std::string tenth = CCommonMethod::do_fraction(0.1);
  const std::string half = CCommonMethod::do_fraction(-1.5);
  const std::string exponent = CCommonMethod::do_fraction(1.2345678901234567e20);
  const std::string floatValue = CBasicData(3.14f).ToString();
  EXPECT_EQ(tenth, "0.100000000");
  EXPECT_EQ(half, "-1.5");
  EXPECT_EQ(exponent, "1.234567890e+20");
  EXPECT_EQ(floatValue, "3.140000104");
}

TEST(Format, PrintfRulesAndTheWholeResult) {
  EXPECT_EQ(CCommonMethod::StdFormat("%d", -128), "-128");
  EXPECT_EQ(CCommonMethod::StdFormat("%02X", 0x0A), "0A");
  EXPECT_EQ(CCommonMethod::StdFormat("%s|%5.2f|%c", "ab", 1.5, 'z'), "ab| 1.50|z");
  EXPECT_EQ(CCommonMethod::StdFormat(""), "");
  EXPECT_EQ(CCommonMethod::StdFormat(nullptr), "");
  // The text ends at the first zero byte the format produces.
  EXPECT_EQ(CCommonMethod::StdFormat("ab%cde", 0), "ab");

  // Results past the 1023 bytes of the working buffer come back whole.
  for (size_t length : {1022u, 1023u, 1024u, 1025u, 5000u, 1u << 20}) {
    const std::string filler(length, 'x');
    const std::string result = CCommonMethod::StdFormat("<%s>", filler.c_str());
    ASSERT_EQ(result.size(), length + 2) << length;
    EXPECT_EQ(result, "<" + filler + ">");
  }
  EXPECT_EQ(CCommonMethod::StdFormat("%2000d", 7).size(), 2000u);
  EXPECT_EQ(CCommonMethod::StdFormat("%s%c%s", std::string(3000, 'a').c_str(), 0, "tail").size(),
            3000u);
}

}  // namespace
