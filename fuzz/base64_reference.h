// A plain Base64 encoder and decoder that take one character at a time, the way the
// encoding is defined: the reference of the differential Base64 targets.
#pragma once

#include <string>
#include <vector>

namespace fuzz {
namespace ref {

inline const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Returns the 6-bit value of a character, or -1. The bound of 64 leaves out the array's
// terminating NUL, so a zero byte gives -1 too.
inline int Index(unsigned char c) {
  for (int i = 0; i < 64; ++i)
    if (kAlphabet[i] == static_cast<char>(c)) return i;
  return -1;
}

inline std::string Encode(const std::vector<unsigned char>& bytes) {
  std::string out;
  size_t i = 0;
  // Written as i + 3 <= size because the size is unsigned: size - 3 would wrap for inputs under
  // three bytes.
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
    out += kAlphabet[b0 >> 2];
    out += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
    out += kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
    out += kAlphabet[b2 & 63];
  }
  if (bytes.size() - i == 1) {
    const unsigned b0 = bytes[i];
    out += kAlphabet[b0 >> 2];
    // The low two bits are padded with four zero bits: 0x4D gives 19 and 16, so "TQ==".
    out += kAlphabet[(b0 & 3) << 4];
    out += "==";
  } else if (bytes.size() - i == 2) {
    const unsigned b0 = bytes[i], b1 = bytes[i + 1];
    out += kAlphabet[b0 >> 2];
    out += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
    out += kAlphabet[(b1 & 15) << 2];
    out += '=';
  }
  return out;
}

inline std::vector<unsigned char> Decode(const std::string& text) {
  std::vector<int> idx;
  for (char c : text) {
    const int i = Index(static_cast<unsigned char>(c));
    // The first character outside the alphabet, '=' or a line break alike, ends the input; what
    // follows is ignored.
    if (i < 0) break;
    idx.push_back(i);
  }
  std::vector<unsigned char> out;
  // A last group of one character holds only 6 bits and yields no byte.
  for (size_t g = 0; g + 1 < idx.size(); g += 4) {
    const int a = idx[g], b = idx[g + 1];
    const int c = g + 2 < idx.size() ? idx[g + 2] : -1;
    const int d = g + 3 < idx.size() ? idx[g + 3] : -1;
    out.push_back(static_cast<unsigned char>(((a << 2) | (b >> 4)) & 255));
    // The mask drops bits already written: for "TWE=", (22 << 4) | (4 >> 2) is 353, which becomes
    // 97, 'a'.
    if (c >= 0) out.push_back(static_cast<unsigned char>(((b << 4) | (c >> 2)) & 255));
    if (d >= 0) out.push_back(static_cast<unsigned char>(((c << 6) | d) & 255));
  }
  return out;
}

}  // namespace ref
}  // namespace fuzz
