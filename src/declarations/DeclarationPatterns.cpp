// The hand-written matchers of the naming rule and of the value-description forms, each
// equal to the pattern in its comment, and the narrowing of doubles to single precision.
#include <cfloat>
#include <cmath>
#include <limits>

#include "DeclarationPatterns_p.h"
#include "values/AsciiClasses_p.h"

// Each matcher below decides exactly what its regular expression decides, in one
// pass and without recursion, so names and descriptions of any length are safe.
// The capture groups follow the ECMAScript rule that the first successful path in
// priority order wins (greedy quantifiers try their longest run first).

namespace LanugageV4 {
namespace declpattern {

namespace {

// The characters that ECMAScript's "." refuses in a byte string.
bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// One position of the boolean words: the bracket [x|X] admits both letter cases
// and the vertical bar itself.
bool IsBooleanLetter(wchar_t c, wchar_t lower) {
  return c == lower || c == lower - (L'a' - L'A') || c == L'|';
}

bool MatchesBooleanWord(const std::wstring& name, const wchar_t* letters, size_t required) {
  const size_t all = required + 1;  // the final e is optional
  if (name.size() != required && name.size() != all) {
    return false;
  }
  for (size_t i = 0; i < name.size(); ++i) {
    if (!IsBooleanLetter(name[i], letters[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool NameHasOperator(const std::wstring& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    switch (name[i]) {
      case L'@':
      case L':':
      case L'?':
      case L',':
      case L';':
      case L'&':
      case L'=':
      case L'!':
      case L'<':
      case L'>':
      case L'+':
      case L'-':
      case L'*':
      case L'/':
      case L'(':
      case L')':
      case L'"':
        return true;
      case L'|':
        if (i + 1 < name.size() && name[i + 1] == L'|') {
          return true;
        }
        break;
      default:
        break;
    }
  }
  return false;
}

bool NameLooksNumeric(const std::wstring& name) {
  const size_t n = name.size();
  size_t i = 0;
  while (i < n && (name[i] == L'n' || name[i] == L'u' || name[i] == L'l')) {
    ++i;
  }
  // [0-9]* followed by an optional \d+ is one run of digits; only the minus sign
  // of (-?\d+) adds anything.
  while (i < n && ascii::IsDigit(name[i])) {
    ++i;
  }
  if (i < n && name[i] == L'-') {
    ++i;
    if (i == n || !ascii::IsDigit(name[i])) {
      return false;
    }
    while (i < n && ascii::IsDigit(name[i])) {
      ++i;
    }
  }
  if (i < n && name[i] == L'.') {
    ++i;
    if (i == n || !ascii::IsDigit(name[i])) {
      return false;
    }
    while (i < n && ascii::IsDigit(name[i])) {
      ++i;
    }
  }
  return i == n;
}

bool NameIsDigitsThenLetters(const std::wstring& name) {
  const size_t n = name.size();
  size_t i = 0;
  while (i < n && ascii::IsDigit(name[i])) {
    ++i;
  }
  if (i == 0 || i == n) {
    return false;
  }
  for (; i < n; ++i) {
    const wchar_t c = name[i];
    if (!ascii::IsLetter(c) && !(c >= 0x4E00 && c <= 0x9FA5)) {
      return false;
    }
  }
  return true;
}

bool NameIsBooleanWord(const std::wstring& name) {
  return MatchesBooleanWord(name, L"true", 3) || MatchesBooleanWord(name, L"false", 4);
}

bool MatchEnumeration(const std::string& text, std::string* inner) {
  const size_t n = text.size();
  size_t open = 0;
  while (open < n && ascii::IsSpace(text[open])) {
    ++open;
  }
  if (open == n || text[open] != '{') {
    return false;
  }
  // Only blanks may follow the closing brace, so it is the last non-blank byte.
  size_t end = n;
  while (end > open + 1 && ascii::IsSpace(text[end - 1])) {
    --end;
  }
  if (end <= open + 1 || text[end - 1] != '}') {
    return false;
  }
  // The middle text [b, e) must read blanks, the group (one or more bytes without
  // a line break), blanks.
  const size_t b = open + 1;
  const size_t e = end - 1;
  size_t lead = b;
  while (lead < e && ascii::IsSpace(text[lead])) {
    ++lead;
  }
  size_t trail = e;
  while (trail > b && ascii::IsSpace(text[trail - 1])) {
    --trail;
  }
  // The blanks after the brace are greedy: try the group's start from the end of
  // the leading blanks backwards. From a start s the group runs to the first line
  // break (or to e) and must leave only blanks before the closing brace.
  size_t s = lead;
  size_t lineBreak = lead;
  while (lineBreak < e && !IsLineBreak(text[lineBreak])) {
    ++lineBreak;
  }
  while (true) {
    if (lineBreak > s && lineBreak >= trail) {
      inner->assign(text, s, lineBreak - s);
      return true;
    }
    if (s == b) {
      return false;
    }
    --s;
    if (IsLineBreak(text[s])) {
      lineBreak = s;
    }
  }
}

bool MatchRange(const std::string& text, char open, char close, std::string* inner) {
  const size_t n = text.size();
  size_t first = 0;
  while (first < n && ascii::IsSpace(text[first])) {
    ++first;
  }
  if (first == n || text[first] != open) {
    return false;
  }
  size_t end = n;
  while (end > first + 1 && ascii::IsSpace(text[end - 1])) {
    --end;
  }
  if (end <= first + 1 || text[end - 1] != close) {
    return false;
  }
  const size_t b = first + 1;
  const size_t e = end - 1;
  // Blanks are no commas, so the middle holds exactly one comma, with at least one
  // byte on each side.
  const size_t comma = text.find(',', b);
  if (comma == std::string::npos || comma >= e || comma == b || comma + 1 == e) {
    return false;
  }
  const size_t second = text.find(',', comma + 1);
  if (second != std::string::npos && second < e) {
    return false;
  }
  // The blanks after the bracket take all they can, but leave one byte for the
  // first [^,]+ when only blanks precede the comma. The second [^,]+ runs up to the
  // closing bracket, so the group keeps the blanks before it.
  size_t lead = b;
  while (lead < comma && ascii::IsSpace(text[lead])) {
    ++lead;
  }
  const size_t start = lead < comma ? lead : comma - 1;
  inner->assign(text, start, e - start);
  return true;
}

float NarrowToSingle(double value) {
  // FLT_MAX plus half of its last unit: from there on (ties go to the even
  // neighbour, which is infinity) the conversion rounds to infinity.
  constexpr double kOverflow = static_cast<double>(FLT_MAX) + 0x1p103;
  if (value >= kOverflow) {
    return std::numeric_limits<float>::infinity();
  }
  if (value <= -kOverflow) {
    return -std::numeric_limits<float>::infinity();
  }
  if (value > FLT_MAX) {
    return FLT_MAX;
  }
  if (value < -FLT_MAX) {
    return -FLT_MAX;
  }
  return static_cast<float>(value);
}

}  // namespace declpattern
}  // namespace LanugageV4
