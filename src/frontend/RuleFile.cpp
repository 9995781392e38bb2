// The rule-file reader: lines, comments, sections and cells, and the layout faults.
#include "frontend/RuleFile.h"

#include <utility>

#include "ErrorCodes.h"
#include "frontend/Check.h"
#include "frontend/Text.h"

namespace LanguageFrontend {

namespace {

using namespace LanugageV4;

// Cuts the text of a rule file into table rows and statements, logging each layout fault and
// carrying on with the next line. ReadRuleFile walks the lines, ClassifyLine decides what each one
// is, and the most recent header decides where the content after it goes. Table rows are split
// into cells on the spot, while statements are passed on whole. Faults that concern a whole table,
// such as a missing one, can only be judged after the last line.
Section SectionNamed(std::string_view header) {
  if (header == "[variables]") return Section::Variables;
  if (header == "[constants]") return Section::Constants;
  if (header == "[functions]") return Section::Functions;
  if (header == "[statements]") return Section::Statements;
  return Section::Unknown;
}

// The line as written, its break apart: "\r\n", "\n", or none at the end of the text.
void KeepLine(RuleFile& file, int32_t row, std::string_view line, bool broken) {
  std::string_view lineEnd;
  if (broken) lineEnd = "\n";
  // A "\r" at the very end of the text, with no "\n" after it, stays part of the line, so nothing
  // is lost on rebuilding.
  if (broken && !line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
    lineEnd = "\r\n";
  }
  file.lines.push_back({row, line, lineEnd});
}

}  // namespace

// Gives the text back byte for byte, provided it was read with keepLines; otherwise no lines were
// stored and the result is empty.
std::string RebuildText(const RuleFile& file) {
  std::string text(file.byteOrderMark);
  for (const SourceLine& line : file.lines) {
    text += line.text;
    text += line.lineEnd;
  }
  return text;
}

// Returns at least one cell, even for an empty line, and a tab at the end adds an empty last cell:
// "a\t" gives "a" and "".
std::vector<Cell> SplitCells(std::string_view line) {
  std::vector<Cell> cells;
  int32_t column = 1;
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && line[i] == ' ') ++i, ++column;
    Cell cell;
    // Taken after the leading spaces, so the position points at the first character of the cell's
    // text.
    cell.pos = column;
    const size_t start = i;
    while (i < n && line[i] != '\t') {
      // Columns count characters, not bytes, by skipping UTF-8 continuation bytes. In "é\tx" the
      // first cell takes two bytes but one column, which puts x at column 3.
      column += !IsContinuationByte(static_cast<unsigned char>(line[i]));
      ++i;
    }
    // Trimming moves only end; the column has already counted the trailing blanks, so later cells
    // keep their true positions.
    size_t end = i;
    while (end > start && (line[end - 1] == ' ' || line[end - 1] == '\r')) --end;
    cell.text = std::string(line.substr(start, end - start));
    cells.push_back(std::move(cell));
    if (i >= n) break;
    ++i;  // the tab
    ++column;
  }
  return cells;
}

LineKind ClassifyLine(std::string_view line) {
  // Length first: a line is refused unread whatever it holds, a comment or blanks alike.
  if (line.size() > kMaxLineBytes) return LineKind::TooLong;
  // Comments are recognised before the UTF-8 check, so a comment in another encoding is no fault.
  const size_t first = line.find_first_not_of(" \t");
  if (first != std::string_view::npos && line[first] == '#') return LineKind::Comment;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::string_view trimmed = TrimmedView(line);
  if (trimmed.empty()) return LineKind::Blank;
  if (!IsUtf8(line)) return LineKind::NotUtf8;
  if (trimmed.front() == '[' && trimmed.back() == ']') return LineKind::Header;
  return LineKind::Content;
}

