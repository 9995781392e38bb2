// The language server's formatting: the front end's layout of the whole document, sent
// as one edit per line that changes (fmt works within lines, so rows pair up one to one)
// and one for the end of the text; a range keeps the edits of the rows it covers.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "LspServer_p.h"
#include "frontend/Format.h"
#include "frontend/Text.h"

namespace langtool::lsp {

namespace {

// The rows of `text` as the reader counts them (after a byte-order mark, cut at '\n'),
// each without its break: the '\r' of a CRLF, or of a last row, is no part of it, as
// DocumentText::PositionOf counts a row's end.
std::vector<std::string_view> RowContents(std::string_view text) {
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.remove_prefix(3);
  std::vector<std::string_view> rows;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(start, end - start);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    rows.push_back(row);
    start = end + 1;
  }
  return rows;
}

// Where the text ends, as the editor counts: lines end at "\r\n", '\n' or a lone '\r',
// columns in UTF-16 units.
EditorPosition EndOf(std::string_view text) {
  EditorPosition end;
  size_t lineStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++end.line;
      lineStart = i + 1;
    }
  }
  for (size_t i = lineStart; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!IsContinuationByte(c)) end.character += c >= 0xF0 ? 2 : 1;
  }
  return end;
}

json Edit(EditorPosition start, EditorPosition end, std::string_view newText) {
  return {{"range", {{"start", PositionJson(start)}, {"end", PositionJson(end)}}},
          {"newText", std::string(newText)}};
}

// The edits that make the document formatted, of rows `first` to `last` (from 1); the
// end of the text (blank lines dropped, a break added) belongs to the last row kept.
json FormattingEdits(const DocumentText& document, int64_t first, int64_t last) {
  const std::string& text = document.Text();
  const Formatted formatted = FormatRules(text);
  const std::vector<std::string_view> before = RowContents(text);
  const std::vector<std::string_view> after = RowContents(formatted.text);
  json edits = json::array();
  auto rowEnd = [&](size_t index) {
    return document.PositionOf(static_cast<int32_t>(index + 1),
                               static_cast<int32_t>(CharacterCount(before[index]) + 1));
  };
  const size_t kept = after.size();  // never more rows than before
  for (size_t i = 0; i < kept && i < before.size(); ++i) {
    const auto row = static_cast<int64_t>(i + 1);
    if (row < first || row > last || before[i] == after[i]) continue;
    edits.push_back(Edit(document.PositionOf(static_cast<int32_t>(row), 1), rowEnd(i), after[i]));
  }
  if (static_cast<int64_t>(kept) > last && kept > 0) return edits;
  // What follows the last row kept, in both texts.
  auto tailOf = [](const std::string& whole, std::string_view lastRow, size_t rows) {
    return rows == 0
               ? std::string_view(whole).substr(whole.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0)
               : std::string_view(whole).substr(
                     static_cast<size_t>(lastRow.data() + lastRow.size() - whole.data()));
  };
  const std::string_view oldTail = tailOf(text, kept > 0 ? before[kept - 1] : "", kept);
  const std::string_view newTail = tailOf(formatted.text, kept > 0 ? after[kept - 1] : "", kept);
  if (oldTail != newTail) {
    const EditorPosition start = kept > 0 ? rowEnd(kept - 1) : document.PositionOf(1, 1);
    edits.push_back(Edit(start, EndOf(text), newTail));
  }
  return edits;
}

}  // namespace

json Server::Formatting(const json& params) {
  return FormattingEdits(Document(params).text, 1, std::numeric_limits<int64_t>::max());
}

json Server::RangeFormatting(const json& params) {
  const DocumentText& document = Document(params).text;
  const json& range = Member(params, "range");
  const EditorPosition start = PositionMember(range, "start");
  const EditorPosition end = PositionMember(range, "end");
  const int64_t first = document.PlaceOf(start).row;
  int64_t last = document.PlaceOf(end).row;
  // A range that ends at the start of a line, as a selection of whole lines does, leaves
  // that line out.
  if (end.character == 0 && end.line > start.line) --last;
  return FormattingEdits(document, first, last);
}

}  // namespace langtool::lsp
