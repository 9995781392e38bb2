// The formatter: the layout of statements, rows and the other lines, the lines it keeps
// as written, and its promises (a fixed point, the same trees and faults for check) over
// the corpora the project keeps.
#include "frontend/Format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "format_properties.h"
#include "frontend/Check.h"
#include "rule_checker_input.h"

namespace {

namespace fs = std::filesystem;
using LanguageFrontend::FormatRules;
using LanguageFrontend::KeptReason;
using LanguageFrontend::kMaxLineBytes;

struct LayoutCase {
  std::string before;
  std::string after;
};

TEST(FrontendFormat, StatementsGetOneLayout) {
  const std::vector<LayoutCase> cases = {
      {"a=b!", "a = b !"},
      {"x  =  f( a,b )  !", "x = f(a, b) !"},
      {"x=(a+b)*c!", "x = (a + b) * c !"},
      {"x=((a))/ (b)!", "x = ((a)) / (b) !"},
      {"x=f()+g(h(1),2)!", "x = f() + g(h(1), 2) !"},
      // Literals keep their spelling, signs included; a sign is no operator.
      {"x=0x1F+1.50--5!", "x = 0x1F + 1.50 - -5 !"},
      {"x=a-5!", "x = a - 5 !"},
      {"x=(-5)+f(+3,-16)!", "x = (-5) + f(+3, -16) !"},
      {"s=\"a  ,b\t(\"!", "s = \"a  ,b\t(\" !"},
      {"a>1&&b!=2||c<=3?c=1;d=2:c=0!", "a > 1 && b != 2 || c <= 3 ? c = 1 ; d = 2 : c = 0 !"},
      {"a@b=true?c=null!", "a @ b = true ? c = null !"},
      {"\t x=1 ! \t", "x = 1 !"},
      {"速🚗=1!", "速🚗 = 1 !"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.before);
    EXPECT_EQ(FormatRules("[statements]\n" + c.before + "\n").text,
              "[statements]\n" + c.after + "\n");
  }
}

TEST(FrontendFormat, OtherLinesLoseTheirBlanksOnly) {
  const std::vector<LayoutCase> cases = {
      // Cells joined by one tab; empty cells, the tabs that make them, stay.
      {"[variables]\n  x \t v_x\t int8 \t [0, 1]  \n", "[variables]\nx\tv_x\tint8\t[0, 1]\n"},
      {"[constants]\nK\t\tint8\t\n", "[constants]\nK\t\tint8\t\n"},
      {"[functions]\n\tf\n", "[functions]\n\tf\n"},
      {"  [statements]  \n", "[statements]\n"},
      {"  # a note, as written  \t\n", "  # a note, as written\n"},
      // A carriage return bared by the blanks after it would make the line CRLF.
      {"# a note\r\t \t\n", "# a note\n"},
      {"[statements]\n   \n\t\nx=1!\n", "[statements]\n\n\nx = 1 !\n"},
      // The file ends with one line break.
      {"[statements]\nx=1!", "[statements]\nx = 1 !\n"},
      {"[statements]\nx=1!\n\n \n\n", "[statements]\nx = 1 !\n"},
      {"", ""},
      // The line ends stay as they are, line by line, and so does a byte-order mark.
      {"[statements]\r\nx=1!\r\ny=2!", "[statements]\r\nx = 1 !\r\ny = 2 !\r\n"},
      {"[statements]\r\nx=1!\ny=2! \r\n", "[statements]\r\nx = 1 !\ny = 2 !\r\n"},
      {"[statements]\r\nx=1!\r\n  [constants]  ", "[statements]\r\nx = 1 !\r\n[constants]\r\n"},
      {"\xEF\xBB\xBF[statements]\nx=1!\n", "\xEF\xBB\xBF[statements]\nx = 1 !\n"},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.before));
    EXPECT_EQ(FormatRules(c.before).text, c.after);
  }
}

struct KeptCase {
  std::string line;  // in the statement table, row 2
  KeptReason reason;
};

