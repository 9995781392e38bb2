// Number literals are converted once, while lexing, and the value moves into the
// statement tree's leaf; the checks of value descriptions read that value. Each leaf
// must hold what converting its text there would give, and each check must decide as
// it does converting the text itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "Log.h"
#include "Operator.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "frontend/Statement.h"
#include "frontend/SymbolTable.h"

namespace {

using namespace LanugageV4;

// The expected side is not written out: each literal leaf's own text goes through
// ConvertToConstValue again, and type, data type and printed value must agree. A new statement
// therefore needs no expected values, only text that lexes and parses.
TEST(LangtoolStatementLiterals, LeavesHoldTheValueTheirTextConvertsTo) {
  const std::vector<std::string> statements = {
      "x = 7 + -5 * +3 - 0 !",
      "x = 0x1F + 0x7f + 2147483647 + -2147483648 !",
      "x = 127 + -128 + 32767 + 65535 + 4294967295 !",
      "x = 2.5 + -0.0 + 0.125 + 3.40282 + 123456789.5 !",
      "x = f(1, 2.0, true, false, null, \"text\") !",
      "x = (((255))) > 127 ? y = 1 : y = -1 !",
  };
  std::vector<std::string> faults;
  // The callback gets `faults` back through its void pointer and appends each message, so `faults`
  // has to outlive the logger. The messages explain a failed Lex, and the list must still be empty
  // at the end.
  CLanguageLogger logger(
      "test", CompileLogLevel::Debug,
      [](const std::string&, const CCompileLogInfo* record, void* out) {
        static_cast<std::vector<std::string>*>(out)->push_back(record->GetMessageInfo());
      },
      &faults);
  const COperatorData operators;
  for (const std::string& statement : statements) {
    SCOPED_TRACE(statement);
    std::vector<LanguageFrontend::Lexeme> lexemes;
    ASSERT_TRUE(LanguageFrontend::Lex(statement, 1, operators, logger, lexemes)) << faults.back();
    // The third argument is the column after the line. Byte length plus one gives it only because
    // these statements are plain ASCII; wider characters would need a character count.
    std::unique_ptr<CSyntaxTreeNode> root(
        LanguageFrontend::Parse(lexemes, 1, static_cast<int32_t>(statement.size()) + 1, logger));
    ASSERT_NE(root, nullptr);
    NodeList order;
    CSyntaxTreeVistor().PostOrder(root.get(), order);
    size_t literals = 0;
    for (CSyntaxTreeNode* node : order) {
      if (node->GetToken()->GetTokenType() != TokenTypeE::Literal) continue;
      const std::string& text = node->GetToken()->GetTokenValue();
      SCOPED_TRACE(text);
      ++literals;
      DataType type = DataType::Unknow;
      std::unique_ptr<CBasicData> expected;
      // `null` is not converted: `expected` stays empty and `type` stays Unknow, so its leaf must
      // carry no data and that same type.
      if (text != "null") expected.reset(CCommonMethod::ConvertToConstValue(text, &type));
      EXPECT_EQ(node->GetReturnType(), type);
      // Either both sides hold a value or neither does. This has to stop the test on a mismatch,
      // since the lines below dereference both.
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

// Only agreement is tested: the overloads given the leaf's type and value must answer as those
// given the text alone. Whether that shared answer is right is not checked here.
TEST(LangtoolStatementLiterals, DescriptionsDecideOnTheLeafsValueAsOnTheText) {
  // The sets are chosen so that literals fall on their edges: 0 and 100 on the closed bounds of
  // set 0, -1.5 and 2.5 on the open bounds of set 1, and 5 on the single point of set 4.
  std::vector<LanguageFrontend::Admitted> sets(6);
  sets[0].kind = 2;  // [0, 100]
  sets[0].low = 0, sets[0].high = 100, sets[0].inLeft = sets[0].inRight = true;
  sets[1].kind = 2;  // (-1.5, 2.5)
  sets[1].low = -1.5, sets[1].high = 2.5;
  sets[2].kind = 1;  // {0, 1, 7}
  sets[2].values = {0, 1, 7};
  sets[3].kind = 1;  // an enumeration of nothing
  sets[4].kind = 2;  // [5, 5]
  sets[4].low = sets[4].high = 5, sets[4].inLeft = sets[4].inRight = true;
  // sets[5]: nothing described
  const std::string statement =
      "x = f(0, 100, 101, -1, 7, 2.5, -1.5, 0.5, 5, 0x7, true, null, \"7\", 100.0) !";
  CLanguageLogger logger("test", CompileLogLevel::Debug, nullptr, nullptr);
  const COperatorData operators;
  std::vector<LanguageFrontend::Lexeme> lexemes;
  ASSERT_TRUE(LanguageFrontend::Lex(statement, 1, operators, logger, lexemes));
  std::unique_ptr<CSyntaxTreeNode> root(
      LanguageFrontend::Parse(lexemes, 1, static_cast<int32_t>(statement.size()) + 1, logger));
  ASSERT_NE(root, nullptr);
  NodeList order;
  CSyntaxTreeVistor().PostOrder(root.get(), order);
  size_t literals = 0;
  for (CSyntaxTreeNode* node : order) {
    if (node->GetToken()->GetTokenType() != TokenTypeE::Literal) continue;
    const std::string& text = node->GetToken()->GetTokenValue();
    ++literals;
    for (size_t k = 0; k < sets.size(); ++k) {
      SCOPED_TRACE(text + " in set " + std::to_string(k));
      const LanguageFrontend::Admitted& set = sets[k];
      EXPECT_EQ(set.Admits(text, node->GetReturnType(), node->GetBasicData()), set.Admits(text));
      // Four operators, each with and without the integer flag, make eight comparisons per literal
      // and set, or 48 per literal over the six sets.
      for (const char* op : {"<", "<=", ">", ">="}) {
        for (const bool integer : {false, true}) {
          EXPECT_EQ(set.Always(op, text, node->GetReturnType(), node->GetBasicData(), integer),
                    set.Always(op, text, integer))
              << op << (integer ? " over integers" : "");
        }
      }
    }
  }
  // The call has fourteen arguments, so losing more than one literal leaf fails here.
  EXPECT_GE(literals, 13u);
}

}  // namespace
