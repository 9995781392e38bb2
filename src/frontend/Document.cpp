// The open document: editor positions against front-end places, edits, and the analysis.
#include "frontend/Document.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "CommonMethod.h"
#include "Log.h"
#include "Operator.h"
#include "frontend/DeclarationChecks.h"
#include "frontend/Diagnostic_p.h"
#include "frontend/Statement.h"
#include "frontend/StatementChecks.h"
#include "frontend/Text.h"

namespace LanguageFrontend {

namespace {

using namespace LanugageV4;

// Bytes of the character that starts at text[i] (a stray byte counts alone).
size_t CharacterBytes(const std::string& text, size_t i, size_t end) {
  size_t next = i + 1;
  while (next < end && IsContinuationByte(static_cast<unsigned char>(text[next]))) ++next;
  return next - i;
}

// UTF-16 units of the character whose first byte is `lead`: two for the four-byte forms.
int64_t Utf16Units(unsigned char lead) { return lead >= 0xF0 && lead <= 0xF4 ? 2 : 1; }

}  // namespace

DocumentText::DocumentText(std::string text) : text_(std::move(text)) { IndexLines(); }

void DocumentText::IndexLines() {
  rowStarts_.assign(1, 0);
  editorLineStarts_.assign(1, 0);
  for (size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      rowStarts_.push_back(i + 1);
      editorLineStarts_.push_back(i + 1);
    } else if (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n')) {
      editorLineStarts_.push_back(i + 1);
    }
  }
}

std::string DocumentText::Line(size_t index) const {
  std::string line = LineAsRead(index);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string DocumentText::LineAsRead(size_t index) const {
  if (index >= rowStarts_.size()) return "";
  const size_t start = RowContentStart(index);
  const size_t end = index + 1 < rowStarts_.size() ? rowStarts_[index + 1] - 1 : text_.size();
  return text_.substr(start, end - start);
}

size_t DocumentText::EditorLineEnd(size_t line) const {
  if (line + 1 >= editorLineStarts_.size()) return text_.size();
  size_t end = editorLineStarts_[line + 1] - 1;  // the '\n' or the lone '\r'
  if (text_[end] == '\n' && end > editorLineStarts_[line] && text_[end - 1] == '\r') --end;
  return end;
}

size_t DocumentText::OffsetOf(EditorPosition position) const {
  if (position.line < 0) return 0;
  if (static_cast<size_t>(position.line) >= editorLineStarts_.size()) return text_.size();
  const size_t line = static_cast<size_t>(position.line);
  size_t i = editorLineStarts_[line];
  const size_t end = EditorLineEnd(line);
  int64_t units = 0;
  while (i < end && units < position.character) {
    units += Utf16Units(static_cast<unsigned char>(text_[i]));
    i += CharacterBytes(text_, i, end);
  }
  return i;
}

EditorPosition DocumentText::PositionOf(int32_t row, int32_t pos) const {
  return PositionFinder(*this).PositionOf(row, pos);
}

size_t DocumentText::RowContentStart(size_t index) const {
  // The reader's first column is after a byte-order mark, which the editor shows as a
  // character of line 0.
  if (index == 0 && text_.compare(0, 3, "\xEF\xBB\xBF") == 0) return 3;
  return rowStarts_[index];
}

SourcePlace DocumentText::PlaceOf(EditorPosition position) const {
  // A position past the end of the text stands at its end, as OffsetOf puts it: the
  // place is always one of the text, whatever the client sent.
  const size_t offset = OffsetOf(position);
  const auto row = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), offset);
  const size_t start =
      std::min(offset, RowContentStart(static_cast<size_t>(row - rowStarts_.begin()) - 1));
  return {static_cast<int32_t>(row - rowStarts_.begin()),
          ColumnOf(std::string_view(text_).substr(start, offset - start), offset - start)};
}

