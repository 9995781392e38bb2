// Which of langtool's warnings a check reports: the suppression directives of a file's
// comment lines, the selection and severities a caller sets, and the fingerprints that
// name a diagnostic's statement by its text.
#include "frontend/Suppression.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frontend/Check.h"
#include "frontend/Document.h"

namespace {

using LanguageFrontend::CheckOptions;
using LanguageFrontend::CheckReport;
using LanguageFrontend::CodeSelection;
using LanguageFrontend::Diagnostic;
using LanguageFrontend::Severity;

// These four rows precede the statements of every test here, so statements start at row 5. Adding
// or removing a row shifts the expected rows throughout, and `idle` adds a 7006 on row 3 unless a
// case silences or deselects it.
const std::string kDeclarations =
    "[variables]\n"
    "x\tv_x\tint32\t[0, 100]\n"  // row 2
    "idle\tv_idle\tint32\t\n"    // row 3: never used, 7006
    "[statements]\n";            // row 4

// Row, column and code of each diagnostic, in the report's order.
std::vector<std::vector<int>> Places(const CheckReport& report) {
  std::vector<std::vector<int>> places;
  for (const Diagnostic& d : report.diagnostics) places.push_back({d.row, d.pos, d.code});
  return places;
}

// By default nothing is deselected and unused names are looked for; passing false for `unused`
// keeps 7006 from being looked for at all, which differs from silencing it.
CheckReport Check(const std::string& statements, const CodeSelection& selection = {},
                  bool unused = true) {
  CheckOptions options;
  options.selection = selection;
  options.unused = unused;
  return LanguageFrontend::CheckRules(kDeclarations + statements, options);
}

// Each case compares the complete report, so a directive that silences too much fails as surely as
// one that silences too little. A directive that silences nothing shows up as 7053 at its code.
TEST(SuppressionDirectives, EachFormSilencesWhatItNames) {
  struct Case {
    const char* name;
    std::string statements;  // from row 5
    std::vector<std::vector<int>> expected;
  };
  // Columns of directive faults follow from the text: `# langtool: ` takes 12 characters and
  // `disable-next-line ` 18, so the code starts at column 31. In the stacked case both directives
  // aim at row 7; 7003 and 7004 are silenced there, while 7006 on row 6 matches nothing and gives
  // {6, 31, 7053}.
  const std::vector<Case> cases = {
      {"nothing silenced", "x + 1 !\n", {{3, 1, 7006}, {5, 1, 7003}}},
      {"next line", "# langtool: disable-next-line 7003\nx + 1 !\n", {{3, 1, 7006}}},
      {"a reason after --",
       "# langtool: disable-next-line 7003 -- kept for the bench\nx + 1 !\n",
       {{3, 1, 7006}}},
      {"next line skips blank and comment lines",
       "# langtool: disable-next-line 7003\n\n# why\nx + 1 !\nx + 1 !\n",
       {{3, 1, 7006}, {9, 1, 7003}}},
      {"stacked, indented, codes by comma and blank",
       "  #langtool: disable-next-line 7004,7003\n# langtool: disable-next-line 7006\n"
       "x + 1 @ x <= 100 ? x = 1 !\n",
       {{3, 1, 7006}, {6, 31, 7053}}},
      {"block up to its enable",
       "# langtool: disable 7003\nx + 1 !\nx + 1 !\n# langtool: enable 7003\nx + 1 !\n",
       {{3, 1, 7006}, {9, 1, 7003}}},
      {"block to the end without enable",
       "# langtool: disable 7003\nx + 1 !\nx + 1 !\n",
       {{3, 1, 7006}}},
      {"whole file, declarations included", "x + 1 !\n# langtool: disable-file 7006 7003\n", {}},
      {"only the named code",
       "# langtool: disable-next-line 7004\nx + 1 !\n",
       {{3, 1, 7006}, {5, 31, 7053}, {6, 1, 7003}}},
      {"a directive after the last statement",
       "x + 1 !\n# langtool: disable-next-line 7003\n",
       {{3, 1, 7006}, {5, 1, 7003}, {6, 31, 7053}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckReport report = Check(c.statements);
    EXPECT_EQ(Places(report), c.expected);
    // None of these cases yields an error, so the warning count must equal the length of the list.
    EXPECT_EQ(report.warnings, static_cast<int>(c.expected.size()));
  }
}

// The cases separate four faults: 7050 for a directive that cannot be read, 7051 for a code that
// may not be silenced, 7052 for an unknown code and 7053 for a directive without effect.
TEST(SuppressionDirectives, FaultsOfTheDirectivesThemselves) {
  struct Case {
    const char* name;
    std::string directive;  // row 5, above `x = 1 !`
    std::vector<std::vector<int>> expected;
  };
  // The column points at the offending part: the verb at 13, or the code after it. In `disable
  // 7003, 70x` the first code fills columns 21 to 24, then come a comma and a blank, so `70x` is
  // blamed at 27. For the second disable the first one already covers `x + 1 !` on row 7, which
  // leaves the one on row 6 with nothing to do.
  const std::vector<Case> cases = {
      {"a library error is never silenced", "# langtool: disable-next-line 3801", {{5, 31, 7051}}},
      {"nor a file that cannot be read", "# langtool: disable-file 7090", {{5, 26, 7051}}},
      {"unknown code", "# langtool: disable-next-line 9999", {{5, 31, 7052}}},
      {"unknown verb", "# langtool: silence 7003", {{5, 13, 7050}}},
      {"no codes", "# langtool: disable-next-line", {{5, 13, 7050}}},
      {"a code that is not a number", "# langtool: disable 7003, 70x", {{5, 27, 7050}}},
      {"a code too long to be one", "# langtool: disable 700300000000000000000", {{5, 21, 7050}}},
      {"enable without a disable", "# langtool: enable 7003", {{5, 20, 7053}}},
      {"a second disable inside an open block",
       "# langtool: disable 7003\n# langtool: disable 7003\nx + 1 !",
       {{6, 21, 7053}}},
      {"an ordinary comment that mentions langtool", "# checked by langtool: fine", {}},
      {"the directives' own faults silenced in a block",
       "# langtool: disable 7052\n# langtool: disable-next-line 9999\n# langtool: enable 7052",
       {}},
      {"a directive of their codes that silences nothing",
       "# langtool: disable-file 7050",
       {{5, 26, 7053}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 7006 is silenced file-wide so that each case shows the directive's own fault only.
    const CheckReport report = Check(c.directive + "\nx = 1 !\n# langtool: disable-file 7006\n");
    EXPECT_EQ(Places(report), c.expected);
  }
}

// The file-wide and the next-line form both name 4100, and the error must survive both.
TEST(SuppressionDirectives, ErrorsStayWhateverTheDirectivesSay) {
  const CheckReport report =
      Check("# langtool: disable-file 4100\n# langtool: disable-next-line 4100\nx = nothing !\n");
  // This must stop the test on a mismatch, because back() needs a non-empty list. The faulty
  // statement is on row 7, below the directives and `idle`, which makes its error the last entry.
  ASSERT_EQ(report.errors, 1);
  EXPECT_EQ(report.diagnostics.back().code, 4100);
}

TEST(CodeSelectionTest, SelectIgnoreAndSeverity) {
  struct Case {
    const char* name;
    // The braces in the cases fill select, ignore and severity, in that order.
    CodeSelection selection;
    std::vector<std::vector<int>> expected;
    int errors;
  };
  // 7003 stands at the start of the first part. 7004 stands at column 11, on the `<=`: x is
  // described as [0, 100], so `x <= 100` always holds.
  const std::string statements = "x + 1 @ x <= 100 ? x = 1 !\n";  // 7003 and 7004 on row 5
  // A non-empty select drops whatever it does not match, so selecting 7004 also removes 7003 and
  // 7006. Where select and ignore both match, length decides: `7003` has four characters against
  // two for `70`, so 7003 stays while 7004 and 7006 go.
  const std::vector<Case> cases = {
      {"everything", {}, {{3, 1, 7006}, {5, 1, 7003}, {5, 11, 7004}}, 0},
      {"ignore one code", {{}, {"7006"}, {}}, {{5, 1, 7003}, {5, 11, 7004}}, 0},
      {"ignore a prefix", {{}, {"700"}, {}}, {}, 0},
      {"select one code", {{"7004"}, {}, {}}, {{5, 11, 7004}}, 0},
      {"the longer prefix wins", {{"7003"}, {"70"}, {}}, {{5, 1, 7003}}, 0},
      {"on a tie ignore wins", {{"7003"}, {"7003"}, {}}, {}, 0},
      {"severity off", {{}, {}, {{7003, Severity::Off}}}, {{3, 1, 7006}, {5, 11, 7004}}, 0},
      {"severity error",
       {{}, {}, {{7006, Severity::Error}}},
       {{3, 1, 7006}, {5, 1, 7003}, {5, 11, 7004}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CheckReport report = Check(statements, c.selection);
    EXPECT_EQ(Places(report), c.expected);
    EXPECT_EQ(report.errors, c.errors);
    // Raising a severity moves a diagnostic from one count to the other without removing it from
    // the list: with 7006 as an error, three entries give one error and two warnings.
    EXPECT_EQ(report.warnings, static_cast<int>(c.expected.size()) - c.errors);
  }
}

// All three ways of dropping a code are used on 4100 at once: an ignored prefix, a select that
// does not match it, and severity off. The same select does remove the 7006 of `idle`, which shows
// that the selection is in force.
TEST(CodeSelectionTest, LibraryErrorsAreNeverDeselected) {
  CodeSelection selection;
  selection.ignore = {"4"};
  selection.select = {"9"};
  selection.severity = {{4100, Severity::Off}};
  const CheckReport report = Check("x = nothing !\n", selection);
  EXPECT_EQ(Places(report), (std::vector<std::vector<int>>{{5, 5, 4100}}));
}

// A directive whose code is not reported at all (deselected, or not looked for) is no
// fault: it may be there for a run that does report it.
TEST(CodeSelectionTest, UnusedDirectivesOfUnreportedCodesAreNoFault) {
  // `x = 1 !` raises no 7004, so with everything reported this directive would earn a 7053 at row
  // 5, column 31.
  const std::string statements = "# langtool: disable-next-line 7004\nx = 1 !\n";
  EXPECT_EQ(Places(Check(statements, {{}, {"7004"}, {}})),
            (std::vector<std::vector<int>>{{3, 1, 7006}}));
  EXPECT_EQ(Places(Check("# langtool: disable-file 7006\nx = 1 !\n", {}, false)),
            (std::vector<std::vector<int>>{}));
  // The directives' faults are warnings like the others, selected the same way.
  EXPECT_EQ(Places(Check(statements, {{}, {"7053", "7006"}, {}})),
            (std::vector<std::vector<int>>{}));
}

// Analyse and CheckRules get the same text and selection and must report the same places and error
// count, first for the whole text and then after an edit.
TEST(SuppressionDirectives, TheEditorShowsWhatCheckShows) {
  const std::string text = kDeclarations +
                           "# langtool: disable-next-line 7003\nx + 1 !\n"
                           "# langtool: disable 7004\nx <= 100 ? x = 1 !\n# langtool: enable 7004\n"
                           "x <= 100 ? x = 1 !\n# langtool: disable-next-line 3801\n";
  CodeSelection selection;
  // Raising 7006 to an error gives the comparison of error counts something to count, since `idle`
  // is unused.
  selection.severity = {{7006, Severity::Error}};
  CheckOptions options;
  options.selection = selection;
  const CheckReport checked = LanguageFrontend::CheckRules(text, options);
  LanguageFrontend::Analysis analysis = LanguageFrontend::Analyse(text, selection);
  EXPECT_EQ(Places(analysis.report), Places(checked));
  EXPECT_EQ(analysis.report.errors, checked.errors);
  // An edit of one statement keeps the directives in force.
  LanguageFrontend::DocumentText document(text);
  // Edit positions count from zero: {5, 4} to {5, 5} covers the `1` of `x + 1 !` on row 6. Turning
  // it into `x + 2 !` moves no diagnostic, so the earlier `checked` still serves as the expected
  // result.
  ASSERT_TRUE(LanguageFrontend::ApplyEdit(document, analysis, {5, 4}, {5, 5}, "2"));
  EXPECT_EQ(Places(analysis.report), Places(checked));
}

TEST(Fingerprints, FollowTheTextNotTheRow) {
  using LanguageFrontend::TextFingerprint;
  // Blanks at the ends and a carriage return do not count, and a run of blanks or tabs counts as
  // one blank. Blanks are not dropped altogether, though: `x =1 !` differs from `x = 1 !`.
  EXPECT_EQ(TextFingerprint("x = 1 !"), TextFingerprint("  x  =\t1 !\r"));
  EXPECT_NE(TextFingerprint("x = 1 !"), TextFingerprint("x = 2 !"));
  EXPECT_NE(TextFingerprint("x = 1 !"), TextFingerprint("x =1 !"));
  EXPECT_EQ(TextFingerprint("").size(), 16u);
  // The same statement moved down by a row keeps its fingerprint; its neighbour differs.
  const CheckReport before = Check("x + 1 !\nx + 2 !\n");
  // The leading empty line moves the statements from rows 5 and 6 to rows 6 and 7.
  const CheckReport after = Check("\nx + 1 !\nx + 2 !\n");
  ASSERT_EQ(before.diagnostics.size(), 3u);
  ASSERT_EQ(after.diagnostics.size(), 3u);
  // Entries are paired by index: 0 is the 7006 of `idle`, 1 and 2 are the 7003 of the two
  // statements.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(before.diagnostics[i].fingerprint, after.diagnostics[i].fingerprint);
    EXPECT_EQ(before.diagnostics[i].fingerprint.size(), 16u);
  }
  EXPECT_NE(before.diagnostics[1].fingerprint, before.diagnostics[2].fingerprint);
}

}  // namespace
