// Edits of an open document applied as the language server applies them: the text
// replaced, then each statement an edit stayed inside re-checked, else the whole text
// analysed again. After every change the analysis must be what a fresh analysis of the
// same text gives: diagnostics, tokens, names and layout.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "frontend/Document.h"

namespace {

using LanguageFrontend::Analyse;
using LanguageFrontend::Analysis;
using LanguageFrontend::ApplyEdit;
using LanguageFrontend::DocumentText;
using LanguageFrontend::EditorPosition;

struct Change {
  EditorPosition start, end;
  std::string text;
};

// One didChange with its content changes, handled as the server handles it: the changes
// applied in order to the text as one series, noting the statement rows they touched (or
// the whole text), then the analysis brought up to date once.
void ApplyAsTheServerDoes(DocumentText& text, Analysis& analysis,
                          const std::vector<Change>& changes) {
  LanguageFrontend::PendingChecks pending;
  std::vector<LanguageFrontend::TextEdit> edits;
  for (const Change& change : changes) edits.push_back({change.start, change.end, change.text});
  LanguageFrontend::ApplyEdits(text, analysis, pending, edits);
  LanguageFrontend::Recheck(text, analysis, pending);
}

// ---- the analysis as lines of text, so that a difference prints as one ----

std::string Shown(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out;
}

std::string Place(int32_t row, int32_t pos) {
  return std::to_string(row) + ":" + std::to_string(pos);
}

std::vector<std::string> Lines(const Analysis& a) {
  std::vector<std::string> out;
  out.push_back("errors " + std::to_string(a.report.errors) + ", warnings " +
                std::to_string(a.report.warnings));
  for (const LanguageFrontend::Diagnostic& d : a.report.diagnostics) {
    std::string line = "diagnostic " + Place(d.row, d.pos) + " level " +
                       std::to_string(static_cast<int>(d.level)) + " module " +
                       std::to_string(static_cast<int>(d.module)) + " code " +
                       std::to_string(d.code) + " " + d.message;
    for (const auto& [key, value] : d.keywords) line += " {" + key + ": " + value + "}";
    out.push_back(Shown(line));
  }
  for (const LanguageFrontend::StatementToken& t : a.tokens)
    out.push_back(Shown("token " + Place(t.row, t.pos) + "+" + std::to_string(t.length) + " " +
                        std::to_string(static_cast<int>(t.kind)) + " " + t.text + " " +
                        std::to_string(t.priority)));
  for (const LanguageFrontend::Occurrence& o : a.occurrences)
    out.push_back(Shown("occurrence " + Place(o.row, o.pos) + "+" + std::to_string(o.length) + " " +
                        std::to_string(static_cast<int>(o.kind)) + " " + o.name + " of " +
                        o.variable + (o.declaration ? " declared" : " used")));
  for (const LanguageFrontend::Declaration& d : a.declarations)
    out.push_back(Shown("declaration " + Place(d.row, d.pos) + " " +
                        std::to_string(static_cast<int>(d.kind)) + " " + d.name + " | " + d.type +
                        " | " + d.id + " | " + d.description + " | " + d.parameters + " | " +
                        d.variable + " | " + d.value));
  for (const LanguageFrontend::TableRow& r : a.tableRows) {
    std::string line = "table row " + std::to_string(r.row) + " section " +
                       std::to_string(static_cast<int>(r.section));
    for (const LanguageFrontend::Cell& cell : r.cells)
      line += " [" + std::to_string(cell.pos) + " " + cell.text + "]";
    out.push_back(Shown(line));
  }
  for (const LanguageFrontend::SectionHeader& h : a.headers)
    out.push_back("header " + std::to_string(h.row) + " " +
                  std::to_string(static_cast<int>(h.section)));
  for (const int32_t row : a.commentRows) out.push_back("comment row " + std::to_string(row));
  for (const int32_t row : a.statementRows) out.push_back("statement row " + std::to_string(row));
  return out;
}

// The first line where the edited analysis and the fresh one part, or "" when none does.
std::string FirstDifference(const Analysis& edited, const Analysis& fresh) {
  const std::vector<std::string> a = Lines(edited);
  const std::vector<std::string> b = Lines(fresh);
  for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
    const std::string left = i < a.size() ? a[i] : "(nothing)";
    const std::string right = i < b.size() ? b[i] : "(nothing)";
    if (left != right) return "edited: " + left + "\n fresh: " + right;
  }
  return "";
}

