#include <gtest/gtest.h>

#include <string>

#include "BasicData.h"
#include "CommonMethod.h"

namespace {

using LanugageV4::CCommonMethod;
using LanugageV4::DataType;

// Every printed name reads back as its own type: the two directions cannot drift apart.
TEST(TypeNames, EveryPrintedNameReadsBackAsItsType) {
  for (int code = 0; code <= 11; ++code) {
    const auto type = static_cast<DataType>(code);
    const std::string name = CCommonMethod::dataTypeToString(type);
    DataType read = DataType::Void;
    ASSERT_TRUE(CCommonMethod::stringToDataType(name, &read)) << name;
    EXPECT_EQ(read, type) << name;
  }
}

TEST(TypeNames, OnlyTheExactPrintedNameIsRead) {
  // A stage reading declarations must not accept what the printer never writes.
  const char* const refused[] = {"",        "Int32",      "INT32",   " int32",  "int32 ", "int",
                                 "integer", "eoverrange", "unknown", "int32\n", "int128", "str"};
  for (const char* text : refused) {
    DataType read = DataType::Double;
    EXPECT_FALSE(CCommonMethod::stringToDataType(text, &read)) << '"' << text << '"';
    EXPECT_EQ(read, DataType::Double) << "left alone for \"" << text << '"';
  }
  EXPECT_FALSE(CCommonMethod::stringToDataType("int32", nullptr));
  // A name with an embedded zero byte is not the name before it.
  EXPECT_FALSE(CCommonMethod::stringToDataType(std::string("bool\0x", 6), nullptr));
  DataType read = DataType::Unknow;
  EXPECT_FALSE(CCommonMethod::stringToDataType(std::string("bool\0", 5), &read));
}

}  // namespace
