// The number readers of CStringUtil: the stream-style strToInt/strToFloat/strToDouble,
// the exact-width ToInt8..ToInt64 and ToFloat32/ToDouble64, and toBoolean.
#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#include "StringUtil.h"
#include "values/AsciiClasses_p.h"
#include "values/ClassicLocale_p.h"
#include "values/NumberScan_p.h"

namespace LanugageV4 {

namespace {

void SetOk(bool* ok, bool value) {
  if (ok != nullptr) {
    *ok = value;
  }
}

// Digit values of the bases up to 36 by byte, letters of either case standing for 10 to
// 35; every other byte maps past every base.
struct DigitTable {
  unsigned char value[256];
  constexpr DigitTable() : value() {
    for (int c = 0; c < 256; ++c) {
      value[c] = c >= '0' && c <= '9'   ? static_cast<unsigned char>(c - '0')
                 : c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 10)
                 : c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 10)
                                        : 99;
    }
  }
};
constexpr DigitTable kDigits;

// For each base, how many digits always fit 64 bits: a run up to that length needs no
// overflow checks.
struct SafeDigitTable {
  unsigned char count[37];
  constexpr SafeDigitTable() : count() {
    for (unsigned base = 2; base <= 36; ++base) {
      // n digits fit when base^n <= 2^64 - 1 (a power-of-two base could have one more).
      unsigned digits = 0;
      for (uint64_t power = 1; power <= ~uint64_t{0} / base; power *= base) ++digits;
      count[base] = static_cast<unsigned char>(digits);
    }
  }
};
constexpr SafeDigitTable kSafeDigits;

// The integer read of formatted input (classic locale, decimal): leading white space,
// an optional sign, the longest run of decimal digits. No digit, or a value outside the
// signed 64-bit range (the lowest value itself fits), fails the read.
bool ReadStreamInteger(const std::string& text, int64_t* out) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end && ascii::IsSpace(*p)) ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) {
    negative = *p == '-';
    ++p;
  }
  uint64_t magnitude = 0;
  bool overflow = false;
  const char* digitsEnd = ReadDecimalDigits(p, end, &magnitude, &overflow);
  if (digitsEnd == p) return false;
  const uint64_t largest = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  if (overflow || magnitude > largest) return false;
  *out = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  return true;
}

// strtof/strtod follow LC_NUMERIC, which the host program may have changed; literal
// text always uses a point, so the conversions run in the C locale.
float ConvertWith(locale_t classic, const char* begin, char** end, float*) {
  return classic != static_cast<locale_t>(0) ? strtof_l(begin, end, classic)
                                             : std::strtof(begin, end);
}
double ConvertWith(locale_t classic, const char* begin, char** end, double*) {
  return classic != static_cast<locale_t>(0) ? strtod_l(begin, end, classic)
                                             : std::strtod(begin, end);
}

// The C conversion in the C locale, for the texts whose result lies at the edges of the
// type (range errors and the values below the normal range), where its exact rules on
// errno decide.
template <typename T>
T ConvertInCLocale(const char* begin, char** end) {
  return ConvertWith(ClassicNumericLocale(), begin, end, static_cast<T*>(nullptr));
}

// What one scan of a decimal number found: where its sign, digits and end are, and,
// for at most 19 significant digits, the number as digits times a power of ten.
struct DecimalScan {
  const char* start = nullptr;  // the sign, or the first digit or point
  const char* unsignedStart = nullptr;
  const char* end = nullptr;  // one past the last character that belongs to it
  bool negative = false;
  bool mantissaDigit = false;    // a digit before the exponent mark
  bool exponentMissing = false;  // an exponent mark without digits
  bool allZero = true;           // every digit before the exponent mark is 0
  bool manyDigits = false;       // more than 19 significant digits
  uint64_t significand = 0;      // the significant digits, when not manyDigits
  int64_t exponent = 0;          // value = significand * 10^exponent
};