void DocumentText::Replace(EditorPosition start, EditorPosition end, const std::string& with) {
  size_t from = OffsetOf(start);
  size_t to = OffsetOf(end);
  if (to < from) std::swap(from, to);
  text_.replace(from, to - from, with);
  Reindex(from, to, from + with.size());
}

void DocumentText::Reindex(size_t from, size_t oldTo, size_t newTo) {
  // Whether byte i ends a line depends on it and the byte after (a '\r' before a '\n'
  // does not), so the starts after bytes from-1 to newTo are found again; those after
  // them only move.
  const size_t low = std::max<size_t>(from, 1);
  auto update = [&](std::vector<size_t>& starts, bool editor) {
    const auto first = std::lower_bound(starts.begin() + 1, starts.end(), low);
    const auto last = std::upper_bound(first, starts.end(), oldTo + 1);
    for (auto it = last; it != starts.end(); ++it) *it = *it - oldTo + newTo;
    std::vector<size_t> found;
    for (size_t i = low - 1; i <= newTo && i < text_.size(); ++i) {
      const bool lineFeed = text_[i] == '\n';
      const bool loneReturn = text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n');
      if (lineFeed || (editor && loneReturn)) found.push_back(i + 1);
    }
    starts.insert(starts.erase(first, last), found.begin(), found.end());
  };
  update(rowStarts_, false);
  update(editorLineStarts_, true);
}

namespace {
thread_local uint64_t charactersStepped = 0;
thread_local uint64_t statementsChecked = 0;
}  // namespace

uint64_t CharactersStepped() { return charactersStepped; }

uint64_t StatementsChecked() { return statementsChecked; }

void PositionFinder::WalkTo(size_t index, int32_t pos) {
  const std::string& text = text_.text_;
  if (index == index_) StepBackTo(pos);
  if (index != index_ || pos < column_) {
    index_ = index;
    column_ = 1;
    offset_ = text_.RowContentStart(index);
    rowEnd_ = index + 1 < text_.rowStarts_.size() ? text_.rowStarts_[index + 1] - 1 : text.size();
    if (rowEnd_ > offset_ && text[rowEnd_ - 1] == '\r') --rowEnd_;
    // A row starts an editor line, but for the byte-order mark before the first row's
    // column 1, which the editor counts as a character of its own.
    const auto& lines = text_.editorLineStarts_;
    const auto line = std::upper_bound(lines.begin(), lines.end(), offset_) - 1;
    position_ = {static_cast<int64_t>(line - lines.begin()), 0};
    for (size_t i = *line; i < offset_; i += CharacterBytes(text, i, offset_))
      position_.character += Utf16Units(static_cast<unsigned char>(text[i]));
  }
  while (column_ < pos && offset_ < rowEnd_) {
    // Every '\r' before the row's end is a lone one (the '\r' of a CRLF is past it): it
    // ends the editor's line inside the reader's row.
    const auto lead = static_cast<unsigned char>(text[offset_]);
    if (lead == '\r') {
      ++position_.line;
      position_.character = 0;
    } else {
      position_.character += Utf16Units(lead);
    }
    offset_ += CharacterBytes(text, offset_, rowEnd_);
    ++column_;
    ++charactersStepped;
  }
}

void PositionFinder::StepBackTo(int32_t pos) {
  // Back over the characters between, as long as no line break of the editor's stands
  // among them: ranges that overlap a little then cost their overlap, not their row.
  const std::string& text = text_.text_;
  const size_t rowStart = text_.RowContentStart(index_);
  while (column_ > pos && offset_ > rowStart) {
    size_t previous = offset_ - 1;
    while (previous > rowStart && IsContinuationByte(static_cast<unsigned char>(text[previous])))
      --previous;
    const auto lead = static_cast<unsigned char>(text[previous]);
    if (lead == '\r') {
      index_ = SIZE_MAX;  // the walk starts again from the row's start
      return;
    }
    position_.character -= Utf16Units(lead);
    offset_ = previous;
    --column_;
    ++charactersStepped;
  }
}

