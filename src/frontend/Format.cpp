// The rule-file formatter: each line laid out from what the reader and the lexer read of
// it, or kept as written when they cannot read it.
#include "frontend/Format.h"

#include <string>
#include <string_view>
#include <vector>

#include "Log.h"
#include "LogInfo.h"
#include "Operator.h"
#include "frontend/Check.h"
#include "frontend/RuleFile.h"
#include "frontend/Statement.h"
#include "frontend/Text.h"

namespace LanguageFrontend {

// Literal spellings as views: a comparison then checks the length before any byte.
using namespace std::string_view_literals;

namespace {

using LanugageV4::CCompileLogInfo;
using LanugageV4::CLanguageLogger;
using LanugageV4::CompileLogLevel;
using LanugageV4::COperatorData;
using LanugageV4::CSyntaxTreeNode;

// What the reader reports is check's business; formatting only needs to know that a
// statement did not parse, which the missing tree says.
void Ignore(const std::string&, const CCompileLogInfo*, void*) {}

bool IsOperator(const Lexeme& lexeme, std::string_view spelling) {
  return lexeme.kind == Lexeme::Kind::Operator && lexeme.text == spelling;
}

// What stands between two lexemes of a statement that parsed. In such a statement two
// operands never meet, a name right before `(` is a call, and the terminator is last, so
// the blanks decide nothing the lexer reads: no two operator spellings touch that could
// make a two-character operator, and a sign stays on its number.
std::string_view Between(const Lexeme& before, const Lexeme& after) {
  if (IsOperator(after, ","sv) || IsOperator(after, ")"sv) || IsOperator(before, "("sv))
    return ""sv;
  if (IsOperator(after, "("sv) && before.kind == Lexeme::Kind::Name) return ""sv;
  return " "sv;
}

void LayOutStatement(const std::vector<Lexeme>& lexemes, std::string& out) {
  for (size_t k = 0; k < lexemes.size(); ++k) {
    if (k > 0) out += Between(lexemes[k - 1], lexemes[k]);
    out += lexemes[k].text;
  }
}

void LayOutRow(const std::vector<Cell>& cells, std::string& out) {
  for (size_t k = 0; k < cells.size(); ++k) {
    if (k > 0) out += '\t';
    out += cells[k].text;
  }
}

// A carriage return goes with the blanks: left last before a '\n', it would join the
// break and turn an LF line into a CRLF one.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  const size_t end = text.find_last_not_of(" \t\r");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// The reader's length limit counts the '\r' of a CRLF break.
bool FitsLimit(size_t length, std::string_view lineEnd) {
  return length + (lineEnd == "\r\n"sv ? 1 : 0) <= kMaxLineBytes;
}

// Lays a file out line by line; the reader's rows, statements and headers come in row
// order, so each is met by walking its list once.
class Formatter {
 public:
  explicit Formatter(const std::string& text)
      : logger_("langtool", CompileLogLevel::Debug, &Ignore, nullptr),
        file_(ReadRuleFile(text, logger_, ReadOptions{true})) {}

  Formatted Run() {
    Formatted result;
    std::string& out = result.text;
    out.reserve(SizeHint());
    out += file_.byteOrderMark;
    const size_t last = LastLineKept();
    for (size_t i = 0; i < last; ++i) {
      const SourceLine& line = file_.lines[i];
      std::string_view lineEnd = line.lineEnd;
      if (i + 1 == last && lineEnd.empty()) lineEnd = FinalBreak(i);
      const size_t start = out.size();
      if (!LayOutLine(line, lineEnd, out)) {
        out.resize(start);
        out += line.text;
      }
      out += lineEnd;
    }
    result.kept = std::move(kept_);
    return result;
  }

 private:
  size_t SizeHint() const {
    size_t size = file_.byteOrderMark.size();
    for (const SourceLine& line : file_.lines) size += line.text.size() + line.lineEnd.size();
    return size + size / 8;
  }

  // The lines up to the last that is not blank: blank lines at the end of the file go.
  size_t LastLineKept() const {
    size_t last = file_.lines.size();
    while (last > 0 && ClassifyLine(file_.lines[last - 1].text) == LineKind::Blank) --last;
    return last;
  }

