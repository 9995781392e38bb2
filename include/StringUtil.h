// CStringUtil: text operations (trimming, splitting, replacing, UTF-8) and the literal
// recognisers and number readers, with the exported literal patterns.
#pragma once

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "language_export.h"

namespace LanugageV4 {

// ---- Literal patterns, compiled once at load time ----
// ECMAScript regular expressions, read-only after loading and safe to share between
// threads. They describe the literal kinds for programs that want to apply them
// themselves; the CStringUtil recognisers give the same answers as a full match
// (std::regex_match) without running them. Note that libstdc++'s matcher recurses per
// character, so applying these to long texts can exhaust the stack.
// "^[\s?]*[^\s]*[\s?]*$": no white space between two non-blank parts (see trimEmpty).
LANGUAGE_EXPORT extern const std::regex g_emptyReg;
// "^[0-9a-fA-F]+$": hexadecimal digits without prefix or sign.
LANGUAGE_EXPORT extern const std::regex g_OXNumberWithOutOXReg;
// "^[-+]?[0-9]+$": a decimal integer with an optional sign.
LANGUAGE_EXPORT extern const std::regex g_IntegerReg;
// "^[-+]?\d+(\.\d+)?$": a decimal integer or fraction with an optional sign.
LANGUAGE_EXPORT extern const std::regex g_FloatReg;
// "^[0-9]+$": decimal digits only.
LANGUAGE_EXPORT extern const std::regex g_UnsignedIntegerReg;
// "^\d+(\.\d+)?$": an unsigned decimal integer or fraction.
LANGUAGE_EXPORT extern const std::regex g_UnsignedFloatReg;
// "^""$": exactly two double quotes. No operation applies it.
LANGUAGE_EXPORT extern const std::regex g_StringReg;
// "^true|false$": as a full match exactly "true" or "false" (case-sensitive); as a
// search, any text starting with "true" or ending with "false". No operation applies it.
LANGUAGE_EXPORT extern const std::regex g_BooleanReg;
// "^\s*$": empty or only white space.
LANGUAGE_EXPORT extern const std::regex g_EmptyReg;

// Static text operations: literal recognition and numeric parsing, then string
// manipulation and encodings.
class LANGUAGE_EXPORT CStringUtil {
 public:
  CStringUtil() = delete;

  // ---- Literal recognition ----
  // Every recogniser looks at the text exactly as given (no trimming: a blank before or
  // after a number fails every numeric test), treats each byte as one character, never
  // fails and never throws, and costs O(n) in the text's length with no allocation.
  // White space means space, \t, \n, \v, \f and \r; digits are 0-9; no byte above 127
  // is a letter, digit or white space.

  // At least 2 bytes, the first and the last a double quote; the middle is not examined.
  [[nodiscard]] static bool IsString(const std::string& text);
  // "true" or "false" ignoring the case of A-Z.
  [[nodiscard]] static bool IsBoolean(const std::string& text);
  // "null" ignoring the case of A-Z.
  [[nodiscard]] static bool IsNull(const std::string& text);
  // Exactly one space or exactly one horizontal tab.
  [[nodiscard]] static bool IsBlank(const std::string& text);
  // Empty or only white space (g_EmptyReg).
  [[nodiscard]] static bool IsEmpty(const std::string& text);
  // Optional + or -, then one or more digits (g_IntegerReg).
  [[nodiscard]] static bool IsIntegerNumber(const std::string& text);
  // Optional sign, digits, optionally a point and more digits (g_FloatReg); no exponent,
  // no bare point. Every integer text is a float text.
  [[nodiscard]] static bool IsFloatNumber(const std::string& text);
  // IsIntegerNumber or IsFloatNumber.
  [[nodiscard]] static bool IsNumber(const std::string& text);
  // IsNumber, IsString, IsBoolean or IsNull.
  [[nodiscard]] static bool IsConst(const std::string& text);
  // Digits only (g_UnsignedIntegerReg).
  [[nodiscard]] static bool IsUnsignedIntegerNumber(const std::string& text);
  // Digits, optionally a point and more digits (g_UnsignedFloatReg).
  [[nodiscard]] static bool IsUnsignedFloatNumber(const std::string& text);
  // IsUnsignedIntegerNumber or IsUnsignedFloatNumber.
  [[nodiscard]] static bool IsUnsignedNumber(const std::string& text);
  // 0x or 0X, then one or more hexadecimal digits of either case.
  [[nodiscard]] static bool IsOXNumber(const std::string& text);
  // One or more hexadecimal digits, no prefix, no sign (g_OXNumberWithOutOXReg).
  [[nodiscard]] static bool IsOXNumberWithOutOX(const std::string& text);
  // The text starts and ends with a double quote; a lone double quote counts, the empty
  // text does not. The text is not modified.
  [[nodiscard]] static bool CheckStringRemoveOuterDoubleQuates(std::string& text);
  // True when white space is left after cutting off the longest leading and trailing runs
  // of white space and question marks, i.e. g_emptyReg does not match. The text is not
  // modified.
  [[nodiscard]] static bool trimEmpty(std::string& text);

