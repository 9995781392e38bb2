// The conversion of literal text into typed, range-checked values (ConvertToConstValue,
// ConvertToCBasicData, isDataRange) and the widening and narrowing of held numbers.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "BasicData.h"
#include "CommonMethod.h"
#include "StringUtil.h"
#include "values/NumberScan_p.h"
#include "values/TypeFacts_p.h"

namespace LanugageV4 {

namespace {

int32_t Code(DataType type) { return static_cast<int32_t>(type); }

bool IsIntegerType(DataType type) {
  return Code(type) >= Code(DataType::Int8) && Code(type) <= Code(DataType::Int64);
}

// The hexadecimal digits [p, end) as a 64-bit pattern; `overflow` when there are more
// than 64 bits.
IntegerText ReadHexDigits(const char* p, const char* end) {
  IntegerText literal;
  for (; p != end; ++p) {
    const char c = *p;
    const unsigned digit = c <= '9'   ? static_cast<unsigned>(c - '0')
                           : c >= 'a' ? static_cast<unsigned>(c - 'a') + 10
                                      : static_cast<unsigned>(c - 'A') + 10;
    if (literal.magnitude >> 60 != 0) {
      literal.overflow = true;
      return literal;
    }
    literal.magnitude = literal.magnitude << 4 | digit;
  }
  return literal;
}

// Stores a decimal integer literal in the narrowest integer type whose exact-width
// parser (ToInt8 .. ToInt64 in base 10, tried in this order) accepts it: the signed
// 32-bit range gives the narrowest of int8, int16, int32. The 64-bit parser reads an
// unsigned pattern and refuses a minus sign, so a negative literal below the 32-bit
// range stays unknown and 9223372036854775808..18446744073709551615 come back as
// negative numbers: callers classify literals by this rule.
DataType StoreInteger(const IntegerText& literal, CBasicData* value) {
  if (literal.overflow) return DataType::Unknow;
  const uint64_t limit32 = literal.negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  if (literal.magnitude > limit32) {
    if (literal.negative) return DataType::Unknow;
    value->SetInt64(static_cast<long>(literal.magnitude));
    return DataType::Int64;
  }
  const int64_t number = literal.negative ? -static_cast<int64_t>(literal.magnitude)
                                          : static_cast<int64_t>(literal.magnitude);
  switch (typefacts::NarrowestIntegerType(number)) {
    case DataType::Int8:
      value->SetInt8(static_cast<signed char>(number));
      return DataType::Int8;
    case DataType::Int16:
      value->SetInt16(static_cast<short>(number));
      return DataType::Int16;
    default:
      value->SetInt32(static_cast<int>(number));
      return DataType::Int32;
  }
}

// A hexadecimal literal is a 64-bit pattern (more than 64 bits read as 0). It is
// classified as the decimal text of that pattern read as a signed number, so it takes
// the narrowest type of its value: 0xFFFFFFFFFFFFFFFF is the int8 -1, and a pattern
// whose signed value lies below the 32-bit range is unknown like its decimal text.
DataType ConvertHexadecimal(const std::string& text, CBasicData* value) {
  const IntegerText read = ReadHexDigits(text.data() + 2, text.data() + text.size());
  const int64_t bits = read.overflow ? 0 : static_cast<int64_t>(read.magnitude);
  IntegerText literal;
  literal.negative = bits < 0;
  literal.magnitude =
      literal.negative ? 0 - static_cast<uint64_t>(bits) : static_cast<uint64_t>(bits);
  return StoreInteger(literal, value);
}

DataType ConvertFraction(const std::string& text, const FloatText& number, CBasicData* value) {
  float exact = 0;
  if (number.ReadExact(&exact)) {
    value->SetFloat32(exact);
    return DataType::Float;
  }
  bool ok = false;
  // The float is taken whenever the number is in its range, precision aside.
  const float f = CStringUtil::ToFloat32(text, &ok);
  if (ok) {
    value->SetFloat32(f);
    return DataType::Float;
  }
  const double d = CStringUtil::ToDouble64(text, &ok);
  if (ok) {
    value->SetDouble64(d);
    return DataType::Double;
  }
  return DataType::Unknow;
}

}  // namespace

CBasicData* CCommonMethod::ConvertToConstValue(const std::string& text, DataType* out) {
  DataType ignored = DataType::Unknow;
  DataType& type = out != nullptr ? *out : ignored;
  type = DataType::Unknow;
  // Storing a text literal allocates; the value is owned here until it is handed out.
  auto owned = std::make_unique<CBasicData>();
  CBasicData* const value = owned.get();
  if (CStringUtil::IsBoolean(text)) {
    value->SetBool(CStringUtil::toBoolean(text));
    type = DataType::Bool;
  } else if (CStringUtil::IsOXNumber(text)) {
    type = ConvertHexadecimal(text, value);
  } else if (const IntegerText integer = ScanIntegerText(text); integer.valid) {
    type = StoreInteger(integer, value);
  } else if (const FloatText number = ScanFloatText(text); number.valid) {
    type = ConvertFraction(text, number, value);
  } else if (CStringUtil::IsString(text)) {
    value->SetString(text);
    type = DataType::String;
  }
  return owned.release();
}

CBasicData* CCommonMethod::ConvertToCBasicData(DataType type, const std::string& text) {
  DataType literal = DataType::Unknow;
  CBasicData* value = ConvertToConstValue(text, &literal);
  // The numeric types are ordered by capacity, so <= tells whether the literal's
  // narrowest type fits the wanted one.
  if (literal != DataType::Unknow && Code(literal) <= Code(type)) return value;
  delete value;
  return nullptr;
}

bool CCommonMethod::isDataRange(DataType type, std::string& text) {
  if (text.size() == 4 && std::memcmp(text.data(), "null", 4) == 0) return true;
  switch (type) {
    case DataType::Int8:
    case DataType::Int16:
    case DataType::Int32:
    case DataType::Int64: {
      // An integer text is read whole, as strToInt reads it: beyond the signed 64-bit
      // range it reads nothing.
      int64_t value = 0;
      const IntegerText integer = ScanIntegerText(text);
      if (!integer.valid || !integer.ToInt64(&value)) return false;
      return typefacts::FitsInteger(type, value);
    }
    case DataType::Float: {
      // A float text is read whole, as strToFloat reads it.
      const FloatText number = ScanFloatText(text);
      if (!number.valid) return false;
      float value = 0;
      if (number.ReadExact(&value)) return true;
      if (!CStringUtil::strToFloat(text, &value)) return false;
      const float largest = std::numeric_limits<float>::max();
      return value >= -largest && value <= largest;
    }
    case DataType::Double: {
      const FloatText number = ScanFloatText(text);
      if (!number.valid) return false;
      double value = 0;
      if (number.ReadExact(&value)) return true;
      if (!CStringUtil::strToDouble(text, &value)) return false;
      const double largest = std::numeric_limits<double>::max();
      return value >= -largest && value <= largest;
    }
    case DataType::Bool: {
      bool ok = false;
      (void)CStringUtil::toBoolean(text, &ok);
      return ok;
    }
    case DataType::String:
      return CStringUtil::CheckStringRemoveOuterDoubleQuates(text);
    default:
      return false;
  }
}

int64_t CCommonMethod::coverIntData(DataType type, const std::string& text) {
  if (Code(type) < Code(DataType::Bool) || Code(type) > Code(DataType::String)) return 0;
  int64_t value = 0;
  if (!CStringUtil::strToInt(text, &value)) return 0;
  return value;
}

double CCommonMethod::coverDoubleData(DataType type, const std::string& text) {
  if (IsIntegerType(type)) {
    int64_t value = 0;
    if (!CStringUtil::strToInt(text, &value)) return 0;
    return static_cast<double>(value);
  }
  if (type == DataType::Float || type == DataType::Double) {
    double value = 0;
    if (!CStringUtil::strToDouble(text, &value)) return 0;
    return value;
  }
  return 0;
}

int64_t CCommonMethod::coverBasicDataIntData(const CBasicData* value) {
  if (value == nullptr) return 0;
  switch (value->GetDataType()) {
    case DataType::Int8:
      return value->GetInt8();
    case DataType::Int16:
      return value->GetInt16();
    case DataType::Int32:
      return value->GetInt32();
    case DataType::Int64:
      return value->GetInt64();
    default:
      return 0;
  }
}

double CCommonMethod::coverBasicDataDoubleData(const CBasicData* value) {
  if (value == nullptr) return 0;
  switch (value->GetDataType()) {
    case DataType::Float:
      return value->GetFloat32();
    case DataType::Double:
      return value->GetDouble64();
    default:
      // The integer types widen their held value; every other type gives 0.
      return static_cast<double>(coverBasicDataIntData(value));
  }
}

CBasicData* CCommonMethod::ConvertToIntValue(int64_t value) {
  switch (typefacts::NarrowestIntegerType(value)) {
    case DataType::Int8:
      return new CBasicData(static_cast<signed char>(value));
    case DataType::Int16:
      return new CBasicData(static_cast<short>(value));
    case DataType::Int32:
      return new CBasicData(static_cast<int>(value));
    default:
      return new CBasicData(static_cast<long>(value));
  }
}

CBasicData* CCommonMethod::ConvertToFloatValue(double value) {
  const double largest = std::numeric_limits<float>::max();
  // Infinities and NaN are stored as float too: a float holds them exactly.
  if ((value >= -largest && value <= largest) || !std::isfinite(value))
    return new CBasicData(static_cast<float>(value));
  return new CBasicData(value);
}

}  // namespace LanugageV4
