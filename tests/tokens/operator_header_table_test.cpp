// The table written in Operator.h is what a compiler stage's author reads instead of the
// library's sources; it is held here to the operator table the library builds, so the
// two cannot drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "Operator.h"

namespace {

using LanugageV4::CCommonMethod;
using LanugageV4::COperator;
using LanugageV4::COperatorData;

struct WrittenRow {
  std::string spelling;
  int code = 0;
  int priority = 0;
  std::string condition;
  int mesh = 0;
  int trg = 0;
  std::string kind;
  std::string role;
};

// The rows of the table in the header's comment: the lines after the one that starts
// with "spelling", up to the first line that is not a row.
std::vector<WrittenRow> ReadHeaderTable() {
  std::ifstream file(LANGUAGE_SOURCE_DIR "/include/Operator.h");
  std::vector<WrittenRow> rows;
  std::string line;
  bool inTable = false;
  while (std::getline(file, line)) {
    if (line.rfind("//   spelling", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.rfind("//   ", 0) != 0) break;
    std::istringstream fields(line.substr(2));
    WrittenRow row;
    fields >> row.spelling >> row.code >> row.priority >> row.condition >> row.mesh >> row.trg >>
        row.kind >> row.role;
    if (fields.fail()) break;
    rows.push_back(row);
  }
  return rows;
}

std::string ClassOf(const std::string& spelling) {
  if (COperator::IsLogicOperator(spelling)) return "logical";
  if (COperator::IsRelationalOperator(spelling)) return "relational";
  if (COperator::IsAssignOperator(spelling)) return "assignment";
  if (COperator::IsArithmeticOperator(spelling)) return "arithmetic";
  return "";
}

TEST(OperatorHeaderTable, StatesEveryOperatorOfTheTableAsTheTableHasIt) {
  const std::vector<WrittenRow> written = ReadHeaderTable();
  const COperatorData table;
  const std::vector<COperator*>& operators = table.GetOperators();
  ASSERT_EQ(written.size(), operators.size()) << "one written row per operator";
  for (std::size_t i = 0; i < written.size(); ++i) {
    const WrittenRow& row = written[i];
    const COperator& op = *operators[i];
    SCOPED_TRACE("row " + std::to_string(i + 1) + ": " + row.spelling);
    EXPECT_EQ(row.spelling, op.GetName());
    EXPECT_EQ(row.code, op.GetCodeValue());
    EXPECT_EQ(row.priority, op.GetPriority());
    EXPECT_EQ(row.condition, op.IsCondition() ? "yes" : "no");
    EXPECT_EQ(row.mesh, op.GetMeshNum());
    EXPECT_EQ(row.trg, CCommonMethod::StrToTRGOperatorCode(op.GetName()));
    const std::string kind = ClassOf(op.GetName());
    if (kind.empty()) {
      EXPECT_TRUE(row.kind == "separator" || row.kind == "bracket") << row.kind;
      EXPECT_EQ(row.role, row.kind);
    } else {
      EXPECT_EQ(row.kind, kind);
      EXPECT_EQ(row.role, "binary");
      EXPECT_TRUE(COperator::IsBinaryOperator(op.GetName()));
    }
  }
}

}  // namespace
