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

  // Replaces the text between two editor positions (in either order). Costs a move of
  // the text and of the line starts after the edit, never a new scan of the whole text.
  void Replace(EditorPosition start, EditorPosition end, const std::string& with);

 private:
  friend class PositionFinder;
  friend class EditSeries;  // ApplyEdits' series, which rebuilds the text in one pass
  void IndexLines();
  // Brings the line starts up to date after bytes [from, oldTo) became [from, newTo).
  void Reindex(size_t from, size_t oldTo, size_t newTo);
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
// on its row costs the characters between (the row's start again past a lone '\r'). The
// text must not change while the finder is used.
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

// How many statements the analyses of the calling thread have checked since it started
// (a fresh analysis checks each of its text's, a re-check those it was asked to): the
// measure by which edits are shown to re-check what they touch, once.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT uint64_t StatementsChecked();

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
  // The same for several statement rows at once (by row, each once), with the report and
  // the names made once for all of them.
  [[nodiscard]] bool UpdateStatements(const std::vector<int32_t>& rows, const DocumentText& text);

  // The front end's state of this text (declarations, each statement's diagnostics),
  // kept so that an edit of one statement re-checks that statement alone.
  struct State;
  std::shared_ptr<State> state;
};

// What the edits applied to a text since its analysis was last brought up to date ask
// of that analysis.
struct LANGUAGE_FRONTEND_EXPORT PendingChecks {
  bool whole = false;         // the whole text must be analysed afresh
  std::vector<int32_t> rows;  // else: the statement rows whose text changed (in any order)
  [[nodiscard]] bool Empty() const { return !whole && rows.empty(); }
};

// One edit of an editor: the text between two positions (in either order) replaced.
struct LANGUAGE_FRONTEND_EXPORT TextEdit {
  EditorPosition start, end;
  std::string text;
};

// Applies a series of edits to `text`, each at the positions the ones before it leave, as
// one didChange holds them, noting in `pending` what they make stale in `analysis`, as
// ApplyEditText does for one. A series whose edits go down the text (each on a line below
// the last one's end) or up it (each before the last one's start), as editors send the
// edits of several cursors, is applied in one pass over the text, however many edits it
// holds; an edit out of that order, or that makes or breaks a CRLF pair, costs a pass of
// its own.
LANGUAGE_FRONTEND_EXPORT void ApplyEdits(DocumentText& text, const Analysis& analysis,
                                         PendingChecks& pending,
                                         const std::vector<TextEdit>& edits);

// Applies one edit of an editor to `text`, noting in `pending` what it makes stale in
// `analysis`: the one statement row it stays inside, or else the whole text. The analysis
// is left as it is: Recheck brings it up to date once for any number of edits.
LANGUAGE_FRONTEND_EXPORT void ApplyEditText(DocumentText& text, const Analysis& analysis,
                                            PendingChecks& pending, EditorPosition start,
                                            EditorPosition end, const std::string& with);

// Brings `analysis` up to date with `text` after the edits noted in `pending`, each
// statement noted checked once, or the whole text analysed afresh where an edit went
// beyond one statement (or the short way could differ from a fresh analysis); then
// empties `pending`. The analysis then equals a fresh one of the same text.
LANGUAGE_FRONTEND_EXPORT void Recheck(const DocumentText& text, Analysis& analysis,
                                      PendingChecks& pending);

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
// The same under a selection of langtool's warnings, as CheckOptions::selection.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT Analysis Analyse(const std::string& text,
                                                        const CodeSelection& selection);

}  // namespace LanguageFrontend
