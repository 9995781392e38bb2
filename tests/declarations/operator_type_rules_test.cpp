/*
 * Pins down the code and result type that BinaryOperatorResultType gives for an operator spelling
 * and two operand types. A table of chosen cases fixes exact answers, a sweep over the operator
 * table and pairs of types compares each refusal with the separate rule predicates, and a last
 * sweep shows where two assignment predicates disagree. A code of 0 accepts, -1 means the spelling
 * is no binary operator, and a positive code reports a fault. kAssignmentLosesData is the
 * exception among the positive codes: the assignment is still allowed and a result type is still
 * written.
 */
#include <gtest/gtest.h>

#include <string>

#include "BasicData.h"
#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "Operator.h"

namespace {

using namespace LanugageV4;

// Preset before a call, it tells an untouched result from a written one, which works only while no
// rule yields Array.
constexpr DataType kMarker = DataType::Array;  // a result the rules never give

// For "=", left is the target and gives the result type: Int32 = Int8 yields Int32, while Int8 =
// Int32 is refused.
struct Case {
  const char* op;
  DataType left;
  DataType right;
  int32_t code;
  DataType result;  // kMarker: left alone
};

TEST(OperatorTypeRules, ResultTypeAndCodeOfEachKindOfOperator) {
  // Spellings match exactly, so " +" with its leading space gets -1 like the empty string.
  const Case cases[] = {
      {"+", DataType::Int8, DataType::Int16, 0, DataType::Int16},
      {"*", DataType::Int64, DataType::Float, 0, DataType::Float},
      {"/", DataType::Double, DataType::Int8, 0, DataType::Double},
      {"-", DataType::Bool, DataType::Int8, ErrorCode::kArithmeticOperandsIncompatible, kMarker},
      {"+", DataType::Unknow, DataType::Int8, ErrorCode::kArithmeticOperandsIncompatible, kMarker},
      {"+", DataType::String, DataType::String, ErrorCode::kArithmeticOperandsIncompatible,
       kMarker},
      {"==", DataType::String, DataType::String, 0, DataType::Bool},
      {"<", DataType::Int8, DataType::Double, 0, DataType::Bool},
      {">=", DataType::Bool, DataType::Int32, ErrorCode::kRelationalOperandsIncomparable, kMarker},
      {"&&", DataType::Bool, DataType::Bool, 0, DataType::Bool},
      {"||", DataType::Unknow, DataType::Bool, 0, DataType::Bool},
      {"&&", DataType::Int8, DataType::Bool, ErrorCode::kLogicalOperandsIncompatible, kMarker},
      {"=", DataType::Int32, DataType::Int8, 0, DataType::Int32},
      {"=", DataType::Float, DataType::Int32, ErrorCode::kAssignmentLosesData, DataType::Float},
      {"=", DataType::Double, DataType::Int64, ErrorCode::kAssignmentLosesData, DataType::Double},
      {"=", DataType::Int8, DataType::Int32, ErrorCode::kAssignmentTypesIncompatible, kMarker},
      {"=", DataType::Unknow, DataType::Int8, ErrorCode::kAssignmentTypesIncompatible, kMarker},
      {";", DataType::Bool, DataType::Bool, -1, kMarker},
      {"?", DataType::Bool, DataType::Int8, -1, kMarker},
      {"", DataType::Int8, DataType::Int8, -1, kMarker},
      {" +", DataType::Int8, DataType::Int8, -1, kMarker},
  };
  for (const Case& c : cases) {
    // Set afresh for each case, or a type written by an earlier case could pass for this one's
    // result.
    DataType result = kMarker;
    const std::string label = CCommonMethod::dataTypeToString(c.left) + " " + c.op + " " +
                              CCommonMethod::dataTypeToString(c.right);
    EXPECT_EQ(CCommonMethod::BinaryOperatorResultType(c.op, c.left, c.right, &result), c.code)
        << label;
    EXPECT_EQ(result, c.result) << label;
    // The result pointer is optional: passing null must not change the code.
    EXPECT_EQ(CCommonMethod::BinaryOperatorResultType(c.op, c.left, c.right, nullptr), c.code)
        << label << " without a result";
  }
}

// Against the type rules it gathers: for every operator of the table and every pair of
// types, it refuses exactly when the rule of the operator's kind refuses.
TEST(OperatorTypeRules, RefusesExactlyWhenTheRuleOfTheOperatorsKindRefuses) {
  const COperatorData table;
  for (const COperator* op : table.GetOperators()) {
    const std::string& spelling = op->GetName();
    // The bounds are the raw DataType numbers 0 to 11; a type numbered higher is not swept until
    // both loops are widened.
    for (int l = 0; l <= 11; ++l) {
      for (int r = 0; r <= 11; ++r) {
        const auto left = static_cast<DataType>(l);
        const auto right = static_cast<DataType>(r);
        // Stays false when no kind below matches, so a binary operator of an unlisted kind is
        // expected to be refused.
        bool allowed = false;
        // The predicate ending in 2 judges arithmetic, and the one without it judges comparisons;
        // swapping them breaks the sweep.
        if (COperator::IsArithmeticOperator(spelling))
          allowed = CCommonMethod::CheckRelationOperatorDataType2(left, right);
        else if (COperator::IsRelationalOperator(spelling))
          allowed = CCommonMethod::CheckRelationOperatorDataType(left, right);
        else if (COperator::IsLogicOperator(spelling))
          allowed = CCommonMethod::CheckBool8Compatibility(left) &&
                    CCommonMethod::CheckBool8Compatibility(right);
        else if (COperator::IsAssignOperator(spelling))
          allowed = CCommonMethod::CheckDataTypeCompatibility(left, right);
        const int32_t code =
            CCommonMethod::BinaryOperatorResultType(spelling, left, right, nullptr);
        const std::string label = spelling + " " + std::to_string(l) + " " + std::to_string(r);
        // Tested before allowed, because a non-binary operator must give -1, not a positive
        // refusal.
        if (!COperator::IsBinaryOperator(spelling)) {
          EXPECT_EQ(code, -1) << label;
        } else if (allowed) {
          // A lossy assignment such as Float = Int32 counts as allowed although its code is not 0.
          EXPECT_TRUE(code == 0 || code == ErrorCode::kAssignmentLosesData) << label;
        } else {
          // Above 0 rules out -1, so an operator that went unrecognised cannot pass as a type
          // refusal.
          EXPECT_GT(code, 0) << label;
          EXPECT_NE(code, ErrorCode::kAssignmentLosesData) << label;
        }
      }
    }
  }
}

}  // namespace