EditorPosition PositionFinder::PositionOf(int32_t row, int32_t pos) {
  // A row past the end stands on as many lines past it.
  const size_t index = row > 0 ? static_cast<size_t>(row - 1) : 0;
  if (index >= text_.rowStarts_.size())
    return {
        static_cast<int64_t>(text_.editorLineStarts_.size() + (index - text_.rowStarts_.size())),
        pos > 1 ? pos - 1 : 0};
  WalkTo(index, pos);
  EditorPosition position = position_;
  if (column_ < pos) position.character += pos - column_;
  return position;
}

bool PositionFinder::HasCharacterAt(int32_t row, int32_t pos) {
  const size_t index = row > 0 ? static_cast<size_t>(row - 1) : 0;
  if (index >= text_.rowStarts_.size() || pos < 1) return false;
  WalkTo(index, pos);
  return column_ == pos && offset_ < rowEnd_;
}

const Occurrence* Analysis::OccurrenceAt(int32_t row, int32_t pos) const {
  auto it =
      std::lower_bound(occurrences.begin(), occurrences.end(), row,
                       [](const Occurrence& occurrence, int32_t r) { return occurrence.row < r; });
  for (; it != occurrences.end() && it->row == row; ++it)
    if (pos >= it->pos && pos < it->pos + it->length) return &*it;
  return nullptr;
}

const StatementToken* Analysis::TokenAt(int32_t row, int32_t pos) const {
  auto it = std::lower_bound(tokens.begin(), tokens.end(), row,
                             [](const StatementToken& token, int32_t r) { return token.row < r; });
  for (; it != tokens.end() && it->row == row; ++it)
    if (pos >= it->pos && pos < it->pos + it->length) return &*it;
  return nullptr;
}

Section Analysis::SectionOf(int32_t row) const {
  Section section = Section::None;
  for (const SectionHeader& header : headers) {
    if (header.row > row) break;
    section = header.section;
  }
  return section;
}

namespace {

std::string CellText(const TableRow& row, size_t index) {
  return index < row.cells.size() ? row.cells[index].text : std::string();
}

// The column of `alias` in a value description cell, where it stands before its `=`.
int32_t AliasColumn(const Cell& cell, const std::string& alias) {
  const std::string& text = cell.text;
  for (size_t at = text.find(alias); at != std::string::npos; at = text.find(alias, at + 1)) {
    const bool before = at == 0 || text[at - 1] == '{' || text[at - 1] == ',' ||
                        text[at - 1] == ' ' || text[at - 1] == '\t';
    size_t after = at + alias.size();
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
    if (before && after < text.size() && text[after] == '=')
      return cell.pos + static_cast<int32_t>(CharacterCount(text.substr(0, at)));
  }
  return cell.pos;
}

void AddOccurrences(Analysis& analysis, NameKind kind, const std::string& name,
                    const std::string& variable, SourcePlace declared,
                    const std::vector<SourcePlace>& uses) {
  const auto length = static_cast<int32_t>(CharacterCount(name));
  analysis.occurrences.push_back({declared.row, declared.pos, length, kind, name, variable, true});
  for (const SourcePlace& use : uses)
    analysis.occurrences.push_back({use.row, use.pos, length, kind, name, variable, false});
}

void CollectSymbols(Analysis& analysis, const SymbolTable& symbols,
                    const std::unordered_map<int32_t, const TableRow*>& rows) {
  for (const auto& [name, symbol] : symbols.Names()) {
    Declaration declaration;
    declaration.kind = symbol.isConstant ? NameKind::Constant : NameKind::Variable;
    declaration.name = name;
    declaration.type = CCommonMethod::dataTypeToString(symbol.type);
    declaration.id = symbol.id;
    declaration.row = symbol.declared.row;
    declaration.pos = symbol.declared.pos;
    if (auto it = rows.find(symbol.declared.row); it != rows.end())
      declaration.description = CellText(*it->second, symbol.isConstant ? 2 : 3);
    analysis.declarations.push_back(declaration);
    AddOccurrences(analysis, declaration.kind, name, "", symbol.declared, symbol.uses);
  }
  for (const auto& [name, overloads] : symbols.Overloads()) {
    for (const Overload& overload : overloads) {
      Declaration declaration;
      declaration.kind = NameKind::Function;
      declaration.name = name;
      declaration.row = overload.declared.row;
      declaration.pos = overload.declared.pos;
      if (auto it = rows.find(overload.declared.row); it != rows.end()) {
        declaration.id = CellText(*it->second, 1);
        declaration.parameters = CellText(*it->second, 2);
        declaration.type = CellText(*it->second, 3);
        declaration.description = CellText(*it->second, 4);
      }
      analysis.declarations.push_back(declaration);
      AddOccurrences(analysis, NameKind::Function, name, "", overload.declared, overload.uses);
    }
  }
  for (const Alias& alias : symbols.Aliases()) {
    Declaration declaration;
    declaration.kind = NameKind::Alias;
    declaration.name = alias.alias;
    declaration.variable = alias.variable;
    declaration.value = alias.value;
    declaration.row = alias.declared.row;
    declaration.pos = alias.declared.pos;
    if (auto it = rows.find(alias.declared.row); it != rows.end())
      for (const LanguageFrontend::Cell& cell : it->second->cells)
        if (cell.pos == alias.declared.pos) declaration.pos = AliasColumn(cell, alias.alias);
    analysis.declarations.push_back(declaration);
    AddOccurrences(analysis, NameKind::Alias, alias.alias, alias.variable,
                   {declaration.row, declaration.pos}, alias.uses);
  }
}

}  // namespace