// ---- generated rule texts and edits ----

const char* const kVariables[] = {
    "speed\tv_speed\tint32\t[0, 300]",
    "lamp\tv_lamp\tint8\t{off = 0, on = 1}",
    "mode\tv_mode\tint8\t{idle = 0, drive = 1, on = 2}",
    "ratio\tv_ratio\tfloat\t",
    "速度\tv_w\tint32\t[0, 10]",
    "🚗\tv_car\tbool\t",
    "label\tv_label\tstring\t",
    "speed\tv_again\tint8\t",  // a name declared twice
    "gear\tv_gear\tint9\t",    // a type that does not exist
};
const char* const kConstants[] = {"K\tint32\t5", "LIMIT\tfloat\t1.5", "on\tint8\t1"};
const char* const kFunctions[] = {
    "max\tf_max\tint32,int32\tint32\t",
    "max\tf_max3\tint32,int32,int32\tint32\t",
    "clamp\tf_c\tint8\tint8\t{1, 2}",
    "lamp\tf_l\tint8\tvoid\t",
};
// Operands: declared names and aliases, misspelt ones, literals, calls and brackets.
const char* const kNames[] = {"speed", "lamp", "mode", "ratio", "速度",  "🚗",    "label", "K",
                              "LIMIT", "on",   "off",  "idle",  "drive", "sped", "lmp",   "gear"};
const char* const kLiterals[] = {"0",   "1",    "2",    "300",   "301", "-1",
                                 "1.5", "0x10", "true", "\"a\"", "1e3"};
const char* const kCalls[] = {"max(speed, 1)", "max(1, 2, K)", "max(1)",      "clamp(3)",
                              "clamp(1)",      "maks(1, 2)",   "(speed + 1)", "((lamp)"};
const char* const kOperators[] = {"+", "-",  "*",  "/",  "==", "!=", "<",
                                  ">", "<=", ">=", "&&", "||", "&",  "|"};
const char* const kTargets[] = {"speed", "lamp", "mode", "ratio", "速度", "K", "sped", "🚗"};
// What typing adds, a character or a piece at a time.
const char* const kTyped[] = {"s", "p", "e", "d", "l",  "a",  "m", "o", "n", "K",     "1",   "0",
                              "5", ".", " ", " ", "\t", "=",  "+", "-", "*", "/",     "<",   ">",
                              "&", "|", "!", "?", ":",  ";",  "@", "(", ")", ",",     "\"",  "#",
                              "[", "]", "{", "}", "速", "度", "🚗", "x", "é", "speed", " = ", " !"};
const char* const kWords[] = {"speed", "lamp = on",    "max(speed, 2)", "速度 + 1", "🚗 = true",
                              "drive", "[statements]", "# note",        "sped",     "LIMIT"};

