// Not part of the public interface: the digit scanning shared by the number readers and
// the literal conversions, so that a literal is recognised and read in one pass.
#pragma once

#include <cstdint>
#include <string>

namespace LanugageV4 {

// The longest run of decimal digits from `p`, accumulated as an unsigned 64-bit number;
// `overflow` tells that the run's value does not fit. Returns the end of the run.
inline const char* ReadDecimalDigits(const char* p, const char* end, uint64_t* magnitude,
                                     bool* overflow) {
  uint64_t value = 0;
  // Nineteen decimal digits always fit 64 bits: only longer runs need the checks.
  const char* unchecked = end - p > 19 ? p + 19 : end;
  for (; p != unchecked; ++p) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (digit > 9) {
      *magnitude = value;
      *overflow = false;
      return p;
    }
    value = value * 10 + digit;
  }
  bool over = false;
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (digit > 9) break;
    if (!over && (__builtin_mul_overflow(value, uint64_t{10}, &value) ||
                  __builtin_add_overflow(value, uint64_t{digit}, &value))) {
      over = true;
    }
  }
  *magnitude = value;
  *overflow = over;
  return p;
}

// A text that IsIntegerNumber accepts ("^[-+]?[0-9]+$"), with its sign and magnitude.
struct IntegerText {
  bool valid = false;
  bool negative = false;
  uint64_t magnitude = 0;
  bool overflow = false;  // the magnitude does not fit 64 bits

  // The value as a signed 64-bit number, false when it lies outside that range.
  bool ToInt64(int64_t* value) const {
    if (overflow || magnitude > (negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1)) {
      return false;
    }
    *value = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
  }
};

inline IntegerText ScanIntegerText(const std::string& text) {
  IntegerText integer;
  const char* p = text.data();
  const char* end = p + text.size();
  if (p != end && (*p == '-' || *p == '+')) {
    integer.negative = *p == '-';
    ++p;
  }
  if (p == end) return integer;
  integer.valid = ReadDecimalDigits(p, end, &integer.magnitude, &integer.overflow) == end;
  return integer;
}

// A number given as digits times a power of ten converts with one correctly rounded
// operation when both are exact in T: the same value that every correct conversion
// gives, and one far inside the normal range. False when they are not both exact.
template <typename T>
bool ReadExactFloating(bool negative, uint64_t significand, int64_t exponent, T* out) {
  constexpr bool isFloat = sizeof(T) == sizeof(float);
  constexpr uint64_t exactDigits = isFloat ? uint64_t{1} << 24 : uint64_t{1} << 53;
  constexpr int64_t exactPower = isFloat ? 10 : 22;
  static constexpr T powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (significand > exactDigits || exponent < -exactPower || exponent > exactPower) {
    return false;
  }
  const T digits = static_cast<T>(significand);
  const T value = exponent < 0 ? digits / powers[-exponent] : digits * powers[exponent];
  *out = negative ? -value : value;
  return true;
}

// A text that IsFloatNumber accepts ("^[-+]?\d+(\.\d+)?$"), and, for at most 19
// significant digits, its value as significand times a power of ten.
struct FloatText {
  bool valid = false;
  bool negative = false;
  bool manyDigits = false;  // more than 19 significant digits: no significand
  uint64_t significand = 0;
  int64_t exponent = 0;

  template <typename T>
  bool ReadExact(T* out) const {
    return !manyDigits && ReadExactFloating(negative, significand, exponent, out);
  }
};

// Accumulates the digit run from `p` into `text`; returns its end.
inline const char* AccumulateDigits(const char* p, const char* end, FloatText* text, int* digits,
                                    bool fraction) {
  for (; p != end; ++p) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
    if (digit > 9) break;
    if (text->significand != 0 || digit != 0) {
      if (*digits < 19) {
        text->significand = text->significand * 10 + digit;
      } else {
        text->manyDigits = true;
      }
      ++*digits;
    }
    if (fraction) --text->exponent;
  }
  return p;
}

inline FloatText ScanFloatText(const std::string& text) {
  FloatText number;
  const char* p = text.data();
  const char* end = p + text.size();
  if (p != end && (*p == '-' || *p == '+')) {
    number.negative = *p == '-';
    ++p;
  }
  int digits = 0;
  const char* integerEnd = AccumulateDigits(p, end, &number, &digits, false);
  if (integerEnd == p) return number;
  if (integerEnd != end) {
    if (*integerEnd != '.') return number;
    const char* fractionEnd = AccumulateDigits(integerEnd + 1, end, &number, &digits, true);
    if (fractionEnd == integerEnd + 1 || fractionEnd != end) return number;
  }
  number.valid = true;
  return number;
}

}  // namespace LanugageV4