namespace {

// CheckassignOperatorDataType carries the assignment operator's name but the relational
// rule: a stage that judged "=" by it would let narrowing through that the assignment
// check refuses. Each pair it accepts and the assignment rule refuses is such a case.
TEST(OperatorTypeRules, TheAssignOperatorRuleIsNotTheAssignmentCheck) {
  // Counts the pairs that reach the check, so the test cannot pass by skipping them all.
  int narrowings = 0;
  for (int target = 0; target <= 11; ++target) {
    for (int source = 0; source <= 11; ++source) {
      const auto left = static_cast<DataType>(target);
      const auto right = static_cast<DataType>(source);
      if (!CCommonMethod::CheckassignOperatorDataType(left, right) ||
          CCommonMethod::CheckDataTypeCompatibility(left, right))
        continue;
      ++narrowings;
      DataType result = kMarker;
      EXPECT_EQ(CCommonMethod::BinaryOperatorResultType("=", left, right, &result),
                ErrorCode::kAssignmentTypesIncompatible)
          << CCommonMethod::dataTypeToString(left) << " = "
          << CCommonMethod::dataTypeToString(right);
    }
  }
  // One known pair, Int8 = Int32, shows the disagreement directly.
  EXPECT_TRUE(CCommonMethod::CheckassignOperatorDataType(DataType::Int8, DataType::Int32));
  EXPECT_FALSE(CCommonMethod::CheckDataTypeCompatibility(DataType::Int8, DataType::Int32));
  EXPECT_GT(narrowings, 0);
}

}  // namespace