class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  size_t Below(size_t n) { return n == 0 ? 0 : random_() % n; }
  bool OneIn(size_t n) { return Below(n) == 0; }
  template <size_t N>
  const char* Any(const char* const (&items)[N]) {
    return items[Below(N)];
  }

  const char* Operand() {
    const size_t pick = Below(8);
    return pick < 4 ? Any(kNames) : pick < 7 ? Any(kLiterals) : Any(kCalls);
  }

  // Each draw is a statement of its own: the operands of + may be evaluated in any
  // order, and the texts must not depend on the compiler's choice.
  std::string Expression() {
    std::string out = Operand();
    for (size_t n = Below(3); n > 0; --n) {
      out += std::string(" ") + Any(kOperators) + " ";
      out += Operand();
    }
    return out;
  }

  std::string Assignment() {
    std::string out = std::string(Any(kTargets)) + " = ";
    return out + Expression();
  }

  std::string Statement() {
    std::string out;
    switch (Below(6)) {
      case 0:
        out = Expression() + " ? ";
        out += Assignment() + " : ";
        out += Assignment();
        break;
      case 1:
        out = Assignment() + " ; ";
        out += Assignment();
        break;
      case 2:
        out = Expression();  // no effect, or no statement at all
        break;
      default:
        out = Assignment();
        break;
    }
    if (!OneIn(6)) out += " !";
    if (OneIn(8)) out = "  " + out;
    return out;
  }

  std::string Table(const char* header, const char* const* rows, size_t count) {
    std::string out = std::string(header) + "\n";
    for (size_t n = 1 + Below(4); n > 0; --n) {
      if (OneIn(8)) out += OneIn(2) ? "# row note\n" : "\n";
      out += std::string(rows[Below(count)]) + "\n";
    }
    return out;
  }

  std::string RuleText() {
    std::vector<std::string> tables;
    tables.push_back(Table("[variables]", kVariables, std::size(kVariables)));
    if (!OneIn(3)) tables.push_back(Table("[constants]", kConstants, std::size(kConstants)));
    if (!OneIn(3)) tables.push_back(Table("[functions]", kFunctions, std::size(kFunctions)));
    std::string statements = "[statements]\n";
    for (size_t n = 1 + Below(6); n > 0; --n) {
      if (OneIn(10)) statements += "# a comment\n";
      statements += Statement() + "\n";
    }
    // The statement table mostly last, sometimes between the others.
    tables.insert(tables.end() - static_cast<std::ptrdiff_t>(OneIn(4) ? Below(tables.size()) : 0),
                  statements);
    std::string text = OneIn(4) ? "# rules\n" : "";
    for (const std::string& table : tables) text += table;
    if (OneIn(6)) {  // CRLF line ends
      std::string crlf;
      for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
      text = crlf;
    }
    return text;
  }

  // UTF-16 columns where a character starts, and the line's end.
  static std::vector<int64_t> Boundaries(const std::string& line) {
    std::vector<int64_t> out = {0};
    for (size_t i = 0; i < line.size();) {
      const auto lead = static_cast<unsigned char>(line[i]);
      const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      out.push_back(out.back() + (bytes == 4 ? 2 : 1));
      i += bytes;
    }
    return out;
  }

  // A column of `line`: mostly where a character starts, sometimes any unit (inside a
  // surrogate pair) or past the line's end.
  int64_t Column(const std::string& line) {
    const std::vector<int64_t> bounds = Boundaries(line);
    if (OneIn(12)) return static_cast<int64_t>(Below(static_cast<size_t>(bounds.back()) + 4));
    return bounds[Below(bounds.size())];
  }

  // The line an edit goes to: mostly a statement, else a table row or any line.
  size_t Line(const DocumentText& text, const Analysis& fresh) {
    const size_t pick = Below(10);
    if (pick < 6 && !fresh.statementRows.empty())
      return static_cast<size_t>(fresh.statementRows[Below(fresh.statementRows.size())] - 1);
    if (pick < 8 && !fresh.tableRows.empty())
      return static_cast<size_t>(fresh.tableRows[Below(fresh.tableRows.size())].row - 1);
    return Below(text.LineCount() + (OneIn(20) ? 2 : 0));
  }

  std::string Typed() {
    std::string out;
    for (size_t n = 1 + Below(3); n > 0; --n) out += Any(kTyped);
    return out;
  }

  // One change of the text.
  Change One(const DocumentText& text, const Analysis& fresh) {
    const size_t index = Line(text, fresh);
    const auto line = static_cast<int64_t>(index);
    const std::string content = text.Line(index);
    const int64_t end = Boundaries(content).back();
    const std::string lineBreak = text.Text().find("\r\n") != std::string::npos ? "\r\n" : "\n";
    switch (Below(12)) {
      case 0:
      case 1:
      case 2: {  // characters inserted, deleted or replaced inside the line
        const int64_t from = Column(content);
        const int64_t to = OneIn(3) ? from : Column(content);
        return {{line, from}, {line, to}, OneIn(4) ? "" : Typed()};
      }
      case 3:  // a line added before this one
        return {{line, 0},
                {line, 0},
                (OneIn(3) ? std::string(Any(kVariables)) : Statement()) + lineBreak};
      case 4:  // a line added after this one
        return {{line, end}, {line, end}, lineBreak + Statement()};
      case 5:  // the line removed
        return {{line, 0}, {line + 1, 0}, ""};
      case 6: {  // the line made a comment, or its mark taken away
        if (content.find('#') != std::string::npos) {
          const auto mark = static_cast<int64_t>(content.find('#'));
          return {{line, mark}, {line, mark + 1}, ""};
        }
        const int64_t at =
            static_cast<int64_t>(content.find_first_not_of(" \t") == std::string::npos
                                     ? 0
                                     : content.find_first_not_of(" \t"));
        return {{line, OneIn(3) ? at : 0}, {line, OneIn(3) ? at : 0}, OneIn(2) ? "#" : "# "};
      }
      case 7:  // the line broken in two
        return {{line, Column(content)}, {line, Column(content)}, OneIn(4) ? "\n" : lineBreak};
      case 8:  // the line joined to the next
        return {{line, end}, {line + 1, 0}, OneIn(4) ? " " : ""};
      case 9: {  // a range over several lines
        const int64_t last = line + 1 + static_cast<int64_t>(Below(3));
        return {{line, Column(content)},
                {last, static_cast<int64_t>(Below(8))},
                OneIn(2) ? "" : Typed()};
      }
      case 10:  // the line's whole content replaced
        return {{line, 0}, {line, end}, OneIn(3) ? std::string(Any(kWords)) : Statement()};
      default:  // the end before the start, which the document takes in either order
        return {{line, Column(content)}, {line, 0}, Typed()};
    }
  }

 private:
  std::mt19937 random_;
};

