// Byte-buffer, Base64, SHA-1, byte-order and hex-dump helpers of CCommonMethod, and
// the namespace-level replace_all.

#include <mbedtls/sha1.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "TextSearch_p.h"

namespace LanugageV4 {

namespace {

using text_search::FindFrom;
using text_search::ReplaceOnePass;

constexpr size_t kNpos = std::string::npos;

// The Base64 alphabet of RFC 4648; a character's index is its 6-bit value.
// Constant-initialised, so it is ready even for callers running during static
// initialisation of other libraries.
constexpr char g_Base64Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
static_assert(sizeof g_Base64Chars == 65, "64 characters and the terminator");

// Inverse of g_Base64Chars: the 6-bit value of each byte, or -1 outside the alphabet.
struct Base64Values {
  int8_t value[256] = {};
  constexpr Base64Values() {
    for (int8_t& v : value) v = -1;
    for (size_t i = 0; i < 64; ++i) {
      value[static_cast<unsigned char>(g_Base64Chars[i])] = static_cast<int8_t>(i);
    }
  }
};
constexpr Base64Values g_Base64Values;

int Base64Value(unsigned char c) { return g_Base64Values.value[c]; }

// The two characters of every 12-bit value, so that three input bytes cost two
// lookups and two 2-byte stores instead of four character appends.
struct Base64Pairs {
  char pair[4096][2] = {};
  constexpr Base64Pairs() {
    for (size_t i = 0; i < 4096; ++i) {
      pair[i][0] = g_Base64Chars[i >> 6];
      pair[i][1] = g_Base64Chars[i & 63];
    }
  }
};
constexpr Base64Pairs g_Base64Pairs;

// For each of the four positions of a group, the value of a byte already shifted into
// its place of the group's 24 bits; a byte outside the alphabet sets bit 31 instead,
// so one OR of the four lookups both assembles the group and flags a foreign byte.
constexpr uint32_t kForeign = uint32_t{1} << 31;
struct Base64Shifted {
  uint32_t at[4][256] = {};
  constexpr Base64Shifted() {
    for (size_t c = 0; c < 256; ++c) {
      const int v = g_Base64Values.value[c];
      for (size_t k = 0; k < 4; ++k) {
        at[k][c] = v < 0 ? kForeign : static_cast<uint32_t>(v) << (18 - 6 * k);
      }
    }
  }
};
constexpr Base64Shifted g_Base64Shifted;

void StoreBigEndian24(unsigned char* out, uint32_t group) {
  out[0] = static_cast<unsigned char>(group >> 16);
  out[1] = static_cast<unsigned char>(group >> 8);
  out[2] = static_cast<unsigned char>(group);
}

}  // namespace

bool CCommonMethod::Vector2Array(std::vector<unsigned char>& data, unsigned char* out,
                                 size_t capacity) {
  if (capacity < data.size()) {
    std::fputs("vector2Array out of size!", stdout);
    return false;
  }
  if (data.empty()) {
    return true;
  }
  if (out == nullptr) {
    return false;
  }
  std::memcpy(out, data.data(), data.size());
  return true;
}

bool CCommonMethod::PushBackBuffer2Vector(const unsigned char* data, size_t length,
                                          std::vector<unsigned char>& out) {
  if (data == nullptr || length == 0) {
    return true;
  }
  if (length > out.capacity()) {
    out.reserve(length);
  }
  out.insert(out.end(), data, data + length);
  return true;
}

bool CCommonMethod::Array2Vector(const unsigned char* data, size_t length,
                                 std::vector<unsigned char>& out) {
  out.clear();
  return PushBackBuffer2Vector(data, length, out);
}

std::string CCommonMethod::GetCurrentDir() {
  char buffer[1024] = {};
  if (getcwd(buffer, sizeof buffer) == nullptr) {
    return std::string();
  }
  return std::string(buffer);
}

std::string CCommonMethod::ReplaceAllword(const std::string& s, const std::string& from,
                                          const std::string& to) {
  return ReplaceOnePass(s, from, to);
}

bool CCommonMethod::SHA1(const unsigned char* data, size_t length, unsigned char* digest20) {
  if (data == nullptr || digest20 == nullptr || length == 0) {
    return false;
  }
  mbedtls_sha1_context context;
  mbedtls_sha1_init(&context);
  const bool ok = mbedtls_sha1_starts_ret(&context) >= 0 &&
                  mbedtls_sha1_update_ret(&context, data, length) >= 0 &&
                  mbedtls_sha1_finish_ret(&context, digest20) >= 0;
  mbedtls_sha1_free(&context);
  return ok;
}

bool CCommonMethod::IsBase64(unsigned char c) { return Base64Value(c) >= 0; }

std::string CCommonMethod::ToBase64String(const unsigned char* data, unsigned int length) {
  if (data == nullptr || length == 0) {
    return std::string();
  }
  std::string text((static_cast<size_t>(length) + 2) / 3 * 4, '\0');
  char* out = &text[0];
  const auto& pairs = g_Base64Pairs.pair;
  size_t i = 0;
  // Six bytes per step, read as one big-endian word whose top 48 bits are four 12-bit
  // halves of two groups; the load reaches two bytes further, hence the bound.
  for (; i + 8 <= length; i += 6, out += 8) {
    uint64_t word;
    std::memcpy(&word, data + i, sizeof word);
    word = __builtin_bswap64(word);
    std::memcpy(out, pairs[word >> 52], 2);
    std::memcpy(out + 2, pairs[(word >> 40) & 0xFFF], 2);
    std::memcpy(out + 4, pairs[(word >> 28) & 0xFFF], 2);
    std::memcpy(out + 6, pairs[(word >> 16) & 0xFFF], 2);
  }
  for (; i + 3 <= length; i += 3, out += 4) {
    const uint32_t group = uint32_t{data[i]} << 16 | uint32_t{data[i + 1]} << 8 | data[i + 2];
    std::memcpy(out, pairs[group >> 12], 2);
    std::memcpy(out + 2, pairs[group & 0xFFF], 2);
  }
  // A final group of one or two bytes is encoded with the missing bytes taken as 0
  // and padded to four characters.
  if (i < length) {
    const uint32_t b0 = data[i];
    const uint32_t b1 = length - i == 2 ? data[i + 1] : 0;
    out[0] = g_Base64Chars[b0 >> 2];
    out[1] = g_Base64Chars[((b0 & 3) << 4) | (b1 >> 4)];
    out[2] = length - i == 2 ? g_Base64Chars[(b1 & 15) << 2] : '=';
    out[3] = '=';
  }
  return text;
}

std::string CCommonMethod::ToBase64String(const std::vector<unsigned char>& data) {
  if (data.empty()) {
    return std::string();
  }
  // The buffer overload counts in 32 bits; a longer list is encoded in pieces of a
  // multiple of three bytes, which joins to the same text as one call.
  constexpr size_t kPiece = size_t{3} << 29;
  std::string text;
  for (size_t at = 0; at < data.size(); at += kPiece) {
    const size_t n = std::min(kPiece, data.size() - at);
    text += ToBase64String(data.data() + at, static_cast<unsigned int>(n));
  }
  return text;
}

std::vector<unsigned char> CCommonMethod::FromBase64String(const std::string& text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  // Sized for the whole text at once and cut to the bytes decoded; one spare byte lets
  // each group be stored as a word.
  std::vector<unsigned char> bytes(size / 4 * 3 + 3);
  unsigned char* out = bytes.data();
  const auto& at = g_Base64Shifted.at;
  // '=' lies outside the alphabet, so one test ends the input at padding, blanks,
  // line breaks and every other foreign byte alike: the first group holding one
  // leaves this loop, and the characters before it are decoded one by one below.
  size_t i = 0;
  for (; i + 4 <= size; i += 4, out += 3) {
    const uint32_t group = at[0][in[i]] | at[1][in[i + 1]] | at[2][in[i + 2]] | at[3][in[i + 3]];
    if (group & kForeign) break;
    const uint32_t word = __builtin_bswap32(group << 8);
    std::memcpy(out, &word, sizeof word);
  }
  size_t rest = 0;
  while (i + rest < size && rest < 4 && Base64Value(in[i + rest]) >= 0) ++rest;
  // A final group of two or three characters gives one or two bytes, a single
  // character none; unused low bits are not checked.
  if (rest >= 2) {
    uint32_t group = at[0][in[i]] | at[1][in[i + 1]];
    if (rest == 3) group |= at[2][in[i + 2]];
    StoreBigEndian24(out, group);
    out += rest - 1;
  }
  const auto decoded = static_cast<size_t>(out - bytes.data());
  bytes.resize(decoded);
  // Foreign bytes early in a long text would otherwise leave most of the block unused.
  if (bytes.capacity() - decoded > 4096 && decoded < bytes.capacity() / 2) bytes.shrink_to_fit();
  return bytes;
}

bool CCommonMethod::u_int16_to_bytes_for_big_endian(int16_t value, unsigned char* out) {
  if (out == nullptr) {
    return false;
  }
  const auto bits = static_cast<uint16_t>(value);
  out[0] = static_cast<unsigned char>(bits >> 8);
  out[1] = static_cast<unsigned char>(bits);
  return true;
}

bool CCommonMethod::u_int32_to_bytes_for_big_endian(int32_t value, unsigned char* out) {
  return u_uint32_to_bytes_for_big_endian(value, 4, out);
}

bool CCommonMethod::u_uint32_to_bytes_for_big_endian(int32_t value, int32_t count,
                                                     unsigned char* out) {
  if (out == nullptr || count < 1 || count > 4) {
    return false;
  }
  const auto bits = static_cast<uint32_t>(value);
  for (int32_t k = 0; k < count; ++k) {
    out[k] = static_cast<unsigned char>(bits >> (8 * (count - 1 - k)));
  }
  return true;
}

bool CCommonMethod::u_bytes_reverse(unsigned char* buffer, int32_t length) {
  if (buffer != nullptr && length > 1) {
    std::reverse(buffer, buffer + length);
  }
  return true;
}

bool CCommonMethod::u_float_to_bytes_for_big_endian(float value, unsigned char* out) {
  static_assert(sizeof(float) == sizeof(uint32_t), "float is IEEE 754 single precision");
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return u_uint32_to_bytes_for_big_endian(static_cast<int32_t>(bits), 4, out);
}

bool CCommonMethod::u_int64_to_bytes_for_big_endian(int64_t value, unsigned char* out) {
  if (out == nullptr) {
    return false;
  }
  const auto bits = static_cast<uint64_t>(value);
  for (int k = 0; k < 8; ++k) {
    out[k] = static_cast<unsigned char>(bits >> (8 * (7 - k)));
  }
  return true;
}

bool CCommonMethod::u_double_to_bytes_for_big_endian(double value, unsigned char* out) {
  static_assert(sizeof(double) == sizeof(uint64_t), "double is IEEE 754 double precision");
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return u_int64_to_bytes_for_big_endian(static_cast<int64_t>(bits), out);
}

bool CCommonMethod::u_bytes_to_int64_for_big_endian(const unsigned char* in, int64_t* value) {
  if (in == nullptr || value == nullptr) {
    return false;
  }
  uint64_t bits = 0;
  for (int k = 0; k < 8; ++k) {
    bits = bits << 8 | in[k];
  }
  *value = static_cast<int64_t>(bits);
  return true;
}

bool CCommonMethod::u_bytes_to_double_for_big_endian(const unsigned char* in, double* value) {
  int64_t bits = 0;
  if (value == nullptr || !u_bytes_to_int64_for_big_endian(in, &bits)) {
    return false;
  }
  // Through memcpy, not a cast: the bits, signalling NaNs included, stay as they were.
  std::memcpy(value, &bits, sizeof *value);
  return true;
}

std::string CCommonMethod::convertToString(const unsigned char* data, unsigned int length) {
  static const char digits[] = "0123456789abcdef";
  if (data == nullptr) {
    return std::string();
  }
  std::string text(static_cast<size_t>(length) * 3, ' ');
  for (size_t i = 0; i < length; ++i) {
    text[3 * i] = digits[data[i] >> 4];
    text[3 * i + 1] = digits[data[i] & 15];
  }
  return text;
}

int64_t CCommonMethod::GetCpuTime() {
  static_assert(CLOCKS_PER_SEC == 1000000, "the processor clock ticks in microseconds");
  return static_cast<int64_t>(std::clock()) / 1000;
}

namespace {

// Whether `text` is one byte repeated, at least once.
bool IsRunOf(const std::string& text, char c) {
  return !text.empty() && text.find_first_not_of(c) == kNpos;
}

// replace_all for `from` = k copies of a byte c and `to` = j < k copies of it, as in
// collapsing blanks. Occurrences never span another byte, so each maximal run of c
// is replaced on its own, and its length L drops by k - j per replacement until it is
// below k: it ends as L - (k - j) * ceil((L - k + 1) / (k - j)). The text only
// shrinks, so it is rewritten in place.
void CollapseRuns(std::string& s, char c, size_t k, size_t j) {
  const size_t step = k - j;
  char* data = &s[0];
  const size_t size = s.size();
  size_t write = 0;
  size_t read = 0;
  while (read < size) {
    const char byte = data[read];
    if (byte != c) {
      data[write++] = byte;
      ++read;
      continue;
    }
    size_t run = 1;
    while (read + run < size && data[read + run] == c) ++run;
    read += run;
    if (run >= k) run -= step * ((run - k + step) / step);
    std::memset(data + write, c, run);
    write += run;
  }
  s.resize(write);
}

}  // namespace

// The repeated search from the start is emulated in one pass. `out` holds the part
// already searched, which never contains `from`; the next bytes come from a stack of
// sources (the rest of the input, under the copies of `to` inserted and not yet
// read). Every occurrence the restarting search could find first ends at the byte
// just appended, since all occurrences have the same length and `out` holds none; it
// is then taken off `out` and a copy of `to` goes on the stack to be read next,
// exactly as text produced by a replacement is searched again.
//
// The ends of `out` are compared directly for a short `from`, and through rolling
// hashes of its prefixes (mod 2^61 - 1) for a long one, so every byte costs O(1)
// whatever the pattern.
void replace_all(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty() || FindFrom(s, from, 0) == kNpos) {
    return;
  }
  // A `to` holding `from` would be replaced forever: replace once, left to right.
  if (FindFrom(to, from, 0) != kNpos) {
    s = ReplaceOnePass(s, from, to);
    return;
  }
  if (to.size() < from.size() && IsRunOf(from, from[0]) && (to.empty() || IsRunOf(to, from[0]))) {
    CollapseRuns(s, from[0], from.size(), to.size());
    return;
  }
  const size_t m = from.size();
  const bool hashed = m > 16;
  __extension__ typedef unsigned __int128 Wide;
  constexpr uint64_t kPrime = (uint64_t{1} << 61) - 1;
  constexpr uint64_t kBase = 0x1F3A5C79E2B4D681ULL % kPrime;
  auto mulmod = [](uint64_t a, uint64_t b) {
    const Wide product = static_cast<Wide>(a) * b;
    const uint64_t folded =
        static_cast<uint64_t>(product & kPrime) + static_cast<uint64_t>(product >> 61);
    return folded >= kPrime ? folded - kPrime : folded;
  };
  auto addmod = [](uint64_t a, uint64_t b) {
    const uint64_t sum = a + b;
    return sum >= kPrime ? sum - kPrime : sum;
  };
  uint64_t target = 0;
  uint64_t basePowM = 1;
  if (hashed) {
    for (const char c : from) {
      target = addmod(mulmod(target, kBase), static_cast<unsigned char>(c) + 1u);
      basePowM = mulmod(basePowM, kBase);
    }
  }
  std::vector<uint64_t> prefixHash;  // prefixHash[i]: hash of out[0, i)
  if (hashed) {
    prefixHash.reserve(s.size() + 1);
    prefixHash.push_back(0);
  }

