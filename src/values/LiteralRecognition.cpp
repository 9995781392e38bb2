// The literal recognisers of CStringUtil (numbers, hexadecimal, booleans, strings, null,
// blanks), hand-written equals of the exported g_*Reg patterns defined here.
#include <regex>
#include <string>

#include "StringUtil.h"
#include "StringUtil_p.h"
#include "values/AsciiClasses_p.h"

namespace LanugageV4 {

// The pattern objects stay part of the interface so that programs can apply them
// themselves. The recognisers below never run them: libstdc++'s matcher recurses once
// per character (a long text overflows the stack) and costs far more than a scan. Each
// hand matcher equals its pattern under std::regex_match; a white-box test keeps them
// in step. Definition order is the construction order at load time.
const std::regex g_emptyReg(R"(^[\s?]*[^\s]*[\s?]*$)", std::regex::ECMAScript);
const std::regex g_OXNumberReg(R"(^0(x|X)[0-9a-fA-F]+$)", std::regex::ECMAScript);
const std::regex g_OXNumberWithOutOXReg(R"(^[0-9a-fA-F]+$)", std::regex::ECMAScript);
const std::regex g_IntegerReg(R"(^[-+]?[0-9]+$)", std::regex::ECMAScript);
const std::regex g_FloatReg(R"(^[-+]?\d+(\.\d+)?$)", std::regex::ECMAScript);
const std::regex g_UnsignedIntegerReg(R"(^[0-9]+$)", std::regex::ECMAScript);
const std::regex g_UnsignedFloatReg(R"(^\d+(\.\d+)?$)", std::regex::ECMAScript);
const std::regex g_StringReg(R"(^""$)", std::regex::ECMAScript);
const std::regex g_BooleanReg(R"(^true|false$)", std::regex::ECMAScript);
const std::regex g_EmptyReg(R"(^\s*$)", std::regex::ECMAScript);

namespace {

// [\s?]
bool IsSpaceOrQuestionChar(char c) { return c == '?' || ascii::IsSpace(c); }

// The text with A-Z lower-cased equals `word` (given in lower case). Compares in place
// instead of lower-casing a copy, so a long text costs nothing.
bool EqualsIgnoringAsciiCase(const std::string& text, const char* word, size_t length) {
  if (text.size() != length) {
    return false;
  }
  for (size_t i = 0; i < length; ++i) {
    if (ascii::ToLower(text[i]) != word[i]) {
      return false;
    }
  }
  return true;
}

// Equals a full match of "[0-9]+" (or "\d+") over [p, end).
bool MatchDigits(const char* p, const char* end) {
  if (p == end) {
    return false;
  }
  for (; p != end; ++p) {
    if (!ascii::IsDigit(*p)) {
      return false;
    }
  }
  return true;
}

// Equals a full match of "[0-9a-fA-F]+" over [p, end).
bool MatchHexDigits(const char* p, const char* end) {
  if (p == end) {
    return false;
  }
  for (; p != end; ++p) {
    if (!ascii::IsHexDigit(*p)) {
      return false;
    }
  }
  return true;
}

// Equals a full match of "\d+(\.\d+)?" over [p, end).
bool MatchUnsignedFloat(const char* p, const char* end) {
  const char* q = p;
  while (q != end && ascii::IsDigit(*q)) {
    ++q;
  }
  if (q == p) {
    return false;
  }
  if (q == end) {
    return true;
  }
  if (*q != '.') {
    return false;
  }
  return MatchDigits(q + 1, end);
}

// Skips the "[-+]?" that leads the signed patterns.
const char* SkipSign(const char* p, const char* end) {
  return (p != end && (*p == '-' || *p == '+')) ? p + 1 : p;
}

}  // namespace

bool CStringUtil::IsString(const std::string& text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

bool CStringUtil::IsBoolean(const std::string& text) {
  return EqualsIgnoringAsciiCase(text, "true", 4) || EqualsIgnoringAsciiCase(text, "false", 5);
}

bool CStringUtil::IsNull(const std::string& text) {
  return EqualsIgnoringAsciiCase(text, "null", 4);
}

bool CStringUtil::IsBlank(const std::string& text) { return text == " " || text == "\t"; }

// "^\s*$"
bool CStringUtil::IsEmpty(const std::string& text) {
  for (char c : text) {
    if (!ascii::IsSpace(c)) {
      return false;
    }
  }
  return true;
}

// "^[-+]?[0-9]+$"
bool CStringUtil::IsIntegerNumber(const std::string& text) {
  const char* end = text.data() + text.size();
  return MatchDigits(SkipSign(text.data(), end), end);
}

// "^[-+]?\d+(\.\d+)?$"
bool CStringUtil::IsFloatNumber(const std::string& text) {
  const char* end = text.data() + text.size();
  return MatchUnsignedFloat(SkipSign(text.data(), end), end);
}

bool CStringUtil::IsNumber(const std::string& text) {
  return IsIntegerNumber(text) || IsFloatNumber(text);
}

bool CStringUtil::IsConst(const std::string& text) {
  return IsNumber(text) || IsString(text) || IsBoolean(text) || IsNull(text);
}

// "^[0-9]+$"
bool CStringUtil::IsUnsignedIntegerNumber(const std::string& text) {
  return MatchDigits(text.data(), text.data() + text.size());
}

// "^\d+(\.\d+)?$"
bool CStringUtil::IsUnsignedFloatNumber(const std::string& text) {
  return MatchUnsignedFloat(text.data(), text.data() + text.size());
}

bool CStringUtil::IsUnsignedNumber(const std::string& text) {
  return IsUnsignedIntegerNumber(text) || IsUnsignedFloatNumber(text);
}

// "^0(x|X)[0-9a-fA-F]+$"
bool CStringUtil::IsOXNumber(const std::string& text) {
  return text.size() >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
         MatchHexDigits(text.data() + 2, text.data() + text.size());
}

// "^[0-9a-fA-F]+$"
bool CStringUtil::IsOXNumberWithOutOX(const std::string& text) {
  return MatchHexDigits(text.data(), text.data() + text.size());
}

bool CStringUtil::CheckStringRemoveOuterDoubleQuates(std::string& text) {
  return !text.empty() && text.front() == '"' && text.back() == '"';
}

// Negation of a full match of "^[\s?]*[^\s]*[\s?]*$". The pattern matches exactly when,
// after the longest leading and trailing runs of [\s?] are cut off, no white space is
// left: any white space in the middle part would have to belong to one of the outer
// runs, which then would reach it.
bool CStringUtil::trimEmpty(std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsSpaceOrQuestionChar(text[first])) {
    ++first;
  }
  while (last > first && IsSpaceOrQuestionChar(text[last - 1])) {
    --last;
  }
  for (size_t i = first; i < last; ++i) {
    if (ascii::IsSpace(text[i])) {
      return true;
    }
  }
  return false;
}

}  // namespace LanugageV4