// Diagnostics come in the order `check` finds them: the reading of the file and the
// declarations, then each statement in row order; a stable sort by place then gives
// the same list as CheckRules.
struct Analysis::State {
  CheckReport collecting;  // where the logger puts what it is handed
  // The logger outlives the symbol table: its value descriptions keep a pointer to it.
  CLanguageLogger logger{"langtool", CompileLogLevel::Debug, &CollectRecord, &collecting};
  const COperatorData operators;
  SymbolTable symbols;
  StatementChecker checker{symbols, logger};
  std::vector<Diagnostic> fixed;  // reading and declarations
  std::map<int32_t, std::vector<Diagnostic>> statements;
  // The directives change only with a comment line, which an edit of one statement
  // never touches.
  Suppressions suppressions;
  CodeSelection selection;

  std::vector<Diagnostic> Take() {
    std::vector<Diagnostic> out = std::move(collecting.diagnostics);
    collecting = CheckReport{};
    return out;
  }

  // Lexes, parses and checks one statement line, as the check driver does; its tokens
  // go to `tokens`.
  void CheckStatement(int32_t row, std::string_view text, std::vector<StatementToken>& tokens) {
    ++statementsChecked;
    std::vector<Lexeme> lexemes;
    ReadStatement(text, row, operators, logger, lexemes,
                  [this](CSyntaxTreeNode* root) { checker.CheckTree(root); });
    std::vector<Diagnostic> found = Take();
    CompleteStatementDiagnostics(found, 0, lexemes, text, symbols);
    for (const Lexeme& lexeme : lexemes) {
      StatementToken token;
      token.kind = static_cast<StatementToken::Kind>(lexeme.kind);
      token.row = row;
      token.pos = lexeme.pos;
      token.length = static_cast<int32_t>(CharacterCount(lexeme.text));
      token.text = lexeme.text;
      token.priority = lexeme.op != nullptr ? lexeme.op->GetPriority() : 0;
      tokens.push_back(std::move(token));
    }
    statements[row] = std::move(found);
  }

