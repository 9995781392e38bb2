// The restructuring reads operator priorities through an index of its own; it must
// answer exactly what an exact-name lookup in the operator table answers.

#include <gtest/gtest.h>

#include <string>

#include "Operator.h"
#include "trees/SyntaxTreeVistor_p.h"

namespace {

using LanugageV4::COperator;
using LanugageV4::COperatorData;
using LanugageV4::OperatorPriorityIndex;

void ExpectSameAnswer(const COperatorData& table, const OperatorPriorityIndex& index,
                      const std::string& name) {
  const COperator* op = table.GetOperator(name);
  const std::optional<int8_t> priority = index.Find(name);
  // The fatal check ends the helper before *priority could be read from an empty optional; the
  // calling test still goes on with its next name.
  ASSERT_EQ(priority.has_value(), op != nullptr) << "[" << name << "]";
  if (op != nullptr) {
    EXPECT_EQ(*priority, op->GetPriority()) << name;
  }
}

TEST(OperatorPriorityIndex, AnswersLikeTheTableForEveryShortText) {
  const COperatorData table;
  const OperatorPriorityIndex index(table);
  ExpectSameAnswer(table, index, "");
  // Both loops run through all byte values, so bytes from 128 up, negative where char is signed,
  // reach the index in either position.
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    ExpectSameAnswer(table, index, one);
    for (int second = 0; second < 256; ++second) {
      ExpectSameAnswer(table, index, one + static_cast<char>(second));
    }
  }
  for (const std::string name : {"|||", "&&&", "===", "+ ", " +", "@@", "||\n"}) {
    ExpectSameAnswer(table, index, name);
  }
  // The explicit length keeps the zero byte; built from the literal alone, the name would end
  // before it and just repeat "|".
  ExpectSameAnswer(table, index, std::string("|\0", 2));
  for (const COperator* op : table.GetOperators()) {
    ExpectSameAnswer(table, index, op->GetName());
    ExpectSameAnswer(table, index, op->GetName() + "x");
  }
  // Two fixed answers are needed because an empty table and an empty index would agree on
  // everything above.
  EXPECT_EQ(index.Find("||"), std::optional<int8_t>(6));
  EXPECT_EQ(index.Find("\""), std::optional<int8_t>(-1));
}

}  // namespace
