// The number readers scan the text themselves and convert with std::from_chars where
// the result is an ordinary number. The way they replace is the reference here, kept
// as it was: a fresh std::istringstream in the classic locale for strToInt,
// strToFloat and strToDouble, strtol/strtoull/strtof_l/strtod_l behind the same text
// gates for ToInt8..ToInt64, ToFloat32 and ToDouble64. Both run over every short text
// of an alphabet that reaches each branch of the formatted-input grammar, and over a
// million generated texts near the width, overflow and subnormal edges.
#include <gtest/gtest.h>
#include <locale.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "StringUtil.h"

namespace {

using LanugageV4::CStringUtil;

// ---- The reference: the stream and C-conversion readers as they were. ----

template <typename T>
bool StreamRead(const std::string& text, T* out) {
  try {
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    T value{};
    stream >> value;
    if (stream.fail()) {
      return false;
    }
    *out = value;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

class ErrnoGuard {
 public:
  ErrnoGuard() : saved_(errno) { errno = 0; }
  ~ErrnoGuard() { errno = saved_; }
  ErrnoGuard(const ErrnoGuard&) = delete;
  ErrnoGuard& operator=(const ErrnoGuard&) = delete;

 private:
  int saved_;
};

bool ValidBase(int base) { return base == 0 || (base >= 2 && base <= 36); }

bool BinaryPrefix(const std::string& text, int base) {
  return (base == 0 || base == 2) && text.size() >= 2 && text[0] == '0' &&
         (text[1] == 'b' || text[1] == 'B');
}

bool IntegerGate(const std::string& text) {
  return CStringUtil::IsIntegerNumber(text) || CStringUtil::IsOXNumberWithOutOX(text);
}

struct IntResult {
  bool ok = false;
  int64_t value = 0;
};

// strtol, then the signed 32-bit range; the narrow widths take the low bits.
IntResult StrtolInt32(const std::string& text, int base) {
  if (!IntegerGate(text) || !ValidBase(base)) return {};
  if (BinaryPrefix(text, base)) return {true, 0};
  ErrnoGuard guard;
  const char* begin = text.c_str();
  char* end = const_cast<char*>(begin);
  const long read = std::strtol(begin, &end, base);
  if (end == begin || errno == ERANGE || read < INT32_MIN || read > INT32_MAX) return {};
  return {true, read};
}

IntResult StrtoullInt64(const std::string& text, int base) {
  if (!IntegerGate(text) || !ValidBase(base) ||
      (base == 10 && text.find('-') != std::string::npos)) {
    return {};
  }
  if (BinaryPrefix(text, base)) return {true, 0};
  ErrnoGuard guard;
  const char* begin = text.c_str();
  char* end = const_cast<char*>(begin);
  const unsigned long long read = std::strtoull(begin, &end, base);
  if (end == begin || errno == ERANGE) return {};
  return {true, static_cast<int64_t>(static_cast<uint64_t>(read))};
}

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

template <typename T>
struct FloatResult {
  bool ok = false;
  T value = 0;
};

template <typename T>
FloatResult<T> StrtodFloating(const std::string& text) {
  if (!CStringUtil::IsFloatNumber(text)) return {};
  ErrnoGuard guard;
  const char* begin = text.c_str();
  char* end = const_cast<char*>(begin);
  T value;
  if constexpr (sizeof(T) == sizeof(float)) {
    value = strtof_l(begin, &end, CLocale());
  } else {
    value = strtod_l(begin, &end, CLocale());
  }
  if (end == begin || errno == ERANGE) return {};
  return {true, value};
}

// ---- The comparison. ----

template <typename T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

std::string Shown(const std::string& text) {
  std::string shown = "\"";
  for (char c : text) {
    if (c == '\t') {
      shown += "\\t";
    } else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) {
      shown += "\\x" + std::to_string(static_cast<unsigned char>(c));
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

// The stream readers: the result and whether (and what) they stored. The output starts
// from a marker so that a store on failure would show.
template <typename T, typename Reader>
void ExpectSameStreamRead(const std::string& text, Reader read, const char* name) {
  T expected = static_cast<T>(77);
  T actual = static_cast<T>(77);
  const bool expectedOk = StreamRead(text, &expected);
  const bool actualOk = read(text, &actual);
  ASSERT_EQ(actualOk, expectedOk) << name << " " << Shown(text);
  ASSERT_TRUE(SameBits(actual, expected))
      << name << " " << Shown(text) << " gives " << actual << ", was " << expected;
}

void ExpectSameStreamReads(const std::string& text) {
  ExpectSameStreamRead<int64_t>(text, &CStringUtil::strToInt, "strToInt");
  ExpectSameStreamRead<float>(text, &CStringUtil::strToFloat, "strToFloat");
  ExpectSameStreamRead<double>(text, &CStringUtil::strToDouble, "strToDouble");
}

void ExpectSameIntegers(const std::string& text, int base) {
  const IntResult ref32 = StrtolInt32(text, base);
  const std::string where = Shown(text) + " base " + std::to_string(base);
  // Each flag starts opposite to the expected one, so an unwritten flag shows.
  bool ok8 = !(ref32.ok && ref32.value >= INT8_MIN && ref32.value <= INT8_MAX);
  bool ok16 = !(ref32.ok && ref32.value >= INT16_MIN && ref32.value <= INT16_MAX);
  bool ok32 = !ref32.ok;
  const int8_t v8 = CStringUtil::ToInt8(text, &ok8, base);
  const int16_t v16 = CStringUtil::ToInt16(text, &ok16, base);
  const int32_t v32 = CStringUtil::ToInt32(text, &ok32, base);
  ASSERT_EQ(ok32, ref32.ok) << "ToInt32 " << where;
  ASSERT_EQ(ok16, ref32.ok && ref32.value >= INT16_MIN && ref32.value <= INT16_MAX)
      << "ToInt16 " << where;
  ASSERT_EQ(ok8, ref32.ok && ref32.value >= INT8_MIN && ref32.value <= INT8_MAX)
      << "ToInt8 " << where;
  ASSERT_EQ(v32, static_cast<int32_t>(ref32.value)) << "ToInt32 " << where;
  ASSERT_EQ(v16, static_cast<int16_t>(ref32.value)) << "ToInt16 " << where;
  ASSERT_EQ(v8, static_cast<int8_t>(ref32.value)) << "ToInt8 " << where;
  ASSERT_EQ(CStringUtil::ToInt32(text, nullptr, base), v32) << "ToInt32 " << where;

  const IntResult ref64 = StrtoullInt64(text, base);
  bool ok64 = !ref64.ok;
  const int64_t v64 = CStringUtil::ToInt64(text, &ok64, base);
  ASSERT_EQ(ok64, ref64.ok) << "ToInt64 " << where;
  ASSERT_EQ(v64, ref64.value) << "ToInt64 " << where;
}

template <typename T, typename Reader>
void ExpectSameFloating(const std::string& text, Reader read, const char* name) {
  const FloatResult<T> ref = StrtodFloating<T>(text);
  bool ok = !ref.ok;
  const T value = read(text, &ok);
  ASSERT_EQ(ok, ref.ok) << name << " " << Shown(text);
  ASSERT_TRUE(SameBits(value, ref.value))
      << name << " " << Shown(text) << " gives " << value << ", was " << ref.value;
}

void ExpectSameFloatings(const std::string& text) {
  ExpectSameFloating<float>(text, &CStringUtil::ToFloat32, "ToFloat32");
  ExpectSameFloating<double>(text, &CStringUtil::ToDouble64, "ToDouble64");
}

// Every base the C conversions accept, and the invalid ones on either side.
std::vector<int> AllBases() {
  std::vector<int> bases = {-1, 1, 37};
  bases.push_back(0);
  for (int base = 2; base <= 36; ++base) bases.push_back(base);
  return bases;
}

TEST(NumberReadingDifferential, EveryShortTextReadsAsTheStreamAndCConversionsRead) {
  // Digits, signs, point, both exponent marks, both hexadecimal marks, the two blanks
  // and one letter that is a digit from base 11 up.
  const std::string alphabet = "0123456789+-.eExX \ta";
  const std::vector<int> bases = AllBases();
  std::string text;
  std::vector<size_t> index;
  for (size_t length = 0; length <= 4; ++length) {
    index.assign(length, 0);
    while (true) {
      text.resize(length);
      for (size_t k = 0; k < length; ++k) text[k] = alphabet[index[k]];
      ExpectSameStreamReads(text);
      ExpectSameFloatings(text);
      for (int base : bases) ExpectSameIntegers(text, base);
      if (HasFatalFailure()) return;
      size_t k = 0;
      while (k < length && ++index[k] == alphabet.size()) index[k++] = 0;
      if (k == length) break;
    }
  }
}

std::string Digits(std::mt19937& random, size_t count) {
  std::string digits;
  for (size_t k = 0; k < count; ++k) digits += static_cast<char>('0' + random() % 10);
  return digits;
}

std::string DecimalOf(uint64_t value) { return std::to_string(value); }

// One generated text: random bytes of a wide alphabet, numbers shaped like the stream's
// grammar with exponents near every range edge and trailing rubbish, integers around the
// width boundaries, hexadecimal digit runs, and long fractions that need exact rounding.
std::string Generate(std::mt19937& random) {
  static const std::string wide =
      std::string("0123456789+-.eExX \tafgzinIN,\n\v\f\r") + std::string(1, '\0') + "\xA0\xFF";
  static const std::string blanks = " \t\n\v\f\r";
  std::string text;
  switch (random() % 6) {
    case 0: {
      const size_t length = random() % 16;
      for (size_t k = 0; k < length; ++k) text += wide[random() % wide.size()];
      return text;
    }
    case 1: {
      const size_t lead = random() % 3;
      for (size_t k = 0; k < lead; ++k) text += blanks[random() % blanks.size()];
      if (random() % 3 == 0) text += "+-"[random() % 2];
      if (random() % 4 == 0) text += std::string(random() % 4, '0');
      text += Digits(random, random() % 22);
      if (random() % 2 == 0) text += "." + Digits(random, random() % 22);
      if (random() % 2 == 0) {
        text += "eE"[random() % 2];
        const unsigned sign = random() % 3;
        if (sign != 2) text += "+-"[sign];
        // Exponents up to past either end of double, weighted to the edges of both types.
        static const int edges[] = {0, 1, 30, 38, 39, 45, 46, 300, 307, 308, 309, 320, 324, 330};
        const int exponent = random() % 2 == 0
                                 ? edges[random() % 14] + static_cast<int>(random() % 5) - 2
                                 : static_cast<int>(random() % 400);
        if (random() % 10 != 0) text += std::to_string(exponent < 0 ? -exponent : exponent);
      }
      if (random() % 4 == 0) text += wide[random() % wide.size()];
      return text;
    }
    case 2: {
      // Near 2^k for every width, signed and with leading zeros.
      const unsigned bits = 1 + random() % 64;
      const uint64_t edge = bits == 64 ? 0 : uint64_t{1} << bits;
      const uint64_t value = edge + static_cast<uint64_t>(static_cast<int64_t>(random() % 7) - 3);
      if (random() % 3 == 0) text += "+-"[random() % 2];
      if (random() % 4 == 0) text += "00";
      text += bits == 64 && random() % 2 == 0 ? "1844674407370955161" + Digits(random, 1)
                                              : DecimalOf(value);
      if (random() % 5 == 0) text += wide[random() % wide.size()];
      return text;
    }
    case 3: {
      static const std::string hex = "0123456789abcdefABCDEF";
      if (random() % 4 == 0) text += "+-"[random() % 2];
      const size_t length = 1 + random() % 20;
      for (size_t k = 0; k < length; ++k) text += hex[random() % hex.size()];
      return text;
    }
    case 4: {
      // Tiny magnitudes: a zero run into the subnormal range of either type.
      if (random() % 3 == 0) text += "+-"[random() % 2];
      text += "0." + std::string(random() % 330, '0') + Digits(random, 1 + random() % 25);
      return text;
    }
    default: {
      // Many digits: halfway cases and the largest finite values need exact rounding.
      if (random() % 3 == 0) text += "-";
      text += Digits(random, 1 + random() % 320);
      if (random() % 2 == 0) text += "." + Digits(random, 1 + random() % 40);
      return text;
    }
  }
}

TEST(NumberReadingDifferential, GeneratedTextsReadAsTheStreamAndCConversionsRead) {
  std::mt19937 random(20240611u);
  for (int i = 0; i < 1000000; ++i) {
    const std::string text = Generate(random);
    ExpectSameStreamReads(text);
    ExpectSameFloatings(text);
    const int base = static_cast<int>(random() % 39) - 1;
    ExpectSameIntegers(text, base);
    ExpectSameIntegers(text, 10);
    ExpectSameIntegers(text, 16);
    if (HasFatalFailure()) return;
  }
}

// Values that sit exactly on the edges, where the fast conversion hands over to the C
// conversion: the largest finite values and just beyond, the smallest normal values,
// exact and inexact subnormals, and zeros of every shape.
TEST(NumberReadingDifferential, RangeEdgesReadAsTheStreamAndCConversionsRead) {
  const std::vector<std::string> texts = {
      "340282346638528859811704183484516925440",
      "340282356779733661637539395458142568447",
      "340282356779733661637539395458142568448",
      "3.4028235e38",
      "3.4028236e38",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "1.7976931348623159e308",
      "1.17549435e-38",
      "1.1754942e-38",
      "1.175494350822287507968736537222245677818665556772087521508751706278417259454727"
      "1674e-38",
      "2.2250738585072014e-308",
      "2.2250738585072011e-308",
      "4.9406564584124654e-324",
      "2.4703282292062328e-324",
      "2.4703282292062327e-324",
      "1.40129846e-45",
      "7.0e-46",
      "1e-400",
      "-1e-400",
      "1e400",
      "-1e400",
      "0e999999999999999999999",
      "-0.0e-5",
      "1e-99999999999999999999",
      "0." + std::string(44, '0') +
          "1401298464324817070923729583289916131280261941876515771757068283"
          "8897910826858606014866381883621215820312500",
      "0." + std::string(307, '0') + "22250738585072014",
      "0." + std::string(323, '0') + "494065645841246544",
  };
  for (const std::string& text : texts) {
    for (const std::string& shaped : {text, "-" + text, " " + text + "x"}) {
      ExpectSameStreamReads(shaped);
      ExpectSameFloatings(shaped);
    }
  }
}

}  // namespace