  // Forgets the uses that the statements of `rows` (by row) recorded.
  void DropUses(const std::vector<int32_t>& rows) {
    auto drop = [&rows](std::vector<SourcePlace>& uses) {
      uses.erase(std::remove_if(uses.begin(), uses.end(),
                                [&rows](const SourcePlace& use) {
                                  return std::binary_search(rows.begin(), rows.end(), use.row);
                                }),
                 uses.end());
    };
    for (const auto& entry : symbols.Names()) drop(symbols.FindName(entry.first)->uses);
    for (const auto& entry : symbols.Overloads())
      for (Overload& overload : *symbols.FindOverloads(entry.first)) drop(overload.uses);
    for (const Alias& alias : symbols.Aliases())
      if (Alias* own = symbols.FindAlias(alias.alias, alias.variable);
          own != nullptr && own->variable == alias.variable)
        drop(own->uses);
  }
};

namespace {

// The report of the state: the diagnostics in `check`'s order, with their counts. The
// warnings of unused declarations depend on every statement, so they are made anew.
CheckReport Report(Analysis::State& state, const std::vector<TableRow>& tableRows) {
  CheckReport report;
  report.diagnostics = state.fixed;
  for (const auto& entry : state.statements)
    report.diagnostics.insert(report.diagnostics.end(), entry.second.begin(), entry.second.end());
  ReportUnusedUnlessHidden(state.symbols, report.diagnostics, state.logger);
  std::vector<Diagnostic> unused = state.Take();
  CompleteTableDiagnostics(unused, 0, unused.size(), tableRows, {});  // of declarations only
  report.diagnostics.insert(report.diagnostics.end(), unused.begin(), unused.end());
  ApplySuppressions(state.suppressions, state.selection, report);
  return report;
}

void CollectNames(Analysis& analysis) {
  std::unordered_map<int32_t, const TableRow*> rows;
  for (const TableRow& row : analysis.tableRows) rows[row.row] = &row;
  analysis.declarations.clear();
  analysis.occurrences.clear();
  // Kept as long as the editor shows the document: made at its size, not grown into.
  const SymbolTable& symbols = analysis.state->symbols;
  size_t count = 0;
  for (const auto& entry : symbols.Names()) count += 1 + entry.second.uses.size();
  for (const auto& entry : symbols.Overloads())
    for (const Overload& overload : entry.second) count += 1 + overload.uses.size();
  for (const Alias& alias : symbols.Aliases()) count += 1 + alias.uses.size();
  analysis.occurrences.reserve(count);
  CollectSymbols(analysis, symbols, rows);
  std::stable_sort(analysis.declarations.begin(), analysis.declarations.end(),
                   [](const Declaration& a, const Declaration& b) {
                     return a.row != b.row ? a.row < b.row : a.pos < b.pos;
                   });
  std::stable_sort(analysis.occurrences.begin(), analysis.occurrences.end(),
                   [](const Occurrence& a, const Occurrence& b) {
                     return a.row != b.row ? a.row < b.row : a.pos < b.pos;
                   });
}

// Replaces the items of `rows` (by row), in a list kept in row order, by `fresh` (in row
// order, of those rows only): one merge, however many rows.
template <typename Item>
void ReplaceRows(std::vector<Item>& items, const std::vector<int32_t>& rows,
                 std::vector<Item>& fresh) {
  std::vector<Item> out;
  out.reserve(items.size() + fresh.size());
  auto next = fresh.begin();
  for (Item& item : items) {
    for (; next != fresh.end() && next->row <= item.row; ++next) out.push_back(std::move(*next));
    if (!std::binary_search(rows.begin(), rows.end(), item.row)) out.push_back(std::move(item));
  }
  for (; next != fresh.end(); ++next) out.push_back(std::move(*next));
  items = std::move(out);
}

// The row of `place` as the reader counts it, and whether `with` leaves the rows as they
// are, taken before the text changes: a lone '\r' ends the editor's line but not the
// reader's row.
bool StaysInRow(const DocumentText& text, EditorPosition start, EditorPosition end,
                const std::string& with, int32_t& row) {
  row = text.PlaceOf(start).row;
  return row == text.PlaceOf(end).row && with.find_first_of("\r\n") == std::string::npos;
}

// Takes the new text of the statement rows in `updates` (by row, each once), checking each
// statement once and the report and the names once for all; false where the analysis
// could then differ from a fresh one (see Analysis::UpdateStatement).
bool UpdateRows(Analysis& analysis,
                const std::vector<std::pair<int32_t, std::string_view>>& updates) {
  Analysis::State* state = analysis.state.get();
  if (state == nullptr) return false;
  std::vector<int32_t> rows;
  rows.reserve(updates.size());
  for (const auto& [row, line] : updates) {
    if (!std::binary_search(analysis.statementRows.begin(), analysis.statementRows.end(), row))
      return false;
    // Still a statement by the reader's own rule, or the whole text must be read again.
    if (ClassifyLine(line) != LineKind::Content) return false;
    rows.push_back(row);
  }
  state->DropUses(rows);
  std::vector<StatementToken> fresh;
  for (const auto& [row, line] : updates) {
    std::string_view text = line;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    state->CheckStatement(row, text, fresh);
  }
  // The statements checked in this session, typed and deleted ones among them, have used
  // the bound of suggestions up: a fresh analysis of the text may suggest otherwise.
  if (state->checker.SuggestionsCut()) return false;
  ReplaceRows(analysis.tokens, rows, fresh);
  analysis.report = Report(*state, analysis.tableRows);
  // The declarations stand where they stood; only these rows' uses are new.
  std::vector<Occurrence> uses;
  auto add = [&](NameKind kind, const std::string& name, const std::string& variable,
                 const std::vector<SourcePlace>& places) {
    for (const SourcePlace& place : places)
      if (std::binary_search(rows.begin(), rows.end(), place.row))
        uses.push_back({place.row, place.pos, static_cast<int32_t>(CharacterCount(name)), kind,
                        name, variable, false});
  };
  for (const auto& [name, symbol] : state->symbols.Names())
    add(symbol.isConstant ? NameKind::Constant : NameKind::Variable, name, "", symbol.uses);
  for (const auto& [name, overloads] : state->symbols.Overloads())
    for (const Overload& overload : overloads) add(NameKind::Function, name, "", overload.uses);
  for (const Alias& alias : state->symbols.Aliases())
    add(NameKind::Alias, alias.alias, alias.variable, alias.uses);
  std::stable_sort(uses.begin(), uses.end(), [](const Occurrence& a, const Occurrence& b) {
    return a.row != b.row ? a.row < b.row : a.pos < b.pos;
  });
  ReplaceRows(analysis.occurrences, rows, uses);
  return true;
}

// Notes in `pending` what an edit of `text` (as it stands before the edit) makes stale:
// the one statement row it stays inside, or else the whole text.
void NoteEdit(const DocumentText& text, const Analysis& analysis, PendingChecks& pending,
              EditorPosition start, EditorPosition end, const std::string& with) {
  if (pending.whole) return;
  int32_t row = 0;
  const bool oneRow = StaysInRow(text, start, end, with, row);
  if (!oneRow || static_cast<size_t>(row - 1) >= text.LineCount() ||
      !std::binary_search(analysis.statementRows.begin(), analysis.statementRows.end(), row)) {
    pending = PendingChecks{true, {}};
    return;
  }
  pending.rows.push_back(row);
}

}  // namespace

