// Byte buffers, Base64, SHA-1, big-endian packing, hex dumps, the working
// directory and the processor clock.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "CommonMethod.h"

namespace {

using LanugageV4::CCommonMethod;
using Bytes = std::vector<unsigned char>;

// The iterators cover the string's whole length, so embedded zero bytes are kept; the row of four
// zero bytes below depends on that.
Bytes B(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string Hex(const unsigned char* data, size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < length; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

// An output buffer with guard bytes on both sides, to see writes outside it.
template <size_t N>
struct Guarded {
  static constexpr unsigned char kGuard = 0xA5;
  // Four guard bytes, N bytes of output, four guard bytes: with N = 20 the output is raw[4] to
  // raw[23] and the rear guards are raw[24] to raw[27].
  std::array<unsigned char, N + 8> raw;
  Guarded() { raw.fill(kGuard); }
  unsigned char* out() { return raw.data() + 4; }
  bool guardsIntact() const {
    for (size_t i = 0; i < 4; ++i) {
      if (raw[i] != kGuard || raw[N + 4 + i] != kGuard) return false;
    }
    return true;
  }
  std::string hex() const { return Hex(raw.data() + 4, N); }
  // Stricter than guardsIntact(): the output area must still hold the guard value too, as it must
  // after a call that refuses its input.
  bool untouched() const {
    for (unsigned char c : raw) {
      if (c != kGuard) return false;
    }
    return true;
  }
};

TEST(Base64, EncodesRfc4648Vectors) {
  const struct {
    std::string bytes;
    std::string text;
  } rows[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"Man", "TWFu"},
      {"Ma", "TWE="},
      {"M", "TQ=="},
      {"\xFF\xFE\xFD", "//79"},
      {std::string("\0\0\0\0", 4), "AAAAAA=="},
      {"\xFB\xEF\xBE", "++++"},
  };
  for (const auto& row : rows) {
    const Bytes bytes = B(row.bytes);
    // Both overloads must give the same text. In the empty row the pointer may be null, as data()
    // of an empty vector can be.
    EXPECT_EQ(CCommonMethod::ToBase64String(bytes.data(), static_cast<unsigned>(bytes.size())),
              row.text);
    EXPECT_EQ(CCommonMethod::ToBase64String(bytes), row.text);
    EXPECT_EQ(CCommonMethod::FromBase64String(row.text), bytes) << row.text;
  }
}

// Only the characters before the first foreign one count: "TW Fu" leaves T (19) and W (22), and
// (19 << 2) | (22 >> 4) is 77, 'M'. In "TR==" R is 17 where Q would be 16; they differ only in low
// bits the single byte does not use. The \x80 row is split into two literals because the F after
// it would be read as another hex digit.
TEST(Base64, DecodingStopsAtTheFirstForeignCharacter) {
  const struct {
    std::string text;
    std::string bytes;
  } rows[] = {
      {"TQ", "M"},  // padding is not required
      {"T", ""},    // a single leftover character carries no byte
      {"TW Fu", "M"},
      {"TWFu\nTWFu", "Man"},
      {"TWE=TWFu", "Ma"},
      {"=TWFu", ""},
      {"TWFu-_", "Man"},
      {"TW\x80"
       "Fu",
       "M"},
      {std::string("TW\0Fu", 5), "M"},
      {"TR==", "M"},  // unused low bits are not checked
      {"TWF", "Ma"},
      {"TWFuT", "Man"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CCommonMethod::FromBase64String(row.text), B(row.bytes)) << row.text;
  }
}

TEST(Base64, AlphabetMembership) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(CCommonMethod::IsBase64(static_cast<unsigned char>(c)),
              alphabet.find(static_cast<char>(c)) != std::string::npos)
        << c;
  }
}

TEST(Base64, RoundTripsEveryByteValueAndLength) {
  std::mt19937 rng(99);
  for (size_t length = 0; length < 300; ++length) {
    Bytes bytes(length);
    for (auto& b : bytes) b = static_cast<unsigned char>(rng());
    const std::string text = CCommonMethod::ToBase64String(bytes);
    // The length is rounded up to whole groups of three: 1 byte gives 3 / 3 * 4 = 4 characters, 4
    // bytes give 6 / 3 * 4 = 8.
    ASSERT_EQ(text.size(), (length + 2) / 3 * 4);
    ASSERT_EQ(CCommonMethod::FromBase64String(text), bytes) << length;
  }
}

