// Text utilities: trimming, replacing, splitting, unescaping, UTF-8 and wide-string
// conversion, Base64 and the byte helpers. The input is cut into a text and two short
// search or separator texts; every operation is compared with a plain reference of the
// behaviour it promises, or with the standard UTF-8 facet for the conversions.
#include <codecvt>
#include <cstdint>
#include <cstdio>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "InputTxt.h"
#include "Operator.h"
#include "StringUtil.h"
#include "Token.h"
#include "fuzz_input.h"

using namespace LanugageV4;
using S = CStringUtil;

namespace {

// Removes spaces only, so tabs and line ends stay. A text of nothing but spaces becomes empty.
std::string RefTrim(std::string s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// Replaces in one pass from the left and never looks at inserted text again: "aaa" with "aa"
// replaced by "b" gives "ba". An empty search text changes nothing, which also keeps the loop from
// standing still.
std::string RefReplace(const std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return s;
  std::string out;
  size_t pos = 0;
  for (size_t hit; (hit = s.find(from, pos)) != std::string::npos; pos = hit + from.size())
    out.append(s, pos, hit - pos).append(to);
  return out.append(s, pos, std::string::npos);
}

std::vector<std::string> RefSplit(const std::string& text, const std::string& sep, int maxParts) {
  // A limit of 0 or 1 returns the text untrimmed as one part, even when it is empty. Negative
  // limits mean no limit.
  if (maxParts == 0 || maxParts == 1) return {text};
  std::string copy = RefTrim(text);
  std::vector<std::string> out;
  if (sep.empty() || copy.find(sep) == std::string::npos) {
    if (!copy.empty()) out.push_back(copy);
    return out;
  }
  size_t start = 0;
  for (size_t hit; (hit = copy.find(sep, start)) != std::string::npos;) {
    // Pieces before a separator are trimmed and kept even when empty, while the last piece keeps
    // its spaces: "a , b , c" split at "," into 2 parts gives "a" and " b , c".
    out.push_back(RefTrim(copy.substr(start, hit - start)));
    start = hit + sep.size();
    // Stops one short of the limit, because the remainder becomes the last part.
    if (maxParts >= 2 && out.size() == static_cast<size_t>(maxParts) - 1) break;
  }
  std::string rest = copy.substr(start);
  if (!RefTrim(rest).empty()) out.push_back(rest);
  return out;
}

// Unlike RefSplit this trims nothing and has no limit. Empty pieces are kept except at the end:
// "a,,b," gives "a", "" and "b".
std::vector<std::string> RefSplitString(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  if (sep.empty() || text.find(sep) == std::string::npos) {
    if (!text.empty()) out.push_back(text);
    return out;
  }
  size_t start = 0;
  for (size_t hit; (hit = text.find(sep, start)) != std::string::npos; start = hit + sep.size())
    out.push_back(text.substr(start, hit - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

// Splits at separators that are not escaped and keeps a trailing empty piece. An escaped separator
// stays in its piece together with the escape text.
std::vector<std::string> RefSplitStringEx(const std::string& text, const std::string& sep,
                                          const std::string& esc) {
  std::vector<std::string> out;
  if (sep.empty()) return {text};
  size_t pieceStart = 0, from = 0;
  for (size_t hit; (hit = text.find(sep, from)) != std::string::npos;) {
    // The escape is matched from the character before the separator, so a separator at position 0
    // is never escaped. With an empty escape, every later one is.
    const bool escaped = hit > 0 && (esc.empty() || text.compare(hit - 1, esc.size(), esc) == 0);
    if (!escaped) {
      out.push_back(text.substr(pieceStart, hit - pieceStart));
      pieceStart = hit + sep.size();
    }
    from = hit + sep.size();
  }
  out.push_back(text.substr(pieceStart));
  return out;
}

// pos decides only whether anything happens. Once a character of the set occurs at or after pos,
// all of them go, earlier ones too: "a b c" with pos 2 and a space gives "abc", with pos 4 it
// stays as it is.
std::string RefTrimSet(std::string s, size_t pos, const char* set) {
  if (pos >= s.size() || s.find_first_of(set, pos) == std::string::npos) return s;
  std::string out;
  // strchr also finds the terminator of the set, so zero bytes need their own test to be kept.
  for (char c : s)
    if (!std::strchr(set, c) || c == '\0') out += c;
  return out;
}

// Drops single backslashes and keeps doubled ones as two. Of three in a row, the first two stay
// and the third goes unless another follows it.
std::string RefReplaceEx(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
    } else if (i + 1 < s.size() && s[i + 1] == '\\') {
      out += "\\\\";
      ++i;
    }
  }
  return out;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
using Facet = std::wstring_convert<std::codecvt_utf8<wchar_t>>;

// Compares both directions with the standard facet, including whether they throw. The exception
// text must match the one libstdc++ uses.
void CheckEncodings(const std::string& text, const std::wstring& wide) {
  Facet facet;
  std::wstring ref;
  bool refThrew = false;
  try {
    ref = facet.from_bytes(text);
  } catch (const std::range_error&) {
    refThrew = true;
  }
  try {
    std::wstring got = S::String2WString(text);
    FUZZ_CHECK(!refThrew && got == ref);
    std::string back = S::WString2String(got);
    // The way back may be shorter than the input, but it must be a prefix of it and convert to the
    // same wide text again.
    FUZZ_CHECK(back == text.substr(0, back.size()) && S::String2WString(back) == got);
  } catch (const std::range_error& e) {
    FUZZ_CHECK(refThrew && std::string(e.what()) == "wstring_convert::from_bytes");
  }
  std::string refBytes;
  refThrew = false;
  try {
    refBytes = facet.to_bytes(wide);
  } catch (const std::range_error&) {
    refThrew = true;
  }
  try {
    std::string got = S::WString2String(wide);
    FUZZ_CHECK(!refThrew && got == refBytes);
  } catch (const std::range_error& e) {
    FUZZ_CHECK(refThrew && std::string(e.what()) == "wstring_convert::to_bytes");
  }
  FUZZ_CHECK(S::AnsiToUnicode(text).empty() && S::Utf8ToUnicode(text).empty());
  FUZZ_CHECK(S::UnicodeToUtf8(wide).empty() && S::UnicodeToAnsi(wide).empty());
  FUZZ_CHECK(S::AnsiToUtf8(text) == text && S::Utf8ToAnsi(text) == text);
}
#pragma GCC diagnostic pop

// Gives -1 for characters outside the alphabet. The padding sign '=' is among them, so it ends the
// decoding below.
int Base64Index(char c) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  size_t i = alphabet.find(c);
  return c == '\0' || i == std::string::npos ? -1 : static_cast<int>(i);
}

void CheckBytes(const std::string& text) {
  const std::vector<unsigned char> bytes(text.begin(), text.end());
  // For an empty input this pointer may be null, and the helpers are then called with a size of 0.
  const auto* raw = bytes.data();
  const std::string enc = CCommonMethod::ToBase64String(raw, static_cast<unsigned>(bytes.size()));
  FUZZ_CHECK(enc == CCommonMethod::ToBase64String(bytes));
  // Each started group of 3 bytes takes 4 characters, so 4 bytes give 8.
  FUZZ_CHECK(enc.size() == (bytes.size() + 2) / 3 * 4);
  FUZZ_CHECK(CCommonMethod::FromBase64String(enc) == bytes);
  for (char c : enc) FUZZ_CHECK(CCommonMethod::IsBase64(static_cast<unsigned char>(c)) || c == '=');

  // Decoding arbitrary text: up to the first character outside the alphabet.
  std::vector<int> idx;
  for (char c : text) {
    int i = Base64Index(c);
    if (i < 0) break;
    idx.push_back(i);
  }
  std::vector<unsigned char> expect;
  // A group needs two characters to give a byte, so a single leftover is dropped. Two give one
  // byte and three give two.
  for (size_t g = 0; g + 1 < idx.size(); g += 4) {
    int a = idx[g], b = idx[g + 1];
    int c = g + 2 < idx.size() ? idx[g + 2] : -1, d = g + 3 < idx.size() ? idx[g + 3] : -1;
    // The casts drop the bits already used by the byte before. "TWFu" has the indices 19, 22, 5
    // and 46 and gives 77, 97 and 110, the text "Man".
    expect.push_back(static_cast<unsigned char>((a << 2) | (b >> 4)));
    if (c >= 0) expect.push_back(static_cast<unsigned char>((b << 4) | (c >> 2)));
    if (d >= 0) expect.push_back(static_cast<unsigned char>((c << 6) | d));
  }
  FUZZ_CHECK(CCommonMethod::FromBase64String(text) == expect);

  std::string hex;
  char two[4];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02x ", c);
    hex += two;
  }
  FUZZ_CHECK(CCommonMethod::convertToString(raw, static_cast<unsigned>(bytes.size())) == hex);

  // The two bytes already in the list show that PushBackBuffer2Vector appends, while Array2Vector
  // below must replace the content.
  std::vector<unsigned char> list = {1, 2};
  CCommonMethod::PushBackBuffer2Vector(raw, bytes.size(), list);
  FUZZ_CHECK(list.size() == bytes.size() + 2 &&
             std::equal(bytes.begin(), bytes.end(), list.begin() + 2));
  CCommonMethod::Array2Vector(raw, bytes.size(), list);
  FUZZ_CHECK(list == bytes);
  // With room for half the size plus one, inputs of up to 2 bytes fit and longer ones must be
  // refused.
  std::vector<unsigned char> buffer(bytes.size() / 2 + 1, 0xEE);
  const bool fits = bytes.size() <= buffer.size();
  FUZZ_CHECK(CCommonMethod::Vector2Array(list, buffer.data(), buffer.size()) == fits);
  if (fits) FUZZ_CHECK(std::equal(bytes.begin(), bytes.end(), buffer.begin()));

  unsigned char digest[21] = {};
  // The digest takes 20 bytes, and this extra one shows a write past its end. Hashing an empty
  // input must report false.
  digest[20] = 0x5A;
  FUZZ_CHECK(CCommonMethod::SHA1(raw, bytes.size(), digest) == !bytes.empty());
  FUZZ_CHECK(digest[20] == 0x5A);
  std::vector<unsigned char> rev = bytes;
  CCommonMethod::u_bytes_reverse(rev.data(), static_cast<int32_t>(rev.size()));
  FUZZ_CHECK(std::equal(rev.rbegin(), rev.rend(), bytes.begin()));
}

// Runs trimming, replacing, splitting and unquoting on the same text, with `a` as search or
// separator text and `b` as replacement or escape.
void CheckSearches(const std::string& text, const std::string& a, const std::string& b,
                   int maxParts, size_t pos) {
  std::string t = text;
  FUZZ_CHECK(S::Trim(t) == RefTrim(text));
  FUZZ_CHECK(S::StringStartWith(text, a) == (text.compare(0, a.size(), a) == 0));
  FUZZ_CHECK(S::StringEndWith(text, a) ==
             (a.size() <= text.size() && text.compare(text.size() - a.size(), a.size(), a) == 0));

  const std::string replaced = RefReplace(text, a, b);
  FUZZ_CHECK(S::Replace(text, a, b) == replaced);
  FUZZ_CHECK(S::Replace_all_distinct(text, a, b) == replaced);
  FUZZ_CHECK(CCommonMethod::ReplaceAllword(text, a, b) == replaced);

  std::string all = text;
  replace_all(all, a, b);
  // replace_all also works on text formed by its own replacements. Removing "ab" from "aabb"
  // leaves "ab" after one pass, and that must go too. When b contains a, a single pass is expected
  // instead, since repeating would never end.
  if (!a.empty() && b.size() < a.size()) FUZZ_CHECK(all.find(a) == std::string::npos);
  if (a.empty()) FUZZ_CHECK(all == text);
  if (!a.empty() && b.find(a) != std::string::npos) FUZZ_CHECK(all == replaced);

  for (int parts : {-1, 0, 1, 2, 3, maxParts})
    FUZZ_CHECK(S::Split(text, a, parts) == RefSplit(text, a, parts));

  // The entry already present shows that the split functions append to the list and do not clear
  // it.
  std::vector<std::string> out = {"kept"};
  S::SplitString(text, out, a);
  std::vector<std::string> expect = RefSplitString(text, a);
  expect.insert(expect.begin(), "kept");
  FUZZ_CHECK(out == expect);
  out = {"kept"};
  S::SplitString_ex(text, out, a, b);
  expect = RefSplitStringEx(text, a, b);
  expect.insert(expect.begin(), "kept");
  FUZZ_CHECK(out == expect);

  // These helpers edit their argument, so each one starts from a fresh copy.
  t = text;
  FUZZ_CHECK(S::trimTab(t, pos) == RefTrimSet(text, pos, " \t"));
  t = text;
  FUZZ_CHECK(S::trimEnter(t, pos) == RefTrimSet(text, pos, "\r"));
  t = text;
  S::Replace_ex(t);
  FUZZ_CHECK(t == RefReplaceEx(text));
  t = text;
  S::StringRemoveOuterDoubleQuates(t);
  std::string unq = text;
  // A single quote character is both first and last, so it becomes empty. Escaped quotes are
  // unescaped afterwards, whether or not outer quotes were removed.
  if (!unq.empty() && unq.front() == '"' && unq.back() == '"')
    unq = unq.size() == 1 ? "" : unq.substr(1, unq.size() - 2);
  FUZZ_CHECK(t == RefReplace(unq, "\\\"", "\""));
}

// Operator look-ups by spelling and prefix, tokens named by the text, and the
// accumulation of table text.
void CheckLexical(const std::string& text, const std::string& a, int32_t pos) {
  static const COperatorData ops;
  const std::vector<COperator*>& table = ops.GetOperators();
  FUZZ_CHECK(table.size() == 22);
  const COperator* exact = ops.GetOperator(text);
  const COperator* prefixed = ops.GetOperatorStartWith(text);
  const COperator* firstExact = nullptr;
  const COperator* firstPrefixed = nullptr;
  for (const COperator* op : table) {
    if (!firstExact && op->GetName() == text) firstExact = op;
    // Looks for operators whose name begins with the text, not the reverse. The first in table
    // order wins, so an empty text finds the first operator.
    if (!firstPrefixed && op->GetName().compare(0, text.size(), text) == 0) firstPrefixed = op;
  }
  FUZZ_CHECK(exact == firstExact && prefixed == firstPrefixed);
  const int32_t code = CCommonMethod::StrToTRGOperatorCode(text);
  // 88 is the answer for a text that is no operator. Known spellings give 65 to 88, without 80 and
  // 81.
  FUZZ_CHECK(exact ? code >= 65 && code <= 88 && code != 80 && code != 81 : code == 88);
  FUZZ_CHECK(COperator::IsBinaryOperator(text) ==
             (COperator::IsRelationalOperator(text) || COperator::IsArithmeticOperator(text) ||
              COperator::IsLogicOperator(text) || COperator::IsAssignOperator(text)));
  if (COperator::IsBinaryOperator(text)) FUZZ_CHECK(exact != nullptr);

  std::vector<CToken*> tokens;
  // The row number differs from pos in its lowest bit, so mixing up the two would show in
  // ToString.
  tokens.push_back(new CToken(text, pos, pos ^ 1, pos + 0, TokenTypeE::Function, a));
  tokens.push_back(nullptr);
  // Copied before the original is changed, so the later checks prove that the copy is independent.
  // Copy() keeps the ID, while the copy constructor leaves type and ID at their defaults.
  tokens.push_back(tokens[0]->Copy());
  tokens.push_back(new CToken(*tokens[0]));
  tokens[0]->SetTokenValue(a);
  tokens[0]->SetSkip();
  // ToString shows the source text, not the value set afterwards.
  FUZZ_CHECK(tokens[0]->ToString() == "   Token[srcValue:" + text + "; pos:" + std::to_string(pos) +
                                          "; rowNo:" + std::to_string(pos ^ 1) + "] ");
  FUZZ_CHECK(tokens[2]->GetTokenValue() == text && tokens[2]->GetTokenID() == a &&
             !tokens[2]->IsSkip());
  FUZZ_CHECK(tokens[3]->GetTokenType() == TokenTypeE::Unset && tokens[3]->GetTokenID() == "-1");
  std::vector<std::vector<CToken*>> lists = {{new CToken(a)}, {}, {nullptr, new CToken()}};
  // Frees the tokens and empties the lists. Null entries and empty inner lists must be accepted.
  CToken::ReleaseTokens(tokens);
  CToken::ReleaseTokens(lists);
  FUZZ_CHECK(tokens.empty() && lists.empty());

  CInputTxt input(a);
  // The constructor argument does not count as table text. Only setTable adds to it, with a line
  // end after each call.
  FUZZ_CHECK(input.getFile().empty());
  input.setTable(a);
  input.setTable(text);
  FUZZ_CHECK(input.getFile() == a + "\n" + text + "\n");
  input.clear();
  input.setTable(text);
  FUZZ_CHECK(input.getFile() == text + "\n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SilenceStdout();  // Vector2Array prints when the buffer is short
  fuzz::Input in(data, size);
  const int maxParts = static_cast<int8_t>(in.Byte());
  static const size_t positions[] = {0, 1, 2, 5, 17, std::string::npos, std::string::npos - 1};
  // 17 only marks "end of the text" and is replaced once the text has been read.
  size_t pos = positions[in.Byte() % 7];
  const std::string a = in.Text(4);
  const std::string b = in.Text(6);
  fuzz::Input wideBits = in;
  const std::string text = in.Rest();
  if (pos == 17) pos = text.size();
  std::wstring wide;
  for (size_t i = 0; i < 24 && !wideBits.Empty(); ++i) {
    uint32_t sel = wideBits.Byte() % 4;
    // A quarter of the characters are any 32-bit pattern and a quarter lie below 0x110000,
    // surrogates included, so that the refusals are reached. The others are single bytes.
    wchar_t c = sel == 0   ? static_cast<wchar_t>(wideBits.Uint32())
                : sel == 1 ? static_cast<wchar_t>(wideBits.Uint32() % 0x110000)
                           : static_cast<wchar_t>(wideBits.Byte());
    wide += c;
  }
  CheckSearches(text, a, b, maxParts, pos);
  CheckEncodings(text, wide);
  CheckBytes(text);
  // Keeps at most 3 bytes, as operator names are short: a text of 10 bytes is cut to its first 2.
  // The cast turns npos into -1, so tokens get negative positions too.
  CheckLexical(text.size() <= 3 ? text : text.substr(0, text.size() % 4), a,
               static_cast<int32_t>(pos));
  return 0;
}
