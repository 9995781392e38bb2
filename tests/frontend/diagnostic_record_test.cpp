// What a diagnostic says beyond its code and place: the extent of the text it is about,
// the declared name it suggests, and the fixes that mend it. The check of a file and the
// editor's document must give the same records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorCodes.h"
#include "frontend/Check.h"
#include "frontend/Document.h"

namespace {

namespace ErrorCode = LanugageV4::ErrorCode;
using LanguageFrontend::Diagnostic;

const std::string kRules =
    "[variables]\n"
    "speed\tv_speed\tint32\t[0, 300]\n"  // row 2
    "1st\tv_first\tint8\t\n"             // row 3: refused name, the whole cell
    "[statements]\n"
    "speed = spede + 1 !\n"     // row 5: undeclared, suggests speed
    "speed = 1\n"               // row 6: no terminator
    "speed = 1 \n"              // row 7: no terminator after a blank
    "speed = gear !\n"          // row 8: undeclared, nothing near it
    "speed = -5000000000 !\n";  // row 9: a number the library reads only as (0 - N)

struct Expected {
  int32_t row;
  int32_t code;
  int32_t pos;
  int32_t endPos;
  std::string suggestion;
  std::vector<LanguageFrontend::Fix> fixes;
};

const Diagnostic* Find(const std::vector<Diagnostic>& diagnostics, int32_t row, int32_t code) {
  for (const Diagnostic& d : diagnostics)
    if (d.row == row && d.code == code) return &d;
  return nullptr;
}

TEST(FrontendDiagnosticRecord, ExtentSuggestionAndFixes) {
  const std::vector<Expected> expected = {
      {3, ErrorCode::kVariableNameBreaksNamingRule, 1, 4, "", {}},
      {5,
       ErrorCode::kUndeclaredIdentifier,
       9,
       14,
       "speed",
       {{"Replace `spede` by `speed`", 5, 9, 14, "speed"}}},
      {6, ErrorCode::kTerminatorExpected, 10, 10, "", {{"Add the missing `!`", 6, 10, 10, " !"}}},
      {7, ErrorCode::kTerminatorExpected, 11, 11, "", {{"Add the missing `!`", 7, 11, 11, "!"}}},
      {8, ErrorCode::kUndeclaredIdentifier, 9, 13, "", {}},
      {9,
       ErrorCode::kDataOutOfRange,
       9,
       20,
       "",
       {{"Write `-5000000000` as `(0 - 5000000000)`", 9, 9, 20, "(0 - 5000000000)"}}},
  };
  const LanguageFrontend::CheckReport checked = LanguageFrontend::CheckRules(kRules);
  const LanguageFrontend::Analysis opened = LanguageFrontend::Analyse(kRules);
  for (const Expected& want : expected) {
    SCOPED_TRACE("row " + std::to_string(want.row));
    for (const auto* diagnostics : {&checked.diagnostics, &opened.report.diagnostics}) {
      const Diagnostic* d = Find(*diagnostics, want.row, want.code);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->pos, want.pos);
      EXPECT_EQ(d->endPos, want.endPos);
      EXPECT_EQ(d->suggestion, want.suggestion);
      ASSERT_EQ(d->fixes.size(), want.fixes.size());
      for (size_t i = 0; i < want.fixes.size(); ++i) {
        EXPECT_EQ(d->fixes[i].title, want.fixes[i].title);
        EXPECT_EQ(d->fixes[i].row, want.fixes[i].row);
        EXPECT_EQ(d->fixes[i].pos, want.fixes[i].pos);
        EXPECT_EQ(d->fixes[i].endPos, want.fixes[i].endPos);
        EXPECT_EQ(d->fixes[i].replacement, want.fixes[i].replacement);
      }
    }
  }
}

// Every fault that is about a piece of text covers all of it, whichever stage found it:
// a lexeme the lexer could not read, a line the reader refuses, a header or row that is
// faulty as a whole. Only a fault of a place (an empty cell, a missing `!`, a missing
// table) is a point. The check and the editor's document agree.
TEST(FrontendDiagnosticRecord, FaultsCoverTheirText) {
  const std::string head = "[variables]\nspeed\tv_speed\tint32\t\n";
  struct Case {
    const char* name;
    std::string text;
    int32_t row;
    int32_t code;
    int32_t pos;
    int32_t endPos;
  };
  const std::vector<Case> cases = {
      {"a string without its closing quote, up to the last character that is not blank",
       head + "[statements]\nspeed = \"open !  \n", 4, ErrorCode::kUnmatchedDoubleQuote, 9, 16},
      {"a control byte, which starts no lexeme", head + "[statements]\nspeed = 1 \x01 2 !\n", 4,
       ErrorCode::kUnrecognizedTokenType, 11, 12},
      {"a number the library cannot read", head + "[statements]\nspeed = 1x2 !\n", 4,
       ErrorCode::kUnrecognizedTokenType, 9, 12},
      {"a number out of every type's range",
       head + "[statements]\nspeed = 999999999999999999999 !\n", 4, ErrorCode::kDataOutOfRange, 9,
       30},
      {"a line outside any section", "  stray line \t\n" + head + "[statements]\nspeed = 1 !\n", 1,
       ErrorCode::kTxtFileMalformed, 1, 13},
      {"an unknown section's header", head + "[other]\n[statements]\nspeed = 1 !\n", 3,
       ErrorCode::kTxtFileMalformed, 1, 8},
      {"a repeated table's header", head + "[statements]\nspeed = 1 !\n[variables]\n", 5,
       ErrorCode::kVariableTableDuplicated, 1, 12},
      {"an empty statement table's header", head + "[statements]\n", 3,
       ErrorCode::kStatementTableEmpty, 1, 13},
      {"a row of too many cells, across its cells",
       "\xEF\xBB\xBF[variables]\r\nspeed\tv\tint32\t\tx\t\r\n[statements]\r\nspeed = 1 !\r\n", 2,
       ErrorCode::kVariableTableFormatInvalid, 1, 17},
      {"an empty cell is a place", "[variables]\n\tv_speed\tint32\t\n[statements]\nx = 1 !\n", 2,
       ErrorCode::kVariableNameEmpty, 1, 1},
      {"a missing table is a place", "[statements]\nx = 1 !\n", 1, ErrorCode::kVariableTableMissing,
       1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LanguageFrontend::CheckReport checked = LanguageFrontend::CheckRules(c.text);
    const LanguageFrontend::Analysis opened = LanguageFrontend::Analyse(c.text);
    for (const auto* diagnostics : {&checked.diagnostics, &opened.report.diagnostics}) {
      const Diagnostic* d = Find(*diagnostics, c.row, c.code);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->pos, c.pos);
      EXPECT_EQ(d->endPos, c.endPos);
    }
  }
}

}  // namespace
