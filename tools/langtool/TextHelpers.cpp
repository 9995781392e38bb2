// The text helpers of the front end: UTF-8 sequences, character columns, cuts, trimming.
#include "TextHelpers.h"

namespace langtool {

// Measures, counts, cuts and trims UTF-8 text by bytes. Utf8SequenceLength is the strict check
// that IsUtf8 repeats along a text, while the counting and cutting functions merely skip
// continuation bytes and so also work on malformed text.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could begin nothing but overlong forms.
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
  // The text ends in the middle of the sequence; this test also keeps the loop below within
  // bounds.
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[i + k]);
    // Just the second byte has the narrowed range: E0 80 80 fails here because 80 is below A0.
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

bool IsUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

int32_t ColumnOf(const std::string& line, size_t offset) {
  int32_t column = 1;
  // Counts the characters that begin before `offset`: for "é=" and offset 2 the byte C3 counts and
  // A9 does not, which gives column 2.
  for (size_t i = 0; i < offset && i < line.size(); ++i)
    column += !IsContinuationByte(static_cast<unsigned char>(line[i]));
  return column;
}

size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text) count += !IsContinuationByte(c);
  return count;
}

size_t OffsetAfterCharacters(const std::string& text, size_t count) {
  size_t chars = 0;
  size_t end = 0;
  while (end < text.size() && chars < count) {
    // Takes one byte whatever it is, so a stray continuation byte at the start still makes
    // progress and counts as a character.
    ++end;
    while (end < text.size() && IsContinuationByte(static_cast<unsigned char>(text[end]))) ++end;
    ++chars;
  }
  return end;
}

std::string CutAtCharacter(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[maxBytes] exists, since the text is longer. Cutting "aé" to 2 bytes finds A9 there, steps
  // back to C3 and gives "a...". The dots come on top of maxBytes.
  size_t end = maxBytes;
  while (end > 0 && IsContinuationByte(static_cast<unsigned char>(text[end]))) --end;
  return text.substr(0, end) + "...";
}

std::string Trimmed(const std::string& text) { return std::string(TrimmedView(text)); }

std::string_view TrimmedView(std::string_view text) {
  // A line feed is not a blank here and stays in the text.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace langtool