// Per-character reference encoder and decoder, written from the definition: four
// characters per three bytes, the decoding ending at the first byte outside the
// alphabet.
const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ReferenceEncode(const Bytes& bytes) {
  std::string text;
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // For "Man" (77, 97, 110): 77 >> 2 is 19, T; (1 << 4) | 6 is 22, W; (1 << 2) | 1 is 5, F; 110
    // & 63 is 46, u.
    const unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
    text += kAlphabet[b0 >> 2];
    text += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
    text += kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
    text += kAlphabet[b2 & 63];
  }
  // The loop leaves i at the first byte not yet encoded, so 0, 1 or 2 bytes remain; with 0 no
  // padding is added.
  if (bytes.size() - i == 1) {
    text += kAlphabet[bytes[i] >> 2];
    text += kAlphabet[(bytes[i] & 3) << 4];
    text += "==";
  } else if (bytes.size() - i == 2) {
    text += kAlphabet[bytes[i] >> 2];
    text += kAlphabet[((bytes[i] & 3) << 4) | (bytes[i + 1] >> 4)];
    text += kAlphabet[(bytes[i + 1] & 15) << 2];
    text += '=';
  }
  return text;
}

Bytes ReferenceDecode(const std::string& text) {
  // Collecting the values first keeps the stop rule apart from the packing. '=' is not in
  // kAlphabet, so padding ends the text like other foreign bytes.
  std::vector<unsigned> values;
  for (const char c : text) {
    const size_t at = c == '\0' ? std::string::npos : kAlphabet.find(c);
    if (at == std::string::npos) break;
    values.push_back(static_cast<unsigned>(at));
  }
  Bytes bytes;
  size_t i = 0;
  for (; i + 4 <= values.size(); i += 4) {
    bytes.push_back(static_cast<unsigned char>((values[i] << 2) | (values[i + 1] >> 4)));
    // The shift can pass eight bits and the cast drops the excess: for W (22) and F (5), 352 | 1
    // is 353, whose low byte is 97, 'a'.
    bytes.push_back(static_cast<unsigned char>((values[i + 1] << 4) | (values[i + 2] >> 2)));
    bytes.push_back(static_cast<unsigned char>((values[i + 2] << 6) | values[i + 3]));
  }
  // A single leftover value has six bits, too few for a byte, and is dropped. Two values give one
  // byte; three meet both conditions and give two.
  if (values.size() - i >= 2) {
    bytes.push_back(static_cast<unsigned char>((values[i] << 2) | (values[i + 1] >> 4)));
  }
  if (values.size() - i == 3) {
    bytes.push_back(static_cast<unsigned char>((values[i + 1] << 4) | (values[i + 2] >> 2)));
  }
  return bytes;
}

// The encoder takes six bytes and the decoder four characters per step: every length
// around those steps, and every byte value at every place of a text long enough to
// reach the stepped loops, against the references.
TEST(Base64, EqualsThePerCharacterReference) {
  std::mt19937 rng(4096);
  for (size_t length = 0; length < 200; ++length) {
    for (int n = 0; n < 8; ++n) {
      Bytes bytes(length);
      for (auto& b : bytes) b = static_cast<unsigned char>(rng());
      ASSERT_EQ(CCommonMethod::ToBase64String(bytes.data(), static_cast<unsigned>(length)),
                ReferenceEncode(bytes))
          << length;
    }
  }
  // These 35 characters are eight groups of four and three more. An inserted alphabet character
  // completes a ninth group; a foreign one ends the decoding where it stands, at each place within
  // a group in turn.
  const std::string valid = "TWFueSBoYW5kcyBtYWtlIGxpZ2h0IHdvcms";
  for (size_t at = 0; at <= valid.size(); ++at) {
    for (int c = 0; c < 256; ++c) {
      std::string text = valid;
      text.insert(at, 1, static_cast<char>(c));
      ASSERT_EQ(CCommonMethod::FromBase64String(text), ReferenceDecode(text)) << text;
      // Ends the text right after the inserted byte, so the decoder also meets short tails
      // followed by padding; at = 0 leaves one character and "==".
      const std::string cut = text.substr(0, at + 1) + "==";
      ASSERT_EQ(CCommonMethod::FromBase64String(cut), ReferenceDecode(cut)) << cut;
    }
  }
  // Random texts over the alphabet with foreign bytes, padding included, now and then.
  for (int n = 0; n < 20000; ++n) {
    std::string text(rng() % 64, 'A');
    for (char& c : text) {
      // The literal has nine characters before its terminator, so % 9 reaches the last of them but
      // not the terminating zero.
      c = rng() % 16 == 0 ? "= \n\r-_.\x80\xFF"[rng() % 9] : kAlphabet[rng() % 64];
    }
    ASSERT_EQ(CCommonMethod::FromBase64String(text), ReferenceDecode(text)) << text;
  }
}

