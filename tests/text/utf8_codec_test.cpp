// UTF-8 <-> wide conversion: fixed cases, then a differential comparison with the
// standard UTF-8 facet, whose results and errors the conversions must reproduce.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// The facet is deprecated; it is used here only as the reference to compare with.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <codecvt>
#include <locale>
#pragma GCC diagnostic pop

#include "StringUtil.h"

namespace {

using LanugageV4::CStringUtil;

// Outcome of one conversion: the converted text, or the message of the range error.
struct Outcome {
  bool threw = false;
  std::wstring wide;
  std::string bytes;
  std::string message;
  bool operator==(const Outcome& o) const {
    return threw == o.threw && wide == o.wide && bytes == o.bytes && message == o.message;
  }
};

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
    out += ' ';
  }
  return out;
}

std::string Hex(const std::wstring& wide) {
  std::string out;
  for (wchar_t w : wide) out += std::to_string(static_cast<uint32_t>(w)) + ' ';
  return out;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
Outcome FacetDecode(const std::string& text) {
  std::wstring_convert<std::codecvt_utf8<wchar_t>> facet;
  Outcome o;
  try {
    o.wide = facet.from_bytes(text);
  } catch (const std::range_error& e) {
    o.threw = true;
    o.message = e.what();
  }
  return o;
}

Outcome FacetEncode(const std::wstring& wide) {
  std::wstring_convert<std::codecvt_utf8<wchar_t>> facet;
  Outcome o;
  try {
    o.bytes = facet.to_bytes(wide);
  } catch (const std::range_error& e) {
    o.threw = true;
    o.message = e.what();
  }
  return o;
}
#pragma GCC diagnostic pop

Outcome Decode(const std::string& text) {
  Outcome o;
  try {
    o.wide = CStringUtil::String2WString(text);
  } catch (const std::range_error& e) {
    o.threw = true;
    o.message = e.what();
  }
  return o;
}

Outcome Encode(const std::wstring& wide) {
  Outcome o;
  try {
    o.bytes = CStringUtil::WString2String(wide);
  } catch (const std::range_error& e) {
    o.threw = true;
    o.message = e.what();
  }
  return o;
}

TEST(Utf8Codec, FixedDecodings) {
  const struct {
    std::string text;
    std::wstring expected;
  } rows[] = {
      {"", L""},
      {"abc", L"abc"},
      {std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
      {"\xC3\xA9", L"\u00E9"},
      {"\xE4\xB8\xAD\xE6\x96\x87", L"\u4E2D\u6587"},
      {"\xF0\x9F\x98\x80", L"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", L"\U0010FFFF"},
      {"\xEF\xBB\xBF"
       "a",
       L"\uFEFFa"},     // a byte-order mark is an ordinary character
      {"a\xC3", L"a"},  // an incomplete sequence at the end is dropped
      {"a\xE4\xB8", L"a"},
      {"a\xF0\x9F\x98", L"a"},
      {"ab\xE0\x41", L"ab"},  // even when the dropped bytes are not continuations
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CStringUtil::String2WString(row.text), row.expected) << Hex(row.text);
  }
}

TEST(Utf8Codec, IllFormedBytesThrow) {
  const std::string rows[] = {
      "a\x80"
      "b",         // stray continuation byte
      "\xC0\x80",  // over-long forms
      "\xC1\xBF",
      "\xE0\x80\x80",
      "\xF0\x8F\xBF\xBF",
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",
      "\xFF",
      "\xC3"
      "a",  // missing continuation inside the text
      "\xE4\xB8"
      "ab",
  };
  for (const auto& text : rows) {
    try {
      (void)CStringUtil::String2WString(text);
      ADD_FAILURE() << "no error for " << Hex(text);
    } catch (const std::range_error& e) {
      EXPECT_STREQ(e.what(), "wstring_convert::from_bytes") << Hex(text);
    }
  }
}

TEST(Utf8Codec, EncodingLimits) {
  EXPECT_EQ(CStringUtil::WString2String(L"a\u00E9\u4E2D\U0001F600"),
            "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(CStringUtil::WString2String(std::wstring(1, wchar_t(0x10FFFF))), "\xF4\x8F\xBF\xBF");
  EXPECT_EQ(CStringUtil::WString2String(L""), "");
  for (const uint32_t bad : {0x110000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
    const std::wstring wide = {L'a', static_cast<wchar_t>(bad)};
    try {
      (void)CStringUtil::WString2String(wide);
      ADD_FAILURE() << "no error for " << bad;
    } catch (const std::range_error& e) {
      EXPECT_STREQ(e.what(), "wstring_convert::to_bytes") << bad;
    }
  }
}

// Every byte string of up to two bytes; three-byte strings over every lead and
// second byte; four-byte strings over the leads of multi-byte sequences; the bytes
// not enumerated come from those where the rules change. Each is also tried with
// text after it, so a sequence is seen both cut off by the end and followed by more.
TEST(Utf8CodecDifferential, DecodingMatchesTheFacetOnShortByteStrings) {
  const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                 0xA0, 0xBF, 0xC0, 0xC2, 0xE0, 0xF4, 0xFF};
  auto check = [](const std::string& text) {
    ASSERT_EQ(Decode(text), FacetDecode(text)) << Hex(text);
    ASSERT_EQ(Decode(text + "yz"), FacetDecode(text + "yz")) << Hex(text);
  };
  check("");
  for (int a = 0; a < 256; ++a) {
    check(std::string(1, char(a)));
    for (int b = 0; b < 256; ++b) {
      check({char(a), char(b)});
      ASSERT_EQ(Decode({'x', char(a), char(b)}), FacetDecode({'x', char(a), char(b)}));
    }
  }
  for (int a = 0xC0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      for (unsigned char c : edges) check({char(a), char(b), char(c)});
    }
  }
  for (int a = 0xE0; a < 256; ++a) {
    for (unsigned char b : edges) {
      for (unsigned char c : edges) {
        for (unsigned char d : edges) check({char(a), char(b), char(c), char(d)});
      }
    }
  }
}

// Random texts built from well-formed and ill-formed pieces, often cut short so that
// sequences end incomplete, and long enough to cross the eight-byte ASCII fast path.
TEST(Utf8CodecDifferential, DecodingMatchesTheFacetOnGeneratedTexts) {
  std::mt19937 rng(20261222);
  auto pick = [&rng](uint32_t lo, uint32_t hi) {
    return std::uniform_int_distribution<uint32_t>(lo, hi)(rng);
  };
  auto cont = [&]() { return char(pick(0x80, 0xBF)); };
  std::vector<std::function<std::string()>> pieces = {
      [&] { return std::string(pick(1, 12), char(pick(0x20, 0x7E))); },
      [&] {
        return std::string{char(pick(0xC2, 0xDF)), cont()};
      },
      [&] {
        return std::string{char(0xE0), char(pick(0xA0, 0xBF)), cont()};
      },
      [&] {
        return std::string{char(pick(0xE1, 0xEF)), cont(), cont()};
      },
      [&] {
        return std::string{char(0xED), char(pick(0xA0, 0xBF)), cont()};
      },  // surrogate
      [&] {
        return std::string{char(0xF0), char(pick(0x90, 0xBF)), cont(), cont()};
      },
      [&] {
        return std::string{char(pick(0xF1, 0xF3)), cont(), cont(), cont()};
      },
      [&] {
        return std::string{char(0xF4), char(pick(0x80, 0x8F)), cont(), cont()};
      },
      [&] {
        return std::string{char(0xF4), char(pick(0x90, 0xBF)), cont(), cont()};
      },
      [&] {
        return std::string{char(pick(0xF5, 0xFF)), cont(), cont(), cont()};
      },
      [&] { return std::string(1, cont()); },  // stray
      [&] {
        return std::string{char(pick(0xC0, 0xC1)), cont()};
      },  // over-long
      [&] {
        return std::string{char(0xE0), char(pick(0x80, 0x9F)), cont()};
      },
      [&] {
        return std::string{char(0xF0), char(pick(0x80, 0x8F)), cont(), cont()};
      },
      [&] {
        return std::string{char(pick(0xE1, 0xEF)), cont()};
      },  // truncated
      [&] {
        return std::string{char(pick(0xF1, 0xF3)), cont(), cont()};
      },
      [&] { return std::string(1, char(pick(0, 255))); },
  };
  int threw = 0;
  const int kTexts = 20000;
  for (int n = 0; n < kTexts; ++n) {
    std::string text;
    const uint32_t count = pick(0, 8);
    for (uint32_t k = 0; k < count; ++k) {
      // Ill-formed pieces are rarer than well-formed ones, so most texts get far.
      const uint32_t which = pick(0, 3) == 0 ? pick(0, pieces.size() - 1) : pick(0, 9);
      text += pieces[which]();
    }
    if (pick(0, 2) == 0 && !text.empty()) text.resize(pick(0, text.size() - 1));
    const Outcome expected = FacetDecode(text);
    threw += expected.threw;
    ASSERT_EQ(Decode(text), expected) << Hex(text);
  }
  // Both outcomes must be well represented for the comparison to mean anything.
  EXPECT_GT(threw, kTexts / 10);
  EXPECT_LT(threw, kTexts * 9 / 10);
}

TEST(Utf8CodecDifferential, EncodingMatchesTheFacet) {
  std::mt19937 rng(7);
  const uint32_t edges[] = {0,        0x7F,     0x80,       0x7FF,      0x800,
                            0xD7FF,   0xD800,   0xDBFF,     0xDC00,     0xDFFF,
                            0xE000,   0xFFFD,   0xFFFF,     0x10000,    0x10FFFF,
                            0x110000, 0x1FFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  for (const uint32_t cp : edges) {
    const std::wstring wide = {L'a', static_cast<wchar_t>(cp), L'b'};
    ASSERT_EQ(Encode(wide), FacetEncode(wide)) << cp;
  }
  auto pick = [&rng](uint32_t lo, uint32_t hi) {
    return std::uniform_int_distribution<uint32_t>(lo, hi)(rng);
  };
  int threw = 0;
  for (int n = 0; n < 20000; ++n) {
    std::wstring wide;
    const uint32_t count = pick(0, 10);
    for (uint32_t k = 0; k < count; ++k) {
      uint32_t cp;
      switch (pick(0, 5)) {
        case 0:
          cp = pick(0, 0x7F);
          break;
        case 1:
          cp = pick(0x80, 0x7FF);
          break;
        case 2:
          cp = pick(0x800, 0xFFFF);
          break;
        case 3:
          cp = pick(0x10000, 0x10FFFF);
          break;
        case 4:
          cp = pick(0xD800, 0xDFFF);
          break;
        default:
          cp = pick(0, 0xFFFFFFFF) | (pick(0, 3) == 0 ? 0 : 0x110000);
          break;
      }
      // Ill-formed values are rarer, so most wide strings get encoded.
      if (count > 3 && cp > 0x10FFFF && pick(0, 3) != 0) cp &= 0xFFFF;
      wide += static_cast<wchar_t>(cp);
    }
    const Outcome expected = FacetEncode(wide);
    threw += expected.threw;
    ASSERT_EQ(Encode(wide), expected) << Hex(wide);
    if (!expected.threw) {
      ASSERT_EQ(Decode(expected.bytes), FacetDecode(expected.bytes)) << Hex(expected.bytes);
    }
  }
  EXPECT_GT(threw, 1000);
  EXPECT_LT(threw, 19000);
}

TEST(LegacyConversions, ConvertNothing) {
  EXPECT_EQ(CStringUtil::AnsiToUnicode("abc"), L"");
  EXPECT_EQ(CStringUtil::Utf8ToUnicode("abc"), L"");
  EXPECT_EQ(CStringUtil::UnicodeToUtf8(L"abc"), "");
  EXPECT_EQ(CStringUtil::UnicodeToAnsi(L"abc"), "");
  EXPECT_EQ(CStringUtil::AnsiToUtf8("a\xC3\xA9\xFF"), "a\xC3\xA9\xFF");
  EXPECT_EQ(CStringUtil::Utf8ToAnsi("a\xC3\xA9\xFF"), "a\xC3\xA9\xFF");
}

}  // namespace

namespace {

// The fast paths take sixteen ASCII bytes (decoding) or eight ASCII elements
// (encoding) at a time. An ASCII run of every length up to three blocks, with one
// other piece at every offset of it, puts the piece at every place of a block and at
// every distance from the end of the text.
TEST(Utf8CodecDifferential, AsciiRunsBrokenAtEveryOffset) {
  const std::string pieces[] = {
      "\xC3\xA9",     "\xE4\xB8\xAD", "\xF0\x9F\x98\x80",     "\xED\xA0\x80", "\x80",
      "\xC0\xAF",     "\xE0\x80\x80", "\xF5\x80\x80\x80",     "\xC3",         "\xE4\xB8",
      "\xF0\x9F\x98", "\xFF",         "\xE4\xB8\xAD\xC3\xA9", "\xE0\xA0\x80", "\xE0\x9F\xBF",
      "\xED\xBF\xBF", "\xE4\x41\x80", "\xE4\xB8\x41",
  };
  for (size_t length = 0; length <= 48; ++length) {
    std::string run(length, 'a');
    for (size_t k = 0; k < length; ++k) run[k] = static_cast<char>('!' + (k * 7) % 90);
    for (size_t at = 0; at <= length; ++at) {
      for (const std::string& piece : pieces) {
        const std::string text = run.substr(0, at) + piece + run.substr(at);
        const Outcome expected = FacetDecode(text);
        ASSERT_EQ(Decode(text), expected) << Hex(text);
        if (!expected.threw) {
          ASSERT_EQ(Encode(expected.wide), FacetEncode(expected.wide)) << Hex(text);
        }
      }
    }
  }
  // Runs of three-byte characters (taken a word at a time) with the same pieces at
  // every character boundary, and cut at every byte.
  for (size_t count = 0; count <= 8; ++count) {
    std::string run;
    for (size_t k = 0; k < count; ++k) run += k % 2 == 0 ? "\xE4\xB8\xAD" : "\xEF\xBF\xBF";
    for (size_t at = 0; at <= count; ++at) {
      for (const std::string& piece : pieces) {
        const std::string text = run.substr(0, 3 * at) + piece + run.substr(3 * at);
        for (size_t cut = 0; cut <= text.size(); cut += text.size() - cut > 4 ? 4 : 1) {
          const std::string head = text.substr(0, text.size() - cut);
          ASSERT_EQ(Decode(head), FacetDecode(head)) << Hex(head);
        }
      }
    }
  }
  // Elements that are not code points, amid ASCII at every offset of the blocks.
  const uint32_t foreign[] = {0x80, 0x7FF, 0xFFFF, 0x10FFFF, 0x110000, 0x80000000, 0xFFFFFFFF};
  for (size_t length = 0; length <= 24; ++length) {
    for (size_t at = 0; at <= length; ++at) {
      for (const uint32_t cp : foreign) {
        std::wstring wide(length, L'x');
        wide.insert(at, 1, static_cast<wchar_t>(cp));
        ASSERT_EQ(Encode(wide), FacetEncode(wide)) << Hex(wide);
      }
    }
  }
}

}  // namespace
