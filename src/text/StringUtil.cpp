// Text manipulation of CStringUtil: trimming, searching at the ends, replacing,
// unquoting and splitting. Every operation works on bytes; none keeps state
// beyond the two delimiter sets of trimTab and trimEnter.

#include "StringUtil.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TextSearch_p.h"
#include "values/AsciiClasses_p.h"

namespace LanugageV4 {

namespace {

using text_search::FindIn;
using text_search::ReplaceOnePass;

constexpr size_t kNpos = std::string::npos;

// Removes every delimiter of the whole text once one occurs at or after `pos`. The
// removal is done in one pass: searching again from the start after each removal, as
// the operation is defined, removes exactly the same characters. The bytes kept are
// moved down in place, each written unconditionally and the write position advanced
// only for a kept one, so no branch depends on the text.
template <typename IsDelimiter>
std::string& RemoveDelimitersFrom(std::string& text, size_t pos, IsDelimiter isDelimiter) {
  const size_t size = text.size();
  if (size == 0) return text;
  char* data = &text[0];
  size_t at = pos;
  while (at < size && !isDelimiter(data[at])) ++at;
  if (at >= size) return text;
  size_t write = 0;
  while (!isDelimiter(data[write])) ++write;  // stops at `at` at the latest
  for (size_t read = write; read < size; ++read) {
    const char c = data[read];
    data[write] = c;
    write += isDelimiter(c) ? 0 : 1;
  }
  text.resize(write);
  return text;
}

// [first, last) of `text` without its leading and trailing spaces; first == last
// when nothing else is left.
[[gnu::always_inline]] inline void TrimmedBounds(const char* text, size_t begin, size_t end,
                                                 size_t& first, size_t& last) {
  while (begin < end && text[begin] == ' ') ++begin;
  while (end > begin && text[end - 1] == ' ') --end;
  first = begin;
  last = end;
}

// Calls onHit(position) for each occurrence of the non-empty separator in
// [from, end) of `base`, left to right without overlap, until it returns false. A
// one-byte separator is looked for sixteen bytes at a time, and every occurrence in
// a block is taken from the block's bit mask: with the short pieces of definition
// lines and value lists, a scan that stops at each separator would pay a mispredicted
// branch per piece.
template <typename OnHit>
void ForEachSeparator(const char* base, size_t from, size_t end, const std::string& separator,
                      OnHit onHit) {
  const size_t m = separator.size();
  if (m != 1) {
    for (size_t hit = FindIn(base, end, separator.data(), m, from); hit != kNpos;
         hit = FindIn(base, end, separator.data(), m, hit + m)) {
      if (!onHit(hit)) return;
    }
    return;
  }
  const char c = separator[0];
  const __m128i wanted = _mm_set1_epi8(c);
  size_t at = from;
  for (; at + 16 <= end; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    for (; mask != 0; mask &= mask - 1) {
      if (!onHit(at + static_cast<size_t>(__builtin_ctz(mask)))) return;
    }
  }
  for (; at < end; ++at) {
    if (base[at] == c && !onHit(at)) return;
  }
}

// Appends the `length` bytes at `at` of a text ending at `end`. A piece that fits the
// string's inline buffer is copied as a fixed 15 bytes when the text has them, which
// compiles to two moves instead of a library call per piece, and then cut to length.
[[gnu::always_inline]] inline void AppendPiece(std::vector<std::string>& out, const char* at,
                                               size_t length, const char* end) {
  constexpr size_t kInline = 15;
  if (length <= kInline && static_cast<size_t>(end - at) >= kInline) {
    out.emplace_back(at, kInline);
    out.back().erase(length);  // inline, where resize is a library call
  } else {
    out.emplace_back(at, length);
  }
}

// Room for the pieces a one-byte separator makes, so that the list grows once rather
// than moving its pieces at every doubling.
void ReserveForPieces(std::vector<std::string>& out, const char* begin, const char* end,
                      const std::string& separator, size_t limit) {
  if (separator.size() != 1) return;
  // Sixteen bytes per comparison: each match subtracts -1 from its byte lane, and the
  // lanes are summed before any can pass 255.
  const __m128i wanted = _mm_set1_epi8(separator[0]);
  size_t count = 0;
  while (end - begin >= 16) {
    __m128i lanes = _mm_setzero_si128();
    for (int round = 0; round < 255 && end - begin >= 16; ++round, begin += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(bytes, wanted));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
  count += static_cast<size_t>(std::count(begin, end, separator[0]));
  out.reserve(out.size() + std::min(count, limit) + 1);
}

}  // namespace

std::string& CStringUtil::Trim(std::string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), ascii::IsBlank<char>);
  if (first == text.end()) {
    text.clear();
    return text;
  }
  const auto last = std::find_if_not(text.rbegin(), text.rend(), ascii::IsBlank<char>).base();
  text.erase(last, text.end());
  text.erase(text.begin(), first);
  return text;
}

std::string CStringUtil::Replace(const std::string& text, const std::string& from,
                                 const std::string& to) {
  return ReplaceOnePass(text, from, to);
}

