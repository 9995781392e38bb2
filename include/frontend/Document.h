// What the language server knows of one open rule file: its text, with the conversion
// between its rows and character columns and the editor's lines and UTF-16 columns, and
// the analysis of the text by the front end (diagnostics, declarations, the places of
// every name, the lexemes of the statements).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/Check.h"
#include "frontend/RuleFile.h"
#include "frontend/SymbolTable.h"
#include "frontend/frontend_export.h"

namespace LanguageFrontend {

// A place as the editor counts it: line from 0, column in UTF-16 code units from 0.
struct LANGUAGE_FRONTEND_EXPORT EditorPosition {
  int64_t line = 0;
  int64_t character = 0;
};

// An editor's text, with the two ways of counting its lines: the rule-file reader's rows
// end at '\n' alone (a lone '\r' is a character of its row), while the editor's lines end
// at "\r\n", '\n' or a lone '\r', as the protocol says. Every conversion goes through the
// byte offset, so the two never mix.
class LANGUAGE_FRONTEND_EXPORT DocumentText {
 public:
  explicit DocumentText(std::string text = "");

  [[nodiscard]] const std::string& Text() const { return text_; }
  // The number of the reader's rows.
  [[nodiscard]] size_t LineCount() const { return rowStarts_.size(); }
  // Row `index + 1` of the reader (`index` from 0) without its line break (and the first
  // without a byte-order mark, as the reader takes it); empty past the last row.
  [[nodiscard]] std::string Line(size_t index) const;
  // The same row as the rule-file reader takes it: without its '\n', with the '\r' of a
  // CRLF break (which counts towards the length limit).
  [[nodiscard]] std::string LineAsRead(size_t index) const;

  // Byte offset of an editor position; a line past the end gives the end of the text and
  // a column past the end of its line (or inside a surrogate pair) the next boundary.
  [[nodiscard]] size_t OffsetOf(EditorPosition position) const;
  // The editor position of a front-end place: `row` from 1, `pos` a 1-based column in
  // characters. Columns past the row's end count one unit per missing character. Walks
  // the row from its start: for many places, a PositionFinder walks each row once.
  [[nodiscard]] EditorPosition PositionOf(int32_t row, int32_t pos) const;
  // The front-end place (row from 1, 1-based column in characters) of an editor position.
  [[nodiscard]] SourcePlace PlaceOf(EditorPosition position) const;

  // Replaces the text between two editor positions (in either order).
  void Replace(EditorPosition start, EditorPosition end, const std::string& with);

 private:
  friend class PositionFinder;
  void IndexLines();
  // The end of the editor's line `line`, before its break.
  [[nodiscard]] size_t EditorLineEnd(size_t line) const;
  // Where the reader's column 1 of row `index + 1` is.
  [[nodiscard]] size_t RowContentStart(size_t index) const;
  std::string text_;
  std::vector<size_t> rowStarts_;         // the reader's rows
  std::vector<size_t> editorLineStarts_;  // the editor's lines
};

// The editor positions of many front-end places of one text. Places asked in order (by
// row, then column) cost one walk over each row they stand in, so the positions of every
// token of a line are found in time linear in the line; a place before the last one asked
// starts again from its row's start. The text must not change while the finder is used.
class LANGUAGE_FRONTEND_EXPORT PositionFinder {
 public:
  explicit PositionFinder(const DocumentText& text) : text_(text) {}

  // As DocumentText::PositionOf.
  [[nodiscard]] EditorPosition PositionOf(int32_t row, int32_t pos);
  // Whether column `pos` of `row` holds a character (it is not past the row's end).
  [[nodiscard]] bool HasCharacterAt(int32_t row, int32_t pos);

