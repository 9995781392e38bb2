/*
 * Checks how a description text is split at semicolons into one piece per parameter and how the
 * pieces are analysed in order. An empty text is accepted for any number of parameters and yields
 * no descriptions. Otherwise the counts must agree before a piece is analysed. A fault logs a
 * single error and keeps the descriptions made so far.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FuncDesObject.h"
#include "ValueDesObject.h"
#include "log_capture.h"

namespace {

using namespace LanugageV4;
using decltest::CapturingLogger;
using decltest::kDescription;

// Row and position differ, so swapping them on the way to a parameter or a log record would show.
constexpr int32_t kRow = 8;
constexpr int32_t kPos = 2;

struct Case {
  std::vector<DataType> types;
  std::string text;
  bool accepted;
  std::vector<int32_t> kinds;  // of the parameter descriptions left in the list
  int32_t code;                // of the one record on a fault
};

TEST(FunctionDescription, SplitsCountsAndAnalysesEachParameter) {
  const std::vector<DataType> two = {DataType::Int32, DataType::Int32};
  // A lone semicolon gives two empty pieces, both accepted as kind 255, while two semicolons give
  // three pieces and fail for two types. A piece holding just a space is not empty and fails. The
  // failing parameter stays in the list, so "{1, 2};[5, 1]" leaves two entries.
  const Case cases[] = {
      {two, "", true, {}, 0},
      {{}, "", true, {}, 0},
      {two, "{1, 2};[0, 100]", true, {0, 2}, 0},
      {two, ";", true, {255, 255}, 0},
      {two, "[0, 5];", true, {2, 255}, 0},
      {{DataType::Int8, DataType::Int16, DataType::Double},
       ";{a = 1};(0, 1.5]",
       true,
       {255, 1, 2},
       0},
      {two, "{1, 2}", false, {}, 3038},
      {{}, "x", false, {}, 3038},
      {two, ";;", false, {}, 3038},
      {two, "{1, 2};[5, 1]", false, {0, 2}, 3044},
      {two, "[0, 5]; ", false, {2, 255}, 3037},
      // The first failing parameter ends the analysis.
      {{DataType::Int32, DataType::Int32, DataType::Int32}, "{x};[5, 1];{1}", false, {0}, 3043},
  };
  for (const Case& c : cases) {
    CapturingLogger log;
    CFuncDesObject des(kRow, kPos, &log.logger);
    EXPECT_EQ(des.Analyze(c.types, c.text), c.accepted) << c.text;
    // The source text is stored only on success; after a fault the name is empty.
    EXPECT_EQ(des.GetSrcName(), c.accepted ? c.text : "") << c.text;
    std::vector<CValueDesObject*>& params = des.GetParamList();
    // Must stop the test on a mismatch, since the loop uses the same index for both lists.
    ASSERT_EQ(params.size(), c.kinds.size()) << c.text;
    for (size_t i = 0; i < params.size(); ++i) {
      EXPECT_EQ(params[i]->GetType(), c.kinds[i]) << c.text << " parameter " << i;
      EXPECT_EQ(params[i]->GetSrcRow(), kRow);
      EXPECT_EQ(params[i]->GetPos(), kPos);
    }
    if (c.accepted) {
      EXPECT_TRUE(log.records.empty()) << c.text;
      continue;
    }
    ASSERT_EQ(log.records.size(), 1u) << c.text;
    EXPECT_EQ(log.records[0].code, c.code) << c.text;
    EXPECT_EQ(log.records[0].level, CompileLogLevel::Error);
    EXPECT_EQ(log.records[0].module, CompileModule::LanguageData);
    EXPECT_EQ(log.records[0].row, kRow);
    EXPECT_EQ(log.records[0].pos, kPos);
  }
}

TEST(FunctionDescription, CountMismatchIsKeyedByTheWholeText) {
  CapturingLogger log;
  CFuncDesObject des(kRow, kPos, &log.logger);
  EXPECT_FALSE(des.Analyze({DataType::Int8}, "{1};{2}"));
  ASSERT_EQ(log.records.size(), 1u);
  EXPECT_EQ(log.records[0].keywords,
            (std::map<std::string, std::string>{{kDescription, "{1};{2}"}}));
}

TEST(FunctionDescription, PiecesAreHandedOnUntrimmed) {
  CapturingLogger log;
  CFuncDesObject des(kRow, kPos, &log.logger);
  // The blanks stay in each stored piece, yet the analysis accepts them around a bracketed part.
  ASSERT_TRUE(des.Analyze({DataType::Int32, DataType::Int32}, " {1} ;\t[0, 1]"));
  EXPECT_EQ(des.GetParamList()[0]->GetSrcName(), " {1} ");
  EXPECT_EQ(des.GetParamList()[1]->GetSrcName(), "\t[0, 1]");
}

}  // namespace
