// The integer and floating parsers wrap the C conversions with their own text test,
// base check and errno handling. The standard library's own wrappers of the same
// conversions (std::stoi, std::stoull, std::stof, std::stod), gated by full matches of
// the literal patterns, are the reference here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "StringUtil.h"

namespace {

using LanugageV4::CStringUtil;

// The defaults describe a failed read. The parsers also give 0 on failure, so a test can compare
// the value without looking at the flag first.
struct Reference {
  bool ok = false;
  int64_t value = 0;
};

// The base plays no part in the gate. A text may pass it and still contain digits that the chosen
// base lacks.
bool PassesIntegerGate(const std::string& text) {
  return std::regex_match(text, LanugageV4::g_IntegerReg) ||
         std::regex_match(text, LanugageV4::g_OXNumberWithOutOXReg);
}

// Newer C libraries read a "0b" prefix in bases 0 and 2; the parsers keep the older
// digit rule. Texts of that shape are compared only where the C library agrees.
bool CLibraryReadsBinaryPrefix() { return std::strtol("0b1", nullptr, 0) != 0; }

// The base matters because "0b101" is an ordinary digit run in base 16, with the value 45313, and
// is still compared there.
bool SkipForBinaryPrefix(const std::string& text, int base) {
  return (base == 0 || base == 2) && text.size() >= 2 && text[0] == '0' &&
         (text[1] == 'b' || text[1] == 'B') && CLibraryReadsBinaryPrefix();
}

Reference ReferenceInt32(const std::string& text, int base) {
  if (!PassesIntegerGate(text)) {
    return {};
  }
  try {
    // std::stoi stops at the first character that is no digit of the base and still succeeds: "19"
    // in base 8 gives 1. It throws when nothing was read or the value does not fit an int, and
    // either case counts as a failed read.
    return {true, std::stoi(text, nullptr, base)};
  } catch (const std::exception&) {
    return {};
  }
}

Reference ReferenceInt64(const std::string& text, int base) {
  // std::stoull accepts a minus sign and negates modulo 2^64, so base 10 has to refuse it
  // beforehand. In other bases the wrap stays: "-1" in base 16 reads as -1.
  if (!PassesIntegerGate(text) || (base == 10 && text.find('-') != std::string::npos)) {
    return {};
  }
  try {
    // The upper half of the unsigned range turns negative in the cast: sixteen F digits in base 16
    // give -1.
    return {true, static_cast<int64_t>(std::stoull(text, nullptr, base))};
  } catch (const std::exception&) {
    return {};
  }
}

std::string DecimalOf(uint64_t value) {
  std::string digits;
  // The loop body runs before the test so that 0 yields "0" and not an empty text. Digits come out
  // lowest first, hence the insertion at the front.
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  return digits;
}

std::string HexOf(uint64_t value, bool upper) {
  const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string digits;
  do {
    // For example, 255 gives remainder 15 twice and becomes "FF" or "ff".
    digits.insert(digits.begin(), alphabet[static_cast<int>(value % 16)]);
    value /= 16;
  } while (value != 0);
  return digits;
}

// Texts at and around every width boundary, in decimal and hexadecimal, with signs and
// leading zeros, plus random digit runs and random texts of the recogniser alphabet.
std::vector<std::string> MakeIntegerTexts() {
  std::vector<std::string> texts;
  // 2^64 and its two successors, first in decimal and then as hexadecimal digits without a prefix.
  std::vector<std::string> edges = {"18446744073709551616", "18446744073709551617",
                                    "18446744073709551618", "10000000000000000",
                                    "10000000000000001",    "10000000000000002"};
  // Both the signed and the unsigned limit of each width. Seven widths with five deltas and the
  // last with two make 37 values, each in three spellings; with the six literals that is 117
  // edges, or 702 texts after signs and zeros.
  for (int bits : {7, 8, 15, 16, 31, 32, 63, 64}) {
    // 2^64 itself wraps to 0 here; its neighbours above are the literal texts above.
    const uint64_t edge = bits == 64 ? 0 : uint64_t{1} << bits;
    for (int delta = -2; delta <= (bits == 64 ? -1 : 2); ++delta) {
      const uint64_t value = edge + static_cast<uint64_t>(static_cast<int64_t>(delta));
      edges.push_back(DecimalOf(value));
      edges.push_back(HexOf(value, true));
      edges.push_back(HexOf(value, false));
    }
  }
  for (const std::string& digits : edges) {
    for (const char* sign : {"", "-", "+"}) {
      texts.push_back(sign + digits);
      texts.push_back(sign + ("000" + digits));
    }
  }
  std::mt19937 random(7321u);
  const std::string decimal = "0123456789";
  const std::string hex = "0123456789abcdefABCDEF";
  const std::string other = "0123456789abcdefABCDEFxXg+- .\t";
  for (int i = 0; i < 6000; ++i) {
    const unsigned kind = random() % 3;
    const std::string& alphabet = kind == 0 ? decimal : kind == 1 ? hex : other;
    std::string text;
    // The third alphabet contains signs itself, at any position, so only the plain decimal and
    // hexadecimal runs get one in front.
    if (kind != 2 && random() % 3 == 0) {
      text += "-+"[random() % 2];
    }
    // Up to 24 digits, enough to overflow 64 bits in decimal as well as in hexadecimal.
    const unsigned length = 1 + random() % 24;
    for (unsigned k = 0; k < length; ++k) {
      text += alphabet[random() % alphabet.size()];
    }
    texts.push_back(text);
  }
  texts.push_back("");
  // These two make sure that the binary prefix shape occurs at all, since random texts seldom
  // produce it.
  texts.push_back("0b101");
  texts.push_back("0B1");
  return texts;
}

TEST(ParserDifferential, NarrowIntegersEqualStoiWithTheirRanges) {
  const std::vector<std::string> texts = MakeIntegerTexts();
  // Base 0 takes the base from the text itself, so the forms with leading zeros are read as octal
  // there.
  for (int base : {0, 2, 8, 10, 16, 36, 3, 7, 20}) {
    for (const std::string& text : texts) {
      if (SkipForBinaryPrefix(text, base)) {
        continue;
      }
      // One 32-bit reference serves all three parsers: the narrower ones differ only in the range
      // that sets their flag.
      const Reference ref = ReferenceInt32(text, base);
      bool ok8 = false;
      bool ok16 = false;
      bool ok32 = false;
      const int8_t v8 = CStringUtil::ToInt8(text, &ok8, base);
      const int16_t v16 = CStringUtil::ToInt16(text, &ok16, base);
      const int32_t v32 = CStringUtil::ToInt32(text, &ok32, base);
      const std::string where = "\"" + text + "\" base " + std::to_string(base);
      ASSERT_EQ(ok32, ref.ok) << where;
      ASSERT_EQ(ok16, ref.ok && ref.value >= INT16_MIN && ref.value <= INT16_MAX) << where;
      ASSERT_EQ(ok8, ref.ok && ref.value >= INT8_MIN && ref.value <= INT8_MAX) << where;
      // Unreadable texts give 0; readable ones give their low bits.
      ASSERT_EQ(v32, static_cast<int32_t>(ref.value)) << where;
      ASSERT_EQ(v16, static_cast<int16_t>(ref.value)) << where;
      // The value is compared even when the flag is false: "300" in base 10 gives ok8 false and v8
      // = 300 - 256 = 44.
      ASSERT_EQ(v8, static_cast<int8_t>(ref.value)) << where;
    }
  }
}

TEST(ParserDifferential, ToInt64EqualsStoull) {
  const std::vector<std::string> texts = MakeIntegerTexts();
  for (int base : {0, 2, 8, 10, 16, 36, 3, 7, 20}) {
    for (const std::string& text : texts) {
      if (SkipForBinaryPrefix(text, base)) {
        continue;
      }
      const Reference ref = ReferenceInt64(text, base);
      // Starts opposite to the expected flag, so a parser that never writes it fails the
      // comparison.
      bool ok = !ref.ok;
      const int64_t value = CStringUtil::ToInt64(text, &ok, base);
      ASSERT_EQ(ok, ref.ok) << "\"" << text << "\" base " << base;
      ASSERT_EQ(value, ref.value) << "\"" << text << "\" base " << base;
    }
  }
}

std::string RandomDigits(std::mt19937& random, unsigned length) {
  std::string digits;
  for (unsigned k = 0; k < length; ++k) {
    digits += static_cast<char>('0' + random() % 10);
  }
  return digits;
}

// Fractions and integers of every size up to past the double range, values near the
// largest finite and the smallest normal of both widths, and random non-float texts.
std::vector<std::string> MakeFloatTexts() {
  // The first three are the largest finite float, the midpoint between it and 2^128, and 2^128
  // itself. The midpoint rounds up, so it already overflows float while double still holds it.
  std::vector<std::string> texts = {"340282346638528859811704183484516925440",
                                    "340282356779733661637539395458142568448",
                                    "340282366920938463463374607431768211456",
                                    "0.000000000000000000000000000000000000011754943",
                                    "0.0000000000000000000000000000000000000117549",
                                    "1.5",
                                    "-0",
                                    "0.0",
                                    "+0.000"};
  // 1e308 still fits a double, but 2e308 on the next line exceeds its maximum of about 1.798e308.
  texts.push_back("1" + std::string(308, '0'));
  texts.push_back("2" + std::string(308, '0'));
  // The smallest normal double, followed by a value just below it that falls into the subnormal
  // range.
  texts.push_back("0." + std::string(307, '0') + "22250738585072014");
  texts.push_back("0." + std::string(307, '0') + "2225073858507201");
  // 5e-324 rounds to the smallest subnormal double. 2e-324 on the next line is less than half of
  // that and rounds to zero.
  texts.push_back("0." + std::string(323, '0') + "5");
  texts.push_back("0." + std::string(323, '0') + "2");
  std::mt19937 random(9157u);
  for (int i = 0; i < 6000; ++i) {
    std::string text;
    const unsigned kind = random() % 4;
    if (kind == 3) {
      // The letter e lets exponent forms and broken numbers appear, which tests the gate more than
      // the conversion.
      const std::string other = "0123456789.+-eE x";
      const unsigned length = 1 + random() % 10;
      for (unsigned k = 0; k < length; ++k) {
        text += other[random() % other.size()];
      }
    } else {
      if (random() % 3 == 0) {
        text += "-+"[random() % 2];
      }
      if (kind == 2) {
        // Small magnitudes: a zero run reaching into the subnormal range of either type.
        text += "0." + std::string(random() % 330, '0') + RandomDigits(random, 1 + random() % 20);
      } else {
        // Kind 0 stays at ordinary sizes of up to 12 digits; kind 1 runs to 320, past the 309
        // digits of the largest double.
        text += RandomDigits(random, 1 + random() % (kind == 0 ? 12 : 320));
        if (random() % 2 == 0) {
          text += "." + RandomDigits(random, 1 + random() % 30);
        }
      }
    }
    texts.push_back(text);
  }
  return texts;
}

template <typename T>
bool SameBits(T a, T b) {
  // Comparing bytes tells -0.0 from 0.0, which the == operator treats as equal, so "-0" has to
  // keep its sign.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(ParserDifferential, FloatingReadsEqualStofAndStod) {
  for (const std::string& text : MakeFloatTexts()) {
    // std::stof alone would skip leading blanks and ignore trailing text, reading " 1x" as 1. The
    // full match restricts the reference to whole literals.
    const bool gate = std::regex_match(text, LanugageV4::g_FloatReg);
    bool refFloatOk = false;
    float refFloat = 0;
    bool refDoubleOk = false;
    double refDouble = 0;
    if (gate) {
      // The two conversions have separate try blocks because one may fail alone: 1 followed by 308
      // zeros makes std::stof throw, yet std::stod reads it.
      try {
        refFloat = std::stof(text);
        refFloatOk = true;
      } catch (const std::exception&) {
      }
      try {
        refDouble = std::stod(text);
        refDoubleOk = true;
      } catch (const std::exception&) {
      }
    }
    bool floatOk = !refFloatOk;
    bool doubleOk = !refDoubleOk;
    const float f = CStringUtil::ToFloat32(text, &floatOk);
    const double d = CStringUtil::ToDouble64(text, &doubleOk);
    ASSERT_EQ(floatOk, refFloatOk) << text;
    ASSERT_EQ(doubleOk, refDoubleOk) << text;
    // A refused text must give exactly positive zero.
    ASSERT_TRUE(SameBits(f, refFloatOk ? refFloat : 0.0f)) << text << " gives " << f;
    ASSERT_TRUE(SameBits(d, refDoubleOk ? refDouble : 0.0)) << text << " gives " << d;
  }
}

}  // namespace
