// Text helpers of the front end: UTF-8 validity, columns counted in characters, cutting
// at a character boundary, and the blank trimming of cells and statements. Every module
// of langtool counts and cuts text through these, so a column means the same everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/frontend_export.h"

namespace LanguageFrontend {

// Keyword values of diagnostics are cut to this many bytes (at a character boundary), so
// a fault in a huge line stays one readable line.
constexpr size_t kMaxKeywordBytes = 60;

// True for the bytes 10xxxxxx that continue a UTF-8 sequence; every other byte starts a
// character (or is a stray byte, which counts as one).
[[nodiscard]] inline bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence at text[i] (no overlong forms, no surrogates,
// nothing above U+10FFFF), or 0 when there is none. `i` must be below text.size().
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT size_t Utf8SequenceLength(std::string_view text, size_t i);

// True when `text` is well-formed UTF-8. O(n) in the text's length.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT bool IsUtf8(std::string_view text);

// Column (1-based, in characters) of the byte at `offset` of `line`; an offset past the
// end gives the column after the last character. O(offset).
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT int32_t ColumnOf(std::string_view line, size_t offset);

// Number of characters of `text` (bytes that are not continuation bytes). O(n).
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT size_t CharacterCount(std::string_view text);

// Byte offset just past the first `count` characters of `text`, or text.size() when it
// has fewer. O(offset).
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT size_t OffsetAfterCharacters(std::string_view text,
                                                                    size_t count);

// `text` itself when it has at most `maxBytes` bytes; otherwise its longest prefix of at
// most `maxBytes` bytes that ends before a character, followed by "...".
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT std::string CutAtCharacter(std::string_view text,
                                                                  size_t maxBytes);

// `text` without the blanks, tabs and carriage returns around it.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT std::string_view TrimmedView(std::string_view text);
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT std::string Trimmed(std::string_view text);

// Text made safe for one line: control bytes and bytes that are not UTF-8 become \xNN.
LANGUAGE_FRONTEND_EXPORT std::string Printable(std::string_view text);
// A JSON string literal (quotes included) of `text`, made printable first.
LANGUAGE_FRONTEND_EXPORT std::string JsonString(const std::string& text);
// Printable and JsonString appended to `out`, without a string of their own.
LANGUAGE_FRONTEND_EXPORT void AppendPrintable(std::string& out, std::string_view text);
LANGUAGE_FRONTEND_EXPORT void AppendJsonString(std::string& out, std::string_view text);

}  // namespace LanguageFrontend
