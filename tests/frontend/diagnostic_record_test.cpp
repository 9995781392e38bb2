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
    "speed = spede + 1 !\n"  // row 5: undeclared, suggests speed
    "speed = 1\n"            // row 6: no terminator
    "speed = 1 \n"           // row 7: no terminator after a blank
    "speed = gear !\n";      // row 8: undeclared, nothing near it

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

}  // namespace
