// The language server's outline of a document (its tables and their rows) and its
// semantic tokens, with the legend that names their types and modifiers.
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "LspServer_p.h"
#include "frontend/Document.h"
#include "frontend/Text.h"

namespace langtool::lsp {

namespace {

// The semantic token legend; the indexes are the values sent.
enum TokenType {
  kKeyword,
  kVariable,
  kEnumMember,
  kFunction,
  kNumber,
  kString,
  kOperator,
  kComment,
  kType,
  kPunctuation
};
// Entry i names the TokenType of value i, so the two lists must keep the same order and length:
// kType is 8 and kTokenTypes[8] is "type". An entry added to only one of them shifts the meaning
// of the numbers after it.
const char* const kTokenTypes[] = {"keyword", "variable", "enumMember", "function", "number",
                                   "string",  "operator", "comment",    "type",     "punctuation"};
// Modifiers are bit flags, not indexes: bit i stands for kTokenModifiers[i]. 1 is bit 0,
// "declaration", and 2 is bit 1, "readonly", so the declaration of a constant carries 3.
constexpr int kDeclarationModifier = 1;
constexpr int kReadonlyModifier = 2;
const char* const kTokenModifiers[] = {"declaration", "readonly"};

// The part of a comment or header line from its first `mark` (`#`, `[`), trimmed, and
// the column where it starts: blanks, or the first line's byte-order mark, may stand
// before it.
struct Marked {
  int32_t pos = 1;
  std::string text;
};
Marked MarkedIn(const std::string& line, char mark) {
  // Without the mark, find returns npos, and substr would throw on it. The clamp to the line's
  // size gives an empty text instead, whose length of 0 makes SemanticTokens drop the token.
  const size_t first = std::min(line.find(mark), line.size());
  // The text starts with the mark itself, so trimming can shorten it only at the end and the
  // column stays right.
  return {ColumnOf(line, first), Trimmed(std::string_view(line).substr(first))};
}

}  // namespace

json SemanticTokensLegend() {
  json legend = {{"tokenTypes", json::array()}, {"tokenModifiers", json::array()}};
  for (const char* type : kTokenTypes) legend["tokenTypes"].push_back(type);
  for (const char* modifier : kTokenModifiers) legend["tokenModifiers"].push_back(modifier);
  return legend;
}

json Server::Symbols(const json& params) {
  const OpenDocument& document = Document(params);
  const Analysis& analysis = document.analysis;
  json tables = json::array();
  for (size_t h = 0; h < analysis.headers.size(); ++h) {
    const SectionHeader& header = analysis.headers[h];
    if (header.section != Section::Variables && header.section != Section::Constants &&
        header.section != Section::Functions)
      continue;
    // A table runs to the row before the next header of whatever section, including those skipped
    // above, or to the last line of the document. With headers in rows 3 and 10, the first table
    // ends at row 9. This relies on the headers being in row order.
    const int32_t last = h + 1 < analysis.headers.size()
                             ? analysis.headers[h + 1].row - 1
                             : static_cast<int32_t>(document.text.LineCount());
    json children = json::array();
    // Declarations are matched to a table by row alone: after the header's row and up to `last`.
    for (const Declaration& declaration : analysis.declarations) {
      if (declaration.kind == NameKind::Alias || declaration.row <= header.row ||
          declaration.row > last)
        continue;
      std::string detail = declaration.type;
      // The kinds are the Language Server Protocol's SymbolKind numbers: 13 variable, 14 constant,
      // 12 function, and 3 (namespace) for the table itself.
      int kind = 13;
      if (declaration.kind == NameKind::Constant) {
        kind = 14;
        detail += " = " + declaration.description;
      } else if (declaration.kind == NameKind::Function) {
        kind = 12;
        detail = Signature(declaration);
      }
      const auto length = static_cast<int32_t>(CharacterCount(declaration.name));
      // Rows count from 1, while Line takes an index from 0.
      const std::string line = document.text.Line(static_cast<size_t>(declaration.row - 1));
      children.push_back(
          {{"name", declaration.name},
           {"detail", detail},
           {"kind", kind},
           {"range", RangeJson(document.text, declaration.row, 1,
                               static_cast<int32_t>(CharacterCount(line)))},
           {"selectionRange", RangeJson(document.text, declaration.row, declaration.pos, length)}});
    }
    const Marked title = MarkedIn(document.text.Line(static_cast<size_t>(header.row - 1)), '[');
    const std::string lastLine = document.text.Line(static_cast<size_t>(last - 1));
    // The range starts at column 1 of the header and ends one column past the last character: a
    // last line of 5 characters gives column 6. It must enclose the title's selection range, as
    // the protocol requires.
    json range = {{"start", PositionJson(document.text.PositionOf(header.row, 1))},
                  {"end", PositionJson(document.text.PositionOf(
                              last, static_cast<int32_t>(CharacterCount(lastLine)) + 1))}};
    tables.push_back(
        {{"name", title.text},
         {"kind", 3},
         {"range", range},
         {"selectionRange", RangeJson(document.text, header.row, title.pos,
                                      static_cast<int32_t>(CharacterCount(title.text)))},
         {"children", children}});
  }
  return tables;
}

json Server::SemanticTokens(const json& params) {
  const OpenDocument& document = Document(params);
  const Analysis& analysis = document.analysis;
  struct Token {
    int32_t row, pos, length;
    int type, modifiers;
  };
  // Tokens are gathered source by source, so they are out of document order until the sort below.
  std::vector<Token> tokens;
  for (int32_t row : analysis.commentRows) {
    const Marked comment = MarkedIn(document.text.Line(static_cast<size_t>(row - 1)), '#');
    tokens.push_back(
        {row, comment.pos, static_cast<int32_t>(CharacterCount(comment.text)), kComment, 0});
  }
  for (const SectionHeader& header : analysis.headers) {
    const Marked title = MarkedIn(document.text.Line(static_cast<size_t>(header.row - 1)), '[');
    tokens.push_back(
        {header.row, title.pos, static_cast<int32_t>(CharacterCount(title.text)), kKeyword, 0});
  }
  auto nameType = [](const Occurrence& occurrence, int& modifiers) {
    modifiers = occurrence.declaration ? kDeclarationModifier : 0;
    switch (occurrence.kind) {
      case NameKind::Constant:
        modifiers |= kReadonlyModifier;
        return kVariable;
      case NameKind::Function:
        return kFunction;
      case NameKind::Alias:
        return kEnumMember;
      default:
        return kVariable;
    }
  };
  for (const Occurrence& occurrence : analysis.occurrences) {
    int modifiers = 0;
    const int type = nameType(occurrence, modifiers);
    tokens.push_back({occurrence.row, occurrence.pos, occurrence.length, type, modifiers});
  }
  for (const TableRow& row : analysis.tableRows) {
    // Indexes, from 0, of the cells that hold types in each section's rows. Rows of other sections
    // leave the list empty, and a row too short to have the cell is passed over.
    std::vector<size_t> typeCells;
    if (row.section == Section::Variables) typeCells = {2};
    if (row.section == Section::Constants) typeCells = {1};
    if (row.section == Section::Functions) typeCells = {2, 3};
    for (size_t index : typeCells)
      if (index < row.cells.size() && !row.cells[index].text.empty())
        tokens.push_back({row.row, row.cells[index].pos,
                          static_cast<int32_t>(CharacterCount(row.cells[index].text)), kType, 0});
  }
  for (const StatementToken& token : analysis.tokens) {
    if (token.kind == StatementToken::Kind::Name) continue;  // the occurrences hold them
    // Number is the fallback for a kind that is neither a name, a string nor an operator.
    int type = kNumber;
    if (token.kind == StatementToken::Kind::String) type = kString;
    if (token.kind == StatementToken::Kind::Operator)
      type = IsSeparator(token.text) ? kPunctuation : kOperator;
    tokens.push_back({token.row, token.pos, token.length, type, 0});
  }
  // The encoding below is relative to the token before, and the overlap check looks only at the
  // last token kept, so both need ascending rows and columns.
  std::sort(tokens.begin(), tokens.end(), [](const Token& a, const Token& b) {
    return a.row != b.row ? a.row < b.row : a.pos < b.pos;
  });
  json data = json::array();
  PositionFinder finder(document.text);
  EditorPosition previous;
  int32_t lastRow = 0, lastEnd = 0;
  for (const Token& token : tokens) {
    if (token.length <= 0) continue;
    // The earlier token wins: after one at column 3 with length 4, a token at column 5 is dropped
    // and one at column 7 is kept. A dropped token leaves `previous` alone, so the next delta is
    // still measured from the last token sent.
    if (token.row == lastRow && token.pos < lastEnd) continue;  // tokens may not overlap
    const EditorPosition start = finder.PositionOf(token.row, token.pos);
    const EditorPosition end = finder.PositionOf(token.row, token.pos + token.length);
    const int64_t deltaLine = start.line - previous.line;
    data.push_back(deltaLine);
    data.push_back(deltaLine == 0 ? start.character - previous.character : start.character);
    // The length is the difference of two converted positions, which keeps it in the editor's
    // units; token.length counts the document's own columns.
    data.push_back(end.character - start.character);
    data.push_back(token.type);
    data.push_back(token.modifiers);
    previous = start;
    lastRow = token.row;
    lastEnd = token.pos + token.length;
  }
  return {{"data", data}};
}

}  // namespace langtool::lsp
