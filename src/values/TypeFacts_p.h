// Not part of the public interface: the facts of each value type (its printed name, its
// TRG code, whether it is a number, the width of an integer type) in one table, and what follows
// from them: the range of an integer type and the narrowest integer type that holds a number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "BasicData.h"

namespace LanugageV4 {
namespace typefacts {

struct TypeFacts {
  DataType type;
  std::string_view name;  // as dataTypeToString prints it
  int32_t trgCode;        // the type's code in the target format
  bool numeric;           // integers and floating-point numbers
  int32_t integerBits;    // the width of an integer type; 0 for every other type
};

// The target format has one code, 41, for every type it cannot hold.
inline constexpr int32_t kTrgCannotHold = 41;

// One row per enumerator, in the enumeration's order, so that a type's code is its row.
inline constexpr TypeFacts kTypes[] = {
    {DataType::Unknow, "unknow", kTrgCannotHold, false, 0},
    {DataType::Void, "void", 32, false, 0},
    {DataType::Bool, "bool", 39, false, 0},
    {DataType::Int8, "int8", 33, true, 8},
    {DataType::Int16, "int16", 34, true, 16},
    {DataType::Int32, "int32", 35, true, 32},
    {DataType::Int64, "int64", 36, true, 64},
    {DataType::Float, "float", 37, true, 0},
    {DataType::Double, "double", 38, true, 0},
    {DataType::String, "string", 40, false, 0},
    {DataType::Array, "array", kTrgCannotHold, false, 0},
    {DataType::EOVERRANGE, "EOVERRANGE", kTrgCannotHold, false, 0},
};

constexpr bool RowsFollowTheEnumeration() {
  for (size_t i = 0; i < std::size(kTypes); ++i)
    if (static_cast<size_t>(kTypes[i].type) != i) return false;
  return true;
}
static_assert(RowsFollowTheEnumeration(), "a type's code is its row in the table");

// The row of `type`, or nullptr for a number outside the enumeration (callers may pass
// one through a cast).
constexpr const TypeFacts* FactsOf(DataType type) {
  const auto code = static_cast<uint32_t>(type);
  return code < std::size(kTypes) ? &kTypes[code] : nullptr;
}

constexpr int32_t IntegerBits(DataType type) {
  const TypeFacts* facts = FactsOf(type);
  return facts != nullptr ? facts->integerBits : 0;
}

constexpr bool IsIntegerType(DataType type) { return IntegerBits(type) != 0; }

constexpr bool IsNumericType(DataType type) {
  const TypeFacts* facts = FactsOf(type);
  return facts != nullptr && facts->numeric;
}

constexpr int64_t IntegerMin(int32_t bits) {
  return bits >= 64 ? INT64_MIN : -(int64_t{1} << (bits - 1));
}
constexpr int64_t IntegerMax(int32_t bits) {
  return bits >= 64 ? INT64_MAX : (int64_t{1} << (bits - 1)) - 1;
}

// Whether `value` lies in the range of the integer type `type`.
constexpr bool FitsInteger(DataType type, int64_t value) {
  const int32_t bits = IntegerBits(type);
  return bits != 0 && value >= IntegerMin(bits) && value <= IntegerMax(bits);
}

// The first of int8, int16, int32 and int64 whose range holds `value`.
constexpr DataType NarrowestIntegerType(int64_t value) {
  for (DataType type : {DataType::Int8, DataType::Int16, DataType::Int32})
    if (FitsInteger(type, value)) return type;
  return DataType::Int64;
}

}  // namespace typefacts
}  // namespace LanugageV4
