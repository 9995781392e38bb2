// Not part of the public interface: the ASCII character classes that the number readers,
// the literal recognisers, the operator table and the description matchers test, for
// narrow and wide characters alike. Bytes above 127 belong to none of them.
#pragma once

namespace LanugageV4 {
namespace ascii {

// The blank that trimming removes: the space only.
template <typename Char>
constexpr bool IsBlank(Char c) {
  return c == ' ';
}

// \s of the classic locale, which is also the white space formatted input skips there.
template <typename Char>
constexpr bool IsSpace(Char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// \d and [0-9].
template <typename Char>
constexpr bool IsDigit(Char c) {
  return c >= '0' && c <= '9';
}

// [0-9a-fA-F].
template <typename Char>
constexpr bool IsHexDigit(Char c) {
  return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// [A-Za-z].
template <typename Char>
constexpr bool IsLetter(Char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A-Z lowered; every other character as it is.
template <typename Char>
constexpr Char ToLower(Char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

}  // namespace ascii
}  // namespace LanugageV4