// The second message has 56 bytes; with the marker byte and the eight-byte length that makes 65,
// one more than a SHA-1 block, so its padding needs a second block.
TEST(Sha1, Fips180Vectors) {
  const struct {
    std::string message;
    const char* digest;
  } rows[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
  };
  for (const auto& row : rows) {
    Guarded<20> digest;
    const auto* data = reinterpret_cast<const unsigned char*>(row.message.data());
    EXPECT_TRUE(CCommonMethod::SHA1(data, row.message.size(), digest.out()));
    EXPECT_EQ(digest.hex(), row.digest) << row.message.size();
    EXPECT_TRUE(digest.guardsIntact());
  }
}

// SHA-1 defines a digest for an empty message, but here length 0 fails just as a null pointer
// does. The first two calls share one buffer, so a single untouched() check covers both.
TEST(Sha1, RefusesEmptyAndNullBuffers) {
  const unsigned char abc[] = {'a', 'b', 'c'};
  Guarded<20> digest;
  EXPECT_FALSE(CCommonMethod::SHA1(abc, 0, digest.out()));
  EXPECT_FALSE(CCommonMethod::SHA1(nullptr, 3, digest.out()));
  EXPECT_TRUE(digest.untouched());
  EXPECT_FALSE(CCommonMethod::SHA1(abc, 3, nullptr));
}

TEST(BigEndian, PacksMostSignificantFirst) {
  Guarded<2> two;
  EXPECT_TRUE(CCommonMethod::u_int16_to_bytes_for_big_endian(-2, two.out()));
  EXPECT_EQ(two.hex(), "fffe");
  EXPECT_TRUE(CCommonMethod::u_int16_to_bytes_for_big_endian(0x1234, two.out()));
  EXPECT_EQ(two.hex(), "1234");
  EXPECT_TRUE(two.guardsIntact());

  Guarded<4> four;
  EXPECT_TRUE(CCommonMethod::u_int32_to_bytes_for_big_endian(0x12345678, four.out()));
  EXPECT_EQ(four.hex(), "12345678");
  EXPECT_TRUE(CCommonMethod::u_int32_to_bytes_for_big_endian(INT32_MIN, four.out()));
  EXPECT_EQ(four.hex(), "80000000");
  EXPECT_TRUE(four.guardsIntact());

  // The bytes are the IEEE 754 bit pattern: -2.5 is -1.25 x 2^1, so sign 1, exponent 127 + 1 and
  // fraction 0.25 give c0200000. The two zeros compare equal as floats; only their bytes tell them
  // apart.
  const struct {
    float value;
    const char* hex;
  } floats[] = {{1.0f, "3f800000"}, {-2.5f, "c0200000"}, {0.0f, "00000000"}, {-0.0f, "80000000"}};
  for (const auto& row : floats) {
    Guarded<4> out;
    EXPECT_TRUE(CCommonMethod::u_float_to_bytes_for_big_endian(row.value, out.out()));
    EXPECT_EQ(out.hex(), row.hex) << row.value;
    EXPECT_TRUE(out.guardsIntact());
  }

  EXPECT_FALSE(CCommonMethod::u_int16_to_bytes_for_big_endian(1, nullptr));
  EXPECT_FALSE(CCommonMethod::u_int32_to_bytes_for_big_endian(1, nullptr));
  EXPECT_FALSE(CCommonMethod::u_float_to_bytes_for_big_endian(1.0f, nullptr));
}