RuleFile ReadRuleFile(const std::string& text, CLanguageLogger& logger,
                      const ReadOptions& options) {
  auto log = [&](int32_t code, CompileModule module, int32_t row,
                 const std::map<std::string, std::string>& keywords) {
    logger.Logout(CompileLogLevel::Error, module, code, row, 1, keywords);
  };
  RuleFile file;
  // Indexed by the Section value and set by the first header of each known section.
  bool seen[6] = {};
  int32_t statementsHeaderRow = 0;
  // Lines of the statement table that were refused unread count as its rows too, so that
  // such a table is not also reported as empty.
  int statementRows = 0;
  Section section = Section::None;
  bool content = false;
  int32_t row = 0;
  // A byte-order mark is not part of the first line: editors on some systems write one.
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (options.keepLines) file.byteOrderMark = std::string_view(text).substr(0, start);
  // A final "\n" leaves start at the end of the text, so it does not produce an extra empty row.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    ++row;
    const size_t length = end - start;
    std::string_view line = std::string_view(text).substr(start, length);
    if (options.keepLines) KeepLine(file, row, line, end < text.size());
    start = end + 1;
    const LineKind kind = ClassifyLine(line);
    // Comes before content is set, so a file holding nothing but comments and blank lines is
    // reported as empty.
    if (kind == LineKind::Comment) {
      file.commentRows.push_back(row);
      continue;
    }
    if (kind == LineKind::TooLong) {
      content = true;
      if (section == Section::Statements) ++statementRows;
      log(section == Section::Statements ? ErrorCode::kStatementExceedsLengthLimit
                                         : ErrorCode::kTxtFileMalformed,
          section == Section::Statements ? CompileModule::Parser : CompileModule::PreCompile, row,
          {{"length", std::to_string(length)}});
      continue;
    }
    // ClassifyLine removed the "\r" only from its own copy of the view.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view trimmed = TrimmedView(line);
    if (kind == LineKind::Blank) continue;
    content = true;
    if (kind == LineKind::NotUtf8) {
      if (section == Section::Statements) ++statementRows;
      log(ErrorCode::kTxtFileMalformed, CompileModule::PreCompile, row,
          {{"line", CutAtCharacter(Printable(trimmed), kMaxKeywordBytes)}});
      continue;
    }
    if (kind == LineKind::Header) {
      // An unknown header also takes effect: the rows below it are skipped silently, so a
      // misspelled header costs one error and not one for each row.
      section = SectionNamed(trimmed);
      file.headers.push_back({row, section});
      const int index = static_cast<int>(section);
      if (section == Section::Unknown) {
        log(ErrorCode::kTxtFileMalformed, CompileModule::PreCompile, row,
            {{"section", std::string(trimmed)}});
      } else if (seen[index]) {
        // Indexed by the Section value, so the enumeration must keep variables, constants,
        // functions and statements at 1 to 4, in this order.
        static const int32_t kTwice[] = {
            0, ErrorCode::kVariableTableDuplicated, ErrorCode::kConstantTableDuplicated,
            ErrorCode::kFunctionTableDuplicated, ErrorCode::kStatementTableDuplicated};
        log(kTwice[index], CompileModule::LanguageData, row, {{"section", std::string(trimmed)}});
        section = Section::Unknown;  // the repeated table's rows are not read
      } else {
        seen[index] = true;
        if (section == Section::Statements) statementsHeaderRow = row;
      }
      continue;
    }
    switch (section) {
      // Only possible before the first header, since each header moves section away from None.
      case Section::None:
        log(ErrorCode::kTxtFileMalformed, CompileModule::PreCompile, row,
            {{"line", CutAtCharacter(trimmed, kMaxKeywordBytes)}});
        break;
      case Section::Unknown:
        break;
      case Section::Variables:
      case Section::Constants:
      case Section::Functions:
        file.tableRows.push_back({section, row, SplitCells(line)});
        break;
      case Section::Statements:
        ++statementRows;
        // The line is a view into text, so anything that keeps it as a view needs text to outlive
        // it.
        file.statements.push_back({row, line});
        break;
    }
  }
  // Returns early so that an empty file is not also reported for its missing tables.
  if (!content) {
    log(ErrorCode::kDataFileEmpty, CompileModule::PreCompile, 1, {{"file", "empty"}});
    return file;
  }
  // Only the variable and statement tables are required; missing constants or functions raise no
  // error here.
  if (!seen[static_cast<int>(Section::Variables)])
    log(ErrorCode::kVariableTableMissing, CompileModule::LanguageData, 1,
        {{"section", "[variables]"}});
  if (!seen[static_cast<int>(Section::Statements)]) {
    log(ErrorCode::kStatementTableMissing, CompileModule::LanguageData, 1,
        {{"section", "[statements]"}});
  } else if (statementRows == 0) {
    log(ErrorCode::kStatementTableEmpty, CompileModule::LanguageData, statementsHeaderRow,
        {{"section", "[statements]"}});
  }
  return file;
}

}  // namespace LanguageFrontend