TEST(FrontendFormat, LinesItCannotReadAreKeptAndSaidSo) {
  const std::vector<KeptCase> cases = {
      {"x = (1 +  2 !", KeptReason::NotParsed},
      {"x  =  \"open !", KeptReason::NotParsed},
      {"x = 1  ! y", KeptReason::NotParsed},
      {"x  = 99999999999999999999999 !", KeptReason::NotParsed},
      {"x =  \xFF !  ", KeptReason::NotUtf8},
      {std::string(kMaxLineBytes + 1, 'x'), KeptReason::TooLong},
      // Within the limit as written, beyond it once every operator gets its blanks.
      {"x=" +
           [] {
             std::string sum;
             while (sum.size() < kMaxLineBytes - 10) sum += "a+";
             return sum;
           }() +
           "a!",
       KeptReason::WouldBeTooLong},
      // The lexer skips the vertical tab, the line's kind does not: without it the line
      // would be a comment.
      {"\v#x  =  1 !", KeptReason::WouldReadOtherwise},
  };
  for (const KeptCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.line.substr(0, 40)));
    const std::string text = "[statements]\n" + c.line + "\n  y=1!  \n";
    const LanguageFrontend::Formatted formatted = FormatRules(text);
    EXPECT_EQ(formatted.text, "[statements]\n" + c.line + "\ny = 1 !\n");
    ASSERT_EQ(formatted.kept.size(), 1U);
    EXPECT_EQ(formatted.kept[0].row, 2);
    EXPECT_EQ(formatted.kept[0].reason, c.reason);
  }
}

TEST(FrontendFormat, RowsOutsideTheReadTablesAreKept) {
  const std::string text =
      "stray  text \n[variables]\nx\tv_x\tint8\t\n[variables]\n y \t v_y\n[nonsense]\n z \n";
  const LanguageFrontend::Formatted formatted = FormatRules(text);
  EXPECT_EQ(formatted.text, text);
  std::vector<int32_t> rows;
  for (const LanguageFrontend::KeptLine& kept : formatted.kept) {
    EXPECT_EQ(kept.reason, KeptReason::NotInTable);
    rows.push_back(kept.row);
  }
  EXPECT_EQ(rows, (std::vector<int32_t>{1, 5, 7}));
}

// A CRLF break would put the '\r' of the last line, which counts towards the limit,
// over it: the break added is then a plain one, so the line is read as before.
TEST(FrontendFormat, TheAddedBreakNeverTakesALineOverTheLimit) {
  std::string last = "s = \"";
  last += std::string(kMaxLineBytes - last.size() - 3, 'a') + "\" !";
  ASSERT_EQ(last.size(), kMaxLineBytes);
  const std::string text = "[variables]\r\ns\tv_s\tstring\t\r\n[statements]\r\n" + last;
  EXPECT_EQ(FormatRules(text).text, text + "\n");
  EXPECT_EQ(fuzz::FormatPropertyFault(text), "");
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Idempotence, kept lines and check's trees and faults, over every text the project
// keeps as a rule file: the examples, and each fuzz input both as a whole file and below
// the fuzz targets' declarations.
TEST(FrontendFormat, KeepsItsPromisesOverTheCorpora) {
  const fs::path source = LANGUAGE_SOURCE_DIR;
  std::vector<std::pair<std::string, std::string>> texts;
  for (const fs::path& file : FilesIn(source / "examples/rules"))
    texts.emplace_back(file.string(), Slurp(file));
  for (const char* corpus : {"fuzz/corpus/fuzz_rule_checker", "fuzz/corpus/fuzz_format"}) {
    for (const fs::path& file : FilesIn(source / corpus)) {
      const std::string bytes = Slurp(file);
      texts.emplace_back(file.string(), bytes);
      if (!bytes.empty()) texts.emplace_back(file.string() + " read", fuzz::RuleCheckerText(bytes));
    }
  }
  ASSERT_GT(texts.size(), 2U);
  size_t changed = 0;
  for (const auto& [name, text] : texts) {
    EXPECT_EQ(fuzz::FormatPropertyFault(text), "") << name;
    changed += FormatRules(text).text != text;
  }
  // The corpora are mostly not laid out, so the promises were tested on real changes.
  EXPECT_GT(changed, texts.size() / 2);
}

}  // namespace
