#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicData.h"
#include "ValueDesObject.h"
#include "log_capture.h"

namespace {

using namespace LanugageV4;
using decltest::CapturingLogger;

struct Case {
  DataType type;
  const char* description;
  std::vector<const char*> inside;
  std::vector<const char*> outside;
};

// Analyses the case's description (accepted or refused as `accepted` says) and asks it
// for each literal.
void ExpectHeld(const Case& c, bool accepted) {
  CapturingLogger log;
  CValueDesObject des(1, 1, &log.logger);
  ASSERT_EQ(des.Analyze(c.type, c.description), accepted) << c.description;
  for (const char* literal : c.inside)
    EXPECT_TRUE(des.Contains(literal)) << literal << " in " << c.description;
  for (const char* literal : c.outside)
    EXPECT_FALSE(des.Contains(literal)) << literal << " not in " << c.description;
}

TEST(ValueDescriptionContains, RangesAndEnumerationsHoldTheirValues) {
  const Case cases[] = {
      {DataType::Int32, "[0, 100)", {"0", "99", "0x10"}, {"-1", "100", "1000", "abc"}},
      {DataType::Int32, "(0, 100]", {"1", "100"}, {"0", "-0", "100.5"}},
      {DataType::Int8, "(-5, 5)", {"-4", "4", "-0"}, {"-5", "5", "true", "\"3\"", "null"}},
      {DataType::Double, "[0.5, 1.5]", {"0.5", "1.5", "1"}, {"0.4", "1.6", ""}},
      {DataType::Int16, "{1, 3, 5}", {"1", "3", "5", "0x5"}, {"2", "0", "6", " 3", "abc"}},
      {DataType::Float, "{0.5, 2}", {"0.5", "2", "2.0"}, {"0.25", "1"}},
      // Nothing described: every number of the type and the null literal are admitted.
      {DataType::Int32, "", {"0", "-7", "null", "NULL"}, {"anything", "1.5"}},
  };
  for (const Case& c : cases) ExpectHeld(c, true);
}

// A stage asks with the texts a rule file holds for the variable: its aliases, and
// literals it would assign, which must be values of the declared type.
TEST(ValueDescriptionContains, AliasesAndTheDeclaredTypeDecide) {
  const Case cases[] = {
      {DataType::Int16, "{on = 1, off = 0}", {"on", "off", "1", "0"}, {"2", "On", " on", "yes"}},
      {DataType::Int32, "{a = 1, b = 2}", {"a", "b", "2"}, {"c", "1.0", "3"}},
      // A number of a wider type is no value of the variable, inside the bounds or not.
      {DataType::Int32, "[0, 300]", {"0", "300", "255"}, {"1.5", "0.0", "2.5e1"}},
      {DataType::Int8, "[0, 100]", {"100", "0x64"}, {"50.5", "1000"}},
      {DataType::Int8, "{1, 2}", {"1", "2"}, {"1.0", "2.0"}},
      {DataType::Int64, "[0, 10000000000]", {"9999999999", "0x10"}, {"0.5"}},
      // Floating-point variables take integers and decimals alike.
      {DataType::Float, "[0, 1]", {"0", "1", "0.5"}, {"1.5"}},
  };
  for (const Case& c : cases) ExpectHeld(c, true);
}

// After a refused description the object keeps the items read before the fault: a
// range left with one bound or none holds nothing (its missing bound is not read), an
// enumeration the items it kept.
TEST(ValueDescriptionContains, RefusedDescriptionsHoldWhatTheyKept) {
  const Case cases[] = {
      {DataType::Int8, "[5, x]", {}, {"5", "6", "127", "-128"}},
      {DataType::Int8, "[5, 300]", {}, {"5", "6", "300"}},
      {DataType::Int8, "[1 0, 5]", {}, {"0", "1", "5"}},
      {DataType::Int8, "[10, 5]", {}, {"5", "7", "10"}},
      {DataType::Int8, "{1, 2 3}", {"1"}, {"2", "3", "23"}},
  };
  for (const Case& c : cases) ExpectHeld(c, false);
}

}  // namespace