// A series of didChange messages: mostly one change each, sometimes several in one
// message, and sometimes a word typed or erased one character per message, as an
// editor sends a user's keystrokes.
std::vector<std::vector<Change>> Messages(Generator& g, const DocumentText& text,
                                          const Analysis& fresh) {
  std::vector<std::vector<Change>> messages;
  if (g.OneIn(5) && !fresh.statementRows.empty()) {
    const auto line =
        static_cast<int64_t>(fresh.statementRows[g.Below(fresh.statementRows.size())] - 1);
    const std::string content = text.Line(static_cast<size_t>(line));
    const std::vector<int64_t> bounds = Generator::Boundaries(content);
    size_t at = g.Below(bounds.size());
    if (g.OneIn(3)) {  // backspace, one character at a time
      for (size_t n = 1 + g.Below(6); n > 0 && at > 0; --n, --at)
        messages.push_back({{{line, bounds[at - 1]}, {line, bounds[at]}, ""}});
      return messages;
    }
    int64_t cursor = bounds[at];
    const std::string word = g.Any(kWords);
    for (size_t i = 0; i < word.size();) {
      const auto lead = static_cast<unsigned char>(word[i]);
      const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      messages.push_back({{{line, cursor}, {line, cursor}, word.substr(i, bytes)}});
      cursor += bytes == 4 ? 2 : 1;
      i += bytes;
    }
    return messages;
  }
  // Later changes of one message are made against the text the earlier ones leave.
  DocumentText scratch = text;
  std::vector<Change> changes;
  for (size_t n = g.OneIn(5) ? 2 + g.Below(2) : 1; n > 0; --n) {
    changes.push_back(g.One(scratch, fresh));
    scratch.Replace(changes.back().start, changes.back().end, changes.back().text);
  }
  messages.push_back(changes);
  return messages;
}

std::string Described(const std::vector<Change>& changes) {
  std::string out;
  for (const Change& c : changes)
    out += " (" + std::to_string(c.start.line) + ":" + std::to_string(c.start.character) + "-" +
           std::to_string(c.end.line) + ":" + std::to_string(c.end.character) + " \"" +
           Shown(c.text) + "\")";
  return out;
}

TEST(DocumentEdits, EveryEditEndsAsAFreshAnalysisOfItsText) {
  constexpr uint32_t kSeed = 20260102;
  constexpr int kDocuments = 60;
  constexpr int kMessagesPerDocument = 60;
  Generator g(kSeed);
  int differences = 0;
  for (int document = 0; document < kDocuments && differences < 3; ++document) {
    DocumentText text(g.RuleText());
    Analysis analysis = Analyse(text.Text());
    Analysis fresh = Analyse(text.Text());
    for (int sent = 0; sent < kMessagesPerDocument;) {
      bool parted = false;
      for (const std::vector<Change>& message : Messages(g, text, fresh)) {
        const std::string before = text.Text();
        ApplyAsTheServerDoes(text, analysis, message);
        fresh = Analyse(text.Text());
        ++sent;
        const std::string difference = FirstDifference(analysis, fresh);
        if (difference.empty()) continue;
        ADD_FAILURE() << "document " << document << ", message " << sent << ": \"" << Shown(before)
                      << "\" changed by" << Described(message) << " to \"" << Shown(text.Text())
                      << "\"\n"
                      << difference;
        parted = true;
        break;
      }
      if (parted) {
        ++differences;
        break;
      }
    }
  }
}

