// Plain references of the literal shapes that gate the number parsers: loops over the
// bytes, equal to the patterns (the recogniser target proves the library's recognisers
// equal to the patterns themselves), usable on texts of any length.
#pragma once

#include <cstring>
#include <string>

namespace fuzz {
namespace ref {

inline bool Digit(char c) { return c >= '0' && c <= '9'; }

// Optional sign, then digits; with `fraction` optionally a point and more digits.
inline bool SignedNumber(const std::string& t, bool fraction) {
  size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  const size_t start = i;
  while (i < t.size() && Digit(t[i])) ++i;
  if (i == start) return false;
  if (fraction && i < t.size() && t[i] == '.') {
    const size_t point = ++i;
    while (i < t.size() && Digit(t[i])) ++i;
    if (i == point) return false;
  }
  return i == t.size();
}

inline bool HexDigits(const std::string& t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c == '\0' || !std::strchr("0123456789abcdefABCDEF", c)) return false;
  return true;
}

}  // namespace ref
}  // namespace fuzz
