/*
 * Checks that 64-bit integers and doubles are written most significant byte first and read back to
 * the same bits. Values go through a writer into an eight-byte buffer, are compared as hex text,
 * and in the table tests return through the matching reader. Further tests compare the integer
 * writer with two calls of the 32-bit one, carry NaN patterns through a double, and pass null
 * pointers. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "CommonMethod.h"

namespace {

using LanugageV4::CCommonMethod;

// Reads exactly eight bytes. Each is followed by a space, so the expected strings end in one.
std::string Hex(const unsigned char* bytes) { return CCommonMethod::convertToString(bytes, 8); }

TEST(ByteOrder64, IntegersAndDoublesAreWrittenMostSignificantByteFirst) {
  struct IntCase {
    int64_t value;
    const char* bytes;
  };
  const IntCase ints[] = {
      {0, "00 00 00 00 00 00 00 00 "},         {1, "00 00 00 00 00 00 00 01 "},
      {-1, "ff ff ff ff ff ff ff ff "},        {0x0102030405060708, "01 02 03 04 05 06 07 08 "},
      {INT64_MIN, "80 00 00 00 00 00 00 00 "}, {INT64_MAX, "7f ff ff ff ff ff ff ff "},
  };
  for (const IntCase& c : ints) {
    unsigned char out[8] = {};
    ASSERT_TRUE(CCommonMethod::u_int64_to_bytes_for_big_endian(c.value, out));
    EXPECT_EQ(Hex(out), c.bytes) << c.value;
    int64_t back = 0;
    ASSERT_TRUE(CCommonMethod::u_bytes_to_int64_for_big_endian(out, &back));
    EXPECT_EQ(back, c.value);
  }
  struct DoubleCase {
    double value;
    const char* bytes;
  };
  // -2.0 has sign 1 and exponent 1023 + 1 = 0x400, which gives c0 00; denorm_min sets only the
  // lowest bit.
  const DoubleCase doubles[] = {
      {1.0, "3f f0 00 00 00 00 00 00 "},
      {-2.0, "c0 00 00 00 00 00 00 00 "},
      {0.1, "3f b9 99 99 99 99 99 9a "},
      {-0.0, "80 00 00 00 00 00 00 00 "},
      {std::numeric_limits<double>::infinity(), "7f f0 00 00 00 00 00 00 "},
      {std::numeric_limits<double>::denorm_min(), "00 00 00 00 00 00 00 01 "},
  };
  for (const DoubleCase& c : doubles) {
    unsigned char out[8] = {};
    ASSERT_TRUE(CCommonMethod::u_double_to_bytes_for_big_endian(c.value, out));
    EXPECT_EQ(Hex(out), c.bytes) << c.value;
    double back = 0;
    ASSERT_TRUE(CCommonMethod::u_bytes_to_double_for_big_endian(out, &back));
    // Compares bits because -0.0 == 0.0 would hide a lost sign.
    EXPECT_EQ(std::memcmp(&back, &c.value, sizeof back), 0) << c.value;
  }
}

// The 64-bit writer against the 32-bit one it sits beside: its bytes are those of the
// high half followed by those of the low half.
TEST(ByteOrder64, IntegerIsItsTwo32BitHalvesInOrder) {
  // The xorshift steps below need a nonzero start, since zero would stay zero.
  uint64_t x = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 1000; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    unsigned char wide[8] = {};
    unsigned char halves[8] = {};
    ASSERT_TRUE(CCommonMethod::u_int64_to_bytes_for_big_endian(static_cast<int64_t>(x), wide));
    ASSERT_TRUE(
        CCommonMethod::u_int32_to_bytes_for_big_endian(static_cast<int32_t>(x >> 32), halves));
    ASSERT_TRUE(
        CCommonMethod::u_int32_to_bytes_for_big_endian(static_cast<int32_t>(x), halves + 4));
    ASSERT_EQ(Hex(wide), Hex(halves)) << x;
  }
}

// A NaN's payload is part of what a code generator wrote: it must come back bit for bit.
TEST(ByteOrder64, DoubleBitsComeBackUnchangedNaNsIncluded) {
  // Both have an all-ones exponent; the top fraction bit (f8 against f0) marks the quiet one. The
  // signalling one needs its final 01, as a zero fraction would mean infinity.
  const unsigned char quiet[8] = {0x7f, 0xf8, 0x00, 0x00, 0x00, 0x00, 0x12, 0x34};
  const unsigned char signalling[8] = {0x7f, 0xf0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
  for (const unsigned char* bytes : {quiet, signalling}) {
    double value = 0;
    ASSERT_TRUE(CCommonMethod::u_bytes_to_double_for_big_endian(bytes, &value));
    EXPECT_TRUE(std::isnan(value));
    unsigned char out[8] = {};
    ASSERT_TRUE(CCommonMethod::u_double_to_bytes_for_big_endian(value, out));
    EXPECT_EQ(Hex(out), Hex(bytes));
  }
}

TEST(ByteOrder64, NullBuffersAreRefusedAndNothingIsStored) {
  EXPECT_FALSE(CCommonMethod::u_int64_to_bytes_for_big_endian(1, nullptr));
  EXPECT_FALSE(CCommonMethod::u_double_to_bytes_for_big_endian(1.0, nullptr));
  const unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Values that `bytes` would not decode to, so a store by a refused call would show.
  int64_t integer = 42;
  double number = 4.2;
  EXPECT_FALSE(CCommonMethod::u_bytes_to_int64_for_big_endian(nullptr, &integer));
  EXPECT_FALSE(CCommonMethod::u_bytes_to_int64_for_big_endian(bytes, nullptr));
  EXPECT_FALSE(CCommonMethod::u_bytes_to_double_for_big_endian(nullptr, &number));
  EXPECT_FALSE(CCommonMethod::u_bytes_to_double_for_big_endian(bytes, nullptr));
  EXPECT_EQ(integer, 42);
  EXPECT_EQ(number, 4.2);
}

}  // namespace
