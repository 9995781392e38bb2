/*
 * Checks the compile log record: what its getters return, which message it reports and how
 * ToString lays everything out. Each test builds a constant record from a level, text, module,
 * code, row, position and keyword map, then reads it back. The code decides whether the given text
 * or the library's table supplies the message, and ToString must end with that same message.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "LogInfo.h"

namespace {

using LanugageV4::CCompileLogInfo;
using LanugageV4::CompileLogLevel;
using LanugageV4::CompileModule;
using KeyMap = std::map<std::string, std::string>;

// The casts let the layout table below hold numbers that have no named level or module, including
// negative ones.
CompileLogLevel Level(int32_t n) { return static_cast<CompileLogLevel>(n); }
CompileModule Module(int32_t n) { return static_cast<CompileModule>(n); }

TEST(CompileLogInfo, GettersReturnWhatWasGiven) {
  const KeyMap keywords = {{"名称", "speed"}, {"k", ""}};
  // Row and position get opposite extremes, so swapping them or narrowing either would be noticed.
  const CCompileLogInfo record(CompileLogLevel::Warning, "M", CompileModule::Optimizer, -7, INT_MIN,
                               INT_MAX, keywords);
  EXPECT_EQ(record.GetLevel(), CompileLogLevel::Warning);
  EXPECT_EQ(record.GetModule(), CompileModule::Optimizer);
  EXPECT_EQ(record.GetCode(), -7);
  EXPECT_EQ(record.GetRowNo(), INT_MIN);
  EXPECT_EQ(record.GetPos(), INT_MAX);
  EXPECT_EQ(record.GetMessageInfo(), "M");
  EXPECT_EQ(record.GetKeywords(), keywords);
}

// A positive code takes its message from the table, even when that lookup yields nothing; zero and
// negative codes keep the given text.
TEST(CompileLogInfo, MessageComesFromTheTableForPositiveCodes) {
  struct Case {
    int32_t code;
    std::string given;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {3000, "M", "变量名为空"},
      {3036, "", "值描述的数据与数据类型不一致"},
      {9999, "M", ""},  // a positive code outside the table loses the given text
      {INT_MAX, "M", ""},
      {0, "M", "M"},
      {-5, "M", "M"},
      {INT_MIN, "M", "M"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const CCompileLogInfo record(CompileLogLevel::Error, c.given, CompileModule::Global, c.code, 1,
                                 1, {});
    EXPECT_EQ(record.GetMessageInfo(), c.expected);
    EXPECT_EQ(record.GetMessageInfo(), c.expected) << "a second read must agree";
    const std::string line = record.ToString();
    // The line must end with a space and the message. For "M" the last two bytes are compared; for
    // an empty message only the final space is.
    EXPECT_EQ(line.substr(line.size() - c.expected.size() - 1), " " + c.expected);
    EXPECT_EQ(record.GetMessageInfo(), c.expected) << "ToString must not alter the message";
  }
}

// The layout is module, row and position, then level with the code in brackets, then the keywords,
// then the message. Each keyword prints as "key:value;" with no space between pairs, and one space
// comes before the message, so a record without keywords shows two spaces in a row. A level or
// module without a name prints as nothing while its punctuation stays, as in ":1:2: (0)  M".
TEST(CompileLogInfo, ToStringLayout) {
  struct Case {
    int32_t level;
    int32_t module;
    int32_t code;
    int32_t row;
    int32_t pos;
    std::string message;
    KeyMap keywords;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {3,
       1,
       3036,
       2,
       7,
       "",
       {{"名称", "speed"}},
       "LanguageData:2:7: Error(3036) 名称:speed; 值描述的数据与数据类型不一致"},
      {3, 1, 3036, 2, 7, "", {}, "LanguageData:2:7: Error(3036)  值描述的数据与数据类型不一致"},
      {2, 3, 0, -1, -1, "M", {}, "Lexer:-1:-1: Warning(0)  M"},
      {0, 0, -5, 0, 0, "M", {}, "Global:0:0: Debug(-5)  M"},
      {1, 9, 0, 1, 2, "", {}, "Makefile:1:2: Info(0)  "},
      {1, 8, 0, 1, 2, "x", {}, "TargetCodeGenerator:1:2: Info(0)  x"},
      {7, 12, 0, 1, 2, "M", {}, ":1:2: (0)  M"},
      {-1, -1, 0, 1, 2, "M", {}, ":1:2: (0)  M"},
      {4, 10, 0, 1, 2, "M", {}, ":1:2: (0)  M"},
      {INT_MIN,
       INT_MAX,
       INT_MIN,
       INT_MIN,
       INT_MAX,
       "M",
       {},
       ":-2147483648:2147483647: (-2147483648)  M"},
      {3, 5, 0, 3, 4, "M", {{"b", "2"}, {"a", "1"}}, "SemanticAnalyzer:3:4: Error(0) a:1;b:2; M"},
      {3, 5, 0, 3, 4, "M", {{"", ""}}, "SemanticAnalyzer:3:4: Error(0) :; M"},
  };
  for (const auto& c : cases) {
    const CCompileLogInfo record(Level(c.level), c.message, Module(c.module), c.code, c.row, c.pos,
                                 c.keywords);
    EXPECT_EQ(record.ToString(), c.expected);
  }
}

TEST(CompileLogInfo, KeywordsPrintInAscendingByteOrder) {
  // Bytes at or above 0x80 sort after ASCII: the keys compare as unsigned bytes.
  const KeyMap keywords = {{"名", "3"}, {"z", "2"}, {"A", "1"}, {"\x7f", "x"}, {"\xff", "y"}};
  const CCompileLogInfo record(CompileLogLevel::Error, "", CompileModule::Global, 0, 0, 0,
                               keywords);
  // The first bytes of the keys rise from 0x41 through 0x7A, 0x7F and 0xE5 (the UTF-8 start of the
  // Chinese key) to 0xFF. A signed comparison would put the last two in front.
  EXPECT_EQ(record.ToString(), "Global:0:0: Error(0) A:1;z:2;\x7f:x;名:3;\xff:y; ");
}

TEST(CompileLogInfo, AnyBytesPassThroughUnchanged) {
  // The explicit length is needed because the text starts with a zero byte, which would otherwise
  // end it at once. It also holds the colon and semicolon that ToString uses as separators, and
  // these must come out unescaped.
  const std::string odd("\0\xff\xc3(\n:;", 7);
  const KeyMap keywords = {{odd, odd}};
  const CCompileLogInfo record(CompileLogLevel::Info, odd, CompileModule::Parser, 0, 0, 0,
                               keywords);
  EXPECT_EQ(record.GetMessageInfo(), odd);
  EXPECT_EQ(record.ToString(), "Parser:0:0: Info(0) " + odd + ":" + odd + "; " + odd);
}

TEST(CompileLogInfo, CopiesItsArguments) {
  std::string message = "before";
  KeyMap keywords = {{"k", "v"}};
  const CCompileLogInfo record(CompileLogLevel::Info, message, CompileModule::Parser, 0, 0, 0,
                               keywords);
  // The arguments are changed only after the record exists, so a record that merely referred to
  // them would show the new text, the changed value or the added key.
  message = "after";
  keywords["k"] = "changed";
  keywords["new"] = "n";
  EXPECT_EQ(record.GetMessageInfo(), "before");
  EXPECT_EQ(record.GetKeywords(), (KeyMap{{"k", "v"}}));
}

TEST(CompileLogInfo, ThousandsOfKeywords) {
  KeyMap keywords;
  std::string expectedPairs;
  for (int i = 0; i < 20000; ++i) {
    // Five digits and the terminator need six bytes, so the largest key, "19999", fits.
    char key[8];
    std::snprintf(key, sizeof key, "%05d", i);  // zero-padded, so byte order is numeric order
    keywords[key] = "v";
    // The expected pairs are joined in loop order, which matches the map's order only because of
    // the padding: unpadded, "10" would sort before "9".
    expectedPairs += std::string(key) + ":v;";
  }
  const CCompileLogInfo record(CompileLogLevel::Error, "", CompileModule::Global, 3000, 1, 1,
                               keywords);
  EXPECT_EQ(record.ToString(), "Global:1:1: Error(3000) " + expectedPairs + " 变量名为空");
}

}  // namespace
