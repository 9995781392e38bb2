// Choosing the fixes of a report that can be made together, and making them in one pass
// over the text.
#include "frontend/Fix.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/Text.h"

namespace LanguageFrontend {

namespace {

bool SameEdit(const Fix& a, const Fix& b) {
  return a.row == b.row && a.pos == b.pos && a.endPos == b.endPos && a.replacement == b.replacement;
}

// Whether `next`, which does not come before `kept` in the text, cannot be made after it:
// it starts inside `kept`, or both insert at one place, where their order would be a guess.
bool Collides(const Fix& kept, const Fix& next) {
  if (next.row != kept.row) return false;
  if (next.pos < kept.endPos) return true;
  return next.pos == kept.pos && next.endPos == next.pos && kept.endPos == kept.pos;
}

// A walk along one row of the text, column by column, that never goes back: each fix is
// found from where the one before it ended, so a row with many fixes is read once.
class RowCursor {
 public:
  RowCursor(std::string_view text, size_t start) : text_(text), offset_(start) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    // The reader drops the '\r' of a line's break, so no column reaches it.
    if (end > start && text[end - 1] == '\r') --end;
    end_ = end;
  }

  // Moves to `column`; false when it lies behind the cursor or past the row's end.
  bool MoveTo(int32_t column) {
    if (column < column_) return false;
    while (column_ < column && offset_ < end_) {
      ++offset_;
      while (offset_ < end_ && IsContinuationByte(static_cast<unsigned char>(text_[offset_])))
        ++offset_;
      ++column_;
    }
    return column_ == column;
  }

  [[nodiscard]] size_t Offset() const { return offset_; }

 private:
  std::string_view text_;
  size_t offset_;
  size_t end_ = 0;
  int32_t column_ = 1;
};

}  // namespace

std::vector<Fix> ChooseFixes(const std::vector<Diagnostic>& diagnostics) {
  std::vector<Fix> offered;
  for (const Diagnostic& diagnostic : diagnostics)
    if (!diagnostic.fixes.empty()) offered.push_back(diagnostic.fixes.front());
  std::stable_sort(offered.begin(), offered.end(), [](const Fix& a, const Fix& b) {
    if (a.row != b.row) return a.row < b.row;
    return a.pos != b.pos ? a.pos < b.pos : a.endPos < b.endPos;
  });
  std::vector<Fix> chosen;
  for (Fix& fix : offered) {
    if (!chosen.empty() && (SameEdit(chosen.back(), fix) || Collides(chosen.back(), fix))) continue;
    chosen.push_back(std::move(fix));
  }
  return chosen;
}

std::string ApplyFixes(std::string_view text, const std::vector<Fix>& fixes,
                       std::vector<Fix>* made) {
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;  // text[0, copied) is in `out`, fixed where it had to be
  size_t rowStart = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int32_t row = 1;
  RowCursor cursor(text, rowStart);
  for (const Fix& fix : fixes) {
    if (fix.row < row || fix.pos < 1 || fix.endPos < fix.pos) continue;
    while (row < fix.row) {
      const size_t next = text.find('\n', rowStart);
      if (next == std::string_view::npos) break;
      rowStart = next + 1;
      ++row;
      cursor = RowCursor(text, rowStart);
    }
    if (row != fix.row) continue;
    // The cursor stands where the last fix made ended: one that starts before is refused.
    if (!cursor.MoveTo(fix.pos)) continue;
    const size_t begin = cursor.Offset();
    if (!cursor.MoveTo(fix.endPos)) continue;
    out.append(text.substr(copied, begin - copied));
    out += fix.replacement;
    copied = cursor.Offset();
    if (made != nullptr) made->push_back(fix);
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace LanguageFrontend