std::string CStringUtil::Replace_all_distinct(const std::string& text, const std::string& from,
                                              const std::string& to) {
  return ReplaceOnePass(text, from, to);
}

bool CStringUtil::StringStartWith(const std::string& text, const std::string& prefix) {
  return prefix.size() <= text.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Defined as "the last occurrence of the suffix ends at the end of the text". An
// occurrence that ends at the end is the one that starts furthest right, so it is the
// last occurrence whenever it exists; comparing the tail gives the same answer without
// the backward search, which costs O(n * m) when the suffix is absent.
bool CStringUtil::StringEndWith(const std::string& text, const std::string& suffix) {
  return suffix.size() <= text.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string& CStringUtil::trimTab(std::string& text, size_t pos) {
  return RemoveDelimitersFrom(text, pos, [](char c) { return c == ' ' || c == '\t'; });
}

std::string& CStringUtil::trimEnter(std::string& text, size_t pos) {
  return RemoveDelimitersFrom(text, pos, [](char c) { return c == '\r'; });
}

void CStringUtil::Replace_ex(std::string& text) {
  size_t write = 0;
  size_t read = 0;
  const size_t size = text.size();
  while (read < size) {
    if (text[read] != '\\') {
      text[write++] = text[read++];
    } else if (read + 1 < size && text[read + 1] == '\\') {
      text[write++] = '\\';
      text[write++] = '\\';
      read += 2;
    } else {
      ++read;  // a lone backslash goes; the character after it is examined next
    }
  }
  text.resize(write);
}

void CStringUtil::StringRemoveOuterDoubleQuates(std::string& text) {
  if (CheckStringRemoveOuterDoubleQuates(text)) {
    text.pop_back();  // a lone quote is both first and last: it leaves the empty text
    if (!text.empty()) text.erase(0, 1);
  }
  text = Replace_all_distinct(text, "\\\"", "\"");
}

// The three splitters inline everything they call: the list's append and the
// string's construction are otherwise a call or two per piece, which for pieces of a
// few bytes costs more than finding them.
__attribute__((flatten)) std::vector<std::string> CStringUtil::Split(const std::string& text,
                                                                     const std::string& separator,
                                                                     int maxParts) {
  if (maxParts == 0 || maxParts == 1) {
    return {text};
  }
  // The trimmed copy the pieces are cut from is the range [first, end) of the text
  // itself: searching the range finds the same separators as searching the copy.
  const char* base = text.data();
  size_t first;
  size_t end;
  TrimmedBounds(base, 0, text.size(), first, end);
  std::vector<std::string> pieces;
  size_t start = first;
  if (!separator.empty()) {
    const size_t limit = maxParts < 0 ? kNpos : static_cast<size_t>(maxParts) - 1;
    ReserveForPieces(pieces, base + first, base + end, separator, limit);
    ForEachSeparator(base, first, end, separator, [&](size_t hit) {
      if (pieces.size() >= limit) return false;
      size_t pieceFirst;
      size_t pieceLast;
      TrimmedBounds(base, start, hit, pieceFirst, pieceLast);
      AppendPiece(pieces, base + pieceFirst, pieceLast - pieceFirst, base + text.size());
      start = hit + separator.size();
      return true;
    });
  }
  // The final piece keeps the blanks after its separator; the trailing blanks already
  // went, so "not empty after trimming" only needs a search for a non-blank.
  if (std::find_if_not(base + start, base + end, ascii::IsBlank<char>) != base + end) {
    pieces.emplace_back(base + start, end - start);
  }
  return pieces;
}

__attribute__((flatten)) void CStringUtil::SplitString(const std::string& text,
                                                       std::vector<std::string>& out,
                                                       const std::string& separator) {
  const char* base = text.data();
  const size_t size = text.size();
  size_t start = 0;
  if (!separator.empty()) {
    ReserveForPieces(out, base, base + size, separator, kNpos);
    ForEachSeparator(base, 0, size, separator, [&](size_t hit) {
      AppendPiece(out, base + start, hit - start, base + size);
      start = hit + separator.size();
      return true;
    });
  }
  if (start < size) {
    out.emplace_back(base + start, size - start);
  }
}

__attribute__((flatten)) void CStringUtil::SplitString_ex(const std::string& text,
                                                          std::vector<std::string>& out,
                                                          const std::string& separator,
                                                          const std::string& escape) {
  const char* base = text.data();
  const size_t size = text.size();
  size_t start = 0;
  if (!separator.empty()) {
    ReserveForPieces(out, base, base + size, separator, kNpos);
    ForEachSeparator(base, 0, size, separator, [&](size_t hit) {
      // An escape running past the end of the text does not match.
      const bool escaped =
          hit > 0 && escape.size() <= size - (hit - 1) &&
          (escape.size() == 1 ? base[hit - 1] == escape[0]
                              : std::memcmp(base + hit - 1, escape.data(), escape.size()) == 0);
      if (!escaped) {
        AppendPiece(out, base + start, hit - start, base + size);
        start = hit + separator.size();
      }
      return true;
    });
  }
  out.emplace_back(base + start, size - start);
}

}  // namespace LanugageV4
