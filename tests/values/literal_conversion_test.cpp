/*
 * Checks the CCommonMethod conversions between literal texts, plain numbers and CBasicData values.
 * ConvertToConstValue picks the narrowest type for a literal, ConvertToCBasicData also demands
 * that the result suits a wanted type, and isDataRange only answers yes or no, by rules that
 * differ at some edges. The cover functions go the other way and read a number from a text or a
 * value, with 0 for what they cannot read. The last two tests turn numbers into values. Converters
 * return raw pointers owned by the caller, so results go into the unique_ptr alias Value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "BasicData.h"
#include "CommonMethod.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;
using LanugageV4::DataType;

using Value = std::unique_ptr<CBasicData>;

// A text that is no literal still gives an object, never null: an invalid value of type Unknow.
TEST(ConstValue, LiteralBecomesAValueOfItsNarrowestType) {
  struct Row {
    std::string text;
    DataType type;
    const char* printed;
  };
  // Rows sit on both sides of each limit: 127 is Int8 and 128 is Int16. The largest float is still
  // Float, while a number beyond it, or a nonzero one too small for it such as 1e-51, becomes
  // Double; what a double cannot hold either is Unknow. Fractions need digits on both sides of the
  // point and no exponent. Signed hexadecimal and surrounding blanks are refused. A string keeps
  // its quotes, and a lone quote is not a string.
  const Row rows[] = {
      {"TRUE", DataType::Bool, "true"},
      {"false", DataType::Bool, "false"},
      {"FaLsE", DataType::Bool, "false"},
      {"0", DataType::Int8, "0"},
      {"127", DataType::Int8, "127"},
      {"-128", DataType::Int8, "-128"},
      {"+5", DataType::Int8, "5"},
      {"007", DataType::Int8, "7"},
      {"128", DataType::Int16, "128"},
      {"-129", DataType::Int16, "-129"},
      {"32767", DataType::Int16, "32767"},
      {"-32769", DataType::Int32, "-32769"},
      {"2147483647", DataType::Int32, "2147483647"},
      {"-2147483648", DataType::Int32, "-2147483648"},
      {"2147483648", DataType::Int64, "2147483648"},
      {"9223372036854775807", DataType::Int64, "9223372036854775807"},
      // The 64-bit step reads an unsigned pattern: a minus sign is refused there,
      // and values up to 2^64 - 1 come back as their bits read as a signed number.
      {"-2147483649", DataType::Unknow, ""},
      {"-9223372036854775808", DataType::Unknow, ""},
      {"9223372036854775808", DataType::Int64, "-9223372036854775808"},
      {"18446744073709551615", DataType::Int64, "-1"},
      {"18446744073709551616", DataType::Unknow, ""},
      {"-9223372036854775809", DataType::Unknow, ""},
      // Hexadecimal literals take the narrowest type of their 64 bits as a signed number.
      {"0x10", DataType::Int8, "16"},
      {"0x7f", DataType::Int8, "127"},
      {"0xFF", DataType::Int16, "255"},
      {"0X7FFFFFFF", DataType::Int32, "2147483647"},
      {"0xFFFFFFFF", DataType::Int64, "4294967295"},
      {"0xFFFFFFFFFFFFFFFF", DataType::Int8, "-1"},
      {"0xFFFFFFFFFFFF8000", DataType::Int16, "-32768"},
      // Its decimal form is negative and beyond the 32-bit range.
      {"0x8000000000000000", DataType::Unknow, ""},
      {"0x0000000000000000000000000000001", DataType::Int8, "1"},
      {"0x0", DataType::Int8, "0"},
      // More than 64 bits of digits read as 0.
      {"0x10000000000000000", DataType::Int8, "0"},
      {"0x" + std::string(40, 'F'), DataType::Int8, "0"},
      // Fractions are floats whenever they lie in the float range.
      {"1.5", DataType::Float, "1.5"},
      {"0.1", DataType::Float, "0.100000001"},
      {"-0.25", DataType::Float, "-0.25"},
      {"0.0", DataType::Float, "0"},
      {"340282346638528859811704183484516925440.0", DataType::Float, "3.402823466e+38"},
      {"1234567890123456789012345678901234567890.5", DataType::Double, "1.234567890e+39"},
      {"0." + std::string(50, '0') + "1", DataType::Double, "1.000000000e-51"},
      {std::string(400, '9') + ".5", DataType::Unknow, ""},
      {"0." + std::string(400, '0') + "1", DataType::Unknow, ""},
      {"\"\"", DataType::String, "\"\""},
      {"\"a\"b\"", DataType::String, "\"a\"b\""},
      {"abc", DataType::Unknow, ""},
      {"null", DataType::Unknow, ""},
      {"", DataType::Unknow, ""},
      {"\"", DataType::Unknow, ""},
      {"1e5", DataType::Unknow, ""},
      {".5", DataType::Unknow, ""},
      {"5.", DataType::Unknow, ""},
      {" 1", DataType::Unknow, ""},
      {"-0x1", DataType::Unknow, ""},
      {"0x", DataType::Unknow, ""},
      {"true ", DataType::Unknow, ""},
  };
  for (const Row& row : rows) {
    // No row expects Void, so a call that failed to write the out parameter would be noticed.
    DataType type = DataType::Void;
    Value value(CCommonMethod::ConvertToConstValue(row.text, &type));
    // Fatal, because the checks below dereference the pointer.
    ASSERT_NE(value, nullptr) << row.text;
    EXPECT_EQ(type, row.type) << "[" << row.text << "]";
    EXPECT_EQ(value->ToString(), row.printed) << "[" << row.text << "]";
    // The reported type and the value's own state must agree: Unknow goes with an invalid value,
    // any other type with a valid one of that type.
    if (row.type == DataType::Unknow) {
      EXPECT_FALSE(value->IsVaild()) << row.text;
      EXPECT_EQ(value->GetDataType(), DataType::Unknow) << row.text;
    } else {
      EXPECT_TRUE(value->IsVaild()) << row.text;
      EXPECT_EQ(value->GetDataType(), row.type) << row.text;
    }
  }
}

TEST(ConstValue, PayloadAndTextOfTheConvertedValue) {
  DataType type;
  Value hex(CCommonMethod::ConvertToConstValue("0xFFFFFFFFFFFFFFFF", &type));
  // The 64 one-bits read as a signed number are -1, which fits the narrowest type.
  EXPECT_EQ(hex->GetInt8(), -1);
  EXPECT_EQ(hex->GetString(), "");  // set by a setter: no source text is kept
  // 5000000000 is beyond the 32-bit maximum of 2147483647, so the payload must be read at 64 bits.
  Value big(CCommonMethod::ConvertToConstValue("5000000000", &type));
  EXPECT_EQ(big->GetInt64(), 5000000000L);
  Value fraction(CCommonMethod::ConvertToConstValue("0.1", &type));
  EXPECT_EQ(fraction->GetFloat32(), 0.1f);
  // A one with 39 zeros is 1e39, above the largest float of about 3.4e38, so the value is a Double
  // and is read with GetDouble64.
  Value wide(CCommonMethod::ConvertToConstValue("1" + std::string(39, '0') + ".0", &type));
  EXPECT_EQ(wide->GetDouble64(), 1e39);
  Value quoted(CCommonMethod::ConvertToConstValue("\"x y\"", &type));
  EXPECT_EQ(quoted->GetString(), "\"x y\"");
  // The out pointer may be left out.
  Value unnamed(CCommonMethod::ConvertToConstValue("12", nullptr));
  EXPECT_EQ(unnamed->GetDataType(), DataType::Int8);
}

// The wanted type is an upper bound, not a target: "5" for Int32 comes back as Int8. A refusal is
// a null pointer here, unlike the invalid object that ConvertToConstValue returns.
TEST(CBasicDataConversion, AcceptsLiteralsUpToTheWantedType) {
  struct Row {
    DataType wanted;
    const char* text;
    DataType result;  // Unknow: null
  };
  // Bool passes for the wider integer types, but a number does not pass for Bool. Fractions are
  // refused for Int32, and a Float is accepted where Double is wanted. String takes numbers as
  // well as quoted text. -2147483649 would fit Int64, yet it gives null because the literal
  // conversion underneath already refuses it. Unknow and Void accept none of the literals tried.
  const Row rows[] = {
      {DataType::Int32, "5", DataType::Int8},  // keeps its own narrowest type
      {DataType::Int32, "40000", DataType::Int32},
      {DataType::Int32, "true", DataType::Bool},
      {DataType::Int32, "3000000000", DataType::Unknow},
      {DataType::Int32, "1.5", DataType::Unknow},
      {DataType::Int8, "300", DataType::Unknow},
      {DataType::Int8, "-128", DataType::Int8},
      {DataType::Double, "2.5", DataType::Float},
      {DataType::Float, "2.5", DataType::Float},
      {DataType::Float, "1234567890123456789012345678901234567890.5", DataType::Unknow},
      {DataType::String, "7", DataType::Int8},
      {DataType::String, "\"s\"", DataType::String},
      {DataType::Int64, "false", DataType::Bool},
      {DataType::Int64, "-2147483649", DataType::Unknow},
      {DataType::Int64, "\"s\"", DataType::Unknow},
      {DataType::Bool, "0", DataType::Unknow},
      {DataType::Bool, "true", DataType::Bool},
      {DataType::Array, "0x10", DataType::Int8},
      {DataType::EOVERRANGE, "\"s\"", DataType::String},
      {DataType::Unknow, "5", DataType::Unknow},
      {DataType::Void, "true", DataType::Unknow},
      {DataType::Void, "abc", DataType::Unknow},
      {DataType::String, "abc", DataType::Unknow},
      {DataType::String, "null", DataType::Unknow},
      {DataType::EOVERRANGE, "99999999999999999999", DataType::Unknow},
  };
  for (const Row& row : rows) {
    Value value(CCommonMethod::ConvertToCBasicData(row.wanted, row.text));
    if (row.result == DataType::Unknow) {
      EXPECT_EQ(value, nullptr) << row.text;
    } else {
      // Must be fatal: the next line reads the type through the pointer.
      ASSERT_NE(value, nullptr) << row.text;
      EXPECT_EQ(value->GetDataType(), row.result) << row.text;
    }
  }
}

TEST(DataRange, LiteralOfTheTypeWithinItsRange) {
  struct Row {
    DataType type;
    std::string text;
    bool expected;
  };
  // The answers differ from the converters in places. -9223372036854775808 is in range for Int64
  // although ConvertToConstValue refuses it, 0x10 is not in range for Int32 although the converter
  // reads it, and a lone quote counts as a String. Float and Double take whole numbers too, but no
  // exponents. 309 nines exceed the largest double, about 1.8e308.
  const Row rows[] = {
      {DataType::Int8, "127", true},
      {DataType::Int8, "128", false},
      {DataType::Int8, "-128", true},
      {DataType::Int8, "-129", false},
      {DataType::Int8, "+7", true},
      {DataType::Int16, "32767", true},
      {DataType::Int16, "32768", false},
      {DataType::Int16, "-32768", true},
      {DataType::Int16, "-32769", false},
      {DataType::Int16, "99999999999999999999", false},
      {DataType::Int32, "2147483647", true},
      {DataType::Int32, "2147483648", false},
      {DataType::Int32, "-2147483648", true},
      {DataType::Int32, "-2147483649", false},
      {DataType::Int32, "1.0", false},
      {DataType::Int32, " 1", false},
      {DataType::Int32, "0x10", false},
      {DataType::Int64, "9223372036854775807", true},
      {DataType::Int64, "-9223372036854775808", true},
      {DataType::Int64, "9223372036854775808", false},
      {DataType::Int64, "-9223372036854775809", false},
      {DataType::Float, "12", true},
      {DataType::Float, "-1.5", true},
      {DataType::Float, "340282346638528859811704183484516925440", true},
      {DataType::Float, "1" + std::string(39, '0'), false},
      {DataType::Float, "1e5", false},
      {DataType::Double, "1" + std::string(39, '0'), true},
      {DataType::Double, std::string(309, '9'), false},
      {DataType::Double, "abc", false},
      {DataType::Double, "2.5", true},
      {DataType::Bool, "FALSE", true},
      {DataType::Bool, "tRuE", true},
      {DataType::Bool, "1", false},
      {DataType::Bool, "yes", false},
      {DataType::String, "\"quoted\"", true},
      {DataType::String, "\"", true},
      {DataType::String, "\"\"", true},
      {DataType::String, "abc", false},
      {DataType::String, " \"a\"", false},
      {DataType::String, "", false},
      {DataType::Array, "\"a\"", false},
      {DataType::Array, "1", false},
      {DataType::Unknow, "1", false},
      {DataType::Void, "true", false},
      {DataType::EOVERRANGE, "99999999999999999999", false},
      {static_cast<DataType>(50), "1", false},
      // null is in range for every type, and only in lower case.
      {DataType::Int32, "null", true},
      {DataType::Array, "null", true},
      {static_cast<DataType>(-3), "null", true},
      {DataType::Int32, "NULL", false},
      {DataType::String, "Null", false},
  };
  for (const Row& row : rows) {
    // The call gets a writable copy, and the comparison after it shows that the text comes back
    // unchanged.
    std::string text = row.text;
    EXPECT_EQ(CCommonMethod::isDataRange(row.type, text), row.expected)
        << CCommonMethod::dataTypeToString(row.type) << " [" << row.text << "]";
    EXPECT_EQ(text, row.text);
  }
}

TEST(CoverData, NumbersReadFromText) {
  struct IntRow {
    DataType type;
    const char* text;
    int64_t expected;
  };
  // The type only decides whether the text is read at all: Array, Void, Unknow and EOVERRANGE give
  // 0 for "42", while Bool, String and Double read it as an integer. Reading stops at the first
  // unsuitable character, so "1.5" gives 1. Unreadable and overflowing texts give 0 as well, so a
  // caller cannot tell them from a real zero.
  const IntRow intRows[] = {
      {DataType::Int32, "42", 42},  {DataType::String, "42", 42},
      {DataType::Bool, "-3", -3},   {DataType::Double, "12abc", 12},
      {DataType::Int8, "1.5", 1},   {DataType::Int32, "x", 0},
      {DataType::Int32, "", 0},     {DataType::Int64, "99999999999999999999", 0},
      {DataType::Array, "42", 0},   {DataType::Void, "42", 0},
      {DataType::Unknow, "42", 0},  {DataType::EOVERRANGE, "42", 0},
      {DataType::Int64, " -9", -9},
  };
  for (const IntRow& row : intRows)
    EXPECT_EQ(CCommonMethod::coverIntData(row.type, row.text), row.expected) << row.text;

  struct DoubleRow {
    DataType type;
    const char* text;
    double expected;
  };
  // Here the type also picks the way of reading: "2.5" is 2.5 for Double but 2 for Int8, which
  // reads an integer first. Bool and String give 0, unlike in coverIntData, and so does a text
  // beyond the double range.
  const DoubleRow doubleRows[] = {
      {DataType::Int8, "7", 7.0},          {DataType::Double, "2.5", 2.5},
      {DataType::Float, "2.5", 2.5},       {DataType::Int8, "2.5", 2.0},
      {DataType::Bool, "1", 0.0},          {DataType::String, "1", 0.0},
      {DataType::Int64, "abc", 0.0},       {DataType::Double, "abc", 0.0},
      {DataType::Double, "1e400", 0.0},    {DataType::Int32, "-12x", -12.0},
      {DataType::Double, "-1e3", -1000.0},
  };
  for (const DoubleRow& row : doubleRows)
    EXPECT_EQ(CCommonMethod::coverDoubleData(row.type, row.text), row.expected) << row.text;
}

TEST(CoverData, NumbersReadFromValues) {
  const CBasicData int8(static_cast<signed char>(-1)), int16(static_cast<short>(-300)),
      int32(-70000), int64(-5000000000L), f(0.1f), d(0.1), flag(true), text("42");
  EXPECT_EQ(CCommonMethod::coverBasicDataIntData(&int8), -1);
  EXPECT_EQ(CCommonMethod::coverBasicDataIntData(&int16), -300);
  EXPECT_EQ(CCommonMethod::coverBasicDataIntData(&int32), -70000);
  EXPECT_EQ(CCommonMethod::coverBasicDataIntData(&int64), -5000000000L);
  // A true flag is not counted as 1.
  EXPECT_EQ(CCommonMethod::coverBasicDataIntData(&flag), 0);
  EXPECT_EQ(CCommonMethod::coverBasicDataIntData(&f), 0);
  EXPECT_EQ(CCommonMethod::coverBasicDataIntData(&d), 0);
  // A String value gives 0 even when its text is a number, whereas coverIntData reads "42" for the
  // type String as 42.
  EXPECT_EQ(CCommonMethod::coverBasicDataIntData(&text), 0);
  // A null pointer is accepted and reads as 0.
  EXPECT_EQ(CCommonMethod::coverBasicDataIntData(nullptr), 0);

  EXPECT_EQ(CCommonMethod::coverBasicDataDoubleData(&int8), -1.0);
  EXPECT_EQ(CCommonMethod::coverBasicDataDoubleData(&int64), -5000000000.0);
  // The expected number is the float widened to double, which differs from the double 0.1.
  EXPECT_EQ(CCommonMethod::coverBasicDataDoubleData(&f), static_cast<double>(0.1f));
  EXPECT_EQ(CCommonMethod::coverBasicDataDoubleData(&d), 0.1);
  EXPECT_EQ(CCommonMethod::coverBasicDataDoubleData(&flag), 0.0);
  EXPECT_EQ(CCommonMethod::coverBasicDataDoubleData(&text), 0.0);
  EXPECT_EQ(CCommonMethod::coverBasicDataDoubleData(nullptr), 0.0);

  // The type decides which bytes are read, not what was stored last under another type.
  CBasicData reused(-1);
  reused.SetInt8(2);
  // The -1 left all payload bytes at 0xFF and SetInt8 replaced one. Reading four bytes would give
  // 0xFFFFFF02, or -254, on a little-endian machine; the 2 shows that only the Int8 byte is read.
  EXPECT_EQ(CCommonMethod::coverBasicDataIntData(&reused), 2);
}

TEST(NumberToValue, NarrowestIntegerType) {
  struct Row {
    int64_t value;
    DataType type;
    const char* printed;
  };
  // -2147483649 becomes Int64 here, although the same number as literal text is refused.
  // 4294967296 is 2^32 with its low 32 bits all zero, so a range test on a number already cut to
  // 32 bits would take it for 0 and choose Int8.
  const Row rows[] = {
      {0, DataType::Int8, "0"},
      {127, DataType::Int8, "127"},
      {-128, DataType::Int8, "-128"},
      {128, DataType::Int16, "128"},
      {-129, DataType::Int16, "-129"},
      {32767, DataType::Int16, "32767"},
      {-32769, DataType::Int32, "-32769"},
      {2147483647, DataType::Int32, "2147483647"},
      {2147483648, DataType::Int64, "2147483648"},
      {-2147483649, DataType::Int64, "-2147483649"},
      {4294967296, DataType::Int64, "4294967296"},
      {std::numeric_limits<int64_t>::min(), DataType::Int64, "-9223372036854775808"},
  };
  for (const Row& row : rows) {
    Value value(CCommonMethod::ConvertToIntValue(row.value));
    EXPECT_TRUE(value->IsVaild());
    EXPECT_EQ(value->GetDataType(), row.type) << row.value;
    EXPECT_EQ(value->ToString(), row.printed);
  }
}

TEST(NumberToValue, FloatWhenInItsRangeElseDouble) {
  const double infinity = std::numeric_limits<double>::infinity();
  // Each float is exactly representable as a double, so the rows with floatMax test the limit
  // itself, which still counts as Float.
  const double floatMax = std::numeric_limits<float>::max();
  struct Row {
    double value;
    DataType type;
  };
  // Only finite numbers beyond the largest float become Double. Infinities and NaN stay Float, and
  // so does 1e-300, although the nearest float to it is 0; the literal conversion differs here,
  // since it makes a Double of a fraction that small.
  const Row rows[] = {
      {0.1, DataType::Float},       {0.0, DataType::Float},          {floatMax, DataType::Float},
      {-floatMax, DataType::Float}, {1e39, DataType::Double},        {-1e39, DataType::Double},
      {1e300, DataType::Double},    {1e-300, DataType::Float},       {infinity, DataType::Float},
      {-infinity, DataType::Float}, {std::nan(""), DataType::Float},
  };
  for (const Row& row : rows) {
    Value value(CCommonMethod::ConvertToFloatValue(row.value));
    EXPECT_TRUE(value->IsVaild());
    EXPECT_EQ(value->GetDataType(), row.type) << row.value;
  }
  // The loop above looks only at types, so the payloads are checked separately: 0.1 is rounded to
  // float, and 1e300 keeps its full double value.
  Value tenth(CCommonMethod::ConvertToFloatValue(0.1));
  EXPECT_EQ(tenth->GetFloat32(), 0.1f);
  Value huge(CCommonMethod::ConvertToFloatValue(1e300));
  EXPECT_EQ(huge->GetDouble64(), 1e300);
  // Infinity has to survive the narrowing to float instead of being clamped to the largest finite
  // value.
  Value inf(CCommonMethod::ConvertToFloatValue(infinity));
  EXPECT_EQ(inf->GetFloat32(), std::numeric_limits<float>::infinity());
}

}  // namespace
