// Text manipulation of CStringUtil: trimming, searching at the ends, replacing,
// unquoting and splitting. Every operation works on bytes; none keeps state
// beyond the two delimiter sets of trimTab and trimEnter.

#include "StringUtil.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TextSearch_p.h"

namespace LanugageV4 {

namespace {

using text_search::FindFrom;
using text_search::ReplaceOnePass;

constexpr size_t kNpos = std::string::npos;

bool IsBlankByte(char c) { return c == ' '; }

// Removes every delimiter of the whole text once one occurs at or after `pos`. The
// removal is done in one pass: searching again from the start after each removal, as
// the operation is defined, removes exactly the same characters.
std::string& RemoveDelimitersFrom(std::string& text, size_t pos, const std::string& delimiters) {
  if (text.find_first_of(delimiters, pos) == kNpos) {
    return text;
  }
  text.erase(std::remove_if(text.begin(), text.end(),
                            [&delimiters](char c) { return delimiters.find(c) != kNpos; }),
             text.end());
  return text;
}

}  // namespace

std::string& CStringUtil::Trim(std::string& text) {
  const auto first = std::find_if_not(text.begin(), text.end(), IsBlankByte);
  if (first == text.end()) {
    text.clear();
    return text;
  }
  const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlankByte).base();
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
  static const std::string delimiters = " \t";
  return RemoveDelimitersFrom(text, pos, delimiters);
}

std::string& CStringUtil::trimEnter(std::string& text, size_t pos) {
  static const std::string delimiters = "\r";
  return RemoveDelimitersFrom(text, pos, delimiters);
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

std::vector<std::string> CStringUtil::Split(const std::string& text, const std::string& separator,
                                            int maxParts) {
  if (maxParts == 0 || maxParts == 1) {
    return {text};
  }
  std::string copy = text;
  Trim(copy);
  std::vector<std::string> pieces;
  size_t start = 0;
  if (!separator.empty()) {
    const size_t limit = maxParts < 0 ? kNpos : static_cast<size_t>(maxParts) - 1;
    for (size_t hit = FindFrom(copy, separator, 0); hit != kNpos && pieces.size() < limit;
         hit = FindFrom(copy, separator, start)) {
      std::string piece = copy.substr(start, hit - start);
      pieces.push_back(std::move(Trim(piece)));
      start = hit + separator.size();
    }
  }
  // The final piece keeps the blanks after its separator; the copy's trailing blanks
  // already went, so "not empty after trimming" only needs a search for a non-blank.
  if (std::find_if_not(copy.begin() + static_cast<std::ptrdiff_t>(start), copy.end(),
                       IsBlankByte) != copy.end()) {
    pieces.push_back(copy.substr(start));
  }
  return pieces;
}

void CStringUtil::SplitString(const std::string& text, std::vector<std::string>& out,
                              const std::string& separator) {
  size_t start = 0;
  if (!separator.empty()) {
    for (size_t hit = FindFrom(text, separator, 0); hit != kNpos;
         hit = FindFrom(text, separator, start)) {
      out.push_back(text.substr(start, hit - start));
      start = hit + separator.size();
    }
  }
  if (start < text.size()) {
    out.push_back(text.substr(start));
  }
}

void CStringUtil::SplitString_ex(const std::string& text, std::vector<std::string>& out,
                                 const std::string& separator, const std::string& escape) {
  size_t start = 0;
  if (!separator.empty()) {
    for (size_t hit = FindFrom(text, separator, 0); hit != kNpos;
         hit = FindFrom(text, separator, hit + separator.size())) {
      // compare() clamps the compared range to the text, so an escape running past the
      // end simply does not match.
      const bool escaped = hit > 0 && text.compare(hit - 1, escape.size(), escape) == 0;
      if (!escaped) {
        out.push_back(text.substr(start, hit - start));
        start = hit + separator.size();
      }
    }
  }
  out.push_back(text.substr(start));
}

}  // namespace LanugageV4
