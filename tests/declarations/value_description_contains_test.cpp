/*
 * Checks which literals an analysed value description admits. Each row gets a new object and
 * logger, and its literals are then tested against the stored range or enumeration. One test takes
 * accepted descriptions; the other takes refused ones, where the items stored before the fault
 * still decide the answer.
 */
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

TEST(ValueDescriptionContains, RangesAndEnumerationsHoldTheirValues) {
  // Numbers are compared by value, not by spelling: 0x10 counts as 16 within [0, 100), and 3.0
  // equals 3 in {1, 3, 5}. An alias such as on is not a literal of its value, and a leading blank
  // makes " 3" no match.
  const Case cases[] = {
      {DataType::Int32, "[0, 100)", {"0", "99", "0x10", "50.5"}, {"-1", "100", "1000", "abc"}},
      {DataType::Int32, "(0, 100]", {"1", "100", "0.5"}, {"0", "-0", "100.5"}},
      {DataType::Int8, "(-5, 5)", {"-4", "4", "-0"}, {"-5", "5", "true", "\"3\"", "null"}},
      {DataType::Double, "[0.5, 1.5]", {"0.5", "1.5", "1"}, {"0.4", "1.6", ""}},
      {DataType::Int16, "{1, 3, 5}", {"1", "3", "5", "3.0", "0x5"}, {"2", "0", "6", " 3", "abc"}},
      {DataType::Int16, "{on = 1, off = 0}", {"1", "0"}, {"on", "off", "2"}},
      {DataType::Float, "{0.5, 2}", {"0.5", "2", "2.0"}, {"0.25", "1"}},
      // Nothing described: every literal is admitted.
      {DataType::Int32, "", {"0", "anything", "null"}, {}},
  };
  for (const Case& c : cases) {
    CapturingLogger log;
    CValueDesObject des(1, 1, &log.logger);
    // Asserted, because after a refusal Contains would answer from a partial description.
    ASSERT_TRUE(des.Analyze(c.type, c.description)) << c.description;
    for (const char* literal : c.inside)
      EXPECT_TRUE(des.Contains(literal)) << literal << " in " << c.description;
    for (const char* literal : c.outside)
      EXPECT_FALSE(des.Contains(literal)) << literal << " not in " << c.description;
  }
}

// After a refused description the object keeps the items read before the fault: a
// range left with one bound or none holds nothing (its missing bound is not read), an
// enumeration the items it kept.
TEST(ValueDescriptionContains, RefusedDescriptionsHoldWhatTheyKept) {
  // In [10, 5] both bounds are stored before their order is refused, and no number is at least 10
  // and at most 5. In {1, 2 3} the 1 stays, while the faulty item is neither split into 2 and 3
  // nor joined to 23.
  const Case cases[] = {
      {DataType::Int8, "[5, x]", {}, {"5", "6", "127", "-128"}},
      {DataType::Int8, "[5, 300]", {}, {"5", "6", "300"}},
      {DataType::Int8, "[1 0, 5]", {}, {"0", "1", "5"}},
      {DataType::Int8, "[10, 5]", {}, {"5", "7", "10"}},
      {DataType::Int8, "{1, 2 3}", {"1"}, {"2", "3", "23"}},
  };
  for (const Case& c : cases) {
    CapturingLogger log;
    CValueDesObject des(1, 1, &log.logger);
    ASSERT_FALSE(des.Analyze(c.type, c.description)) << c.description;
    for (const char* literal : c.inside)
      EXPECT_TRUE(des.Contains(literal)) << literal << " in " << c.description;
    for (const char* literal : c.outside)
      EXPECT_FALSE(des.Contains(literal)) << literal << " not in " << c.description;
  }
}

}  // namespace
