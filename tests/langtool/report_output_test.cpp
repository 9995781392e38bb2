// The printed report: how odd bytes are escaped, and the pieces WriteReport hands on in
// place of one whole text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Langtool.h"

namespace {

// Each kind of byte the escaping tells apart, in the text form and as a JSON string; the
// fast path over plain runs must stop at every one of them.
TEST(LangtoolReportOutput, OddBytesAreEscaped) {
  struct Case {
    std::string text;
    std::string printable;
    std::string json;
  };
  const std::vector<Case> cases = {
      {"", "", R"("")"},
      {"plain x = 1 !", "plain x = 1 !", R"("plain x = 1 !")"},
      {R"(a"b\c)", R"(a"b\c)", R"("a\"b\\c")"},
      {std::string("\x01\t\n\x1F\x7F~", 6), R"(\x01\x09\x0A\x1F\x7F~)",
       R"("\\x01\\x09\\x0A\\x1F\\x7F~")"},
      {std::string("nul\0end", 7), R"(nul\x00end)", R"("nul\\x00end")"},
      {"中文 😀 é", "中文 😀 é", R"("中文 😀 é")"},
      // Not UTF-8: a stray continuation byte, an overlong slash, a surrogate, a sequence
      // cut short before a plain byte and at the end, a lead byte above U+10FFFF.
      {"\x80", R"(\x80)", R"("\\x80")"},
      {"\xC0\xAF", R"(\xC0\xAF)", R"("\\xC0\\xAF")"},
      {"\xED\xA0\x80", R"(\xED\xA0\x80)", R"("\\xED\\xA0\\x80")"},
      {"\xE4\xB8"
       "a\xE4\xB8",
       R"(\xE4\xB8a\xE4\xB8)", R"("\\xE4\\xB8a\\xE4\\xB8")"},
      {"\xF5\x80\x80\x80", R"(\xF5\x80\x80\x80)", R"("\\xF5\\x80\\x80\\x80")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printable);
    EXPECT_EQ(langtool::Printable(c.text), c.printable);
    EXPECT_EQ(langtool::JsonString(c.text), c.json);
    // The appending forms add to what is there.
    std::string out = "x\x01";
    langtool::AppendPrintable(out, c.text);
    langtool::AppendJsonString(out, c.text);
    EXPECT_EQ(out, "x\x01" + c.printable + c.json);
  }
}

// A report many pieces long, with faults between the explained statements: joined, the
// pieces are FormatReport's text in each format, and none of them is empty.
TEST(LangtoolReportOutput, WrittenPiecesJoinToTheFormattedReport) {
  std::string rules = "[variables]\nx\tv_x\tint32\t[0, 100]\n[statements]\n";
  // Enough faults that a format without explanations (github) is handed on in pieces too.
  for (int i = 0; i < 3000; ++i)
    rules += i % 5 == 2 ? "x = y !\n" : "x > 1 && (x < 5 || x == 7) ? x = 1 : x = 2 !\n";
  langtool::CheckOptions options;
  options.explain = true;
  const langtool::CheckReport report = langtool::CheckRules(rules, options);
  ASSERT_GT(report.errors, 0);
  for (const langtool::OutputFormat& row : langtool::OutputFormats()) {
    if (row.gathers) continue;
    for (bool color : {false, true}) {
      if (color && !row.colours) continue;
      SCOPED_TRACE(std::string(row.name) + (color ? " in colour" : ""));
      const langtool::OutputStyle style{color};
      std::vector<std::string> pieces;
      langtool::WriteReport("odd \"name\".rules", report, row.id, style,
                            [&](const std::string& piece) { pieces.push_back(piece); });
      ASSERT_GT(pieces.size(), 1u);
      std::string joined;
      for (const std::string& piece : pieces) {
        EXPECT_FALSE(piece.empty());
        joined += piece;
      }
      EXPECT_EQ(joined, langtool::FormatReport("odd \"name\".rules", report, row.id, style));
    }
  }
  // A clean file without explanations writes nothing at all in the line formats.
  const langtool::CheckReport clean =
      langtool::CheckRules("[variables]\nx\tv_x\tint32\t\n[statements]\nx = 1 !\n");
  ASSERT_TRUE(clean.diagnostics.empty());
  for (langtool::Format format : {langtool::Format::Text, langtool::Format::Json}) {
    size_t writes = 0;
    langtool::WriteReport("f", clean, format, {}, [&](const std::string&) { ++writes; });
    EXPECT_EQ(writes, 0u);
  }
}

// A check that fills only the forms a format's row names gives that format's text as a
// check that fills them all, faults, calls, conditions too big to distribute included.
TEST(LangtoolReportOutput, EachFormatPrintsTheSameFromItsOwnForms) {
  std::string rules =
      "[variables]\nx\tv_x\tint32\t[0, 100]\ny\tv_y\tint8\t{off = 0, on = 1}\n"
      "[functions]\nf\tv_f\tint32,int32\tint32\t\n[statements]\n"
      "x > 1 && (y == on || x < 5) ? x = f(x, 7) ; y = off : x = x * 2 !\n"
      "x = (x + 1) / 4 - f(1, 2) !\n"
      "x = (x + 1 !\n"
      "z = 1 !\n";
  std::string wide = "x > 0";
  for (int i = 0; i < 9; ++i) wide += " && (x == " + std::to_string(i) + " || y == on)";
  rules += wide + " ? x = 1 !\n";
  langtool::CheckOptions all;
  all.explain = true;
  const langtool::CheckReport full = langtool::CheckRules(rules, all);
  ASSERT_GT(full.errors, 0);
  ASSERT_EQ(full.explanations.size(), 5u);
  for (const langtool::OutputFormat& row : langtool::OutputFormats()) {
    if (row.explains == langtool::ExplainUse::None) continue;
    SCOPED_TRACE(row.name);
    langtool::CheckOptions some = all;
    some.explainForms = row.explainForms;
    const std::string text = langtool::FormatReport("f", full, row.id);
    EXPECT_NE(text.find("x = (x + 1) / 4"), std::string::npos) << text;
    EXPECT_EQ(langtool::FormatReport("f", langtool::CheckRules(rules, some), row.id), text);
  }
}

// A file that could not be read, in each format: a line of its own (outside any graph in
// DOT), coloured only where the format takes colours; SARIF keeps it for its log.
TEST(LangtoolReportOutput, UnreadableFileInEachFormat) {
  struct Case {
    langtool::Format format;
    bool color;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {langtool::Format::Text, false,
       "gone.rules:1:1: error: 7090 cannot read the file (reason: No such file)\n"},
      {langtool::Format::Text, true,
       "\033[1mgone.rules:1:1:\033[0m \033[1;31merror:\033[0m 7090 cannot read the file "
       "(reason: No such file)\n"},
      {langtool::Format::Json, true,
       R"({"file":"gone.rules","row":1,"pos":1,"level":"error","module":"Global","code":7090,)"
       R"("message":"cannot read the file","keywords":{"reason":"No such file"},)"
       R"("library":{"reason":"No such file"}})"
       "\n"},
      {langtool::Format::Dot, true,
       "// gone.rules:1:1: error: 7090 cannot read the file (reason: No such file)\n"},
      {langtool::Format::Sarif, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(langtool::FormatUnreadable("gone.rules", "No such file", c.format,
                                         langtool::OutputStyle{c.color}),
              c.expected);
  }
}

}  // namespace
