// Not part of the public interface: byte-string search shared by the text helpers.
#pragma once

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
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

// Needles up to this length are searched by FindShort.
constexpr size_t kShortNeedle = 16;

// FindIn for 2 <= m <= kShortNeedle and from + m <= n. Sixteen start positions are
// tested at once by comparing their bytes with the needle's first byte and the bytes
// m - 1 further on with its last byte; only positions passing both are compared in
// full, at most m - 2 bytes each, so the search stays linear whatever the text. It
// reads no further than the block that holds the occurrence, and it needs no setup
// per call, which matters when occurrences are a few dozen bytes apart.
inline size_t FindShort(const char* base, size_t n, const char* needle, size_t m, size_t from) {
  auto matchesAt = [&](size_t at) {
    for (size_t k = 1; k + 1 < m; ++k) {
      if (base[at + k] != needle[k]) return false;
    }
    return true;
  };
  const __m128i first = _mm_set1_epi8(needle[0]);
  const __m128i last = _mm_set1_epi8(needle[m - 1]);
  size_t at = from;
  for (; at + (m - 1) + 16 <= n; at += 16) {
    const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at));
    const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + at + m - 1));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(_mm_cmpeq_epi8(heads, first), _mm_cmpeq_epi8(tails, last))));
    for (; mask != 0; mask &= mask - 1) {
      const size_t candidate = at + static_cast<size_t>(__builtin_ctz(mask));
      if (matchesAt(candidate)) return candidate;
    }
  }
  for (; at + m <= n; ++at) {
    if (base[at] == needle[0] && base[at + m - 1] == needle[m - 1] && matchesAt(at)) return at;
  }
  return std::string::npos;
}

// First occurrence of the `m` bytes at `needle` in the `n` bytes at `base`, at or
// after `from`, or npos; an empty needle is found at `from` (<= n).
//
// Longer needles go to glibc's memmem, linear in the text's length for every needle
// (two-way search for long ones), where std::string::find costs O(n * m) on texts such as "aaa...a"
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
  if (m <= kShortNeedle) {
    return FindShort(base, n, needle, m, from);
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
  // The result is allocated once at its size and written through a pointer: a
  // growing replacement counts its occurrences first (regrowing a long result costs
  // more than the second search), a shrinking one is cut to length afterwards.
  const size_t m = from.size();
  size_t size = text.size();
  if (to.size() > m) {
    size_t count = 0;
    for (size_t at = hit; at != std::string::npos; at = FindFrom(text, from, at + m)) ++count;
    size_t growth;
    if (__builtin_mul_overflow(count, to.size() - m, &growth) ||
        __builtin_add_overflow(size, growth, &size)) {
      throw std::length_error("basic_string::_M_create");
    }
  }
  std::string out(size, '\0');
  char* write = &out[0];
  const char* read = text.data();
  size_t start = 0;
  while (hit != std::string::npos) {
    std::memcpy(write, read + start, hit - start);
    write += hit - start;
    std::memcpy(write, to.data(), to.size());
    write += to.size();
    start = hit + m;
    hit = FindFrom(text, from, start);
  }
  std::memcpy(write, read + start, text.size() - start);
  write += text.size() - start;
  out.resize(static_cast<size_t>(write - out.data()));
  return out;
}

}  // namespace text_search
}  // namespace LanugageV4