  // The break a last line without one gets: the file's own, unless a CRLF would take the
  // line over the limit (the '\r' counts), which would change how it is read.
  std::string_view FinalBreak(size_t index) const {
    std::string_view style = "\n"sv;
    if (index > 0 && file_.lines[index - 1].lineEnd == "\r\n"sv) style = "\r\n"sv;
    if (style == "\r\n"sv && !FitsLimit(file_.lines[index].text.size(), style)) style = "\n"sv;
    return style;
  }

  // Appends the line's layout; false (with a reason in kept_) to keep it as written.
  bool LayOutLine(const SourceLine& line, std::string_view lineEnd, std::string& out) {
    const int32_t row = line.row;
    if (nextStatement_ < file_.statements.size() && file_.statements[nextStatement_].row == row)
      return LayOutStatementLine(file_.statements[nextStatement_++], lineEnd, out);
    if (nextTableRow_ < file_.tableRows.size() && file_.tableRows[nextTableRow_].row == row) {
      const size_t start = out.size();
      LayOutRow(file_.tableRows[nextTableRow_++].cells, out);
      return Fits(std::string_view(out).substr(start), row, lineEnd);
    }
    // The kind of the line as the reader judged it: with the '\r' of its own CRLF, not of
    // one added at the end of the file.
    std::string_view asRead = line.text;
    if (line.lineEnd == "\r\n"sv) asRead = std::string_view(asRead.data(), asRead.size() + 1);
    switch (ClassifyLine(asRead)) {
      case LineKind::Comment:
        out += WithoutTrailingBlanks(line.text);
        return true;
      case LineKind::Blank:
        return true;
      case LineKind::Header:
        out += TrimmedView(line.text);
        return true;
      case LineKind::TooLong:
        return Keep(row, KeptReason::TooLong);
      case LineKind::NotUtf8:
        return Keep(row, KeptReason::NotUtf8);
      case LineKind::Content:
        break;
    }
    return Keep(row, KeptReason::NotInTable);
  }

  bool LayOutStatementLine(const StatementLine& statement, std::string_view lineEnd,
                           std::string& out) {
    bool parsed = false;
    ReadStatement(statement.text, statement.row, operators_, logger_, lexemes_,
                  [&](CSyntaxTreeNode*) { parsed = true; });
    if (!parsed) return Keep(statement.row, KeptReason::NotParsed);
    const size_t start = out.size();
    LayOutStatement(lexemes_, out);
    return Fits(std::string_view(out).substr(start), statement.row, lineEnd);
  }

  // A laid-out line must be read as the line was: within the limit, and still content.
  // Blanks the lexer skips but the line's kind does not (a vertical tab) can stand before
  // a name that starts with '#', which without them would make a comment.
  bool Fits(std::string_view laidOut, int32_t row, std::string_view lineEnd) {
    if (!FitsLimit(laidOut.size(), lineEnd)) return Keep(row, KeptReason::WouldBeTooLong);
    const size_t first = laidOut.find_first_not_of(" \t");
    const std::string_view trimmed = TrimmedView(laidOut);
    const bool content = first != std::string_view::npos && laidOut[first] != '#' &&
                         !(trimmed.front() == '[' && trimmed.back() == ']');
    return content || Keep(row, KeptReason::WouldReadOtherwise);
  }

  bool Keep(int32_t row, KeptReason reason) {
    kept_.push_back({row, reason});
    return false;
  }

  CLanguageLogger logger_;
  const COperatorData operators_;
  const RuleFile file_;
  size_t nextStatement_ = 0;
  size_t nextTableRow_ = 0;
  std::vector<Lexeme> lexemes_;  // the current statement's, kept so lexing reuses its room
  std::vector<KeptLine> kept_;
};

}  // namespace

Formatted FormatRules(const std::string& text) { return Formatter(text).Run(); }

const char* KeptReasonText(KeptReason reason) {
  switch (reason) {
    case KeptReason::TooLong:
      return "longer than the line limit";
    case KeptReason::NotUtf8:
      return "not UTF-8";
    case KeptReason::NotInTable:
      return "outside a table that is read";
    case KeptReason::NotParsed:
      return "a statement that does not parse";
    case KeptReason::WouldBeTooLong:
      return "laid out it would pass the line limit";
    case KeptReason::WouldReadOtherwise:
      return "laid out it would be read as a comment or a header";
  }
  return "";
}

}  // namespace LanguageFrontend
