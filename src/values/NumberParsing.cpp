#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include "StringUtil.h"

namespace LanugageV4 {

namespace {

void SetOk(bool* ok, bool value) {
  if (ok != nullptr) {
    *ok = value;
  }
}

// Formatted input of one value from a fresh stream in the classic locale: leading white
// space skipped, the longest numeric prefix read, the rest ignored. The stream reports
// "no number" and "does not fit" alike through failbit.
template <typename T>
bool ReadFromStream(const std::string& text, T* out) {
  try {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T value{};
    stream >> value;
    if (stream.fail()) {
      return false;
    }
    if (out != nullptr) {
      *out = value;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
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

// An integer text or a bare hexadecimal text; everything else is refused before any
// conversion runs, which also keeps embedded NUL bytes away from the C conversions.
bool IsConvertibleIntegerText(const std::string& text) {
  return CStringUtil::IsIntegerNumber(text) || CStringUtil::IsOXNumberWithOutOX(text);
}

// The shared part of ToInt8/16/32: strtol, then the signed 32-bit range.
bool ReadInt32(const std::string& text, int base, int32_t* value) {
  if (!IsConvertibleIntegerText(text) || !IsValidBase(base)) {
    return false;
  }
  if (HasBinaryPrefix(text, base)) {
    *value = 0;
    return true;
  }
  ErrnoGuard guard;
  const char* begin = text.c_str();
  char* end = const_cast<char*>(begin);
  const long read = std::strtol(begin, &end, base);
  if (end == begin || errno == ERANGE || read < std::numeric_limits<int32_t>::min() ||
      read > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  *value = static_cast<int32_t>(read);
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

// strtof/strtod follow LC_NUMERIC, which the host program may have changed; literal
// text always uses a point, so the conversions run in the C locale.
class CNumericLocale {
 public:
  CNumericLocale() : locale_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0))) {}
  ~CNumericLocale() {
    if (locale_ != static_cast<locale_t>(0)) {
      freelocale(locale_);
    }
  }
  CNumericLocale(const CNumericLocale&) = delete;
  CNumericLocale& operator=(const CNumericLocale&) = delete;

  float ToFloat(const char* begin, char** end) const {
    return locale_ != static_cast<locale_t>(0) ? strtof_l(begin, end, locale_)
                                               : std::strtof(begin, end);
  }
  double ToDouble(const char* begin, char** end) const {
    return locale_ != static_cast<locale_t>(0) ? strtod_l(begin, end, locale_)
                                               : std::strtod(begin, end);
  }

 private:
  locale_t locale_;
};

const CNumericLocale& NumericLocale() {
  static const CNumericLocale locale;
  return locale;
}

// ToFloat32/ToDouble64: a float text, converted to the nearest value; a range error
// (overflow, or an inexact result below the normal range) refuses it.
template <typename T, typename Convert>
T ToFloating(const std::string& text, bool* ok, Convert convert) {
  if (!CStringUtil::IsFloatNumber(text)) {
    SetOk(ok, false);
    return 0;
  }
  ErrnoGuard guard;
  const char* begin = text.c_str();
  char* end = const_cast<char*>(begin);
  const T value = convert(begin, &end);
  if (end == begin || errno == ERANGE) {
    SetOk(ok, false);
    return 0;
  }
  SetOk(ok, true);
  return value;
}

}  // namespace

bool CStringUtil::strToInt(const std::string& text, int64_t* out) {
  return ReadFromStream(text, out);
}

bool CStringUtil::strToFloat(const std::string& text, float* out) {
  return ReadFromStream(text, out);
}

bool CStringUtil::strToDouble(const std::string& text, double* out) {
  return ReadFromStream(text, out);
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
  if (!IsConvertibleIntegerText(text) || !IsValidBase(base) ||
      (base == 10 && text.find('-') != std::string::npos)) {
    SetOk(ok, false);
    return 0;
  }
  if (HasBinaryPrefix(text, base)) {
    SetOk(ok, true);
    return 0;
  }
  ErrnoGuard guard;
  const char* begin = text.c_str();
  char* end = const_cast<char*>(begin);
  const unsigned long long read = std::strtoull(begin, &end, base);
  if (end == begin || errno == ERANGE) {
    SetOk(ok, false);
    return 0;
  }
  SetOk(ok, true);
  return static_cast<int64_t>(static_cast<uint64_t>(read));
}

float CStringUtil::ToFloat32(const std::string& text, bool* ok) {
  return ToFloating<float>(
      text, ok, [](const char* begin, char** end) { return NumericLocale().ToFloat(begin, end); });
}

double CStringUtil::ToDouble64(const std::string& text, bool* ok) {
  return ToFloating<double>(
      text, ok, [](const char* begin, char** end) { return NumericLocale().ToDouble(begin, end); });
}

}  // namespace LanugageV4
