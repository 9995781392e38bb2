// Statement checks that rule authors lean on: equality against a description from either
// side, which overload a call binds to, how an assignment to a parenthesised name is
// reported, and which declared name an undeclared one is taken for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check_report.h"

namespace {

using frontend_test::Codes;
using frontend_test::Diagnose;
using frontend_test::Find;

TEST(FrontendStatementChecks, EqualityIsCheckedAgainstTheDescriptionFromEitherSide) {
  const std::string head =
      "[variables]\nx\tv_x\tint32\t[0, 100]\nm\tv_m\tint8\t{low = 1, high = 2}\n"
      "b\tv_b\tbool\t\n[statements]\n";
  struct Case {
    const char* statement;
    const char* codes;
  };
  const std::vector<Case> cases = {
      {"b = x == 200 !", "6:10:3040"}, {"b = 200 == x !", "6:5:3040"},
      {"b = 200 != x !", "6:5:3040"},  {"b = 100 == x !", ""},
      {"b = 5 == m !", "6:5:3040"},    {"b = high != m !", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    std::string found;
    for (const auto& d : Diagnose(head + c.statement + "\n", false))
      found += std::to_string(d.row) + ":" + std::to_string(d.pos) + ":" + std::to_string(d.code);
    EXPECT_EQ(found, c.codes);
  }
}

TEST(FrontendStatementChecks, AnOverloadTieGoesToTheEarlierDeclaration) {
  // f(1, 1) fits both equally well.
  const std::string file =
      "[variables]\nx\tv_x\tint32\t\n[functions]\nf\tf_a\tint32,int16\tint32\t\n"
      "f\tf_b\tint16,int32\tint32\t\n[statements]\nx = f(1, 1) !\n";
  EXPECT_EQ(Codes(Diagnose(file)), "5:7006");
  LanguageFrontend::CheckOptions options;
  options.explain = true;
  const LanguageFrontend::CheckReport report = LanguageFrontend::CheckRules(file, options);
  ASSERT_EQ(report.explanations.size(), 1u);
  EXPECT_NE(report.explanations[0].inOrderIds.find("f_a"), std::string::npos)
      << report.explanations[0].inOrderIds;
}

TEST(FrontendStatementChecks, AssigningToAParenthesisedNameBlamesTheParentheses) {
  const std::string head = "[variables]\nx\tv_x\tint8\t\n[statements]\n";
  struct Case {
    const char* statement;
    const char* operand;
    const char* write;  // null: no keyword
  };
  const std::vector<Case> cases = {
      {"(x) = 1 !", "(x)", "x"},
      {"((x)) = 1 !", "(x)", "x"},
      {"x + 1 = x !", "+", nullptr},
      {"1 = x !", "1", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const auto diagnostics = Diagnose(head + c.statement + "\n");
    const LanguageFrontend::Diagnostic* fault = Find(diagnostics, 3802, 4);
    ASSERT_NE(fault, nullptr) << Codes(diagnostics);
    EXPECT_EQ(fault->keywords.at("operand"), c.operand);
    if (c.write == nullptr)
      EXPECT_EQ(fault->keywords.count("write"), 0u);
    else
      EXPECT_EQ(fault->keywords.at("write"), c.write);
  }
}

// The suggestion for 4100, or "" when it has none.
std::string Suggested(const std::string& head, const std::string& statement) {
  const auto diagnostics = Diagnose(head + statement + "\n", false);
  const LanguageFrontend::Diagnostic* fault = Find(diagnostics, 4100);
  if (fault == nullptr) return "(no 4100: " + Codes(diagnostics) + ")";
  const auto found = fault->keywords.find("did you mean");
  return found == fault->keywords.end() ? "" : found->second;
}

TEST(FrontendStatementChecks, SuggestionsNeedARealLikeness) {
  const std::string head =
      "[variables]\nspeed\tv_s\tint32\t\nab\tv_ab\tint8\t\nx\tv_x\tint8\t\n关\tv_g\tint8\t\n"
      "[statements]\n";
  struct Case {
    const char* statement;
    const char* suggestion;
  };
  const std::vector<Case> cases = {
      // Five characters allow one edit, and a swap of neighbours is one: without it
      // `spede` would be two edits away.
      {"speed = spede !", "speed"},
      {"speed = psede !", ""},
      {"speed = spee !", "speed"},
      // One or two characters: any other name of that length is one or two edits away,
      // so only a change of letter case counts.
      {"speed = X !", "x"},
      {"speed = AB !", "ab"},
      {"speed = 🚙 !", ""},
      {"speed = y !", ""},
      {"speed = ba !", ""},
      {"speed = a !", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(Suggested(head, c.statement), c.suggestion);
  }
}

TEST(FrontendStatementChecks, SuggestionsStopOnceTenMillionPairsWereCompared) {
  // 1000 names: each distinct misspelling costs 1000 pairs, so the first 10^4 are looked
  // up (the last one when 9,999,000 pairs were compared) and the ones after get none.
  std::string file = "[variables]\n";
  for (int i = 0; i < 1000; ++i)
    file += "level" + std::to_string(i) + "\tv" + std::to_string(i) + "\tint32\t\n";
  file += "[statements]\n";
  auto misspelling = [](int k) {
    return "level" + std::to_string(k % 1000) + static_cast<char>('a' + k / 1000);
  };
  for (int k = 0; k < 10002; ++k) file += "level0 = " + misspelling(k) + " !\n";
  // A misspelling met before the cut keeps its suggestion.
  file += "level0 = " + misspelling(0) + " !\n";
  const auto diagnostics = Diagnose(file, false);
  ASSERT_EQ(diagnostics.size(), 10003u);
  auto suggests = [&](size_t k) { return diagnostics[k].keywords.count("did you mean") == 1; };
  EXPECT_TRUE(suggests(0));
  EXPECT_TRUE(suggests(9999));
  EXPECT_FALSE(suggests(10000));
  EXPECT_FALSE(suggests(10001));
  EXPECT_TRUE(suggests(10002));
}

}  // namespace
