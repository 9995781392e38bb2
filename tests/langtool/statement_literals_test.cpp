// Number literals are converted once, while lexing, and the value moves into the
// statement tree's leaf. Each leaf must hold what converting its text there would give.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "Log.h"
#include "Operator.h"
#include "Statement.h"
#include "SyntaxTreeNode.h"
#include "Token.h"
#include "TreeWalk.h"

namespace {

using namespace LanugageV4;

// Lexes and parses each statement, walks the resulting tree and compares every literal leaf's type
// and value with a fresh conversion of its token's text. One logger serves both stages, and the
// messages it collects must still be none at the end.
TEST(LangtoolStatementLiterals, LeavesHoldTheValueTheirTextConvertsTo) {
  // Several integers sit at width limits: 127 and -128 bound a signed byte, 2147483647 and
  // -2147483648 a signed 32-bit value, 4294967295 an unsigned one.
  const std::vector<std::string> statements = {
      "x = 7 + -5 * +3 - 0 !",
      "x = 0x1F + 0x7f + 2147483647 + -2147483648 !",
      "x = 127 + -128 + 32767 + 65535 + 4294967295 !",
      "x = 2.5 + -0.0 + 0.125 + 3.40282 + 123456789.5 !",
      "x = f(1, 2.0, true, false, null, \"text\") !",
      "x = (((255))) > 127 ? y = 1 : y = -1 !",
  };
  std::vector<std::string> faults;
  // The callback captures nothing, so the vector reaches it through the void pointer; `faults` is
  // declared first to outlive the logger.
  CLanguageLogger logger(
      "test", CompileLogLevel::Debug,
      [](const std::string&, const CCompileLogInfo* record, void* out) {
        static_cast<std::vector<std::string>*>(out)->push_back(record->GetMessageInfo());
      },
      &faults);
  const COperatorData operators;
  langtool::PostOrderWalk walk;
  for (const std::string& statement : statements) {
    SCOPED_TRACE(statement);
    std::vector<langtool::Lexeme> lexemes;
    ASSERT_TRUE(langtool::Lex(statement, 1, operators, logger, lexemes)) << faults.back();
    std::unique_ptr<CSyntaxTreeNode> root(
        langtool::Parse(lexemes, 1, static_cast<int32_t>(statement.size()) + 1, logger));
    ASSERT_NE(root, nullptr);
    size_t literals = 0;
    for (CSyntaxTreeNode* node : walk.Walk(root.get())) {
      if (node->GetToken()->GetTokenType() != TokenTypeE::Literal) continue;
      const std::string& text = node->GetToken()->GetTokenValue();
      SCOPED_TRACE(text);
      ++literals;
      DataType type = DataType::Unknow;
      std::unique_ptr<CBasicData> expected;
      // For null nothing is converted: `expected` stays empty and `type` stays Unknow, so the leaf
      // must carry no data.
      if (text != "null") expected.reset(CCommonMethod::ConvertToConstValue(text, &type));
      EXPECT_EQ(node->GetReturnType(), type);
      // Once both sides agree on being null, the single check below protects both dereferences.
      ASSERT_EQ(node->GetBasicData() == nullptr, expected == nullptr);
      if (expected == nullptr) continue;
      EXPECT_EQ(node->GetBasicData()->GetDataType(), expected->GetDataType());
      EXPECT_EQ(node->GetBasicData()->ToString(), expected->ToString());
    }
    // Without a literal leaf the loop would compare nothing and still pass.
    EXPECT_GT(literals, 0u);
  }
  EXPECT_TRUE(faults.empty());
}

}  // namespace
