// The rules between data types: names and TRG codes, the type of a literal's range,
// assignment, comparison and call compatibility, and the cost of binding a call.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "StringUtil.h"
#include "values/NumberScan_p.h"
#include "values/TypeFacts_p.h"

namespace LanugageV4 {

namespace {

// An integer source fits an integer target at least as wide: stores only widen.
bool IntegerNoWiderThan(DataType source, DataType target) {
  return typefacts::IsIntegerType(source) &&
         typefacts::IntegerBits(source) <= typefacts::IntegerBits(target);
}

}  // namespace

std::string CCommonMethod::dataTypeToString(DataType type) {
  const typefacts::TypeFacts* facts = typefacts::FactsOf(type);
  return facts != nullptr ? std::string(facts->name) : std::string();
}

bool CCommonMethod::stringToDataType(const std::string& name, DataType* type) {
  if (type == nullptr) return false;
  // Twelve short names: a scan of the table beats any index built for it.
  for (const typefacts::TypeFacts& facts : typefacts::kTypes) {
    if (facts.name == name) {
      *type = facts.type;
      return true;
    }
  }
  return false;
}

int32_t CCommonMethod::DataTypeToTRGDataType(DataType type) {
  const typefacts::TypeFacts* facts = typefacts::FactsOf(type);
  return facts != nullptr ? facts->trgCode : typefacts::kTrgCannotHold;
}

DataType CCommonMethod::dataRangeToType(const std::string& text) {
  // An integer text is read whole, as strToInt reads it: beyond the signed 64-bit range
  // it reads nothing.
  if (const IntegerText integer = ScanIntegerText(text); integer.valid) {
    int64_t value = 0;
    if (!integer.ToInt64(&value)) return DataType::EOVERRANGE;
    return typefacts::NarrowestIntegerType(value);
  }
  if (CStringUtil::IsBoolean(text)) return DataType::Bool;
  if (const FloatText number = ScanFloatText(text); number.valid) {
    // A float text is read whole, as strToDouble reads it.
    double value = 0;
    if (number.ReadExact(&value)) return DataType::Double;
    if (!CStringUtil::strToDouble(text, &value)) return DataType::Unknow;
    const double largest = std::numeric_limits<double>::max();
    // Written as a negated range test so that a NaN, were one ever read, lands here too.
    if (!(value >= -largest && value <= largest)) return DataType::Unknow;
    return DataType::Double;
  }
  if (CStringUtil::IsString(text)) return DataType::String;
  // Hexadecimal literals are ranged by value only when they are converted.
  if (CStringUtil::IsOXNumber(text)) return DataType::Int8;
  return DataType::Unknow;
}

bool CCommonMethod::CheckBool8Compatibility(DataType source) {
  return source == DataType::Unknow || source == DataType::Bool;
}

bool CCommonMethod::CheckInt8Compatibility(DataType source) {
  return source == DataType::Unknow || IntegerNoWiderThan(source, DataType::Int8);
}

bool CCommonMethod::CheckInt16Compatibility(DataType source) {
  return source == DataType::Unknow || IntegerNoWiderThan(source, DataType::Int16);
}

bool CCommonMethod::CheckInt32Compatibility(DataType source) {
  return source == DataType::Unknow || IntegerNoWiderThan(source, DataType::Int32);
}

bool CCommonMethod::CheckInt64Compatibility(DataType source) {
  return source == DataType::Unknow || IntegerNoWiderThan(source, DataType::Int64);
}

bool CCommonMethod::CheckFloat32Compatibility(DataType source) {
  // A float cannot hold every int64 or double, so those need an explicit conversion.
  return source == DataType::Unknow || IntegerNoWiderThan(source, DataType::Int32) ||
         source == DataType::Float;
}

bool CCommonMethod::CheckDouble64Compatibility(DataType source) {
  return source == DataType::Unknow || typefacts::IsNumericType(source);
}

bool CCommonMethod::CheckStringCompatibility(DataType source) {
  return source == DataType::Unknow || source == DataType::String;
}

bool CCommonMethod::CheckDataTypeCompatibility(DataType target, DataType source) {
  switch (target) {
    case DataType::Bool:
      return CheckBool8Compatibility(source);
    case DataType::Int8:
      return CheckInt8Compatibility(source);
    case DataType::Int16:
      return CheckInt16Compatibility(source);
    case DataType::Int32:
      return CheckInt32Compatibility(source);
    case DataType::Int64:
      return CheckInt64Compatibility(source);
    case DataType::Float:
      return CheckFloat32Compatibility(source);
    case DataType::Double:
      return CheckDouble64Compatibility(source);
    case DataType::String:
      return CheckStringCompatibility(source);
    default:
      return false;
  }
}

bool CCommonMethod::CheckDataTypeFunc(DataType target, DataType source) {
  // Function parameters of type float take every numeric argument: the callee
  // converts, unlike a store into a float variable.
  if (target == DataType::Float) return CheckDouble64Compatibility(source);
  return CheckDataTypeCompatibility(target, source);
}

bool CCommonMethod::CheckRelationOperatorDataType(DataType first, DataType second) {
  return first == second || (typefacts::IsNumericType(first) && typefacts::IsNumericType(second));
}

bool CCommonMethod::CheckassignOperatorDataType(DataType first, DataType second) {
  return CheckRelationOperatorDataType(first, second);
}

bool CCommonMethod::CheckRelationOperatorDataType2(DataType first, DataType second) {
  return typefacts::IsNumericType(first) && typefacts::IsNumericType(second);
}

int32_t CCommonMethod::GetFunctionDifference(std::vector<DataType> args,
                                             std::vector<DataType> params) {
  if (args.empty()) return 0;
  // More arguments than parameters can never fit; refusing up front also keeps the
  // walk below inside the parameter list.
  if (params.size() < args.size()) return -1;
  int32_t count = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const DataType arg = args[i];
    const DataType param = params[i];
    if (arg == DataType::Unknow) continue;
    if (param == DataType::Bool || param == DataType::String) {
      if (arg != param) return -1;
      continue;
    }
    if (!typefacts::IsNumericType(param)) return -1;
    if (arg == param) continue;
    if (!CheckDataTypeFunc(param, arg)) return -1;
    ++count;
  }
  return count;
}

}  // namespace LanugageV4
