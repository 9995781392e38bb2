// The lexer counts columns only where a lexeme starts and hands the column after the
// line to the parser; both must be what counting the characters before that byte gives
// (ColumnOf), however many bytes the characters take and whatever blanks lie between.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Log.h"
#include "Operator.h"
#include "frontend/Statement.h"
#include "frontend/Text.h"

namespace {

using namespace LanugageV4;

TEST(LangtoolStatementColumns, LexemeAndEndColumnsCountCharactersNotBytes) {
  const std::vector<std::string> lines = {
      "x = 1 !",
      "\t x\t=\t\t-5 + +3  !  ",
      "速度 = 😀 + 1 !",
      "x = \"中文😀\" + \"\" + y !",
      "é=(ü+1)/2>=3||ß!=4 !",
      "x = f(速, 😀, \"a b\") ; y = 2.5 @ z = on !",
      "中文 = 1 + 2",  // no terminator: the end column is where the parser reports it
      "",
      "   ",
  };
  CLanguageLogger logger(
      "test", CompileLogLevel::Debug, [](const std::string&, const CCompileLogInfo*, void*) {},
      nullptr);
  const COperatorData operators;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    std::vector<LanguageFrontend::Lexeme> lexemes;
    int32_t endColumn = -1;
    ASSERT_TRUE(LanguageFrontend::Lex(line, 1, operators, logger, lexemes, &endColumn));
    EXPECT_EQ(endColumn, LanguageFrontend::ColumnOf(line, line.size()));
    // Each lexeme's text stands in the line where the previous one ended or after blanks.
    size_t offset = 0;
    for (const LanguageFrontend::Lexeme& lexeme : lexemes) {
      SCOPED_TRACE(lexeme.text);
      offset = line.find(lexeme.text, offset);
      ASSERT_NE(offset, std::string::npos);
      EXPECT_EQ(lexeme.pos, LanguageFrontend::ColumnOf(line, offset));
      offset += lexeme.text.size();
    }
  }
}

}  // namespace
