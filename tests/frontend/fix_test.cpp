// Fixes made in a text: which of a report's fixes can be made together, and where each
// lands in the text, with its line breaks, byte-order mark and wide characters.
#include "frontend/Fix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/Check.h"

namespace {

using LanguageFrontend::ApplyFixes;
using LanguageFrontend::ChooseFixes;
using LanguageFrontend::Diagnostic;
using LanguageFrontend::Fix;

// Rows and columns count from 1 and endPos is exclusive, so 5 to 10 covers the five letters of
// `alarn` in `x = alarn !`. Equal columns make a pure insertion.
Fix Edit(int32_t row, int32_t pos, int32_t endPos, const std::string& replacement) {
  return {"", row, pos, endPos, replacement};
}

// Each case checks both the resulting text and how many fixes were made, so a refused fix must
// leave its text alone and be missing from the count.
TEST(FrontendFix, EachFixLandsWhereItsRowAndColumnsSay) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<Fix> fixes;
    std::string fixed;
    size_t made;
  };
  // Columns are counted within the row, without its line break or a leading byte-order mark. `x =
  // 1` has five characters, so column 6 may take an insertion while column 8 is refused. A
  // character outside the 16-bit range counts as one column, which is why 6 to 8 covers both the
  // emoji and the `x` after it. Fixes are taken in the order given: once 4 to 5 is made, 2 to 3
  // lies behind it and is left out.
  const std::vector<Case> cases = {
      {"a name replaced", "a\nx = alarn !\n", {Edit(2, 5, 10, "alarm")}, "a\nx = alarm !\n", 1},
      {"an insertion before a CRLF break",
       "a\r\nx = 1\r\nb\r\n",
       {Edit(2, 6, 6, " !")},
       "a\r\nx = 1 !\r\nb\r\n",
       1},
      {"an insertion at the end of a last line without a break",
       "a\nx = 1",
       {Edit(2, 6, 6, " !")},
       "a\nx = 1 !",
       1},
      {"columns after a byte-order mark",
       "\xEF\xBB\xBFx = 1\n",
       {Edit(1, 1, 2, "y")},
       "\xEF\xBB\xBFy = 1\n",
       1},
      {"columns count characters, not bytes",
       "\xE9\x80\x9F\xE5\xBA\xA6 = \xF0\x9F\x9A\x99x\n",
       {Edit(1, 6, 8, "ab")},
       "\xE9\x80\x9F\xE5\xBA\xA6 = ab\n",
       1},
      {"two fixes of one row, the second right after the first",
       "x = alarn\n",
       {Edit(1, 5, 10, "alarm"), Edit(1, 10, 10, " !")},
       "x = alarm !\n",
       2},
      {"fixes of several rows",
       "p\nq\nr\n",
       {Edit(1, 1, 2, "P"), Edit(3, 2, 2, "!")},
       "P\nq\nr!\n",
       2},
      {"a column past the row's end", "x = 1\n", {Edit(1, 8, 8, "!")}, "x = 1\n", 0},
      {"a column that would reach into the CRLF break",
       "x\r\ny\r\n",
       {Edit(1, 2, 3, "")},
       "x\r\ny\r\n",
       0},
      {"a row past the text's end", "x\n", {Edit(3, 1, 1, "!")}, "x\n", 0},
      {"a fix out of order, behind the one made before it",
       "abcdef\n",
       {Edit(1, 4, 5, "D"), Edit(1, 2, 3, "B")},
       "abcDef\n",
       1},
      {"a fix without a column", "x\n", {Edit(1, 0, 0, "!")}, "x\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that the count belongs to this case alone.
    std::vector<Fix> made;
    EXPECT_EQ(ApplyFixes(c.text, c.fixes, &made), c.fixed);
    EXPECT_EQ(made.size(), c.made);
  }
}

// Only the fixes are filled in, so a choice can depend on nothing but their places and the order
// of the diagnostics.
Diagnostic WithFixes(std::vector<Fix> fixes) {
  Diagnostic d;
  d.fixes = std::move(fixes);
  return d;
}

