// Not part of the public interface: byte-string search shared by the text helpers.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

namespace LanugageV4 {
namespace text_search {

// First `c` in the `n` bytes at `base`, at or after `from` (<= n), or npos. Splitters
// look for the next separator a few bytes on, where a library call costs more than
// the bytes it saves: the first bytes are tested inline.
[[gnu::always_inline]] inline size_t FindByte(const char* base, size_t n, char c, size_t from) {
  const size_t inlineEnd = std::min(n, from + 16);
  for (size_t i = from; i < inlineEnd; ++i) {
    if (base[i] == c) return i;
  }
  if (inlineEnd == n) return std::string::npos;
  const void* hit = std::memchr(base + inlineEnd, c, n - inlineEnd);
  return hit == nullptr ? std::string::npos
                        : static_cast<size_t>(static_cast<const char*>(hit) - base);
}

// First occurrence of the `m` bytes at `needle` in the `n` bytes at `base`, at or
// after `from`, or npos; an empty needle is found at `from` (<= n).
//
// glibc's memmem is linear in the text's length for every needle (two-way search for
// long ones), where std::string::find costs O(n * m) on texts such as "aaa...a"
// searched for "aa...ab". The text is searched in windows that double in size,
// overlapping by m - 1 bytes so that no occurrence is missed: a call then reads about
// twice as far as the occurrence it finds, and never the whole rest of a long text
// (which the sanitizers' memmem check does), so a scan over many occurrences stays
// linear under every build.
inline size_t FindIn(const char* base, size_t n, const char* needle, size_t m, size_t from) {
  if (from > n || m > n - from || m == 0) {
    return m == 0 && from <= n ? from : std::string::npos;
  }
  if (m == 1) {
    return FindByte(base, n, needle[0], from);
  }
  size_t window = std::max<size_t>(64, 2 * m);
  size_t start = from;
  while (true) {
    const size_t length = std::min(window, n - start);
    const void* hit = memmem(base + start, length, needle, m);
    if (hit != nullptr) {
      return static_cast<size_t>(static_cast<const char*>(hit) - base);
    }
    if (start + length == n) {
      return std::string::npos;
    }
    start += length - (m - 1);  // length >= 2m, so the search always moves on
    window *= 2;
  }
}

// First occurrence of the non-empty `needle` in `text` at or after `from`, or npos
// (the empty needle as std::string::find finds it).
inline size_t FindFrom(const std::string& text, const std::string& needle, size_t from) {
  return FindIn(text.data(), text.size(), needle.data(), needle.size(), from);
}

// `text` with every occurrence of `from` replaced by `to`, left to right without
// overlap; inserted text is never searched again. An empty `from` matches nothing.
// Built into a new string, so many occurrences cost O(n), not one move of the tail
// each.
inline std::string ReplaceOnePass(const std::string& text, const std::string& from,
                                  const std::string& to) {
  if (from.empty()) {
    return text;
  }
  size_t hit = FindFrom(text, from, 0);
  if (hit == std::string::npos) {
    return text;
  }
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  while (hit != std::string::npos) {
    out.append(text, start, hit - start);
    out += to;
    start = hit + from.size();
    hit = FindFrom(text, from, start);
  }
  out.append(text, start, std::string::npos);
  return out;
}

}  // namespace text_search
}  // namespace LanugageV4
