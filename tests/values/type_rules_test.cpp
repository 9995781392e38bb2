/*
 * Pins the type rules of CCommonMethod: printed names and codes, which types may meet in
 * assignments, arguments and operators, how well a call fits a parameter list, and which type a
 * literal gets. Types are addressed by their number, 0 to 11, which doubles as row and column
 * index in the matrices of expected answers. The assignment matrix is used twice, for the two-type
 * rule and for the functions that each cover one target. Numbers outside the enumeration are
 * passed as well, to fix what the rules answer for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"

namespace {

using LanugageV4::CCommonMethod;
using LanugageV4::DataType;

// Casts without a range check, so the tests can also build values that name no type.
DataType T(int code) { return static_cast<DataType>(code); }

// Numbers just outside the enumeration, and far outside, on both sides.
const int kOutside[] = {-1, 12, 13, 255, -2147483647 - 1, 2147483647};

TEST(TypeNames, PrintedNameAndTrgCodeOfEveryType) {
  struct Row {
    int code;
    const char* name;
    int trg;
  };
  // Unknow, array and EOVERRANGE share the code 41, which is also the answer for numbers outside
  // the enumeration, so 41 does not identify a type.
  const Row rows[] = {{0, "unknow", 41}, {1, "void", 32},   {2, "bool", 39},
                      {3, "int8", 33},   {4, "int16", 34},  {5, "int32", 35},
                      {6, "int64", 36},  {7, "float", 37},  {8, "double", 38},
                      {9, "string", 40}, {10, "array", 41}, {11, "EOVERRANGE", 41}};
  for (const Row& row : rows) {
    EXPECT_EQ(CCommonMethod::dataTypeToString(T(row.code)), row.name) << row.code;
    EXPECT_EQ(CCommonMethod::DataTypeToTRGDataType(T(row.code)), row.trg) << row.code;
  }
  for (int code : kOutside) {
    EXPECT_EQ(CCommonMethod::dataTypeToString(T(code)), "") << code;
    EXPECT_EQ(CCommonMethod::DataTypeToTRGDataType(T(code)), 41) << code;
  }
}

// Each row is the answer for targets (or first operands) 0..11, one character per
// source (or second operand) 0..11: Y accepted, - refused.
using Matrix = std::vector<std::string>;

// The matrix is not symmetric: row 5, column 3 is Y because int32 takes an int8, while row 3,
// column 5 refuses the reverse. Column 0 shows that an unknow source fits the targets bool to
// string, though unknow as a target accepts nothing. Bool does not mix with the numeric types in
// either direction.
const Matrix kAssignment = {
    "------------",  // unknow
    "------------",  // void
    "Y-Y---------",  // bool
    "Y--Y--------",  // int8
    "Y--YY-------",  // int16
    "Y--YYY------",  // int32
    "Y--YYYY-----",  // int64
    "Y--YYY-Y----",  // float: no int64, no double
    "Y--YYYYYY---",  // double
    "Y--------Y--",  // string
    "------------",  // array
    "------------",  // EOVERRANGE
};

// Differs from kAssignment only in row 7, so a change to another shared rule has to be made in
// both matrices.
const Matrix kArgument = {
    "------------", "------------", "Y-Y---------", "Y--Y--------",
    "Y--YY-------", "Y--YYY------", "Y--YYYY-----",
    "Y--YYYYYY---",  // float parameters take int64 and double too
    "Y--YYYYYY---", "Y--------Y--", "------------", "------------",
};

// Symmetric: equal types are accepted along the whole diagonal, and the numeric types 3 to 8 mix
// freely. Unknow meets only itself here, unlike in assignments.
const Matrix kRelation = {
    "Y-----------", "-Y----------", "--Y---------", "---YYYYYY---", "---YYYYYY---", "---YYYYYY---",
    "---YYYYYY---", "---YYYYYY---", "---YYYYYY---", "---------Y--", "----------Y-", "-----------Y",
};

// The numeric block of kRelation without the rest of the diagonal, so bool with bool and string
// with string are refused.
const Matrix kNumericOnly = {
    "------------", "------------", "------------", "---YYYYYY---", "---YYYYYY---", "---YYYYYY---",
    "---YYYYYY---", "---YYYYYY---", "---YYYYYY---", "------------", "------------", "------------",
};

// Tries all 144 pairs, passing the row type first and the column type second; swapping them would
// break the assignment and argument checks. The indexing is unchecked, so a matrix needs 12 rows
// of 12 characters.
template <typename Rule>
void ExpectMatrix(const char* name, const Matrix& matrix, Rule rule) {
  for (int row = 0; row < 12; ++row) {
    for (int column = 0; column < 12; ++column) {
      const bool expected = matrix[row][column] == 'Y';
      EXPECT_EQ(rule(T(row), T(column)), expected)
          << name << "(" << CCommonMethod::dataTypeToString(T(row)) << ", "
          << CCommonMethod::dataTypeToString(T(column)) << ")";
    }
  }
}

TEST(TypeCompatibility, AssignmentMatrix) {
  ExpectMatrix("CheckDataTypeCompatibility", kAssignment,
               CCommonMethod::CheckDataTypeCompatibility);
}

TEST(TypeCompatibility, ArgumentMatrix) {
  ExpectMatrix("CheckDataTypeFunc", kArgument, CCommonMethod::CheckDataTypeFunc);
}

TEST(TypeCompatibility, RelationalAndAssignOperatorMatrix) {
  ExpectMatrix("CheckRelationOperatorDataType", kRelation,
               CCommonMethod::CheckRelationOperatorDataType);
  // Shares kRelation with the relational rule, so the two functions must give the same answers for
  // all pairs.
  ExpectMatrix("CheckassignOperatorDataType", kRelation,
               CCommonMethod::CheckassignOperatorDataType);
  ExpectMatrix("CheckRelationOperatorDataType2", kNumericOnly,
               CCommonMethod::CheckRelationOperatorDataType2);
}

TEST(TypeCompatibility, OneTypeRulesAreTheRowsOfTheAssignmentMatrix) {
  using Rule = bool (*)(DataType);
  // The number is the row of kAssignment that the function must reproduce. Rows 0, 1, 10 and 11
  // accept nothing and have no function in this list.
  const std::pair<int, Rule> rules[] = {
      {2, CCommonMethod::CheckBool8Compatibility},    {3, CCommonMethod::CheckInt8Compatibility},
      {4, CCommonMethod::CheckInt16Compatibility},    {5, CCommonMethod::CheckInt32Compatibility},
      {6, CCommonMethod::CheckInt64Compatibility},    {7, CCommonMethod::CheckFloat32Compatibility},
      {8, CCommonMethod::CheckDouble64Compatibility}, {9, CCommonMethod::CheckStringCompatibility},
  };
  for (const auto& [target, rule] : rules) {
    for (int source = 0; source < 12; ++source)
      EXPECT_EQ(rule(T(source)), kAssignment[target][source] == 'Y')
          << CCommonMethod::dataTypeToString(T(target)) << " <- " << source;
    for (int source : kOutside) EXPECT_FALSE(rule(T(source))) << target << " <- " << source;
  }
}

TEST(TypeCompatibility, NumbersOutsideTheEnumeration) {
  // An outside number is refused against all twelve types, even against unknow, which as a source
  // fits many targets.
  for (int outside : kOutside) {
    for (int other = 0; other < 12; ++other) {
      EXPECT_FALSE(CCommonMethod::CheckDataTypeCompatibility(T(outside), T(other)));
      EXPECT_FALSE(CCommonMethod::CheckDataTypeCompatibility(T(other), T(outside)));
      EXPECT_FALSE(CCommonMethod::CheckDataTypeFunc(T(outside), T(other)));
      EXPECT_FALSE(CCommonMethod::CheckDataTypeFunc(T(other), T(outside)));
      EXPECT_FALSE(CCommonMethod::CheckRelationOperatorDataType(T(outside), T(other)));
      EXPECT_FALSE(CCommonMethod::CheckRelationOperatorDataType2(T(other), T(outside)));
    }
    // Two equal numbers meet in a relational or assignment operator whatever they are.
    EXPECT_TRUE(CCommonMethod::CheckRelationOperatorDataType(T(outside), T(outside)));
    EXPECT_TRUE(CCommonMethod::CheckassignOperatorDataType(T(outside), T(outside)));
    // Equality does not help here, because this rule accepts numeric types only.
    EXPECT_FALSE(CCommonMethod::CheckRelationOperatorDataType2(T(outside), T(outside)));
  }
}

TEST(FunctionDifference, CountsWideningsAndRefusesMismatches) {
  // Short aliases keep the rows below readable as argument list, parameter list and result.
  const DataType u = DataType::Unknow, b = DataType::Bool, i8 = DataType::Int8,
                 i16 = DataType::Int16, i32 = DataType::Int32, i64 = DataType::Int64,
                 f = DataType::Float, d = DataType::Double, s = DataType::String,
                 a = DataType::Array, v = DataType::Void, e = DataType::EOVERRANGE;
  struct Row {
    std::vector<DataType> args;
    std::vector<DataType> params;
    int expected;
  };
  // The result counts the arguments that need a widening, and -1 means the call does not fit. The
  // distance does not matter: {i8, i16, i32} against {i64, i64, d} gives 3, one per argument,
  // though int8 to int64 skips two types. An unknow argument fits any parameter tried here at no
  // cost, so {u, b} against {s, b} gives 0.
  const Row rows[] = {
      {{}, {}, 0},
      {{}, {i32, s}, 0},
      {{i32}, {i32}, 0},
      {{i8, s}, {i32, s}, 1},
      {{u, b}, {s, b}, 0},
      {{i64}, {f}, 1},  // a float parameter takes an int64 argument
      {{d}, {f}, 1},
      {{i8, i16, i32}, {i64, i64, d}, 3},
      {{i8, i8}, {i8, i16}, 1},
      {{d}, {i32}, -1},
      {{i64}, {i32}, -1},
      {{i8}, {b}, -1},
      {{b}, {i8}, -1},
      {{s}, {i8}, -1},
      {{i8}, {s}, -1},
      {{i8}, {a}, -1},
      {{i8}, {v}, -1},
      {{i8}, {u}, -1},
      {{i8}, {e}, -1},
      {{a}, {a}, -1},  // a non-numeric parameter other than bool/string fits only unknow
      {{u}, {a}, 0},
      {{u, u}, {v, e}, 0},
      {{b, s}, {b, s}, 0},
      {{i8, d}, {i16, i32}, -1},  // a later mismatch spoils an earlier widening
      {{i32}, {i32, b, s}, 0},    // parameters beyond the arguments are not looked at
      {{i32}, {i32, T(99)}, 0},
      {{i8}, {T(99)}, -1},
      {{T(99)}, {i32}, -1},
      // Fewer parameters than arguments: the call cannot fit.
      {{i32}, {}, -1},
      {{i32, i32}, {i32}, -1},
      {{u, u}, {u}, -1},
  };
  for (const Row& row : rows) {
    // Spells out both lists by type name, so a failing row can be recognised without counting
    // through the table.
    std::string label;
    for (DataType t : row.args) label += CCommonMethod::dataTypeToString(t) + " ";
    label += "->";
    for (DataType t : row.params) label += " " + CCommonMethod::dataTypeToString(t);
    EXPECT_EQ(CCommonMethod::GetFunctionDifference(row.args, row.params), row.expected) << label;
  }
}

TEST(LiteralClassification, NarrowestTypeOfALiteral) {
  struct Row {
    const char* text;
    DataType expected;
  };
  // An integer gets the narrowest signed type that holds it, sign included: -128 is still int8,
  // -129 is int16. The value decides and not the length, so a long run of zeros before 127 stays
  // int8. Integers beyond int64 give EOVERRANGE. A fraction in range is double even when it has
  // more digits than a double can keep. Surrounding spaces, exponents and a lone quote give
  // Unknow.
  const Row rows[] = {
      {"0", DataType::Int8},
      {"127", DataType::Int8},
      {"128", DataType::Int16},
      {"-128", DataType::Int8},
      {"-129", DataType::Int16},
      {"+5", DataType::Int8},
      {"-0", DataType::Int8},
      {"0000000000000000000000000000127", DataType::Int8},
      {"32767", DataType::Int16},
      {"-32768", DataType::Int16},
      {"32768", DataType::Int32},
      {"-32769", DataType::Int32},
      {"2147483647", DataType::Int32},
      {"-2147483648", DataType::Int32},
      {"2147483648", DataType::Int64},
      {"-2147483649", DataType::Int64},
      {"9223372036854775807", DataType::Int64},
      {"-9223372036854775808", DataType::Int64},
      {"9223372036854775808", DataType::EOVERRANGE},
      {"-9223372036854775809", DataType::EOVERRANGE},
      {"18446744073709551616", DataType::EOVERRANGE},
      {"TRUE", DataType::Bool},
      {"false", DataType::Bool},
      {"fAlSe", DataType::Bool},
      {"1.5", DataType::Double},
      {"-0.25", DataType::Double},
      {"0.1", DataType::Double},  // never float
      {"1234567890123456789012345678901234567890.5", DataType::Double},
      {"\"text\"", DataType::String},
      {"\"\"", DataType::String},
      {"\"", DataType::Unknow},
      {"0xFFFF", DataType::Int8},  // hexadecimal literals are not ranged here
      {"0x1", DataType::Int8},
      {"0XFFFFFFFFFFFFFFFFFFFFFFFF", DataType::Int8},
      {"abc", DataType::Unknow},
      {"", DataType::Unknow},
      {"null", DataType::Unknow},
      {" 1", DataType::Unknow},
      {"1 ", DataType::Unknow},
      {"1e5", DataType::Unknow},
      {".5", DataType::Unknow},
      {"5.", DataType::Unknow},
      {"-", DataType::Unknow},
      {"0x", DataType::Unknow},
  };
  for (const Row& row : rows)
    EXPECT_EQ(CCommonMethod::dataRangeToType(row.text), row.expected) << "[" << row.text << "]";
}

TEST(LiteralClassification, FractionBeyondTheDoubleRangeIsUnknown) {
  // Four hundred nines lie far above the largest double, about 1.8e308. A fraction that overflows
  // gives Unknow, whereas an integer that overflows gives EOVERRANGE.
  const std::string huge = std::string(400, '9') + ".5";
  EXPECT_EQ(CCommonMethod::dataRangeToType(huge), DataType::Unknow);
  // The sign makes no difference: the negative text is out of range in the same way.
  EXPECT_EQ(CCommonMethod::dataRangeToType("-" + huge), DataType::Unknow);
  // An embedded zero byte ends no text: the whole text is classified.
  EXPECT_EQ(CCommonMethod::dataRangeToType(std::string("12\0", 3)), DataType::Unknow);
}

}  // namespace
