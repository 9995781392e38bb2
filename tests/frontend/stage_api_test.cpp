// What a compiler stage builds on: the checked statements' trees handed over before they
// are deleted, and a sink that gives a stage's own codes their messages.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "SyntaxTreeNode.h"
#include "Token.h"
#include "frontend/Check.h"
#include "frontend/ToolCodes.h"

namespace {

using LanguageFrontend::CheckedStatement;
using LanguageFrontend::CheckOptions;
using LanguageFrontend::CheckReport;
using LanugageV4::CompileLogLevel;
using LanugageV4::CompileModule;
using LanugageV4::DataType;

const std::string kRules =
    "[variables]\n"
    "speed\tv_speed\tint32\t[0, 300]\n"
    "level\tv_level\tfloat\t\n"
    "[functions]\n"
    "max\tf_max\tint32,int32\tint32\t\n"
    "[statements]\n"
    "speed = max(speed, 5) !\n"  // row 7: clean
    "speed = gear !\n"           // row 8: an undeclared name
    "speed = (speed !\n"         // row 9: no tree, so no visit
    "level = speed + 1.5 !\n";   // row 10: clean, typed as it mixes types

struct Visited {
  int32_t row;
  std::string text;
  bool clean;
  DataType rootType;
  std::string rightId;  // the identifier of the assignment's right operand, or its value
};

TEST(FrontendStageApi, VisitSeesEveryParsedStatementTypedAndBound) {
  std::vector<Visited> visited;
  CheckOptions options;
  options.visit = [&](const CheckedStatement& statement) {
    LanugageV4::CSyntaxTreeNode* assignment = statement.root;
    LanugageV4::CSyntaxTreeNode* right = assignment->GetChilds().at(1);
    visited.push_back({statement.row, std::string(statement.text), statement.clean,
                       assignment->GetReturnType(), right->GetToken()->GetTokenID()});
  };
  const CheckReport report = LanguageFrontend::CheckRules(kRules, options);

  ASSERT_EQ(visited.size(), 3U);
  EXPECT_EQ(visited[0].row, 7);
  EXPECT_EQ(visited[0].text, "speed = max(speed, 5) !");
  EXPECT_TRUE(visited[0].clean);
  EXPECT_EQ(visited[0].rootType, DataType::Int32);
  EXPECT_EQ(visited[0].rightId, "f_max");  // the call is bound to its declared overload
  EXPECT_EQ(visited[1].row, 8);
  EXPECT_FALSE(visited[1].clean);
  EXPECT_EQ(visited[2].row, 10);
  EXPECT_TRUE(visited[2].clean);
  EXPECT_EQ(visited[2].rootType, DataType::Float);
  // The visit changes nothing of what the check reports.
  EXPECT_EQ(report.diagnostics.size(), LanguageFrontend::CheckRules(kRules).diagnostics.size());
}

TEST(FrontendStageApi, SinkGivesEachCodeItsMessage) {
  CheckReport report;
  {
    LanguageFrontend::DiagnosticSink sink(report, {{8001, "temporary register overflow"}});
    const std::map<std::string, std::string> none;
    sink.Logger().Logout(CompileLogLevel::Error, CompileModule::TargetCodeGenerator, 8001, 4, 2,
                         {{"name", "t9"}});
    sink.Logger().Logout(CompileLogLevel::Warning, CompileModule::LanguageData,
                         LanguageFrontend::ToolCode::kDeclarationUnused, 2, 1, none);
    sink.Logger().Logout(CompileLogLevel::Error, CompileModule::LanguageData,
                         LanugageV4::ErrorCode::kOutsideValueDescriptionRange, 3, 5, none);
    sink.Logger().Logout(CompileLogLevel::Info, CompileModule::TargetCodeGenerator, 8999, 1, 1,
                         none);
  }
  ASSERT_EQ(report.diagnostics.size(), 4U);
  EXPECT_EQ(report.diagnostics[0].message, "temporary register overflow");
  EXPECT_EQ(report.diagnostics[0].keywords.at("name"), "t9");
  EXPECT_EQ(report.diagnostics[1].message, "declared but never used");
  EXPECT_EQ(
      report.diagnostics[2].message,
      LanugageV4::CCommonMethod::errorString(LanugageV4::ErrorCode::kOutsideValueDescriptionRange));
  EXPECT_EQ(report.diagnostics[3].message, "");  // a code no table holds
  EXPECT_EQ(report.errors, 2);
  EXPECT_EQ(report.warnings, 1);
}

}  // namespace