TEST(BigEndian, PacksTheLowCountBytes) {
  // The chosen low bytes go to the front of the buffer: of 0xFF123456, count 2 writes 34 56 and
  // leaves two guard bytes a5 behind them. Counts outside 1 to 4 are refused with nothing written.
  const struct {
    int32_t count;
    bool ok;
    const char* hex;  // of the four-byte buffer the value is written into
  } rows[] = {
      {1, true, "56a5a5a5"},   {2, true, "3456a5a5"},  {3, true, "123456a5"},
      {4, true, "ff123456"},   {0, false, "a5a5a5a5"}, {5, false, "a5a5a5a5"},
      {-1, false, "a5a5a5a5"},
  };
  for (const auto& row : rows) {
    Guarded<4> out;
    EXPECT_EQ(CCommonMethod::u_uint32_to_bytes_for_big_endian(static_cast<int32_t>(0xFF123456u),
                                                              row.count, out.out()),
              row.ok)
        << row.count;
    EXPECT_EQ(out.hex(), row.hex) << row.count;
    EXPECT_TRUE(out.guardsIntact());
  }
  for (int32_t count = -1; count <= 5; ++count) {
    EXPECT_FALSE(CCommonMethod::u_uint32_to_bytes_for_big_endian(1, count, nullptr));
  }
}

TEST(BigEndian, ReversesInPlace) {
  // Only the first `length` bytes are reversed, so "abcde" with 2 becomes "bacde". Lengths of 1
  // and below change nothing and still succeed.
  const struct {
    std::string bytes;
    int32_t length;
    std::string expected;
  } rows[] = {
      {"abcde", 5, "edcba"}, {"abcd", 4, "dcba"}, {"abcde", 2, "bacde"},
      {"abc", 1, "abc"},     {"abc", 0, "abc"},   {"abc", -3, "abc"},
  };
  for (const auto& row : rows) {
    std::string buffer = row.bytes;
    EXPECT_TRUE(
        CCommonMethod::u_bytes_reverse(reinterpret_cast<unsigned char*>(&buffer[0]), row.length));
    EXPECT_EQ(buffer, row.expected) << row.bytes << ' ' << row.length;
  }
}

TEST(HexDump, TwoLowercaseDigitsAndASpacePerByte) {
  const unsigned char bytes[] = {0x01, 0xAB, 0xFF, 0x0A, 0x00};
  EXPECT_EQ(CCommonMethod::convertToString(bytes, 3), "01 ab ff ");
  EXPECT_EQ(CCommonMethod::convertToString(bytes + 3, 1), "0a ");
  EXPECT_EQ(CCommonMethod::convertToString(bytes + 4, 1), "00 ");
  EXPECT_EQ(CCommonMethod::convertToString(bytes, 0), "");
}

TEST(ByteLists, CopyIntoABufferOnlyWhenItFits) {
  Bytes four = {1, 2, 3, 4};
  Guarded<4> small;
  testing::internal::CaptureStdout();
  // The size passed in decides: `small` has room for four bytes but only 3 are announced, so
  // nothing is copied, not even the part that would fit.
  EXPECT_FALSE(CCommonMethod::Vector2Array(four, small.out(), 3));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "vector2Array out of size!");
  EXPECT_TRUE(small.untouched());

  Guarded<4> exact;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(CCommonMethod::Vector2Array(four, exact.out(), 4));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(exact.hex(), "01020304");
  EXPECT_TRUE(exact.guardsIntact());
  EXPECT_EQ(four, (Bytes{1, 2, 3, 4}));

  Bytes none;
  EXPECT_TRUE(CCommonMethod::Vector2Array(none, nullptr, 0));
}

