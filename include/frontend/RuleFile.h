// The rule-file reader: it cuts a rule file into lines, drops comments and blank lines,
// follows the section headers and cuts table rows into cells. It reports the faults of
// the file's layout; what the rows and statements say is checked by other modules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Log.h"
#include "frontend/frontend_export.h"

namespace LanguageFrontend {

enum class Section { None, Variables, Constants, Functions, Statements, Unknown };

// A cell of a table row: its text without surrounding blanks and the column where that
// text starts. Throughout the front end, rows count from 1 and columns in characters
// from 1 (a tab is one character); the editor's positions are EditorPosition's.
struct LANGUAGE_FRONTEND_EXPORT Cell {
  std::string text;
  int32_t pos = 0;
};

// One row of a declaration table, in the section it stands in.
struct LANGUAGE_FRONTEND_EXPORT TableRow {
  Section section = Section::None;
  int32_t row = 0;
  std::vector<Cell> cells;
};

// One line of the statement table, without its line break. The text is a view into the
// text the file was read from, which must outlive the RuleFile: a statement table is most
// of a rule file, and a copy of it would double what a check holds.
struct LANGUAGE_FRONTEND_EXPORT StatementLine {
  int32_t row = 0;
  std::string_view text;
};

// A section header: its row and the section it names (a repeated table's header names
// its section too, though the reader drops that table's rows).
struct LANGUAGE_FRONTEND_EXPORT SectionHeader {
  int32_t row = 0;
  Section section = Section::None;
};

// One line of the file exactly as written, for a caller that rewrites the file (a
// formatter): its text without its line break, and the break. Views into the text the
// file was read from.
struct SourceLine {
  int32_t row = 0;
  std::string_view text;
  std::string_view lineEnd;  // "\n", "\r\n", or empty for a last line without a break
};

// What the reader keeps beyond what the checks need.
struct ReadOptions {
  bool keepLines = false;  // every line as written (RuleFile::lines), at 32 bytes a line
};

// What the reader hands on: the table rows in file order (the tables may come in any
// order, and which name is declared first decides which one is the repeat) and the
// statements; and, for the editor, the layout as the reader saw it.
struct LANGUAGE_FRONTEND_EXPORT RuleFile {
  std::vector<TableRow> tableRows;
  std::vector<StatementLine> statements;
  std::vector<SectionHeader> headers;
  std::vector<int32_t> commentRows;
  // With ReadOptions::keepLines, the text is these, byte for byte: RebuildText.
  std::string_view byteOrderMark;
  std::vector<SourceLine> lines;
};

// What a line is to the reader, judged from the line alone; the section it stands in
// decides what content is (a table row or a statement).
enum class LineKind {
  Comment,  // its first character after blanks and tabs is '#', whatever its length
  TooLong,  // longer than kMaxLineBytes, refused unread
  Blank,
  NotUtf8,
  Header,  // `[...]` once trimmed
  Content,
};

// The kind of `line`, given without its '\n' but with the '\r' of a CRLF break, which
// counts towards its length. Every reader of rule-file lines (the file reader, the
// editor's re-check of one line) decides by this one rule. O(n) in the line's length.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT LineKind ClassifyLine(std::string_view line);

// Cuts a table row at its tabs. O(n) in the line's length.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT std::vector<Cell> SplitCells(std::string_view line);

// Reads the text of a rule file (which the statement lines then point into), logging its layout
// faults (an empty file, a line outside any section or not UTF-8 or too long, an unknown or
// repeated section, a missing or empty table) through `logger`. Rows of unknown and repeated
// sections are dropped.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT RuleFile ReadRuleFile(const std::string& text,
                                                             LanugageV4::CLanguageLogger& logger,
                                                             const ReadOptions& options = {});

// The text a file was read from with ReadOptions::keepLines, rebuilt from its lines: the
// reader loses nothing. O(n) in the text's length.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT std::string RebuildText(const RuleFile& file);

}  // namespace LanguageFrontend