// Every fix ends in a blank, the last one too, so expected strings do as well: inserting ` !` at
// column 4 reads `1:4-4= ! `. No fixes give an empty string.
std::string Places(const std::vector<Fix>& fixes) {
  std::string out;
  for (const Fix& fix : fixes)
    out += std::to_string(fix.row) + ":" + std::to_string(fix.pos) + "-" +
           std::to_string(fix.endPos) + "=" + fix.replacement + " ";
  return out;
}

TEST(FrontendFix, ChoosesFixesThatCanBeMadeTogether) {
  struct Case {
    const char* name;
    std::vector<Diagnostic> diagnostics;
    std::string chosen;
  };
  // Exclusive ends decide what collides: 5 to 10 and an insertion at 10 only touch, while 1 to 6
  // and 3 to 4 overlap and the earlier start wins. Of two different insertions at one column, the
  // one reported first stays.
  const std::vector<Case> cases = {
      {"in text order, whatever the report's order",
       {WithFixes({Edit(2, 1, 2, "b")}), WithFixes({Edit(1, 5, 6, "a")}),
        WithFixes({Edit(1, 1, 2, "c")})},
       "1:1-2=c 1:5-6=a 2:1-2=b "},
      {"a diagnostic's first fix only",
       {WithFixes({Edit(1, 1, 2, "a"), Edit(1, 3, 4, "b")})},
       "1:1-2=a "},
      {"diagnostics without fixes offer none", {Diagnostic{}, WithFixes({})}, ""},
      {"the same edit of two diagnostics once",
       {WithFixes({Edit(1, 4, 4, " !")}), WithFixes({Edit(1, 4, 4, " !")})},
       "1:4-4= ! "},
      {"an overlapping fix left for later",
       {WithFixes({Edit(1, 1, 6, "alarm")}), WithFixes({Edit(1, 3, 4, "x")})},
       "1:1-6=alarm "},
      {"two different insertions at one place: the first",
       {WithFixes({Edit(1, 4, 4, "!")}), WithFixes({Edit(1, 4, 4, " !")})},
       "1:4-4=! "},
      {"fixes that touch are both made",
       {WithFixes({Edit(1, 5, 10, "alarm")}), WithFixes({Edit(1, 10, 10, " !")})},
       "1:5-10=alarm 1:10-10= ! "},
  };
  // Comparing one string checks the selection and its order together.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Places(ChooseFixes(c.diagnostics)), c.chosen);
  }
}

// The fixes a check offers, all made at once, mend what they are for and nothing else.
TEST(FrontendFix, ChecksFixesMendTheirFaults) {
  // Row 6 needs two fixes at once, row 7 lacks its end mark after a trailing blank, and row 8 has
  // a fault with no fix to offer.
  const std::string rules =
      "[variables]\r\n"
      "speed\tv_speed\tint32\t[0, 300]\r\n"
      "[functions]\r\n"
      "clamp\tf_clamp\tint32\tint32\t[0, 100]\r\n"
      "[statements]\r\n"
      "speed = spede + clamq(1) !\r\n"
      "speed = 1 \r\n"
      "speed = gear !\r\n";
  const LanguageFrontend::CheckReport before = LanguageFrontend::CheckRules(rules);
  // The chosen fixes come in text order, which ApplyFixes relies on, and their columns all refer
  // to the text before any change.
  const std::string fixed = ApplyFixes(rules, ChooseFixes(before.diagnostics));
  EXPECT_EQ(fixed,
            "[variables]\r\n"
            "speed\tv_speed\tint32\t[0, 300]\r\n"
            "[functions]\r\n"
            "clamp\tf_clamp\tint32\tint32\t[0, 100]\r\n"
            "[statements]\r\n"
            "speed = speed + clamp(1) !\r\n"
            "speed = 1 !\r\n"
            "speed = gear !\r\n");
  const LanguageFrontend::CheckReport after = LanguageFrontend::CheckRules(fixed);
  // Stops the test here on another count, since the next line reads the first element.
  ASSERT_EQ(after.diagnostics.size(), 1u);
  EXPECT_EQ(after.diagnostics[0].row, 8);  // `gear` is like no declared name
  EXPECT_TRUE(ChooseFixes(after.diagnostics).empty());
}

}  // namespace