TEST(ByteLists, AppendKeepsAndReplaceDropsTheOldBytes) {
  const unsigned char data[] = {7, 8, 9};
  Bytes bytes = {1, 2};
  EXPECT_TRUE(CCommonMethod::PushBackBuffer2Vector(data, 3, bytes));
  EXPECT_EQ(bytes, (Bytes{1, 2, 7, 8, 9}));
  // A count of zero succeeds in both functions with different effects: appending nothing keeps the
  // list, while replacing with nothing empties it.
  EXPECT_TRUE(CCommonMethod::PushBackBuffer2Vector(data, 0, bytes));
  EXPECT_EQ(bytes, (Bytes{1, 2, 7, 8, 9}));
  EXPECT_TRUE(CCommonMethod::Array2Vector(data, 2, bytes));
  EXPECT_EQ(bytes, (Bytes{7, 8}));
  EXPECT_TRUE(CCommonMethod::Array2Vector(data, 0, bytes));
  EXPECT_EQ(bytes, Bytes{});

  Bytes fresh;
  EXPECT_TRUE(CCommonMethod::PushBackBuffer2Vector(data, 3, fresh));
  EXPECT_GE(fresh.capacity(), 3u);
  EXPECT_EQ(fresh, (Bytes{7, 8, 9}));
}

TEST(Platform, CurrentDirectory) {
  char expected[PATH_MAX] = {};
  ASSERT_NE(getcwd(expected, sizeof expected), nullptr);
  EXPECT_EQ(CCommonMethod::GetCurrentDir(), expected);
}

// A working directory whose path needs more than 1023 bytes cannot be reported.
TEST(Platform, CurrentDirectoryTooLongIsEmpty) {
  // The working directory belongs to the whole process, so it is recorded here and restored at the
  // end for later tests.
  char saved[PATH_MAX] = {};
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  // mkdtemp writes the generated name over the X's, so this must be a writable array.
  char base[] = "/tmp/text_cwd_XXXXXX";
  ASSERT_NE(mkdtemp(base), nullptr);
  ASSERT_EQ(chdir(base), 0);
  const std::string step(100, 'd');
  std::string path = base;
  int depth = 0;
  // Descend while the path still fits in 1023 bytes; the loop is bounded by the
  // path it builds, never by the operation under test.
  while (path.size() + 1 + step.size() <= 1023) {
    ASSERT_EQ(mkdir(step.c_str(), 0700), 0);
    ASSERT_EQ(chdir(step.c_str()), 0);
    // Mirrors each chdir, giving the expected path independently. The base has 20 characters and
    // each step adds 101, so nine steps reach 929 and a tenth would make 1030.
    path += '/' + step;
    ++depth;
  }
  EXPECT_EQ(CCommonMethod::GetCurrentDir(), path);
  ASSERT_EQ(mkdir(step.c_str(), 0700), 0);
  ASSERT_EQ(chdir(step.c_str()), 0);
  EXPECT_EQ(CCommonMethod::GetCurrentDir(), "");
  // Runs depth + 1 times, because the last directory was made without counting it. Removal goes
  // from the innermost outwards, as rmdir takes only empty directories.
  for (int i = 0; i <= depth; ++i) {
    ASSERT_EQ(chdir(".."), 0);
    ASSERT_EQ(rmdir(step.c_str()), 0);
  }
  EXPECT_EQ(rmdir(base), 0);
  EXPECT_EQ(chdir(saved), 0);
}

TEST(Platform, CpuTimeInMilliseconds) {
  const int64_t before = CCommonMethod::GetCpuTime();
  const std::clock_t start = std::clock();
  volatile uint64_t sink = 0;
  while (std::clock() - start < CLOCKS_PER_SEC / 20) sink = sink + 1;  // 50 ms of work
  const int64_t after = CCommonMethod::GetCpuTime();
  const int64_t clockAfter = static_cast<int64_t>(std::clock()) / 1000;
  // The readings are taken one after another and cut to whole milliseconds, hence the tolerance of
  // 1 here and 45 in place of 50 below. The upper bound needs none, since clockAfter was read
  // later.
  EXPECT_GE(before, static_cast<int64_t>(start) / 1000 - 1);
  EXPECT_GE(after - before, 45);
  EXPECT_LE(after, clockAfter);
}

}  // namespace
