// The explanation's parenthesised rendering: read back, it gives the same tree, and it
// holds only the parentheses that tree needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/Check.h"

namespace {

const LanguageFrontend::Explanation& Explained(const LanguageFrontend::CheckReport& report) {
  EXPECT_EQ(report.explanations.size(), 1u);
  EXPECT_TRUE(report.diagnostics.empty());
  static const LanguageFrontend::Explanation none;
  return report.explanations.empty() ? none : report.explanations[0];
}

TEST(FrontendExplainParenthesised, ReadsBackAsTheSameTree) {
  struct Case {
    const char* statement;
    const char* parenthesised;
  };
  const std::vector<Case> cases = {
      {"(a0 || b0) && (a1 || b1) ? x = 1 !", "(a0 || b0) && (a1 || b1) ? x = 1"},
      {"a0 || b0 && a1 || b1 ? x = 1 !", "a0 || b0 && a1 || b1 ? x = 1"},
      // Left-associative: a right operand of the same priority keeps its parentheses.
      {"x = a - (b - c) - (d - e) !", "x = a - (b - c) - (d - e)"},
      {"x = (a - b) - c !", "x = a - b - c"},
      {"x = a / (b * c) * (d + e) !", "x = a / (b * c) * (d + e)"},
      {"x = ((((a)))) + (b) !", "x = a + b"},
      // Calls bound their arguments; separators nest like the other operators.
      {"y = max(a + b, (c ; d), f()) @ (x = 1) !", "y = max(a + b, c ; d, f()) @ x = 1"},
      {"(a ? x = 1 : x = 2) @ y = 3 !", "a ? x = 1 : x = 2 @ y = 3"},
      {"x = (a == b) == (c < d) !", "x = a == b == c < d"},
      {"x = a < (b < c) == (d == e) !", "x = a < (b < c) == (d == e)"},
      {"s = \"a (b) c\" + -5 - (-5) !", "s = \"a (b) c\" + -5 - -5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const LanguageFrontend::CheckReport first = LanguageFrontend::ExplainStatement(c.statement);
    const LanguageFrontend::Explanation& e = Explained(first);
    EXPECT_EQ(e.parenthesised, c.parenthesised);
    const LanguageFrontend::CheckReport again =
        LanguageFrontend::ExplainStatement(e.parenthesised + " !");
    const LanguageFrontend::Explanation& back = Explained(again);
    EXPECT_EQ(back.nodes, e.nodes);
    EXPECT_EQ(back.edges, e.edges);
    EXPECT_EQ(back.parenthesised, e.parenthesised);
  }
}

TEST(FrontendExplainParenthesised, DeepNestingCostsNoStack) {
  // a - (a - (... - (a))): every pair but the innermost, around a lone name, stays.
  const int depth = 100000;
  std::string statement = "x = ";
  std::string expected = "x = ";
  for (int i = 0; i + 1 < depth; ++i) statement += "a - (";
  statement += "a" + std::string(depth - 1, ')') + " !";
  for (int i = 0; i + 2 < depth; ++i) expected += "a - (";
  expected += "a - a" + std::string(depth - 2, ')');
  const LanguageFrontend::CheckReport report = LanguageFrontend::ExplainStatement(statement);
  const std::string& parenthesised = Explained(report).parenthesised;
  EXPECT_EQ(parenthesised.size(), expected.size());
  EXPECT_TRUE(parenthesised == expected) << parenthesised.substr(0, 100);
}

}  // namespace
