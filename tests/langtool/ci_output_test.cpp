// The forms `langtool check` gives a CI service: GitHub's workflow commands and a SARIF
// log whose rules explain themselves; DOT labels that Graphviz accepts at any length; and
// the form of a usage error.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CodeExplanations.h"
#include "Langtool.h"
#include "run_tool.h"

namespace {

using langtool_test::Lines;
using langtool_test::RunTool;

// Row 4 has an error at a token (`101`, columns 5 to 7), row 5 a warning.
const std::string kFaulty =
    "[variables]\nx\tv_x\tint32\t[0, 100]\nf\tv_f\tfloat\t\n[statements]\nx = 101 !\nf = x !\n";

TEST(LangtoolGithubFormat, OneWorkflowCommandPerDiagnostic) {
  const auto outcome = RunTool({"check", "-q", "--format", "github", "-"}, kFaulty);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out,
            "::error file=<stdin>,line=5,col=5,endLine=5,endColumn=8,title=langtool 3040%3A value "
            "outside the value description::3040 不在值描述的数据范围内 (value: 101, variable: "
            "x)\n"
            "::warning file=<stdin>,line=6,col=3,endLine=6,endColumn=4,title=langtool 4502%3A "
            "assignment that may lose precision::4502 赋值运算数据丢失 (left: float, right: "
            "int32, variable: f)\n");
  // A file that cannot be read is an annotation too, and the status says it.
  const auto missing = RunTool({"check", "-q", "--format", "github", "/nonexistent/a.rules"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out.rfind("::error file=/nonexistent/a.rules,line=1,col=1,", 0), 0u)
      << missing.out;
  EXPECT_NE(missing.out.find("::7090 cannot read the file (reason: "), std::string::npos);
}

// A property ends at `,` or `::`, a command at a line break: the file name escapes all of
// them and `%`, the message only `%` and line breaks.
TEST(LangtoolGithubFormat, PropertiesAndMessageAreEscaped) {
  langtool::CheckReport report;
  langtool::Diagnostic d;
  d.row = 2;
  d.pos = 1;
  d.endPos = 1;
  d.code = 7090;
  d.message = "100% a: b, c";
  d.keywords = {{"reason", "x"}};
  report.diagnostics.push_back(d);
  EXPECT_EQ(langtool::FormatReport("a,b:c%d\r\n.rules", report, langtool::Format::Github),
            "::error file=a%2Cb%3Ac%25d\\x0D\\x0A.rules,line=2,col=1,title=langtool 7090%3A "
            "cannot read the file::7090 100%25 a: b, c (reason: x)\n");
  // A place-less diagnostic keeps line 1 and gives no column.
  report.diagnostics[0].row = 0;
  report.diagnostics[0].pos = 0;
  report.diagnostics[0].endPos = 0;
  EXPECT_EQ(langtool::FormatReport("f", report, langtool::Format::Github)
                .rfind("::error file=f,line=1,title=", 0),
            0u);
}

nlohmann::json SarifOf(const std::vector<std::string>& options, const std::string& input) {
  std::vector<std::string> args = {"check", "-q", "--format", "sarif"};
  args.insert(args.end(), options.begin(), options.end());
  args.push_back("-");
  const auto outcome = RunTool(args, input);
  return nlohmann::json::parse(outcome.out);
}

TEST(LangtoolSarifFormat, RulesAreExplainedAndLinkedToTheirSections) {
  const nlohmann::json log =
      SarifOf({"--sarif-help-uri", "https://example.org/rules.html"}, kFaulty);
  const nlohmann::json& run = log["runs"][0];
  EXPECT_EQ(run["automationDetails"]["id"], "langtool/check/");
  EXPECT_EQ(run["tool"]["driver"]["informationUri"], "https://example.org/rules.html");
  const nlohmann::json& rules = run["tool"]["driver"]["rules"];
  ASSERT_EQ(rules.size(), 2u);
  for (const nlohmann::json& rule : rules) {
    const int32_t code = std::stoi(rule["id"].get<std::string>());
    SCOPED_TRACE(code);
    const langtool::CodeExplanation* entry = langtool::FindExplanation(code);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(rule["name"], langtool::CodeName(code));
    EXPECT_EQ(rule["shortDescription"]["text"], entry->summary);
    EXPECT_EQ(rule["fullDescription"]["text"], entry->meaning);
    EXPECT_EQ(rule["help"]["text"], ExplanationHelp(*entry, langtool::HelpForm::Text));
    EXPECT_EQ(rule["help"]["markdown"], ExplanationHelp(*entry, langtool::HelpForm::Markdown));
    EXPECT_EQ(rule["helpUri"], "https://example.org/rules.html#code-" + std::to_string(code));
  }
  EXPECT_EQ(rules[0]["defaultConfiguration"]["level"], "error");
  EXPECT_EQ(rules[1]["defaultConfiguration"]["level"], "warning");
  // The result keeps the library's message; its region ends after the token.
  const nlohmann::json& result = run["results"][0];
  EXPECT_EQ(result["message"]["text"], "不在值描述的数据范围内 (value: 101, variable: x)");
  const nlohmann::json& region = result["locations"][0]["physicalLocation"]["region"];
  EXPECT_EQ(region["startLine"], 5);
  EXPECT_EQ(region["startColumn"], 5);
  EXPECT_EQ(region["endColumn"], 8);
  // Without the option, the rules link to the installed page.
  const std::string uri = SarifOf({}, kFaulty)["runs"][0]["tool"]["driver"]["rules"][0]["helpUri"];
  EXPECT_EQ(uri.rfind("file:///", 0), 0u) << uri;
  EXPECT_NE(uri.find("/doc/liblanguage-tools/rule-file.md#code-3040"), std::string::npos) << uri;
}

// Graphviz stops at a quoted string longer than 16384 bytes: a statement and a string
// literal of 10^5 characters, even of bytes that are escaped, get labels far below that.
TEST(LangtoolDotFormat, LongLabelsAreCut) {
  const std::string longName(100000, 'a');
  const std::string controls(100000, '\x01');
  for (const std::string& statement :
       {"x = " + longName + " !", "x = \"" + longName + "\" !", "x = \"" + controls + "\" !",
        "x = \"" + std::string(50000, '\"') + "\" !"}) {
    const langtool::CheckReport report = langtool::ExplainStatement(statement);
    const std::string graph = langtool::FormatReport("expr", report, langtool::Format::Dot);
    size_t labels = 0;
    for (const std::string& line : Lines(graph)) {
      const size_t label = line.find("label=\"");
      if (label == std::string::npos) continue;
      ++labels;
      EXPECT_LT(line.size(), 2000u) << line.substr(0, 80);
    }
    EXPECT_GE(labels, 2u) << graph.substr(0, 200);
    EXPECT_NE(graph.find("...\""), std::string::npos) << graph.substr(0, 200);
  }
  // A short label stays whole.
  const std::string graph = langtool::FormatReport(
      "expr", langtool::ExplainStatement("x = \"abc\" !"), langtool::Format::Dot);
  EXPECT_NE(graph.find("label=\"\\\"abc\\\"\""), std::string::npos) << graph;
  EXPECT_EQ(graph.find("..."), std::string::npos) << graph;
}

// A command line the tool cannot use gets one line naming the fault and a pointer to the
// help, on standard error, and nothing is read or written.
TEST(LangtoolUsageErrors, OneLineAndAPointerToTheHelp) {
  const std::vector<std::vector<std::string>> cases = {
      {"check", "-", "-j", "0"},
      {"check", "-", "--format", "xml"},
      {"check"},
      {"check", "-", "--format", "dot"},
      {"explain", "--bogus"},
      // The commands' own refusals of an argument take the same form.
      {"explain", "x1"},
      {"errors", "x1"},
      {"valdes", "int9", "[0, 1]"},
      {"funcdes", "int8,text", "{1};{2}"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args.back());
    const auto outcome = RunTool(args, kFaulty);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    const auto lines = Lines(outcome.err);
    ASSERT_EQ(lines.size(), 2u) << outcome.err;
    EXPECT_EQ(lines[1], "Run with --help for more information.");
  }
}

}  // namespace
