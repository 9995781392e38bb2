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
  int8_t value[256];
  Base64Values() {
    std::fill(std::begin(value), std::end(value), int8_t{-1});
    for (size_t i = 0; i < 64; ++i) {
      value[static_cast<unsigned char>(g_Base64Chars[i])] = static_cast<int8_t>(i);
    }
  }
};

int Base64Value(unsigned char c) {
  static const Base64Values table;
  return table.value[c];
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
  std::string text;
  text.reserve((static_cast<size_t>(length) + 2) / 3 * 4);
  const char* alphabet = g_Base64Chars;
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    const unsigned b0 = data[i];
    const unsigned b1 = data[i + 1];
    const unsigned b2 = data[i + 2];
    text += alphabet[b0 >> 2];
    text += alphabet[((b0 & 3) << 4) | (b1 >> 4)];
    text += alphabet[((b1 & 15) << 2) | (b2 >> 6)];
    text += alphabet[b2 & 63];
  }
  if (length - i == 1) {
    const unsigned b0 = data[i];
    text += alphabet[b0 >> 2];
    text += alphabet[(b0 & 3) << 4];
    text += "==";
  } else if (length - i == 2) {
    const unsigned b0 = data[i];
    const unsigned b1 = data[i + 1];
    text += alphabet[b0 >> 2];
    text += alphabet[((b0 & 3) << 4) | (b1 >> 4)];
    text += alphabet[(b1 & 15) << 2];
    text += '=';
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
  // '=' lies outside the alphabet, so one test ends the input at padding, blanks,
  // line breaks and every other foreign byte alike.
  size_t end = 0;
  while (end < text.size() && Base64Value(static_cast<unsigned char>(text[end])) >= 0) {
    ++end;
  }
  std::vector<unsigned char> bytes;
  bytes.reserve(end / 4 * 3 + 2);
  auto value = [&text](size_t i) {
    return static_cast<unsigned>(Base64Value(static_cast<unsigned char>(text[i])));
  };
  size_t i = 0;
  for (; i + 4 <= end; i += 4) {
    const unsigned a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
    bytes.push_back(static_cast<unsigned char>((a << 2) | (b >> 4)));
    bytes.push_back(static_cast<unsigned char>((b << 4) | (c >> 2)));
    bytes.push_back(static_cast<unsigned char>((c << 6) | d));
  }
  const size_t rest = end - i;
  if (rest >= 2) {
    const unsigned a = value(i), b = value(i + 1);
    bytes.push_back(static_cast<unsigned char>((a << 2) | (b >> 4)));
    if (rest == 3) {
      const unsigned c = value(i + 2);
      bytes.push_back(static_cast<unsigned char>((b << 4) | (c >> 2)));
    }
  }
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
