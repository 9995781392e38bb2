// The editor's text and analysis under series of edits: the text's lines kept without a
// new scan, the places of characters that take two UTF-16 units and of columns past a
// line's end, and edits re-checked once per series, each touched statement once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "frontend/Document.h"

namespace {

using LanguageFrontend::Analyse;
using LanguageFrontend::Analysis;
using LanguageFrontend::ApplyEditText;
using LanguageFrontend::DocumentText;
using LanguageFrontend::EditorPosition;
using LanguageFrontend::PendingChecks;
using LanguageFrontend::Recheck;
using LanguageFrontend::StatementsChecked;

// The parts of an analysis that the editor shows, one line each, so that a difference
// prints as one.
std::vector<std::string> Shown(const Analysis& analysis) {
  std::vector<std::string> out;
  for (const auto& d : analysis.report.diagnostics)
    out.push_back("diagnostic " + std::to_string(d.row) + ":" + std::to_string(d.pos) + " " +
                  std::to_string(d.code));
  for (const auto& o : analysis.occurrences)
    out.push_back("name " + o.name + " " + std::to_string(o.row) + ":" + std::to_string(o.pos) +
                  (o.declaration ? " declared" : ""));
  for (const auto& t : analysis.tokens)
    out.push_back("token " + t.text + " " + std::to_string(t.row) + ":" + std::to_string(t.pos));
  return out;
}

const std::string kHead =
    "[variables]\n"
    "speed\tv_speed\tint32\t[0, 300]\n"
    "alarm\tv_alarm\tint8\t{off = 0, on = 1}\n"
    "[statements]\n";  // statements from line 4

std::string Statements(int count) {
  std::string text = kHead;
  for (int i = 0; i < count; ++i) text += "speed = " + std::to_string(i % 10) + " !\n";
  return text;
}

struct Edit {
  EditorPosition start, end;
  std::string with;
};

// Applies `edits` in order as one series and re-checks once; returns the statements
// that re-check checked.
uint64_t ApplySeries(DocumentText& text, Analysis& analysis, const std::vector<Edit>& edits) {
  PendingChecks pending;
  for (const Edit& edit : edits)
    ApplyEditText(text, analysis, pending, edit.start, edit.end, edit.with);
  const uint64_t before = StatementsChecked();
  Recheck(text, analysis, pending);
  EXPECT_TRUE(pending.Empty());
  return StatementsChecked() - before;
}

TEST(DocumentBatches, ReCheckEachTouchedStatementOncePerSeries) {
  constexpr int kStatements = 400;
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    uint64_t checked;  // statements the re-check checks
  };
  std::vector<Edit> spread, sameRow, declaration, lineBreak;
  // One digit in each of 100 statements, a digit typed 50 times into one, the variable's
  // name in its declaration changed a character at a time, a statement split in two.
  for (int i = 0; i < 100; ++i)
    spread.push_back({{4 + 3 * i, 8}, {4 + 3 * i, 9}, std::to_string((i + 3) % 10)});
  for (int i = 0; i < 50; ++i) sameRow.push_back({{7, 8}, {7, 8}, "1"});
  declaration = {{{1, 0}, {1, 1}, "t"}, {{1, 0}, {1, 1}, "s"}};
  lineBreak = {{{5, 11}, {5, 11}, "\nalarm = of !"}};
  const std::vector<Case> cases = {
      {"edits in 100 statements", spread, 100},
      {"50 edits in one statement", sameRow, 1},
      {"edits of a declaration: the whole text, once", declaration, kStatements},
      {"a line break: the whole text, every line it touches among it", lineBreak, kStatements + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocumentText text(Statements(kStatements));
    Analysis analysis = Analyse(text.Text());
    EXPECT_EQ(ApplySeries(text, analysis, c.edits), c.checked);
    EXPECT_EQ(Shown(analysis), Shown(Analyse(text.Text())));
  }
}

// The statement that a line break splits off is checked as well: its undeclared `of`
// is reported on its own row.
TEST(DocumentBatches, ALineBreakReChecksTheLinesItMakes) {
  DocumentText text(Statements(3));
  Analysis analysis = Analyse(text.Text());
  ApplySeries(text, analysis, {{{5, 11}, {5, 11}, "\nalarm = of !"}});
  bool reported = false;
  for (const auto& d : analysis.report.diagnostics) reported |= d.row == 7 && d.code == 4100;
  EXPECT_TRUE(reported);
}

// After the alias `on` is renamed in its value description, its old uses name nothing
// any more: no occurrence of the old alias is left for references to list.
TEST(DocumentBatches, AnAliasRenamedLeavesNoOccurrenceOfItsOldName) {
  DocumentText text(kHead + "alarm = on !\nalarm = off !\n");
  Analysis analysis = Analyse(text.Text());
  ApplySeries(text, analysis, {{{2, 29}, {2, 31}, "up"}});
  ASSERT_EQ(text.Line(2), "alarm\tv_alarm\tint8\t{off = 0, up = 1}");
  for (const auto& occurrence : analysis.occurrences) EXPECT_NE(occurrence.name, "on");
  EXPECT_EQ(Shown(analysis), Shown(Analyse(text.Text())));
}

// A series of edits applied at once gives the text that applying them one after another
// gives, whichever way the series goes: down the text, up it, or in no order, with line
// breaks (CRLF and lone '\r' among them) typed and removed. Each series is drawn against
// the text the edits before it leave, as a client makes it.
TEST(DocumentBatches, ASeriesAppliedAtOnceIsTheEditsOneAfterAnother) {
  std::mt19937 random(7);
  auto below = [&](int64_t bound) {
    return static_cast<int64_t>(random() % static_cast<uint32_t>(bound));
  };
  const std::vector<std::string> pieces = {"", "x", "ab", "\n", "a\nb", "\r", "\r\n", "\n\n"};
  std::string base;
  for (int line = 0; line < 40; ++line)
    base += "speed = " + std::to_string(line) + (line % 7 == 3 ? " !\r\n" : " !\n");
  for (int series = 0; series < 300; ++series) {
    SCOPED_TRACE(series);
    const int way = series % 3;  // down, up, any
    DocumentText oneByOne(base);
    std::vector<LanguageFrontend::TextEdit> edits;
    int64_t line = way == 1 ? 45 : -1;
    for (int i = 0; i < 12; ++i) {
      int64_t first = 0;
      if (way == 0) first = line + 1 + below(3);
      if (way == 1) first = line - 1 - below(3);
      if (way == 2) first = below(45);
      if (first < 0) break;
      const int64_t last = first + (below(4) == 0 ? 1 : 0);
      const std::string& with = pieces[static_cast<size_t>(below(8))];
      LanguageFrontend::TextEdit edit{{first, below(14)}, {last, below(14)}, with};
      if (way != 2 && first == last && edit.end.character < edit.start.character)
        std::swap(edit.start, edit.end);
      edits.push_back(edit);
      oneByOne.Replace(edit.start, edit.end, edit.text);
      line = way == 0 ? last + static_cast<int64_t>(std::count(with.begin(), with.end(), '\n'))
                      : first;
    }
    DocumentText atOnce(base);
    const Analysis analysis = Analyse(base);
    PendingChecks pending;
    LanguageFrontend::ApplyEdits(atOnce, analysis, pending, edits);
    ASSERT_EQ(atOnce.Text(), oneByOne.Text());
    const DocumentText fresh(atOnce.Text());
    ASSERT_EQ(atOnce.LineCount(), fresh.LineCount());
    for (int64_t l = 0; l < 60; ++l) ASSERT_EQ(atOnce.OffsetOf({l, 3}), fresh.OffsetOf({l, 3}));
  }
}

// The line starts kept through edits are those of the same text indexed afresh, where an
// edit makes or breaks a CRLF pair or a lone '\r' at its edges.
TEST(DocumentBatches, LinesStayThoseOfTheTextIndexedAfresh) {
  struct Case {
    const char* text;
    EditorPosition start, end;
    const char* with;
  };
  const std::vector<Case> cases = {
      {"a\r\nb\r\nc", {0, 1}, {0, 1}, "x"},  // before a CRLF's '\r'
      {"a\rb", {0, 1}, {1, 0}, ""},          // a lone '\r' removed
      {"a\r", {1, 0}, {1, 0}, "\n"},         // a lone '\r' at the end becomes a CRLF
      {"a\rb", {1, 0}, {1, 0}, "\n"},        // a '\n' after a lone '\r'
      {"ab\n", {0, 1}, {0, 1}, "\r"},        // a '\r' inside a row
      {"ab\ncd", {0, 2}, {1, 0}, ""},        // two rows joined
      {"ab\ncd", {0, 0}, {0, 0}, "\n\r\n\r"},
      {"ab", {0, 2}, {0, 2}, "\r"},  // a lone '\r' at the end
      {"a\r\nb", {0, 1}, {1, 0}, "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + std::string(" + ") + c.with);
    DocumentText text(c.text);
    text.Replace(c.start, c.end, c.with);
    const DocumentText fresh(text.Text());
    ASSERT_EQ(text.LineCount(), fresh.LineCount());
    for (size_t row = 0; row < fresh.LineCount(); ++row)
      EXPECT_EQ(text.LineAsRead(row), fresh.LineAsRead(row));
    for (int64_t line = 0; line < 6; ++line)
      for (int64_t character : {0, 1, 9})
        EXPECT_EQ(text.OffsetOf({line, character}), fresh.OffsetOf({line, character}))
            << line << ":" << character;
  }
}

// Columns and UTF-16 units where they part: a column past the end of a CRLF line stays
// before its '\r', a character inside a surrogate pair is taken at the pair's end, and
// the characters of plane 16 (lead byte F4) count two units like any four-byte form.
TEST(DocumentBatches, PositionsCountUtf16UnitsToTheLineEnd) {
  const DocumentText crlf("ab\r\ncd\r\n");
  EXPECT_EQ(crlf.OffsetOf({0, 1000}), 2u);
  EXPECT_EQ(crlf.PlaceOf({0, 1000}).pos, 3);
  const std::string emoji = "\xF0\x9F\x9A\x97";    // U+1F697, two units
  const std::string plane16 = "\xF4\x8F\xBF\xBD";  // U+10FFFD, two units
  const DocumentText wide("a" + emoji + "b" + plane16 + "c\n");
  EXPECT_EQ(wide.OffsetOf({0, 2}), 5u);  // inside the pair: after it
  EXPECT_EQ(wide.OffsetOf({0, 3}), 5u);
  EXPECT_EQ(wide.OffsetOf({0, 4}), 6u);
  EXPECT_EQ(wide.OffsetOf({0, 6}), 10u);
  const std::vector<std::pair<int32_t, int64_t>> columns = {{1, 0}, {2, 1}, {3, 3},
                                                            {4, 4}, {5, 6}, {6, 7}};
  for (const auto& [pos, units] : columns)
    EXPECT_EQ(wide.PositionOf(1, pos).character, units) << pos;
  LanguageFrontend::PositionFinder finder(wide);
  for (auto it = columns.rbegin(); it != columns.rend(); ++it)  // backwards as well
    EXPECT_EQ(finder.PositionOf(1, it->first).character, it->second) << it->first;
}

// A name covers its columns to its last one, and no further; a header row is of the
// section it opens.
TEST(DocumentBatches, NamesEndAtTheirLastColumnAndHeadersOpenTheirSection) {
  const Analysis analysis = Analyse(kHead + "speed = 1 !\n");
  ASSERT_NE(analysis.OccurrenceAt(5, 5), nullptr);  // the `d` of speed
  EXPECT_EQ(analysis.OccurrenceAt(5, 5)->name, "speed");
  EXPECT_EQ(analysis.OccurrenceAt(5, 6), nullptr);
  EXPECT_EQ(analysis.SectionOf(1), LanguageFrontend::Section::Variables);
  EXPECT_EQ(analysis.SectionOf(4), LanguageFrontend::Section::Statements);
  EXPECT_EQ(analysis.SectionOf(3), LanguageFrontend::Section::Variables);
}

}  // namespace
