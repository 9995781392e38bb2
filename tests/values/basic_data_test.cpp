/*
 * Checks CBasicData as a handle to a type tag, a valid flag, a numeric payload, a text and a byte
 * array. Constructors and setters store typed data directly, while SetValue first stores a text
 * and then converts it for the requested type. The tag chooses what ToString prints, and data
 * stored earlier under another tag stays readable, so the order of setter calls shapes the
 * results. Copies must share none of this state. The last tests cover conversion errors and a
 * program locale with a decimal comma.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "BasicData.h"
#include "support/comma_locale.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::DataType;

// Results of Copy() are owned and deleted through CBasicData pointers, which needs a virtual
// destructor if the object is of a derived type.
static_assert(std::has_virtual_destructor_v<CBasicData>);
// A data member added directly to the class changes this size and stops the build; with 8-byte
// pointers the expected size is 16.
static_assert(sizeof(CBasicData) == 2 * sizeof(void*), "a handle: vtable and one pointer");

// Getters may be called on an invalid value: each answers with the zero or empty value of its
// type.
TEST(BasicData, DefaultValueIsInvalidAndEmpty) {
  const CBasicData value;
  EXPECT_FALSE(value.IsVaild());
  EXPECT_EQ(value.GetDataType(), DataType::Unknow);
  EXPECT_EQ(value.ToString(), "");
  EXPECT_FALSE(value.GetBool());
  EXPECT_EQ(value.GetInt8(), 0);
  EXPECT_EQ(value.GetInt16(), 0);
  EXPECT_EQ(value.GetInt32(), 0);
  EXPECT_EQ(value.GetInt64(), 0);
  EXPECT_EQ(value.GetFloat32(), 0.0f);
  EXPECT_EQ(value.GetDouble64(), 0.0);
  EXPECT_EQ(value.GetString(), "");
  EXPECT_TRUE(value.GetArray().empty());
}

TEST(BasicData, TypedConstructorsMakeValidValuesThatPrint) {
  struct Row {
    CBasicData value;
    DataType type;
    const char* printed;
  };
  // Fractions print with at most nine decimals and whole numbers without a point: 0.1f is about
  // 0.10000000149 and gives 0.100000001, while the double 0.1 gives 0.100000000 and -2.0 gives -2.
  // The limits of long expect a 64-bit long. A null const char* makes a valid, empty string rather
  // than an invalid value.
  const Row rows[] = {
      {CBasicData(true), DataType::Bool, "true"},
      {CBasicData(false), DataType::Bool, "false"},
      {CBasicData(static_cast<signed char>(-128)), DataType::Int8, "-128"},
      {CBasicData(static_cast<signed char>(127)), DataType::Int8, "127"},
      {CBasicData(static_cast<short>(-5)), DataType::Int16, "-5"},
      {CBasicData(static_cast<short>(-32768)), DataType::Int16, "-32768"},
      {CBasicData(2147483647), DataType::Int32, "2147483647"},
      {CBasicData(std::numeric_limits<long>::min()), DataType::Int64, "-9223372036854775808"},
      {CBasicData(std::numeric_limits<long>::max()), DataType::Int64, "9223372036854775807"},
      {CBasicData(0.1f), DataType::Float, "0.100000001"},
      {CBasicData(1.5f), DataType::Float, "1.5"},
      {CBasicData(0.1), DataType::Double, "0.100000000"},
      {CBasicData(-2.0), DataType::Double, "-2"},
      {CBasicData(std::string("abc")), DataType::String, "abc"},
      // A string literal makes a string, not a bool.
      {CBasicData("literal"), DataType::String, "literal"},
      {CBasicData(""), DataType::String, ""},
      {CBasicData(static_cast<const char*>(nullptr)), DataType::String, ""},
  };
  for (const Row& row : rows) {
    EXPECT_TRUE(row.value.IsVaild()) << row.printed;
    EXPECT_EQ(row.value.GetDataType(), row.type) << row.printed;
    EXPECT_EQ(row.value.ToString(), row.printed);
  }
  // Texts are byte strings: a zero byte is kept and printed.
  EXPECT_EQ(CBasicData(std::string("a\0b", 3)).ToString(), std::string("a\0b", 3));
}

// Negative numbers show that the sign survives storage at each width. The fractions are compared
// exactly because nothing is converted between storing and reading.
TEST(BasicData, GettersReturnWhatTheConstructorStored) {
  EXPECT_TRUE(CBasicData(true).GetBool());
  EXPECT_EQ(CBasicData(static_cast<signed char>(-7)).GetInt8(), -7);
  EXPECT_EQ(CBasicData(static_cast<short>(-300)).GetInt16(), -300);
  EXPECT_EQ(CBasicData(-70000).GetInt32(), -70000);
  EXPECT_EQ(CBasicData(-5000000000L).GetInt64(), -5000000000L);
  EXPECT_EQ(CBasicData(3.25f).GetFloat32(), 3.25f);
  EXPECT_EQ(CBasicData(-1e300).GetDouble64(), -1e300);
  EXPECT_EQ(CBasicData("x").GetString(), "x");
}

TEST(BasicData, SettersChangeTypeAndKeepTheOtherFields) {
  CBasicData value;
  value.SetString("kept");
  // The tag becomes Array, but the text lives in a field of its own and is not cleared.
  value.SetArray({1, 2, 3});
  EXPECT_EQ(value.GetDataType(), DataType::Array);
  EXPECT_EQ(value.GetString(), "kept");
  EXPECT_EQ(value.ToString(), "kept");  // an array prints its text, never its bytes

  value.SetInt32(-2);
  EXPECT_EQ(value.GetDataType(), DataType::Int32);
  EXPECT_EQ(value.GetString(), "kept");
  EXPECT_EQ(value.GetArray(), (std::vector<unsigned char>{1, 2, 3}));
  EXPECT_EQ(value.ToString(), "-2");

  // A narrower setter writes only its own bytes of the shared payload.
  value.SetInt8(5);
  EXPECT_EQ(value.GetInt8(), 5);
  // -2 is stored as the bytes of 0xFFFFFFFE. SetInt8(5) replaces only the first byte, which is the
  // lowest one on a little-endian machine, so reading all four bytes gives 0xFFFFFF05.
  EXPECT_EQ(value.GetInt32(), static_cast<int>(0xFFFFFF05u));
  value.SetString("again");
  // SetString leaves the payload alone, so the 5 is still there; only the tag, and with it the
  // printed form, has moved to the text.
  EXPECT_EQ(value.GetInt8(), 5);
  EXPECT_EQ(value.ToString(), "again");

  // The same object now goes through the remaining setters. It still holds the text "again" and
  // the array, so each printed form shows that the newest tag decides.
  value.SetBool(true);
  EXPECT_EQ(value.ToString(), "true");
  value.SetFloat32(2.5f);
  EXPECT_EQ(value.ToString(), "2.5");
  value.SetDouble64(0.25);
  EXPECT_EQ(value.ToString(), "0.25");
  value.SetInt16(-1);
  EXPECT_EQ(value.ToString(), "-1");
  // 1L << 40 needs a 64-bit long; the printed number exceeds 32 bits, so a payload cut to 32 bits
  // would show up as 0.
  value.SetInt64(1L << 40);
  EXPECT_EQ(value.ToString(), "1099511627776");
  EXPECT_TRUE(value.IsVaild());
}

TEST(BasicData, SetArrayCopiesTheBytes) {
  std::vector<unsigned char> bytes{1, 2, 3};
  CBasicData value;
  value.SetArray(bytes);
  EXPECT_TRUE(value.IsVaild());
  EXPECT_EQ(value.GetDataType(), DataType::Array);
  // No text was ever set, and an array prints its text, hence the empty result.
  EXPECT_EQ(value.ToString(), "");
  // Changing the caller's vector afterwards would reach the value if SetArray had kept a reference
  // to it.
  bytes[0] = 9;
  EXPECT_EQ(value.GetArray(), (std::vector<unsigned char>{1, 2, 3}));
  std::vector<unsigned char> copy = value.GetArray();
  copy.push_back(4);
  EXPECT_EQ(value.GetArray().size(), 3u);
}

TEST(BasicData, CopiesAreDeepAndIndependent) {
  CBasicData original;
  // The order matters, because each call moves the tag. SetValue leaves the text "42", SetArray
  // adds the bytes but turns the tag to Array, and SetInt32 comes last to bring the tag back to
  // Int32 with 42 as payload.
  original.SetValue(DataType::Int32, "42");
  original.SetArray({7, 8});
  original.SetInt32(42);

  CBasicData copied(original);
  // Copy() returns a raw pointer that the caller owns, so it goes straight into a unique_ptr.
  std::unique_ptr<CBasicData> heap(original.Copy());
  CBasicData assigned;
  // Assignment to an object that already exists takes another path than copy construction: it has
  // to replace the state that is there.
  assigned = original;
  for (const CBasicData* copy : {&copied, heap.get(), &assigned}) {
    EXPECT_TRUE(copy->IsVaild());
    EXPECT_EQ(copy->GetDataType(), DataType::Int32);
    EXPECT_EQ(copy->GetInt32(), 42);
    EXPECT_EQ(copy->GetString(), "42");
    EXPECT_EQ(copy->GetArray(), (std::vector<unsigned char>{7, 8}));
    EXPECT_TRUE(copy->equal(original));
  }

  // If a copy shared its storage with the original, it would now show "changed", the single byte 1
  // and the tag Array.
  original.SetString("changed");
  original.SetArray({1});
  for (const CBasicData* copy : {&copied, heap.get(), &assigned}) {
    EXPECT_EQ(copy->GetDataType(), DataType::Int32);
    EXPECT_EQ(copy->GetString(), "42");
    EXPECT_EQ(copy->GetArray(), (std::vector<unsigned char>{7, 8}));
  }

  CBasicData& self = assigned;
  // Going through the reference makes this a self-assignment. An operator= that dropped the old
  // data before copying would lose the text "42".
  assigned = self;
  EXPECT_EQ(assigned.GetString(), "42");
  // Assignment has to return its left operand itself, not a temporary copy, for chained use to
  // work.
  EXPECT_EQ(&(assigned = copied), &assigned);

  // Deleting through the handle's virtual destructor releases the copy.
  std::unique_ptr<CBasicData> base(heap->Copy());
  base.reset();
}

TEST(BasicData, EqualComparesValidTypeTextAndPrintedForm) {
  // Builds values through SetValue, which keeps the source text. A value made from a number by
  // constructor has no text, so the two compare unequal even for the same number.
  auto fromText = [](DataType type, const std::string& text) {
    CBasicData value;
    value.SetValue(type, text);
    return value;
  };
  const CBasicData fresh;
  const CBasicData five = fromText(DataType::Int32, "5");

  EXPECT_TRUE(five.equal(five));
  EXPECT_TRUE(five == fromText(DataType::Int32, "5"));
  EXPECT_FALSE(five == CBasicData(5));                    // the setter keeps no text
  EXPECT_FALSE(five == fromText(DataType::Int32, "05"));  // same number, other text
  EXPECT_FALSE(five == fromText(DataType::Int64, "5"));   // other type
  EXPECT_FALSE(CBasicData(true) == CBasicData(false));
  EXPECT_TRUE(CBasicData(5) == CBasicData(5));
  EXPECT_FALSE(CBasicData(5) == CBasicData(6));
  EXPECT_TRUE(CBasicData(0.5) == CBasicData(0.5));
  EXPECT_TRUE(fresh == CBasicData());
  // Valid flags differ: SetValue makes the value valid even for the text null.
  const CBasicData unknownNull = fromText(DataType::Unknow, "null");
  EXPECT_EQ(unknownNull.GetDataType(), DataType::Unknow);
  EXPECT_TRUE(unknownNull.IsVaild());
  EXPECT_FALSE(unknownNull == fresh);

  // The bytes of an array are not compared, nor the payload of a string.
  CBasicData left, right;
  left.SetArray({1});
  right.SetArray({2});
  // Neither value has a text, so both print as empty; with equal tags and flags the different
  // bytes go unnoticed.
  EXPECT_TRUE(left == right);
  left.SetInt8(1);
  right.SetInt8(2);
  left.SetString("s");
  right.SetString("s");
  // SetInt8 left payload bytes 1 and 2, but SetString came last, so the tag is String and only the
  // equal texts are printed.
  EXPECT_TRUE(left == right);
  // Printed forms decide for numbers: the bytes a narrower setter left differ.
  CBasicData a(-1), b(0);
  a.SetInt8(3);
  b.SetInt8(3);
  // The payload of a is now 0xFFFFFF03 and that of b 0x00000003 on a little-endian machine, yet
  // both are tagged Int8 and print 3.
  EXPECT_TRUE(a == b);
}

TEST(BasicDataSetValue, ConvertsTextForTheRequestedType) {
  struct Row {
    DataType type;
    const char* text;
    DataType resultType;
    const char* printed;
  };
  // Integers are read at 64 bits and then cut to the type: 300 - 256 is 44, -129 keeps the low
  // byte 0x7F, which is 127, 70000 - 65536 is 4464, and 4294967297 is 2^32 + 1, leaving 1. Leading
  // blanks and trailing letters are accepted. For Bool, text other than "true" in either case
  // gives false. Types without a conversion end as String, which is why the result type has its
  // own column. 3.14f is about 3.1400001049, and its row expects the digits after the ninth
  // decimal to be cut.
  const Row rows[] = {
      {DataType::Int8, "300", DataType::Int8, "44"},  // low 8 bits, no range check
      {DataType::Int8, "-129", DataType::Int8, "127"},
      {DataType::Int8, "-128", DataType::Int8, "-128"},
      {DataType::Int16, "70000", DataType::Int16, "4464"},
      {DataType::Int16, "-32768", DataType::Int16, "-32768"},
      {DataType::Int32, "12abc", DataType::Int32, "12"},
      {DataType::Int32, "  \t-7", DataType::Int32, "-7"},
      {DataType::Int32, "+15", DataType::Int32, "15"},
      {DataType::Int32, "4294967297", DataType::Int32, "1"},
      {DataType::Int32, "0x1F", DataType::Int32, "0"},  // base 10: reads the 0
      {DataType::Int32, "1.9", DataType::Int32, "1"},
      {DataType::Int64, "-9223372036854775808", DataType::Int64, "-9223372036854775808"},
      {DataType::Int64, "9223372036854775807", DataType::Int64, "9223372036854775807"},
      {DataType::Bool, "FALSE", DataType::Bool, "false"},
      {DataType::Bool, "True", DataType::Bool, "true"},
      {DataType::Bool, "yes", DataType::Bool, "false"},
      {DataType::Bool, "1", DataType::Bool, "false"},
      {DataType::Double, "1e3", DataType::Double, "1000"},
      {DataType::Double, "-0.1", DataType::Double, "-0.100000000"},
      {DataType::Double, "2.5xyz", DataType::Double, "2.5"},
      {DataType::Float, "0.1", DataType::Float, "0.100000001"},
      {DataType::Float, "3.14", DataType::Float, "3.140000104"},
      {DataType::Float, "-1e3", DataType::Float, "-1000"},
      {DataType::String, "abc", DataType::String, "abc"},
      {DataType::Array, "abc", DataType::String, "abc"},
      {DataType::Unknow, "abc", DataType::String, "abc"},
      {DataType::Void, "abc", DataType::String, "abc"},
      {DataType::EOVERRANGE, "abc", DataType::String, "abc"},
      {static_cast<DataType>(42), "abc", DataType::String, "abc"},
  };
  for (const Row& row : rows) {
    CBasicData value;
    value.SetValue(row.type, row.text);
    EXPECT_TRUE(value.IsVaild()) << row.text;
    EXPECT_EQ(value.GetDataType(), row.resultType) << row.text;
    EXPECT_EQ(value.ToString(), row.printed) << row.text;
    EXPECT_EQ(value.GetString(), row.text);  // the source text is always kept
  }
}

TEST(BasicDataSetValue, NullSetsOnlyTheType) {
  struct Row {
    DataType type;
    const char* printed;
  };
  // Even types without a conversion keep their requested tag here, including 77, whereas with the
  // text "abc" they turn into String. Numbers print 0 because the payload of a fresh value is
  // zero.
  const Row rows[] = {{DataType::Int8, "0"},      {DataType::Int16, "0"},
                      {DataType::Int32, "0"},     {DataType::Int64, "0"},
                      {DataType::Float, "0"},     {DataType::Double, "0"},
                      {DataType::Bool, "false"},  {DataType::String, "null"},
                      {DataType::Unknow, "null"}, {static_cast<DataType>(77), "null"}};
  for (const Row& row : rows) {
    CBasicData value;
    value.SetValue(row.type, "null");
    EXPECT_TRUE(value.IsVaild());
    EXPECT_EQ(value.GetDataType(), row.type);
    EXPECT_EQ(value.ToString(), row.printed);
    EXPECT_EQ(value.GetString(), "null");
  }
  // The payload keeps what it held before.
  CBasicData value(static_cast<short>(321));
  value.SetValue(DataType::Int16, "null");
  // The tag is Int16 before and after, so the printed 321 comes straight from the untouched
  // payload.
  EXPECT_EQ(value.ToString(), "321");
}

TEST(BasicDataSetValue, UnreadableNumbersRaiseTheConversionErrors) {
  enum Kind { Invalid, Range };
  struct Row {
    DataType type;
    std::string text;
    Kind kind;
    const char* what;
  };
  // Range means outside the type the text is read as, not the requested one: 300 for Int8 is
  // merely cut, but twenty nines do not fit 64 bits. 1e39 exceeds the largest float, about 3.4e38,
  // though a double could hold it. "NULL" fails because only the lower-case form is special. The
  // what column holds the names of the standard conversion functions, the text libstdc++ puts into
  // these exceptions.
  const Row rows[] = {
      {DataType::Int8, "abc", Invalid, "stol"},
      {DataType::Int16, "", Invalid, "stol"},
      {DataType::Int32, "abc", Invalid, "stol"},
      {DataType::Int32, "NULL", Invalid, "stol"},
      {DataType::Int32, "-", Invalid, "stol"},
      {DataType::Int16, "99999999999999999999", Range, "stol"},
      {DataType::Int8, "-99999999999999999999", Range, "stol"},
      {DataType::Int64, "x1", Invalid, "stoll"},
      {DataType::Int64, "9223372036854775808", Range, "stoll"},
      {DataType::Float, "abc", Invalid, "stof"},
      {DataType::Float, "1e39", Range, "stof"},
      {DataType::Float, "-1e39", Range, "stof"},
      {DataType::Double, ".", Invalid, "stod"},
      {DataType::Double, "1e400", Range, "stod"},
      {DataType::Double, std::string(400, '9'), Range, "stod"},
  };
  for (const Row& row : rows) {
    // Starting as Int32 7 makes it visible that SetValue had already replaced tag and text when
    // the conversion failed.
    CBasicData value(7);
    try {
      value.SetValue(row.type, row.text);
      // Reached only if SetValue returns normally. It is not fatal, so the remaining rows still
      // run.
      ADD_FAILURE() << "no error for [" << row.text << "]";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(row.kind, Invalid) << row.text;
      EXPECT_STREQ(error.what(), row.what) << row.text;
    } catch (const std::out_of_range& error) {
      EXPECT_EQ(row.kind, Range) << row.text;
      EXPECT_STREQ(error.what(), row.what) << row.text;
    }
    // The value stays what the first step made it: a string holding the text.
    EXPECT_TRUE(value.IsVaild());
    EXPECT_EQ(value.GetDataType(), DataType::String) << row.text;
    EXPECT_EQ(value.ToString(), row.text);
  }
}

// Literal text always uses a decimal point, whatever LC_NUMERIC the host program set.
TEST(BasicDataSetValue, FractionsIgnoreTheProgramsNumericLocale) {
  const testsupport::CommaDecimalLocale comma;
  // Under a locale with a decimal point the checks below would pass without proving anything, so
  // the test is skipped instead.
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma installed";
  const std::string chosen = testsupport::CommaDecimalLocale::Current();
  CBasicData f, d;
  // A locale-bound reader such as strtof would stop at the point here and yield 1.
  f.SetValue(DataType::Float, "1.5");
  d.SetValue(DataType::Double, "-2.25");
  bool raised = false;
  try {
    // The failing conversion is tried as well, because an exception could jump over code that puts
    // a changed locale back.
    CBasicData bad;
    bad.SetValue(DataType::Double, "abc");
  } catch (const std::invalid_argument&) {
    raised = true;
  }
  // Read after both the successful and the failing conversions, so a locale change left behind by
  // either is caught.
  const std::string after = testsupport::CommaDecimalLocale::Current();
  EXPECT_EQ(f.GetFloat32(), 1.5f);
  EXPECT_EQ(d.GetDouble64(), -2.25);
  EXPECT_TRUE(raised);
  EXPECT_EQ(after, chosen) << "the program's locale is left as it was";
}

}  // namespace