// Scans from `p` the number that formatted floating input collects: an optional sign,
// digits with at most one point, then an exponent mark (e or E, only after a digit)
// with an optional sign and digits. Stops at the first character that cannot extend it.
DecimalScan ScanDecimal(const char* p, const char* end) {
  DecimalScan scan;
  scan.start = p;
  if (p != end && (*p == '-' || *p == '+')) {
    scan.negative = *p == '-';
    ++p;
  }
  scan.unsignedStart = p;
  // Leading zeros, of the integer part and then of the fraction, only move the point.
  bool point = false;
  for (; p != end; ++p) {
    if (*p == '0') {
      scan.mantissaDigit = true;
      if (point) --scan.exponent;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  // The significant digits: the first nineteen make the significand; digits after the
  // point scale it down. Digits beyond the nineteenth are not in it, so a number that
  // has them is left to the full conversion.
  int digits = 0;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (digit <= 9) {
      scan.mantissaDigit = true;
      scan.allZero = false;
      if (digits < 19) {
        scan.significand = scan.significand * 10 + digit;
        ++digits;
      } else {
        scan.manyDigits = true;
      }
      if (point) --scan.exponent;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (p != end && (*p == 'e' || *p == 'E') && scan.mantissaDigit) {
    ++p;
    bool negativeExponent = false;
    if (p != end && (*p == '+' || *p == '-')) {
      negativeExponent = *p == '-';
      ++p;
    }
    const char* exponentDigits = p;
    int64_t written = 0;
    for (; p != end && ascii::IsDigit(*p); ++p) {
      // Saturates far beyond every range; only small powers are taken exactly.
      if (written < 100000000) written = written * 10 + (*p - '0');
    }
    scan.exponentMissing = p == exponentDigits;
    // A saturated exponent is no exact power: such a number takes the full conversion.
    if (written >= 100000000) scan.manyDigits = true;
    scan.exponent += negativeExponent ? -written : written;
  }
  scan.end = p;
  return scan;
}

// Reads the scanned number to the nearest value, when that value is finite and in the
// normal range, or is zero from digits that are all zeros. There the C conversions give
// the same value (both round correctly) and report no range error. Everything else
// answers false and is left to the C conversion.
template <typename T>
bool ReadOrdinaryFloating(const DecimalScan& scan, T* out) {
  if (!scan.manyDigits && ReadExactFloating(scan.negative, scan.significand, scan.exponent, out)) {
    return true;
  }
  T value = 0;
  const std::from_chars_result read = std::from_chars(scan.unsignedStart, scan.end, value);
  if (read.ec != std::errc() || read.ptr != scan.end) return false;
  if (value == 0) {
    if (!scan.allZero) return false;
  } else if (!(value > std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max())) {
    return false;
  }
  *out = scan.negative ? -value : value;
  return true;
}

// The floating read of formatted input (classic locale): after leading white space it
// collects what ScanDecimal scans; the collected text must then be a whole number for
// the C conversion, so "1e", "." and "+" fail. A value too large in magnitude fails; one
// too small reads as what the conversion gives.
template <typename T>
bool ReadStreamFloating(const std::string& text, T* out) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p != end && ascii::IsSpace(*p)) ++p;
  const DecimalScan scan = ScanDecimal(p, end);
  if (!scan.mantissaDigit || scan.exponentMissing) return false;
  if (ReadOrdinaryFloating(scan, out)) return true;
  // The collected text needs a terminating NUL for the C conversion; the text itself
  // has one when the number runs to its end.
  std::string copy;
  const char* number = scan.start;
  if (scan.end != end) {
    copy.assign(scan.start, scan.end);
    number = copy.c_str();
  }
  char* stop = const_cast<char*>(number);
  const T value = ConvertInCLocale<T>(number, &stop);
  if (stop != number + (scan.end - scan.start) || value == std::numeric_limits<T>::infinity() ||
      value == -std::numeric_limits<T>::infinity()) {
    return false;
  }
  *out = value;
  return true;
}

// The conversions below report through errno; the caller's errno is left as it was.
class ErrnoGuard {
 public:
  ErrnoGuard() : saved_(errno) { errno = 0; }
  ~ErrnoGuard() { errno = saved_; }
  ErrnoGuard(const ErrnoGuard&) = delete;
  ErrnoGuard& operator=(const ErrnoGuard&) = delete;

 private:
  int saved_;
};

bool IsValidBase(int base) { return base == 0 || (base >= 2 && base <= 36); }

// Newer C libraries read a "0b" prefix in base 0 and 2. The digit rule here predates
// that: such a text reads as the single digit 0 followed by ignored characters. Only
// unsigned texts reach this point with a leading 0, so no sign needs to be looked at.
bool HasBinaryPrefix(const std::string& text, int base) {
  return (base == 0 || base == 2) && text.size() >= 2 && text[0] == '0' &&
         (text[1] == 'b' || text[1] == 'B');
}

// The text gate and the read of strtol and strtoull in one pass: false when the text is
// no convertible integer text (an integer text, or a bare hexadecimal text), the base
// is invalid, or no digit is read. Such a text holds no white space, no prefix and at
// most a leading sign, so the C conversions' rules reduce to: the sign, then the longest
// run of digits of the base, where base 0 means octal after a leading 0 and decimal
// otherwise.
bool ReadConvertible(const std::string& text, int base, IntegerText* read) {
  if (!IsValidBase(base)) return false;
  if (base == 10) {
    *read = ScanIntegerText(text);
    if (read->valid) return true;
  }
  const char* p = text.data();
  const char* end = p + text.size();
  IntegerText result;
  const bool hasSign = p != end && (*p == '-' || *p == '+');
  if (hasSign) {
    result.negative = *p == '-';
    ++p;
  }
  if (p == end) return false;
  // A signed text must be decimal digits; an unsigned one hexadecimal digits.
  const unsigned allowed = hasSign ? 10 : 16;
  const unsigned radix = base != 0 ? static_cast<unsigned>(base) : *p == '0' ? 8 : 10;
  const char* digits = p;
  const char* run = nullptr;  // the end of the digit run, once it has ended
  unsigned count = 0;
  const unsigned safe = kSafeDigits.count[radix];
  for (; p != end; ++p) {
    const unsigned digit = kDigits.value[static_cast<unsigned char>(*p)];
    if (digit >= allowed) return false;
    if (run != nullptr) continue;
    if (digit >= radix) {
      run = p;
    } else if (count < safe) {
      result.magnitude = result.magnitude * radix + digit;
      ++count;
    } else if (!result.overflow &&
               (__builtin_mul_overflow(result.magnitude, uint64_t{radix}, &result.magnitude) ||
                __builtin_add_overflow(result.magnitude, uint64_t{digit}, &result.magnitude))) {
      result.overflow = true;
    }
  }
  if (HasBinaryPrefix(text, base)) {
    *read = IntegerText();
    return true;
  }
  if (run == digits) return false;
  *read = result;
  return true;
}

// The shared part of ToInt8/16/32: strtol, then the signed 32-bit range.
bool ReadInt32(const std::string& text, int base, int32_t* value) {
  IntegerText read;
  if (!ReadConvertible(text, base, &read) || read.overflow ||
      read.magnitude > (read.negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1)) {
    return false;
  }
  *value = static_cast<int32_t>(read.negative ? 0 - read.magnitude : read.magnitude);
  return true;
}

template <typename Narrow>
Narrow ToNarrowInt(const std::string& text, bool* ok, int base) {
  int32_t value = 0;
  if (!ReadInt32(text, base, &value)) {
    SetOk(ok, false);
    return 0;
  }
  SetOk(ok,
        value >= std::numeric_limits<Narrow>::min() && value <= std::numeric_limits<Narrow>::max());
  // Out of range the low bits are kept (two's complement), as callers of the narrow
  // widths expect; they look at `ok` before using the value.
  return static_cast<Narrow>(value);
}

// ToFloat32/ToDouble64: a float text, converted to the nearest value; a range error
// (overflow, or an inexact result below the normal range) refuses it.
template <typename T>
T ToFloating(const std::string& text, bool* ok) {
  const FloatText number = ScanFloatText(text);
  if (!number.valid) {
    SetOk(ok, false);
    return 0;
  }
  T value = 0;
  if (number.ReadExact(&value)) {
    SetOk(ok, true);
    return value;
  }
  // A float text is a whole scanned number: sign, digits, point, digits.
  const DecimalScan scan = ScanDecimal(text.data(), text.data() + text.size());
  if (ReadOrdinaryFloating(scan, &value)) {
    SetOk(ok, true);
    return value;
  }
  const char* begin = text.c_str();
  ErrnoGuard guard;
  char* stop = const_cast<char*>(begin);
  value = ConvertInCLocale<T>(begin, &stop);
  if (stop == begin || errno == ERANGE) {
    SetOk(ok, false);
    return 0;
  }
  SetOk(ok, true);
  return value;
}

}  // namespace