// The edits of a series held back while they go one way through the text, as pieces of
// the text they started from, then applied together in one pass.
class EditSeries {
 public:
  EditSeries(DocumentText& text, const Analysis& analysis, PendingChecks& pending)
      : text_(text), analysis_(analysis), pending_(pending) {}

  void Add(const TextEdit& edit) {
    if (!Defer(edit)) {
      Flush();
      if (!Defer(edit)) {  // makes or breaks a CRLF pair: on its own
        NoteEdit(text_, analysis_, pending_, edit.start, edit.end, edit.text);
        text_.Replace(edit.start, edit.end, edit.text);
      }
    }
  }

  // Applies the held edits in one pass over the text.
  void Flush() {
    if (pieces_.empty()) return;
    std::stable_sort(pieces_.begin(), pieces_.end(),
                     [](const Piece& a, const Piece& b) { return a.from < b.from; });
    const std::string& old = text_.text_;
    std::string fresh;
    size_t length = old.size();
    for (const Piece& piece : pieces_) length += piece.with->size() - (piece.to - piece.from);
    fresh.reserve(length);
    size_t at = 0;
    for (const Piece& piece : pieces_) {
      fresh.append(old, at, piece.from - at);
      fresh += *piece.with;
      at = piece.to;
    }
    fresh.append(old, at, std::string::npos);
    text_ = DocumentText(std::move(fresh));
    pieces_.clear();
    order_ = Order::Unknown;
    lineDelta_ = 0;
  }