// Replaces the whole of line `line` (from 0) by `with`, as one change.
void ReplaceLine(DocumentText& text, Analysis& analysis, int64_t line, const std::string& with) {
  const auto end =
      static_cast<int64_t>(Generator::Boundaries(text.Line(static_cast<size_t>(line))).back());
  ApplyAsTheServerDoes(text, analysis, {{{line, 0}, {line, end}, with}});
}

// A lone \r ends the editor's line but not the reader's row: past a comment that holds
// one, the editor's lines run one ahead of the rows, and an edit there still reaches its
// row the short way.
TEST(DocumentEdits, EditsPastALoneCarriageReturnReachTheirRow) {
  DocumentText text("[variables]\nx\tid_x\tint8\t\n[statements]\n# a\rb\nx = 2 !\n");
  Analysis analysis = Analyse(text.Text());
  // Editor line 5 is row 5: its `2` becomes `gear`.
  EXPECT_TRUE(ApplyEdit(text, analysis, {5, 4}, {5, 5}, "gear"));
  EXPECT_EQ(text.Text(), "[variables]\nx\tid_x\tint8\t\n[statements]\n# a\rb\nx = gear !\n");
  const Analysis fresh = Analyse(text.Text());
  EXPECT_EQ(FirstDifference(analysis, fresh), "");
  ASSERT_EQ(fresh.report.diagnostics.size(), 1U);
  EXPECT_EQ(fresh.report.diagnostics[0].row, 5);
  const EditorPosition shown = text.PositionOf(5, fresh.report.diagnostics[0].pos);
  EXPECT_EQ(shown.line, 5);
  EXPECT_EQ(shown.character, 4);
  EXPECT_EQ(text.PlaceOf(shown).row, 5);
}

// The reader's column 1 of the first row comes after a byte-order mark, which the editor
// counts as the first character of line 0.
TEST(DocumentEdits, PlacesOfTheFirstRowStartAfterAByteOrderMark) {
  const DocumentText text("\xEF\xBB\xBF[statements]\nx = 1\n");
  EXPECT_EQ(text.PositionOf(1, 1).character, 1);
  EXPECT_EQ(text.PositionOf(1, 13).character, 13);
  EXPECT_EQ(text.PlaceOf({0, 1}).pos, 1);
  EXPECT_EQ(text.PlaceOf({0, 0}).pos, 1);  // the mark itself stands before column 1
  EXPECT_EQ(text.PlaceOf({0, 5}).pos, 5);
  EXPECT_EQ(text.PositionOf(2, 3).character, 2);
}

// The statement checks look up a "did you mean" for each distinct undeclared name only
// while the look-ups have compared fewer than ten million pairs of names. A fresh analysis
// counts the pairs of its own text, an edited one every name typed since the document
// opened: once that bound is reached, an edit is analysed afresh, so that the editor never
// withholds a suggestion a fresh open makes. Here 2,000 declarations and 5,500 distinct
// undeclared names typed over 11 edits of one statement reach the bound; the last edit's
// misspelling must still get `v1`.
TEST(DocumentEdits, SuggestionsAfterALongSessionAreThoseOfAFreshAnalysis) {
  std::string rules = "[variables]\n";
  for (int i = 0; i < 2000; ++i)
    rules += "v" + std::to_string(i) + "\tid" + std::to_string(i) + "\tint32\t\n";
  rules += "[statements]\nv0 = 1 !\n";
  DocumentText text(rules);
  Analysis analysis = Analyse(text.Text());
  const int64_t statement = 2002;  // from 0, after the header and the rows
  // A name too long to be given a suggestion still counts against the budget, but is
  // compared with nothing, so using the budget up costs little time.
  const std::string longName(65, 'q');
  for (int edit = 0; edit < 11; ++edit) {
    std::string line = "v0 = 0";
    for (int i = 0; i < 500; ++i) line += " + " + longName + std::to_string(edit * 500 + i);
    ReplaceLine(text, analysis, statement, line + " !");
  }
  ReplaceLine(text, analysis, statement, "v0 = v1x !");
  const Analysis fresh = Analyse(text.Text());
  std::string suggested;
  for (const LanguageFrontend::Diagnostic& d : fresh.report.diagnostics)
    if (d.row == statement + 1 && d.keywords.count("did you mean") != 0)
      suggested = d.keywords.at("did you mean");
  EXPECT_EQ(suggested, "v1");
  EXPECT_EQ(FirstDifference(analysis, fresh), "");
}

}  // namespace
