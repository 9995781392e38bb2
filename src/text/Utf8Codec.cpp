// UTF-8 <-> wide-string conversion of CStringUtil.
//
// The results and errors are those of the standard UTF-8 facet for code points up to
// U+10FFFF (std::wstring_convert<std::codecvt_utf8<wchar_t>>) as shipped with the
// platform's C++ library, which callers have always seen; the facet itself is
// deprecated and copies its output through a growing buffer, so the codec is written
// out here. Its rules, which the differential test pins:
//  - decoding accepts 00-7F, C2-DF + 1, E0-EF + 2 and F0-F4 + 3 continuation bytes;
//    E0 needs a second byte of A0 or more, F0 one of 90 or more (no over-long forms),
//    F4 one below 90 (nothing above U+10FFFF); encoded surrogates D800-DFFF are
//    accepted like any other three-byte value;
//  - a lead byte with fewer bytes left in the text than its sequence needs ends the
//    text: the rest is dropped without looking at it;
//  - any other ill-formed byte throws std::range_error("wstring_convert::from_bytes");
//  - encoding writes every element up to U+10FFFF (surrogates included) in the
//    shortest form and throws std::range_error("wstring_convert::to_bytes") for any
//    other value, negative ones included. Both throw before returning anything.

#include <emmintrin.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "StringUtil.h"

namespace LanugageV4 {

namespace {

static_assert(sizeof(wchar_t) == 4, "wide strings hold one 32-bit code point per element");

constexpr uint32_t kMaxCodePoint = 0x10FFFF;

[[noreturn]] void ThrowDecodeError() { throw std::range_error("wstring_convert::from_bytes"); }
[[noreturn]] void ThrowEncodeError() { throw std::range_error("wstring_convert::to_bytes"); }

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Each element decoded consumes exactly one byte that is not a continuation byte, so
// their count bounds the output; for well-formed text it is the output's length, or
// one more when an incomplete sequence ends it. The loop vectorises.
size_t CountLeadBytes(const unsigned char* in, size_t size) {
  size_t count = 0;
  for (size_t i = 0; i < size; ++i) count += (in[i] & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// Widens 16 ASCII bytes to 16 wide elements when none has its high bit set and
// returns 16; otherwise writes nothing and returns the number of ASCII bytes before
// the first other one.
int WidenAscii16(const unsigned char* in, wchar_t* out) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const int high = _mm_movemask_epi8(bytes);
  if (high != 0) return __builtin_ctz(static_cast<unsigned>(high));
  const __m128i zero = _mm_setzero_si128();
  const __m128i first = _mm_unpacklo_epi8(bytes, zero);
  const __m128i second = _mm_unpackhi_epi8(bytes, zero);
  auto* to = reinterpret_cast<__m128i*>(out);
  _mm_storeu_si128(to, _mm_unpacklo_epi16(first, zero));
  _mm_storeu_si128(to + 1, _mm_unpackhi_epi16(first, zero));
  _mm_storeu_si128(to + 2, _mm_unpacklo_epi16(second, zero));
  _mm_storeu_si128(to + 3, _mm_unpackhi_epi16(second, zero));
  return 16;
}

// Narrows 8 wide elements below U+0080 to their bytes; false, writing nothing, when
// any is not ASCII. The signed and unsigned saturating packs leave such values as
// they are.
bool Narrow8(const wchar_t* in, char* out) {
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 4));
  const __m128i above = _mm_and_si128(_mm_or_si128(a, b), _mm_set1_epi32(~0x7F));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(above, _mm_setzero_si128())) != 0xFFFF) return false;
  const __m128i shorts = _mm_packs_epi32(a, b);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(shorts, shorts));
  return true;
}

}  // namespace