 private:
  // Moves the cursor to column `pos` of row `index + 1`, or to the row's end before it.
  void WalkTo(size_t index, int32_t pos);
  // Moves the cursor back to column `pos` of its row where it can; else forgets its row.
  void StepBackTo(int32_t pos);
  const DocumentText& text_;
  size_t index_ = SIZE_MAX;  // the row of the cursor, from 0; none yet
  int32_t column_ = 1;       // its column in characters
  size_t offset_ = 0;        // its byte
  size_t rowEnd_ = 0;        // the byte where its row's content ends
  EditorPosition position_;  // its editor position
};

// How many characters the position conversions of the calling thread have stepped over
// since it started: the measure by which the editor's requests are shown to be linear in
// the text.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT uint64_t CharactersStepped();

enum class NameKind { Variable, Constant, Function, Alias };

// One appearance of a declared name: its declaration or a use in a statement.
struct LANGUAGE_FRONTEND_EXPORT Occurrence {
  int32_t row = 0;
  int32_t pos = 0;     // 1-based column in characters
  int32_t length = 0;  // in characters
  NameKind kind = NameKind::Variable;
  std::string name;
  std::string variable;  // for an alias: the variable declaring it
  bool declaration = false;
};

// A declaration row (one per function overload) or an alias.
struct LANGUAGE_FRONTEND_EXPORT Declaration {
  NameKind kind = NameKind::Variable;
  std::string name;
  std::string type;         // data type; for a function its result type
  std::string id;           // identifier (variables and functions)
  std::string description;  // value description, a constant's value, a function's description
  std::string parameters;   // a function's parameter types as written
  std::string variable;     // an alias's variable
  std::string value;        // an alias's value
  int32_t row = 0;
  int32_t pos = 0;
};

// A lexeme of a statement line.
struct LANGUAGE_FRONTEND_EXPORT StatementToken {
  enum class Kind { Name, Literal, String, Operator };
  Kind kind = Kind::Name;
  int32_t row = 0;
  int32_t pos = 0;
  int32_t length = 0;  // in characters
  std::string text;
  int priority = 0;  // operators
};

struct LANGUAGE_FRONTEND_EXPORT Analysis {
  CheckReport report;
  std::vector<Occurrence> occurrences;  // by row, then column
  std::vector<Declaration> declarations;
  std::vector<StatementToken> tokens;  // by row, then column
  std::vector<TableRow> tableRows;
  std::vector<SectionHeader> headers;
  std::vector<int32_t> commentRows;
  std::vector<int32_t> statementRows;

  // The occurrence or token covering a place, or null.
  [[nodiscard]] const Occurrence* OccurrenceAt(int32_t row, int32_t pos) const;
  [[nodiscard]] const StatementToken* TokenAt(int32_t row, int32_t pos) const;
  // The section a row stands in.
  [[nodiscard]] Section SectionOf(int32_t row) const;

  // Takes the new text of statement line `row` (as DocumentText::LineAsRead gives it)
  // after an edit inside that line, checking that statement only. False where the result
  // could differ from a fresh analysis (the line was or becomes something else than a
  // statement, or the session's look-ups of suggestions reached their bound): then the
  // analysis is stale, and the whole text must be analysed again (ApplyEdit's caller does).
  [[nodiscard]] bool UpdateStatement(int32_t row, const std::string& line);

  // The front end's state of this text (declarations, each statement's diagnostics),
  // kept so that an edit of one statement re-checks that statement alone.
  struct State;
  std::shared_ptr<State> state;
};

// Applies one edit of an editor to `text` and, while it stays inside one row that is and
// remains a statement, re-checks that row alone in `analysis`. False when the whole text
// must be analysed afresh (Analyse): the caller does that once, after the rest of its
// edits, which it then only applies to `text`. The one way edits reach an analysis, so an
// edited analysis always equals a fresh one of the same text.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT bool ApplyEdit(DocumentText& text, Analysis& analysis,
                                                      EditorPosition start, EditorPosition end,
                                                      const std::string& with);

// Checks `text` as `check` does and collects what the editor features need.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT Analysis Analyse(const std::string& text);

}  // namespace LanguageFrontend
