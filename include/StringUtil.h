#pragma once

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "language_export.h"

namespace LanugageV4 {

// ---- Literal patterns, compiled once at load time ----
LANGUAGE_EXPORT extern const std::regex g_emptyReg;
LANGUAGE_EXPORT extern const std::regex g_OXNumberWithOutOXReg;
LANGUAGE_EXPORT extern const std::regex g_IntegerReg;
LANGUAGE_EXPORT extern const std::regex g_FloatReg;
LANGUAGE_EXPORT extern const std::regex g_UnsignedIntegerReg;
LANGUAGE_EXPORT extern const std::regex g_UnsignedFloatReg;
LANGUAGE_EXPORT extern const std::regex g_StringReg;
LANGUAGE_EXPORT extern const std::regex g_BooleanReg;
LANGUAGE_EXPORT extern const std::regex g_EmptyReg;

// Static text operations: literal recognition and numeric parsing, then string
// manipulation and encodings.
class LANGUAGE_EXPORT CStringUtil {
 public:
  CStringUtil() = delete;

  // ---- Literal recognition ----
  static bool IsString(const std::string& text);
  static bool IsBoolean(const std::string& text);
  static bool IsNull(const std::string& text);
  static bool IsBlank(const std::string& text);
  static bool IsEmpty(const std::string& text);
  static bool IsIntegerNumber(const std::string& text);
  static bool IsFloatNumber(const std::string& text);
  static bool IsNumber(const std::string& text);
  static bool IsConst(const std::string& text);
  static bool IsUnsignedIntegerNumber(const std::string& text);
  static bool IsUnsignedFloatNumber(const std::string& text);
  static bool IsUnsignedNumber(const std::string& text);
  static bool IsOXNumber(const std::string& text);
  static bool IsOXNumberWithOutOX(const std::string& text);
  static bool CheckStringRemoveOuterDoubleQuates(std::string& text);
  static bool trimEmpty(std::string& text);

  // ---- Numeric parsing ----
  static bool strToInt(const std::string& text, int64_t* out);
  static bool strToFloat(const std::string& text, float* out);
  static bool strToDouble(const std::string& text, double* out);
  static bool toBoolean(const std::string& text, bool* ok = nullptr);
  static int8_t ToInt8(const std::string& text, bool* ok = nullptr, int base = 10);
  static int16_t ToInt16(const std::string& text, bool* ok = nullptr, int base = 10);
  static int32_t ToInt32(const std::string& text, bool* ok = nullptr, int base = 10);
  static int64_t ToInt64(const std::string& text, bool* ok = nullptr, int base = 10);
  static float ToFloat32(const std::string& text, bool* ok = nullptr);
  static double ToDouble64(const std::string& text, bool* ok = nullptr);

  // ---- String manipulation ----
  static std::string& Trim(std::string& text);
  static std::string Replace(const std::string& text, const std::string& from,
                             const std::string& to);
  static std::string Replace_all_distinct(const std::string& text, const std::string& from,
                                          const std::string& to);
  static bool StringStartWith(const std::string& text, const std::string& prefix);
  static bool StringEndWith(const std::string& text, const std::string& suffix);

  // ---- Encodings ----
  static std::string WString2String(const std::wstring& text);
  static std::wstring String2WString(const std::string& text);
  static std::wstring AnsiToUnicode(const std::string& text);
  static std::wstring Utf8ToUnicode(const std::string& text);
  static std::string UnicodeToUtf8(const std::wstring& text);
  static std::string UnicodeToAnsi(const std::wstring& text);
  static std::string AnsiToUtf8(const std::string& text);
  static std::string Utf8ToAnsi(const std::string& text);

  // ---- Trimming, quoting and splitting ----
  static std::string& trimTab(std::string& text, size_t pos = 0);
  static std::string& trimEnter(std::string& text, size_t pos = 0);
  static void Replace_ex(std::string& text);
  static void StringRemoveOuterDoubleQuates(std::string& text);
  static std::vector<std::string> Split(const std::string& text, const std::string& separator,
                                        int maxParts = -1);
  static void SplitString(const std::string& text, std::vector<std::string>& out,
                          const std::string& separator);
  static void SplitString_ex(const std::string& text, std::vector<std::string>& out,
                             const std::string& separator, const std::string& escape);
};

}  // namespace LanugageV4