 private:
  enum class Order { Unknown, Down, Up };
  struct Piece {
    size_t from, to;  // in the text the series started from
    const std::string* with;
  };

  // Holds `edit` back where its places can be found in the text as it stood before the
  // held edits; false where they cannot, or it would make or break a CRLF pair, whose
  // lines the held edits' count of lines would miss.
  bool Defer(const TextEdit& edit) {
    if (edit.text.find('\r') != std::string::npos) return false;
    // Lines no text has (negative, or beyond any count of lines) are left to Replace,
    // which takes them at the text's start or end, so that no line count here overflows.
    constexpr int64_t kFar = int64_t{1} << 40;
    for (const EditorPosition& place : {edit.start, edit.end})
      if (place.line < 0 || place.line > kFar) return false;
    EditorPosition start = edit.start, end = edit.end;
    if (end.line < start.line || (end.line == start.line && end.character < start.character))
      std::swap(start, end);
    if (!pieces_.empty()) {
      const bool below = start.line > lastEndLine_;
      const bool above = end.line < firstStartLine_;
      // A line below the last edit's is one of the text before the series, moved by the
      // lines the held edits added; one past that text's end has no place in it.
      const bool inText =
          end.line - lineDelta_ < static_cast<int64_t>(text_.editorLineStarts_.size());
      if (below && inText && order_ != Order::Up) {
        start.line -= lineDelta_;
        end.line -= lineDelta_;
        order_ = Order::Down;
      } else if (!(above && order_ != Order::Down)) {
        return false;
      } else {
        order_ = Order::Up;
      }
    }
    const size_t from = text_.OffsetOf(start);
    const size_t to = std::max(from, text_.OffsetOf(end));
    const std::string& old = text_.text_;
    if (from > 0 && old[from - 1] == '\r') return false;
    NoteEdit(text_, analysis_, pending_, start, end, edit.text);
    const auto removed = static_cast<int64_t>(
        std::upper_bound(text_.editorLineStarts_.begin(), text_.editorLineStarts_.end(), to) -
        std::upper_bound(text_.editorLineStarts_.begin(), text_.editorLineStarts_.end(), from));
    const auto added = static_cast<int64_t>(std::count(edit.text.begin(), edit.text.end(), '\n'));
    // Where it stands once applied, in the positions of the text the edits leave.
    const int64_t startLine = start.line + (order_ == Order::Down ? lineDelta_ : 0);
    lastEndLine_ = startLine + added;
    // The line where it really starts: a place past the text's end is taken at its end.
    const auto& lines = text_.editorLineStarts_;
    firstStartLine_ = std::upper_bound(lines.begin(), lines.end(), from) - lines.begin() - 1;
    lineDelta_ += added - removed;
    pieces_.push_back({from, to, &edit.text});
    return true;
  }

