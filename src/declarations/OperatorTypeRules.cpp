// The result type of a binary operator over two operand types, with the code of the
// type rule that refuses or warns, as the semantic checks give it.
#include <algorithm>
#include <string>

#include "BasicData.h"
#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "Operator.h"

namespace LanugageV4 {

int32_t CCommonMethod::BinaryOperatorResultType(const std::string& op, DataType left,
                                                DataType right, DataType* result) {
  DataType type = DataType::Unknow;
  int32_t code = 0;
  if (COperator::IsArithmeticOperator(op)) {
    if (!CheckRelationOperatorDataType2(left, right))
      return ErrorCode::kArithmeticOperandsIncompatible;
    // The numeric types are enumerated from the narrowest to the widest.
    type = std::max(left, right);
  } else if (COperator::IsRelationalOperator(op)) {
    if (!CheckRelationOperatorDataType(left, right))
      return ErrorCode::kRelationalOperandsIncomparable;
    type = DataType::Bool;
  } else if (COperator::IsLogicOperator(op)) {
    if (!CheckBool8Compatibility(left) || !CheckBool8Compatibility(right))
      return ErrorCode::kLogicalOperandsIncompatible;
    type = DataType::Bool;
  } else if (COperator::IsAssignOperator(op)) {
    if (!CheckDataTypeCompatibility(left, right)) return ErrorCode::kAssignmentTypesIncompatible;
    type = left;
    if ((left == DataType::Float && right == DataType::Int32) ||
        (left == DataType::Double && right == DataType::Int64))
      code = ErrorCode::kAssignmentLosesData;
  } else {
    return -1;
  }
  if (result != nullptr) *result = type;
  return code;
}

}  // namespace LanugageV4
