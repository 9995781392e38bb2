#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "diagnostics/ExpectedErrorTable.h"

namespace {

using diagnostics_expected::kErrorTable;
using LanugageV4::CCommonMethod;

// First-match scan of the expected table: the reference the library must agree with.
std::string ExpectedMessage(int32_t code) {
  for (const auto& row : kErrorTable) {
    if (row.code == code) return std::string(row.message);
  }
  return {};
}

TEST(ErrorString, EveryCodeGivesItsMessageByteForByte) {
  ASSERT_EQ(std::size(kErrorTable), 100u);
  std::set<int32_t> codes;
  for (const auto& row : kErrorTable) {
    SCOPED_TRACE(row.code);
    EXPECT_TRUE(codes.insert(row.code).second) << "duplicate code in the expected table";
    EXPECT_EQ(CCommonMethod::errorString(row.code), row.message);
  }
}

// A constant on the wrong code would make a caller log a fault it did not mean.
TEST(ErrorCodeNames, EachNameHoldsItsCode) {
  for (const auto& row : kErrorTable) {
    EXPECT_EQ(row.named, row.code);
  }
}

// The listing offered to callers is the table itself, row by row in table order.
TEST(ErrorCodeList, HoldsEveryRowInTableOrder) {
  ASSERT_EQ(std::size(LanugageV4::ErrorCode::kAll), std::size(kErrorTable));
  for (size_t i = 0; i < std::size(kErrorTable); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(LanugageV4::ErrorCode::kAll[i].code, kErrorTable[i].code);
    EXPECT_EQ(LanugageV4::ErrorCode::kAll[i].message, kErrorTable[i].message);
  }
}

TEST(ErrorString, NamedRowsAndTheSharedMessage) {
  EXPECT_EQ(CCommonMethod::errorString(3000), "变量名为空");
  EXPECT_EQ(CCommonMethod::errorString(6003), "未识别的token类型");
  EXPECT_EQ(CCommonMethod::errorString(3127), "不支持特殊重载的函数");
  EXPECT_EQ(CCommonMethod::errorString(3043), "值描述的数据类型,不支持字符串或布尔类型");
  EXPECT_FALSE(CCommonMethod::errorString(3002).empty());
  EXPECT_EQ(CCommonMethod::errorString(3002), CCommonMethod::errorString(3202));
}

TEST(ErrorString, CodesNoRowHoldsGiveTheEmptyText) {
  for (int32_t code :
       {0, -1, 1, 2999, 3003, 3128, 3137, 4001, 6004, 9999, -3000, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(CCommonMethod::errorString(code), "");
  }
}

// Sweeps past both ends of the code range, so every gap between codes is probed.
TEST(ErrorString, AgreesWithAFirstMatchScanOverTheWholeCodeRange) {
  for (int32_t code = 2900; code <= 6100; ++code) {
    ASSERT_EQ(CCommonMethod::errorString(code), ExpectedMessage(code)) << code;
  }
}

TEST(GenerateMessage, TextForm) {
  struct Case {
    std::string message;
    std::string detail;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"A", "B", "A B"},
      {"A", "", "A "},
      {"", "", " "},
      {"", "B", " B"},
      {"变量名为空", "名称", "变量名为空 名称"},
      {std::string("a\0b", 3), std::string("\xff\0", 2), std::string("a\0b \xff\0", 6)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CCommonMethod::GenerateMessage(c.message, c.detail), c.expected);
  }
}

TEST(GenerateMessage, TwoStringLiteralsMeanTheTextForm) {
  EXPECT_EQ(CCommonMethod::GenerateMessage("A", "B"), "A B");
  const char* detail = "detail";
  EXPECT_EQ(CCommonMethod::GenerateMessage("M", detail), "M detail");
  const char* none = nullptr;
  EXPECT_EQ(CCommonMethod::GenerateMessage("M", none), "M ");
}

}  // namespace