  DocumentText& text_;
  const Analysis& analysis_;
  PendingChecks& pending_;
  std::vector<Piece> pieces_;
  Order order_ = Order::Unknown;
  int64_t lineDelta_ = 0;       // lines the held edits added (less those they removed)
  int64_t lastEndLine_ = 0;     // the line where the last held edit ends, once applied
  int64_t firstStartLine_ = 0;  // the line where the last held edit starts, unmoved
};

void ApplyEdits(DocumentText& text, const Analysis& analysis, PendingChecks& pending,
                const std::vector<TextEdit>& edits) {
  EditSeries series(text, analysis, pending);
  for (const TextEdit& edit : edits) series.Add(edit);
  series.Flush();
}

void ApplyEditText(DocumentText& text, const Analysis& analysis, PendingChecks& pending,
                   EditorPosition start, EditorPosition end, const std::string& with) {
  NoteEdit(text, analysis, pending, start, end, with);
  text.Replace(start, end, with);
}

void Recheck(const DocumentText& text, Analysis& analysis, PendingChecks& pending) {
  std::sort(pending.rows.begin(), pending.rows.end());
  pending.rows.erase(std::unique(pending.rows.begin(), pending.rows.end()), pending.rows.end());
  if (!pending.whole && !pending.rows.empty() && !analysis.UpdateStatements(pending.rows, text))
    pending.whole = true;
  // Afresh under the same selection of warnings the analysis was made with.
  if (pending.whole)
    analysis = Analyse(text.Text(), analysis.state ? analysis.state->selection : CodeSelection{});
  pending = PendingChecks{};
}

bool ApplyEdit(DocumentText& text, Analysis& analysis, EditorPosition start, EditorPosition end,
               const std::string& with) {
  PendingChecks pending;
  ApplyEditText(text, analysis, pending, start, end, with);
  return !pending.whole && analysis.UpdateStatements(pending.rows, text);
}

Analysis Analyse(const std::string& text) { return Analyse(text, CodeSelection{}); }

Analysis Analyse(const std::string& text, const CodeSelection& selection) {
  Analysis analysis;
  analysis.state = std::make_shared<Analysis::State>();
  Analysis::State& state = *analysis.state;
  state.suppressions = ReadSuppressions(text);
  state.selection = selection;
  RuleFile file = ReadRuleFile(text, state.logger);
  CheckDeclarations(file, state.symbols, state.logger);
  state.fixed = state.Take();
  CompleteTableDiagnostics(state.fixed, 0, state.fixed.size(), file.tableRows, text);
  for (const StatementLine& line : file.statements) {
    analysis.statementRows.push_back(line.row);
    state.CheckStatement(line.row, line.text, analysis.tokens);
  }
  analysis.tableRows = std::move(file.tableRows);
  analysis.headers = std::move(file.headers);
  analysis.commentRows = std::move(file.commentRows);
  analysis.report = Report(state, analysis.tableRows);
  CollectNames(analysis);
  return analysis;
}

bool Analysis::UpdateStatement(int32_t row, const std::string& line) {
  return UpdateRows(*this, {{row, line}});
}

bool Analysis::UpdateStatements(const std::vector<int32_t>& rows, const DocumentText& text) {
  std::vector<std::string> lines;
  lines.reserve(rows.size());
  std::vector<std::pair<int32_t, std::string_view>> updates;
  updates.reserve(rows.size());
  for (int32_t row : rows) {
    if (row < 1 || static_cast<size_t>(row - 1) >= text.LineCount()) return false;
    lines.push_back(text.LineAsRead(static_cast<size_t>(row - 1)));
  }
  for (size_t i = 0; i < rows.size(); ++i) updates.push_back({rows[i], lines[i]});
  return UpdateRows(*this, updates);
}

}  // namespace LanguageFrontend
