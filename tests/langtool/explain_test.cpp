// The explanations of the codes: one for every code there is, each example really getting
// its code, the rule-file page holding the same sections, and `langtool explain` printing
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "CodeExplanations.h"
#include "ErrorCodes.h"
#include "frontend/Check.h"
#include "frontend/ToolCodes.h"
#include "run_tool.h"

namespace {

using langtool::CodeExplanation;
using langtool_test::RunTool;
using langtool_test::Slurp;

std::vector<const CodeExplanation*> AllEntries() {
  std::vector<const CodeExplanation*> entries;
  for (const CodeExplanation* e = langtool::ExplanationsBegin(); e != langtool::ExplanationsEnd();
       ++e)
    entries.push_back(e);
  return entries;
}

TEST(LangtoolExplain, EveryCodeHasOneEntryAndNoOtherCodeHasOne) {
  std::set<int32_t> codes;
  for (const auto& entry : LanugageV4::ErrorCode::kAll) codes.insert(entry.code);
  for (const auto& entry : LanguageFrontend::kToolCodes) codes.insert(entry.code);
  std::set<int32_t> explained;
  for (const CodeExplanation* e : AllEntries()) {
    EXPECT_TRUE(explained.insert(e->code).second) << e->code << " is explained twice";
    EXPECT_TRUE(codes.count(e->code) == 1) << e->code << " is no code";
  }
  for (int32_t code : codes) {
    SCOPED_TRACE(code);
    const CodeExplanation* e = langtool::FindExplanation(code);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(langtool::CodeName(code).empty());
    for (const char* text : {e->summary, e->meaning, e->fix}) {
      ASSERT_NE(text, nullptr);
      EXPECT_GT(std::string(text).size(), 5u);
    }
    // Either an example or the reason there is none, never both.
    EXPECT_NE(e->example == nullptr, e->noExample == nullptr);
  }
  EXPECT_EQ(langtool::FindExplanation(1234), nullptr);
  // The listing is in code order, langtool's codes after the library's.
  const auto entries = AllEntries();
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(),
                             [](auto* a, auto* b) { return a->code < b->code; }));
}

// An example that did not get its code, or got another error beside it, would teach the
// wrong thing; the check is the one `langtool check` makes. Warnings may come with it (an
// unused declaration of a minimal file).
TEST(LangtoolExplain, EachExampleGetsItsCodeAndNoOtherError) {
  for (const CodeExplanation* e : AllEntries()) {
    if (e->example == nullptr) continue;
    SCOPED_TRACE(e->code);
    const LanguageFrontend::CheckReport report = LanguageFrontend::CheckRules(e->example);
    bool found = false;
    std::string codes;
    for (const LanguageFrontend::Diagnostic& d : report.diagnostics) {
      codes += std::to_string(d.code) + " ";
      found = found || d.code == e->code;
      if (d.code != e->code) {
        EXPECT_NE(d.level, LanugageV4::CompileLogLevel::Error) << "also reported: " << d.code;
      }
    }
    EXPECT_TRUE(found) << "reported: " << codes;
  }
}

// The page's section on the codes is the table's entries as `explain --markdown` writes
// them; after changing the table, tools/update_code_docs.sh writes them into the page.
TEST(LangtoolExplain, TheRuleFilePageHoldsTheSameEntries) {
  const std::string page = Slurp(std::string(LANGTOOL_SOURCE_DIR) + "/docs/rule-file.md");
  const std::string open = "them equal to the table the tool explains codes from. -->\n\n";
  const std::string close = "\n<!-- end of the codes -->\n";
  const size_t begin = page.find(open);
  const size_t end = page.find(close);
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  std::string expected;
  ASSERT_EQ(langtool::ExplainCodes({}, true, expected), 0);
  const std::string held = page.substr(begin + open.size(), end - begin - open.size());
  // The page's text around the first difference, not all 2000 lines of it.
  const size_t differ =
      std::mismatch(held.begin(), held.end(), expected.begin(), expected.end()).first -
      held.begin();
  EXPECT_TRUE(held == expected) << "differs at: " << held.substr(differ < 80 ? 0 : differ - 80, 200)
                                << "\nexpected there: "
                                << expected.substr(differ < 80 ? 0 : differ - 80, 200);
  // Each section starts with the anchor SARIF's helpUri points at.
  for (const CodeExplanation* e : AllEntries())
    EXPECT_NE(page.find("<a id=\"" + langtool::CodeAnchor(e->code) + "\"></a>\n\n### " +
                        std::to_string(e->code) + " "),
              std::string::npos)
        << e->code;
}

TEST(LangtoolExplain, TheCommand) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> out;  // pieces standard output must hold, in this order
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"explain", "4100"},
       0,
       {"4100 UndeclaredIdentifier: undeclared name\n  message: 未声明的标识符\n",
        "A rule file that gets it:\n\n    [variables]\n    speed\tv_s\tint32\t\n", "\nFix: "},
       ""},
      // Several codes in the order given; a code no rule file gets says why.
      {{"explain", "7006", "5004"},
       0,
       {"7006 DeclarationUnused: ", "\n\n\n5004 VariableTablePackingFailed: ",
        "trigger file; `langtool check` packs nothing"},
       ""},
      {{"explain", "3000", "1"}, 1, {"3000 VariableNameEmpty", "\n1 (no such code)\n"}, ""},
      {{"explain", "--markdown", "3800"},
       0,
       {"<a id=\"code-3800\"></a>\n\n### 3800 TerminatorExpected\n\n", "```\n[variables]\n"},
       ""},
      {{"explain", "x1"},
       2,
       {},
       "langtool explain: not a code: 'x1'\nRun with --help for more information.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const auto outcome = RunTool(c.args);
    EXPECT_EQ(outcome.status, c.status);
    size_t at = 0;
    for (const std::string& piece : c.out) {
      at = outcome.out.find(piece, at);
      EXPECT_NE(at, std::string::npos) << piece << " in " << outcome.out;
      if (at == std::string::npos) break;
    }
    if (c.out.empty()) {
      EXPECT_EQ(outcome.out, "");
    }
    EXPECT_EQ(outcome.err, c.err);
  }
  // Without codes: every entry.
  const auto all = RunTool({"explain"});
  EXPECT_EQ(all.status, 0);
  for (const CodeExplanation* e : AllEntries())
    EXPECT_NE(all.out.find(std::to_string(e->code) + " " + langtool::CodeName(e->code) + ": "),
              std::string::npos)
        << e->code;
}

}  // namespace