  // A `to` shorter than `from` shrinks the text with every replacement, so the
  // repetition always ends. Otherwise it may never end (as "aba" -> "baab" on "aaba"),
  // or only after exponentially many replacements (as "ab" -> "bba" on "aaa...ab"),
  // while runs that do end can still need far more replacements than the text has
  // bytes ("ab" -> "ba" on "aaabbb" makes nine). The bytes inserted are bounded
  // instead: past four times the text plus a mebibyte, the text is replaced once, left
  // to right, so that no call runs or grows without limit.
  const bool mayRunAway = to.size() >= m;
  const size_t budget = 4 * (s.size() + 1) + (size_t{1} << 20);
  size_t inserted = 0;

  std::string out;
  out.reserve(s.size());
  size_t inputAt = 0;
  std::vector<size_t> toCursors;  // read positions of the pending copies of `to`
  const char last = from.back();
  while (true) {
    char c;
    if (!toCursors.empty()) {
      c = to[toCursors.back()++];
      if (toCursors.back() == to.size()) toCursors.pop_back();
    } else if (inputAt < s.size()) {
      // Bytes other than the last one of `from` cannot complete an occurrence: copy
      // the input up to the next such byte in one go.
      const void* next = std::memchr(s.data() + inputAt, last, s.size() - inputAt);
      const size_t stop = next == nullptr
                              ? s.size()
                              : static_cast<size_t>(static_cast<const char*>(next) - s.data());
      if (stop > inputAt) {
        if (hashed) {
          for (size_t k = inputAt; k < stop; ++k) {
            prefixHash.push_back(
                addmod(mulmod(prefixHash.back(), kBase), static_cast<unsigned char>(s[k]) + 1u));
          }
        }
        out.append(s, inputAt, stop - inputAt);
        inputAt = stop;
        continue;
      }
      c = s[inputAt++];
    } else {
      break;
    }
    out.push_back(c);
    if (hashed) {
      prefixHash.push_back(
          addmod(mulmod(prefixHash.back(), kBase), static_cast<unsigned char>(c) + 1u));
    }
    const size_t n = out.size();
    if (c != last || n < m) {
      continue;
    }
    if (hashed) {
      const uint64_t window = addmod(prefixHash[n], kPrime - mulmod(prefixHash[n - m], basePowM));
      if (window != target) continue;
    }
    // The last byte already matched. A short `from` is compared inline: a library
    // call per candidate byte costs more than the whole comparison.
    const char* tail = out.data() + (n - m);
    bool same = true;
    if (hashed) {
      same = std::memcmp(tail, from.data(), m - 1) == 0;
    } else {
      for (size_t k = 0; k + 1 < m && same; ++k) same = tail[k] == from[k];
    }
    if (!same) {
      continue;
    }
    if (mayRunAway && (inserted += to.size()) > budget) {
      s = ReplaceOnePass(s, from, to);
      return;
    }
    out.resize(n - m);
    if (hashed) prefixHash.resize(n - m + 1);
    if (!to.empty()) toCursors.push_back(0);
  }
  s.swap(out);
}

}  // namespace LanugageV4
