// The restructuring of trees reads operator priorities without an operator table; it
// must answer exactly what an exact-name lookup in the operator table answers.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Operator.h"
#include "tokens/OperatorDefine.h"

namespace {

using LanugageV4::COperator;
using LanugageV4::COperatorData;
using LanugageV4::OperatorDefine::PriorityOf;

// Presence is compared before value, so a missing name must give nullopt, not a default priority;
// the ASSERT leaves only this helper and the caller's loop goes on.
void ExpectSameAnswer(const COperatorData& table, const std::string& name) {
  const COperator* op = table.GetOperator(name);
  const std::optional<int8_t> priority = PriorityOf(name);
  ASSERT_EQ(priority.has_value(), op != nullptr) << "[" << name << "]";
  if (op != nullptr) {
    EXPECT_EQ(*priority, op->GetPriority()) << name;
  }
}

TEST(OperatorPriorityLookup, AnswersLikeTheTableForEveryShortText) {
  const COperatorData table;
  ExpectSameAnswer(table, "");
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    ExpectSameAnswer(table, one);
    // Covers all 65,536 two-byte texts, including NUL and bytes above 127.
    for (int second = 0; second < 256; ++second) {
      ExpectSameAnswer(table, one + static_cast<char>(second));
    }
  }
  for (const std::string name : {"|||", "&&&", "===", "+ ", " +", "@@", "||\n"}) {
    ExpectSameAnswer(table, name);
  }
  // The explicit length 2 keeps the NUL byte; built from the bare literal, the string would stop
  // at "|".
  ExpectSameAnswer(table, std::string("|\0", 2));
  for (const COperator* op : table.GetOperators()) {
    ExpectSameAnswer(table, op->GetName());
    ExpectSameAnswer(table, op->GetName() + "x");
  }
  EXPECT_EQ(PriorityOf("||"), std::optional<int8_t>(6));
  // Fixed values catch an error shared by both look-ups; -1 here is a stored priority, distinct
  // from nullopt.
  EXPECT_EQ(PriorityOf("\""), std::optional<int8_t>(-1));
}

}  // namespace