  // ---- Numeric parsing ----
  // No parser throws for any text, each costs O(n) in the text's length, and each reads
  // in the C locale whatever locale the program has set. An `ok` pointer may be null; when
  // given it is always written.

  // Formatted stream input of one decimal value: leading white space skipped, the longest
  // numeric prefix read, the rest ignored ("12abc" gives 12, "0x1F" gives 0). Returns
  // false when no number can be read or it does not fit the type (floating: too large in
  // magnitude); `out` is written only on success and must not be null.
  static bool strToInt(const std::string& text, int64_t* out);
  static bool strToFloat(const std::string& text, float* out);
  static bool strToDouble(const std::string& text, double* out);
  // "true" or "false" ignoring the case of A-Z; any other text gives false with `ok`
  // false.
  static bool toBoolean(const std::string& text, bool* ok = nullptr);
  // The text must be an integer text (IsIntegerNumber) or bare hexadecimal digits
  // (IsOXNumberWithOutOX); a 0x prefix never passes, callers strip it and pass base 16.
  // Read like strtol in `base` (0 or 2 to 36; base 0: a leading 0 means octal): optional
  // sign, the longest run of digits of the base, the rest ignored. No digit, a value
  // outside the signed 32-bit range or an invalid base give 0 with `ok` false. Otherwise
  // `ok` tells whether the value fits the result width; when it does not, the low bits
  // are returned and carry no meaning.
  static int8_t ToInt8(const std::string& text, bool* ok = nullptr, int base = 10);
  static int16_t ToInt16(const std::string& text, bool* ok = nullptr, int base = 10);
  static int32_t ToInt32(const std::string& text, bool* ok = nullptr, int base = 10);
  // Same text test; read like strtoull, so up to 18446744073709551615 passes and comes
  // back as its 64 bits (decimal texts above INT64_MAX return negative). In base 10 a
  // minus sign is refused; in other bases it negates modulo 2^64 ("-10" base 16 is -16).
  // Failure gives 0 with `ok` false.
  static int64_t ToInt64(const std::string& text, bool* ok = nullptr, int base = 10);
  // The text must be a float text (IsFloatNumber); converted like strtof/strtod to the
  // nearest value. Overflow, or an inexact result below the normal range, gives 0 with
  // `ok` false.
  static float ToFloat32(const std::string& text, bool* ok = nullptr);
  static double ToDouble64(const std::string& text, bool* ok = nullptr);

  // ---- String manipulation ----
  // Text is handled byte by byte; "blank" means the space character only. Searches
  // are linear in the text's length for any search text.

  // Removes the leading and trailing spaces of `text` in place (tabs and line breaks
  // stay); a text of spaces only becomes empty. Returns `text`.
  static std::string& Trim(std::string& text);
  // Copy of `text` with every occurrence of `from` replaced by `to`, left to right
  // without overlap; inserted text is not searched again ("aa", a -> aa gives
  // "aaaa"). An empty `from` matches nothing: the copy is returned unchanged. O(n).
  [[nodiscard]] static std::string Replace(const std::string& text, const std::string& from,
                                           const std::string& to);
  // Same as Replace.
  [[nodiscard]] static std::string Replace_all_distinct(const std::string& text,
                                                        const std::string& from,
                                                        const std::string& to);
  // True when `text` begins with `prefix`; an empty prefix gives true.
  [[nodiscard]] static bool StringStartWith(const std::string& text, const std::string& prefix);
  // True when the last occurrence of `suffix` in `text` ends at the text's end, that
  // is, when `text` ends with `suffix`; an empty suffix gives true, a longer one false.
  [[nodiscard]] static bool StringEndWith(const std::string& text, const std::string& suffix);

