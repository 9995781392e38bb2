// Every operator table is made from the operator rows, and the definition lines are
// written from the same rows. These tests hold the lines to their text, each table
// against what parsing the lines gives (split at spaces, six fields, the first five
// trimmed, numbers read like atoi, the first line of a spelling winning), and the
// look-ups against scans of that table.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Operator.h"
#include "StringUtil.h"
#include "tokens/OperatorDefine.h"

namespace {

using LanugageV4::COperator;
using LanugageV4::COperatorData;
using LanugageV4::CStringUtil;
namespace OperatorDefine = LanugageV4::OperatorDefine;

struct ParsedLine {
  std::string name;
  uint8_t code;
  int8_t priority;
  uint8_t mesh;
  bool condition;
};

int32_t AtoiWrapping(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

std::vector<ParsedLine> ParseEveryLine() {
  std::vector<ParsedLine> rows;
  for (const char* line : OperatorDefine::opLinesStr) {
    std::vector<std::string> fields = CStringUtil::Split(line, " ", -1);
    if (fields.size() != 6) continue;
    for (size_t i = 0; i < 5; ++i) CStringUtil::Trim(fields[i]);
    bool known = false;
    for (const ParsedLine& row : rows) known = known || row.name == fields[0];
    if (known) continue;
    rows.push_back({fields[0], static_cast<uint8_t>(AtoiWrapping(fields[1])),
                    static_cast<int8_t>(AtoiWrapping(fields[2])),
                    static_cast<uint8_t>(AtoiWrapping(fields[3])), AtoiWrapping(fields[4]) != 0});
  }
  return rows;
}

void ExpectTableOfLines(const COperatorData& table, const std::vector<ParsedLine>& rows) {
  const std::vector<COperator*>& ops = table.GetOperators();
  ASSERT_EQ(ops.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(ops[i]->GetName(), rows[i].name);
    EXPECT_EQ(ops[i]->GetCodeValue(), rows[i].code);
    EXPECT_EQ(ops[i]->GetPriority(), rows[i].priority);
    EXPECT_EQ(ops[i]->GetMeshNum(), rows[i].mesh);
    EXPECT_EQ(ops[i]->IsCondition(), rows[i].condition);
  }
}

// Tables built at the same time on several threads are all complete and equal.
TEST(OperatorDefinitions, TablesBuiltConcurrentlyAreComplete) {
  const std::vector<ParsedLine> rows = ParseEveryLine();
  std::vector<std::unique_ptr<COperatorData>> tables(8);
  std::vector<std::thread> threads;
  for (auto& table : tables) {
    threads.emplace_back([&table] { table = std::make_unique<COperatorData>(); });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& table : tables) {
    ExpectTableOfLines(*table, rows);
    EXPECT_EQ(table->GetOperator("<="), table->GetOperators()[9]);
    EXPECT_EQ(table->GetOperatorStartWith("<"), table->GetOperators()[9]);
  }
}

TEST(OperatorDefinitions, EveryTableHoldsWhatParsingTheLinesGives) {
  const std::vector<ParsedLine> rows = ParseEveryLine();
  ASSERT_EQ(rows.size(), OperatorDefine::kOperatorCount);
  const COperatorData first;
  const COperatorData second;
  ExpectTableOfLines(first, rows);
  ExpectTableOfLines(second, rows);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NE(first.GetOperators()[i], second.GetOperators()[i]);  // each owns its own
  }
}

// The lines are the operators' definitions as text, so they stay what they were to the
// byte, however they are stored.
TEST(OperatorDefinitions, LinesReadAsDefined) {
  const std::vector<std::string> lines = {
      "@ 1 1 2 0 分隔符",
      ": 2 2 2 0 真假结果分隔符",
      "? 3 2 2 1 触发条件、参与条件分隔符",
      ", 4 3 2 0 函数参数分隔符",
      "; 5 4 2 0 动作表达式分隔符",
      "|| 7 6 2 0 逻辑或",
      "&& 8 7 2 0 逻辑与",
      "== 9 8 2 0 等于",
      "!= 10 8 2 0 不等于",
      "<= 13 9 2 0 不大于|小于等于",
      ">= 14 9 2 0 不小于|大于等于",
      "< 11 9 2 0 小于",
      "> 12 9 2 0 大于",
      "= 6 5 2 0 赋值",
      "+ 15 10 0 1 加",
      "- 16 10 0 1 减",
      "* 17 11 0 1 乘",
      "/ 18 11 0 1 除",
      "( 19 12 0 1 左括号",
      ") 20 12 0 1 右括号",
      "\" 21 -1 0 0 双引号",
      "! 22 -1 2 0 结束符",
  };
  ASSERT_EQ(std::size(OperatorDefine::opLinesStr), lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(OperatorDefine::opLinesStr[i], lines[i]) << i;
  }
}

// Both look-ups for every text of up to two bytes, and for longer texts made of
// spellings, against first-match scans of the table.
TEST(OperatorDefinitions, LookupsAnswerAsScansOfTheTable) {
  const COperatorData table;
  const std::vector<COperator*>& ops = table.GetOperators();
  const auto check = [&](const std::string& text) {
    const COperator* exact = nullptr;
    const COperator* prefix = nullptr;
    for (COperator* op : ops) {
      if (exact == nullptr && op->GetName() == text) exact = op;
      if (prefix == nullptr && CStringUtil::StringStartWith(op->GetName(), text)) prefix = op;
    }
    ASSERT_EQ(table.GetOperator(text), exact) << "[" << text << "]";
    ASSERT_EQ(table.GetOperatorStartWith(text), prefix) << "[" << text << "]";
  };
  check("");
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    check(one);
    for (int second = 0; second < 256; ++second) check(one + static_cast<char>(second));
  }
  for (const COperator* a : ops) {
    for (const COperator* b : ops) check(a->GetName() + b->GetName());
  }
}

}  // namespace