bool CStringUtil::strToInt(const std::string& text, int64_t* out) {
  return ReadStreamInteger(text, out);
}

bool CStringUtil::strToFloat(const std::string& text, float* out) {
  return ReadStreamFloating(text, out);
}

bool CStringUtil::strToDouble(const std::string& text, double* out) {
  return ReadStreamFloating(text, out);
}

bool CStringUtil::toBoolean(const std::string& text, bool* ok) {
  const bool isTrue = text.size() == 4 && IsBoolean(text);
  const bool isFalse = text.size() == 5 && IsBoolean(text);
  SetOk(ok, isTrue || isFalse);
  return isTrue;
}

int8_t CStringUtil::ToInt8(const std::string& text, bool* ok, int base) {
  return ToNarrowInt<int8_t>(text, ok, base);
}

int16_t CStringUtil::ToInt16(const std::string& text, bool* ok, int base) {
  return ToNarrowInt<int16_t>(text, ok, base);
}

int32_t CStringUtil::ToInt32(const std::string& text, bool* ok, int base) {
  return ToNarrowInt<int32_t>(text, ok, base);
}

int64_t CStringUtil::ToInt64(const std::string& text, bool* ok, int base) {
  // Decimal text is read unsigned, so a decimal minus sign is refused rather than
  // wrapped; in other bases strtoull's negation modulo 2^64 is kept.
  IntegerText read;
  if (!ReadConvertible(text, base, &read) || (base == 10 && read.negative) || read.overflow) {
    SetOk(ok, false);
    return 0;
  }
  SetOk(ok, true);
  return static_cast<int64_t>(read.negative ? 0 - read.magnitude : read.magnitude);
}

float CStringUtil::ToFloat32(const std::string& text, bool* ok) {
  return ToFloating<float>(text, ok);
}

double CStringUtil::ToDouble64(const std::string& text, bool* ok) {
  return ToFloating<double>(text, ok);
}

}  // namespace LanugageV4