  // ---- Encodings ----
  // Wide strings hold one code point per element, up to U+10FFFF. Both conversions
  // are O(n) and equal, results and errors alike, to the standard UTF-8 facet
  // (std::wstring_convert<std::codecvt_utf8<wchar_t>>).

  // UTF-8 form of `text`, shortest encoding, no byte-order mark; surrogate values are
  // encoded like any other. Throws std::range_error("wstring_convert::to_bytes") when
  // an element is above U+10FFFF or negative.
  [[nodiscard]] static std::string WString2String(const std::wstring& text);
  // Code points of the UTF-8 `text`; a byte-order mark is an ordinary U+FEFF and
  // encoded surrogates are accepted. A lead byte with fewer bytes left than its
  // sequence needs ends the text: those last bytes are dropped without error. Any
  // other ill-formed byte (stray continuation, C0/C1/F5-FF, missing continuation,
  // over-long form, value above U+10FFFF) throws
  // std::range_error("wstring_convert::from_bytes").
  [[nodiscard]] static std::wstring String2WString(const std::string& text);
  // These six convert nothing and never throw: the first two return an empty wide
  // string, the next two an empty text, the last two their input unchanged. Use
  // String2WString and WString2String to convert.
  [[nodiscard]] static std::wstring AnsiToUnicode(const std::string& text);
  [[nodiscard]] static std::wstring Utf8ToUnicode(const std::string& text);
  [[nodiscard]] static std::string UnicodeToUtf8(const std::wstring& text);
  [[nodiscard]] static std::string UnicodeToAnsi(const std::wstring& text);
  [[nodiscard]] static std::string AnsiToUtf8(const std::string& text);
  [[nodiscard]] static std::string Utf8ToAnsi(const std::string& text);

  // ---- Trimming, quoting and splitting ----
  // When a space or tab occurs at or after `pos`, removes every space and tab of the
  // whole text, those before `pos` included; otherwise leaves `text` unchanged.
  // Returns `text`. O(n).
  static std::string& trimTab(std::string& text, size_t pos = 0);
  // As trimTab, for the carriage return alone (line feeds stay).
  static std::string& trimEnter(std::string& text, size_t pos = 0);
  // Removes every single backslash in place; a doubled backslash stays doubled (of
  // three in a row the first two stay). O(n).
  static void Replace_ex(std::string& text);
  // When `text` starts and ends with a double quote, keeps what lies between them (a
  // lone quote becomes empty); then, in any case, turns every backslash-quote pair
  // into a quote.
  static void StringRemoveOuterDoubleQuates(std::string& text);
  // Pieces of `text` at `separator`. A `maxParts` of 0 or 1 gives {text} untouched.
  // Otherwise the text is trimmed (Trim), each piece before a separator is trimmed
  // and kept even when empty, and the rest after the last separator used is kept,
  // untrimmed, only when it is not blank; with `maxParts` >= 2 at most `maxParts`
  // pieces result, the last holding the unsplit rest; a negative `maxParts` sets no
  // limit. An empty `separator` never matches: the result is the trimmed text, or
  // nothing when it is empty. O(n).
  // Note: the last piece keeps the spaces after its separator ("a, b" at "," gives "a"
  // and " b"); Trim it when that matters.
  [[nodiscard]] static std::vector<std::string> Split(const std::string& text,
                                                      const std::string& separator,
                                                      int maxParts = -1);
  // Appends to `out` the untrimmed pieces of `text` between occurrences of
  // `separator`, empty ones included, except an empty last piece (so the empty text
  // appends nothing). An empty `separator` never matches: a non-empty text is
  // appended whole. O(n).
  static void SplitString(const std::string& text, std::vector<std::string>& out,
                          const std::string& separator);
  // As SplitString, but a separator is escaped, and does not split, when `escape`
  // occurs beginning one byte before it (for a one-byte escape: the byte before the
  // separator is the escape); a separator at position 0 is never escaped, an empty
  // `escape` counts as present before every other one. Escape and separator stay in
  // the piece. The last piece is always appended, even when empty: n splitting
  // separators give n + 1 pieces. An empty `separator` never matches. O(n).
  static void SplitString_ex(const std::string& text, std::vector<std::string>& out,
                             const std::string& separator, const std::string& escape);
};

}  // namespace LanugageV4