std::wstring CStringUtil::String2WString(const std::string& text) {
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const size_t size = text.size();
  // Pure ASCII, the usual case for names and statements, is one widening copy: the
  // range constructor writes each element once, where sizing first would also fill
  // the whole result with zeros.
  unsigned char seen = 0;
  for (size_t i = 0; i < size; ++i) seen |= in[i];
  if (seen < 0x80) return std::wstring(in, in + size);
  std::wstring wide(CountLeadBytes(in, size), L'\0');
  wchar_t* out = wide.empty() ? nullptr : &wide[0];
  size_t n = 0;
  size_t i = 0;
  while (i < size) {
    // ASCII runs go sixteen bytes at a time; the output has room, as sixteen ASCII
    // bytes are sixteen lead bytes.
    if (in[i] < 0x80 && i + 16 <= size) {
      const int ascii = WidenAscii16(in + i, out + n);
      if (ascii == 16) {
        n += 16;
        i += 16;
        continue;
      }
      for (int k = 0; k < ascii; ++k) out[n + k] = static_cast<wchar_t>(in[i + k]);
      n += static_cast<size_t>(ascii);
      i += static_cast<size_t>(ascii);
    }
    // Runs of well-formed three-byte sequences, as in CJK text: one word load and one
    // mask test each. Everything else, errors included, takes the general path.
    if (in[i] >= 0xE0) {
      while (i + 4 <= size) {
        uint32_t word;
        std::memcpy(&word, in + i, sizeof word);
        // E0-EF with two continuation bytes, and not E0 before 80-9F (over-long).
        if ((word & 0xC0C0F0) != 0x8080E0 || (word & 0x20FF) == 0x00E0) break;
        out[n++] =
            static_cast<wchar_t>((word & 0x0F) << 12 | (word >> 2 & 0xFC0) | (word >> 16 & 0x3F));
        i += 3;
      }
      if (i >= size) break;
    }
    const unsigned char c1 = in[i];
    const size_t avail = size - i;
    uint32_t cp;
    size_t length;
    if (c1 < 0x80) {
      cp = c1;
      length = 1;
    } else if (c1 < 0xC2) {  // a continuation byte, or the over-long lead C0/C1
      ThrowDecodeError();
    } else if (c1 < 0xE0) {
      if (avail < 2) break;
      const unsigned char c2 = in[i + 1];
      if (!IsContinuation(c2)) ThrowDecodeError();
      cp = (uint32_t{c1} & 0x1F) << 6 | (c2 & 0x3F);
      length = 2;
    } else if (c1 < 0xF0) {
      if (avail < 3) break;
      const unsigned char c2 = in[i + 1];
      const unsigned char c3 = in[i + 2];
      if (!IsContinuation(c2) || (c1 == 0xE0 && c2 < 0xA0) || !IsContinuation(c3)) {
        ThrowDecodeError();
      }
      cp = (uint32_t{c1} & 0x0F) << 12 | uint32_t{c2 & 0x3Fu} << 6 | (c3 & 0x3F);
      length = 3;
    } else if (c1 < 0xF5) {
      if (avail < 4) break;
      const unsigned char c2 = in[i + 1];
      const unsigned char c3 = in[i + 2];
      const unsigned char c4 = in[i + 3];
      if (!IsContinuation(c2) || (c1 == 0xF0 && c2 < 0x90) || (c1 == 0xF4 && c2 >= 0x90) ||
          !IsContinuation(c3) || !IsContinuation(c4)) {
        ThrowDecodeError();
      }
      cp = (uint32_t{c1} & 0x07) << 18 | uint32_t{c2 & 0x3Fu} << 12 | uint32_t{c3 & 0x3Fu} << 6 |
           (c4 & 0x3F);
      length = 4;
    } else {  // F5-FF would start a value above U+10FFFF
      ThrowDecodeError();
    }
    out[n++] = static_cast<wchar_t>(cp);
    i += length;
  }
  wide.resize(n);
  return wide;
}

std::string CStringUtil::WString2String(const std::wstring& wide) {
  // Pure ASCII, the usual case for names and statements, is one narrowing copy; both
  // loops run over raw pointers and a local length so that the compiler vectorises
  // them (a store through char* could otherwise alias the wide string's size).
  const wchar_t* in = wide.data();
  const size_t count = wide.size();
  uint32_t seen = 0;
  for (size_t i = 0; i < count; ++i) seen |= static_cast<uint32_t>(in[i]);
  if (seen < 0x80) {
    std::string text(count, '\0');
    char* out = count == 0 ? nullptr : &text[0];
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<char>(in[i]);
    return text;
  }
  // Measure first: the exact size avoids both a 4x over-allocation and regrowth, and
  // an unencodable element throws before any output is built.
  size_t bytes = 0;
  for (size_t i = 0; i < count; ++i) {
    const auto cp = static_cast<uint32_t>(in[i]);
    if (cp > kMaxCodePoint) ThrowEncodeError();
    bytes += cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  }
  // Three spare bytes let every element be stored as one 4-byte word.
  std::string text(bytes + 3, '\0');
  char* out = &text[0];
  for (size_t i = 0; i < count;) {
    // Runs of ASCII in mixed text go eight elements at a time.
    if (static_cast<uint32_t>(in[i]) < 0x80 && i + 8 <= count && Narrow8(in + i, out)) {
      out += 8;
      i += 8;
      continue;
    }
    const auto cp = static_cast<uint32_t>(in[i++]);
    uint32_t word;
    size_t length;
    if (cp < 0x80) {
      word = cp;
      length = 1;
    } else if (cp < 0x800) {
      word = (0xC0 | cp >> 6) | (0x80 | (cp & 0x3F)) << 8;
      length = 2;
    } else if (cp < 0x10000) {
      word = (0xE0 | cp >> 12) | (0x80 | (cp >> 6 & 0x3F)) << 8 | (0x80 | (cp & 0x3F)) << 16;
      length = 3;
    } else {
      word = (0xF0 | cp >> 18) | (0x80 | (cp >> 12 & 0x3F)) << 8 | (0x80 | (cp >> 6 & 0x3F)) << 16 |
             (0x80 | (cp & 0x3F)) << 24;
      length = 4;
    }
    // Byte order of the word as stored: the first byte of the sequence is its lowest.
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "x86-64 stores words little-endian");
    std::memcpy(out, &word, sizeof word);
    out += length;
  }
  text.resize(bytes);
  return text;
}

// The six legacy conversions convert nothing; callers that need a conversion use
// String2WString and WString2String, which report bad input by exception.
std::wstring CStringUtil::AnsiToUnicode(const std::string& /*text*/) { return std::wstring(); }
std::wstring CStringUtil::Utf8ToUnicode(const std::string& /*text*/) { return std::wstring(); }
std::string CStringUtil::UnicodeToUtf8(const std::wstring& /*text*/) { return std::string(); }
std::string CStringUtil::UnicodeToAnsi(const std::wstring& /*text*/) { return std::string(); }
std::string CStringUtil::AnsiToUtf8(const std::string& text) { return text; }
std::string CStringUtil::Utf8ToAnsi(const std::string& text) { return text; }

}  // namespace LanugageV4
