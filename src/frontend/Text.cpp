// The text helpers of the front end: UTF-8 sequences, character columns, cuts, trimming.
#include "frontend/Text.h"

namespace LanguageFrontend {

size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[i + k]);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

int32_t ColumnOf(std::string_view line, size_t offset) {
  int32_t column = 1;
  for (size_t i = 0; i < offset && i < line.size(); ++i)
    column += !IsContinuationByte(static_cast<unsigned char>(line[i]));
  return column;
}

size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (unsigned char c : text) count += !IsContinuationByte(c);
  return count;
}

size_t OffsetAfterCharacters(std::string_view text, size_t count) {
  size_t chars = 0;
  size_t end = 0;
  while (end < text.size() && chars < count) {
    ++end;
    while (end < text.size() && IsContinuationByte(static_cast<unsigned char>(text[end]))) ++end;
    ++chars;
  }
  return end;
}

std::string CutAtCharacter(std::string_view text, size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  size_t end = maxBytes;
  while (end > 0 && IsContinuationByte(static_cast<unsigned char>(text[end]))) --end;
  return std::string(text.substr(0, end)) + "...";
}

std::string_view TrimmedView(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string Trimmed(std::string_view text) { return std::string(TrimmedView(text)); }

namespace {

// True for the bytes that go over as they are: printable ASCII, and in a JSON string
// neither quote nor backslash.
bool IsPlainByte(unsigned char c, bool json) {
  return c >= 0x20 && c < 0x7F && !(json && (c == '"' || c == '\\'));
}

// Printable, and with `json` JsonString without its quotes, in one pass: a JSON string
// escapes the backslash of a \xNN escape as well.
void AppendEscaped(std::string& out, std::string_view text, bool json) {
  static const char kHex[] = "0123456789ABCDEF";
  size_t i = 0;
  while (i < text.size()) {
    // Runs of plain bytes, nearly all of any report, go over in one append.
    const size_t start = i;
    while (i < text.size() && IsPlainByte(static_cast<unsigned char>(text[i]), json)) ++i;
    out.append(text, start, i - start);
    if (i == text.size()) return;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 0 : Utf8SequenceLength(text, i);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (length == 0) {
      out += json ? "\\\\x" : "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
}

}  // namespace

void AppendPrintable(std::string& out, std::string_view text) { AppendEscaped(out, text, false); }

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  AppendEscaped(out, text, true);
  out += '"';
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendPrintable(out, text);
  return out;
}

std::string JsonString(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendJsonString(out, text);
  return out;
}

}  // namespace LanguageFrontend
