// Texts and buffers of several MiB: every operation must give the right answer with
// work linear in its input. Each case runs at a base size and at eight times it; the
// bytes it allocates and its CPU time (against a linear pass over the same bytes) may
// grow eightfold, not sixtyfourfold (support/timing.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "StringUtil.h"
#include "support/allocation_hook.h"
#include "support/timing.h"

namespace {

using LanugageV4::CCommonMethod;
using LanugageV4::CStringUtil;

// Sizes below are counts of KiB, so 1024 * kKiB is 1 MiB and 8192 * kKiB is 8 MiB.
constexpr size_t kKiB = size_t{1} << 10;

// Appends whole units until at least bytes long, so the length is rounded up to a multiple of the
// unit: Repeat("ab ", 4) has 6 bytes. The checks below divide by the unit length and rely on no
// unit being cut. Zero bytes give an empty text; an empty unit with a nonzero size would loop
// forever.
std::string Repeat(const std::string& unit, size_t bytes) {
  std::string text;
  // The overshoot is less than one unit, so this reservation covers the result and the loop does
  // not reallocate.
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  return text;
}

size_t Count(const std::string& text, char c) {
  // std::count returns a signed difference; the cast lets callers compare it with size() without
  // mixing signs.
  return static_cast<size_t>(std::count(text.begin(), text.end(), c));
}

// One operation under test. run derives the expected answer from the input's length, so the same
// function serves both sizes; it returns false on a wrong answer instead of asserting.
struct Case {
  const char* name;
  std::function<std::string(size_t)> make;      // an input of about n bytes
  std::function<bool(const std::string&)> run;  // runs the operation, checks its answer
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"Trim", [](size_t n) { return Repeat(" ", n / 2) + "x" + Repeat(" ", n / 2); },
     [](const std::string& in) {
       std::string text = in;
       return CStringUtil::Trim(text) == "x";
     }},
    {"Replace", [](size_t n) { return Repeat("aX", n); },
     [](const std::string& in) {
       const std::string out = CStringUtil::Replace(in, "X", "XY");
       // The replacement contains the search text, so inserted text must not be searched again.
       // Each "aX" becomes "aXY": 2 bytes turn into 3, with one Y per unit.
       return out.size() == in.size() / 2 * 3 && Count(out, 'Y') == in.size() / 2;
     }},
    // A long search text that almost matches everywhere.
    {"Replace_LongNearMiss", [](size_t n) { return Repeat("a", n); },
     [](const std::string& in) {
       // The text has no b, so nothing matches and the text must come back unchanged. A plain
       // comparison would read 4096 equal bytes at nearly each position before it failed.
       return CStringUtil::Replace_all_distinct(in, Repeat("a", 4096) + "b", "") == in;
     }},
    {"StringEndWith_LongAbsentSuffix", [](size_t n) { return Repeat("a", n); },
     [](const std::string& in) {
       // The first suffix is as long as the text and differs from it in the first byte alone, so a
       // comparison from the back finds the mismatch last. The second is a true suffix one byte
       // shorter.
       return !CStringUtil::StringEndWith(in, "b" + in.substr(1)) &&
              CStringUtil::StringEndWith(in, in.substr(1));
     }},
    {"trimTab", [](size_t n) { return Repeat("a \t", n); },
     [](const std::string& in) {
       std::string text = in;
       CStringUtil::trimTab(text, in.size() - 1);
       // One byte of each three-byte unit may remain, which leaves no room for the blanks and tabs
       // beside the a's.
       return text.size() == in.size() / 3 && Count(text, ' ') == 0;
     }},
    {"trimEnter", [](size_t n) { return Repeat("a\r\n", n); },
     [](const std::string& in) {
       std::string text = in;
       CStringUtil::trimEnter(text);
       return text.size() == in.size() / 3 * 2 && Count(text, '\r') == 0;
     }},
    {"Replace_ex", [](size_t n) { return Repeat("\\a\\\\", n); },
     [](const std::string& in) {
       std::string text = in;
       CStringUtil::Replace_ex(text);
       // The unit is four bytes, a backslash, an a and two more backslashes; three of them must
       // remain. The check is on length alone.
       return text.size() == in.size() / 4 * 3;
     }},
    {"StringRemoveOuterDoubleQuates", [](size_t n) { return "\"" + Repeat("\\\"", n) + "\""; },
     [](const std::string& in) {
       std::string text = in;
       CStringUtil::StringRemoveOuterDoubleQuates(text);
       // The two outer quotes go and each escaped quote loses its backslash. With two escaped
       // quotes inside, 6 bytes become (6 - 2) / 2 = 2 quotes.
       return text == Repeat("\"", (in.size() - 2) / 2);
     }},
    {"Split", [](size_t n) { return Repeat("ab ", n); },
     [](const std::string& in) {
       // The text ends with a separator, yet the count equals the number of units: no empty piece
       // follows the last blank. With a limit of 2 the list stops at two pieces.
       return CStringUtil::Split(in, " ").size() == in.size() / 3 &&
              CStringUtil::Split(in, " ", 2).size() == 2;
     }},
    {"SplitString", [](size_t n) { return Repeat("a,,", n); },
     [](const std::string& in) {
       std::vector<std::string> out;
       CStringUtil::SplitString(in, out, ",");
       // Empty pieces between separators count, the one after the final separator does not:
       // "a,,a,," gives a, empty, a, empty, which is 6 / 3 * 2 = 4.
       return out.size() == in.size() / 3 * 2;
     }},
    // A separator of two bytes goes through the windowed search, not memchr.
    {"SplitString_TwoByteSeparator", [](size_t n) { return Repeat("ab::", n); },
     [](const std::string& in) {
       std::vector<std::string> out;
       CStringUtil::SplitString(in, out, "::");
       return out.size() == in.size() / 4 && out.back() == "ab";
     }},
    {"SplitString_ex", [](size_t n) { return Repeat("a\\,b,", n); },
     [](const std::string& in) {
       std::vector<std::string> out;
       CStringUtil::SplitString_ex(in, out, ",", "\\");
       // The escaped comma does not split, and its backslash stays in the piece. Unlike
       // SplitString, the empty piece after the last comma counts here, hence the + 1.
       return out.size() == in.size() / 5 + 1 && out.front() == "a\\,b";
     }},
    {"String2WString", [](size_t n) { return Repeat("ab\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", n); },
     [](const std::string& in) {
       const std::wstring wide = CStringUtil::String2WString(in);
       // A unit holds characters of 1, 1, 2, 3 and 4 bytes, 11 bytes in all, and must become 5
       // wide characters. That needs a wchar_t of 32 bits, since the four-byte character would
       // take two 16-bit units.
       return wide.size() == in.size() / 11 * 5 && CStringUtil::WString2String(wide) == in;
     }},
    // An ill-formed byte at the very end is found after decoding everything before it.
    {"String2WString_BadLastByte", [](size_t n) { return Repeat("\xE4\xB8\xAD", n) + "\x80"; },
     [](const std::string& in) {
       // A normal return means the bad byte was accepted, which counts as a wrong answer; an
       // exception of another type leaves the lambda.
       try {
         (void)CStringUtil::String2WString(in);
         return false;
       } catch (const std::range_error&) {
         return true;
       }
     }},
    {"replace_all_OneLongRun", [](size_t n) { return "a" + Repeat(" ", n) + "b"; },
     [](const std::string& in) {
       std::string text = in;
       LanugageV4::replace_all(text, "  ", " ");
       // The whole run must shrink to one blank. A single pass would merely halve it, 8 blanks to
       // 4, so the replacement has to be applied to its own results.
       return text == "a b";
     }},
    {"replace_all_ManyRuns", [](size_t n) { return Repeat("x    ", n); },
     [](const std::string& in) {
       std::string text = in;
       LanugageV4::replace_all(text, "  ", " ");
       // Four blanks shrink to one, so each five-byte unit leaves the two bytes "x ".
       return text == Repeat("x ", in.size() / 5 * 2);
     }},
    // Every removal joins an a and a b into the next occurrence.
    {"replace_all_Cascade", [](size_t n) { return Repeat("a", n / 2) + Repeat("b", n / 2); },
     [](const std::string& in) {
       std::string text = in;
       LanugageV4::replace_all(text, "ab", "");
       // Both halves have equal length, so the pairs cancel from the middle outwards: "aabb"
       // becomes "ab", then nothing. Searching from the start again after each removal would make
       // the work quadratic.
       return text.empty();
     }},
    {"replace_all_LongPattern",
     [](size_t n) { return Repeat(Repeat("a", 40), n / 80) + Repeat(Repeat("b", 40), n / 80); },
     [](const std::string& in) {
       std::string text = in;
       LanugageV4::replace_all(text, Repeat("a", 20) + Repeat("b", 20), "");
       // Each removal takes 20 a's and 20 b's and brings the next 20 of each together. Both runs
       // are equally long and multiples of 20, so nothing is left over.
       return text.empty();
     }},
    // Runaway growth ("ab" -> "bba" doubles the b's for every a) is cut off.
    {"replace_all_Runaway", [](size_t n) { return Repeat("a", n) + "b"; },
     [](const std::string& in) {
       std::string text = in;
       LanugageV4::replace_all(text, "ab", "bba");
       // Just the first replacement is kept: "aaab" becomes "aabba", although that still contains
       // "ab". Compare the cases above, where replacing goes on until no occurrence is left.
       return text == in.substr(0, in.size() - 2) + "bba";
     }},
    {"ReplaceAllword", [](size_t n) { return Repeat("  x", n); },
     [](const std::string& in) {
       return CCommonMethod::ReplaceAllword(in, "  ", "-") == Repeat("-x", in.size() / 3 * 2);
     }},
    {"Base64", [](size_t n) { return Repeat("\x01\xFF\x80xyz\n", n); },
     [](const std::string& in) {
       const std::vector<unsigned char> bytes(in.begin(), in.end());
       // The unit of 7 bytes makes the two inputs 1048579 and 8388611 bytes long, which leave
       // remainders 1 and 2 modulo 3, so both lengths of Base64 padding are decoded. The bytes
       // include values above 127.
       return CCommonMethod::FromBase64String(CCommonMethod::ToBase64String(bytes)) == bytes;
     }},
    {"convertToString", [](size_t n) { return Repeat("\x0A\xBC", n); },
     [](const std::string& in) {
       const std::string hex = CCommonMethod::convertToString(
           reinterpret_cast<const unsigned char*>(in.data()), static_cast<unsigned>(in.size()));
       // Each byte becomes two lower-case digits and a blank, the last byte too, so the text is
       // three times as long as the input.
       return hex == Repeat("0a bc ", in.size() * 3);
     }},
    {"SHA1", [](size_t n) { return Repeat("a", n); },
     [](const std::string& in) {
       // Zeroed first, so that a call which reports success without writing the digest fails the
       // check below. The value of the digest is not compared here.
       unsigned char digest[20] = {};
       return CCommonMethod::SHA1(reinterpret_cast<const unsigned char*>(in.data()), in.size(),
                                  digest) &&
              std::any_of(std::begin(digest), std::end(digest), [](unsigned char c) { return c; });
     }},
};

class LargeText : public ::testing::TestWithParam<Case> {};

TEST_P(LargeText, RightAnswerInLinearTime) {
  const Case& c = GetParam();
  // Both sizes and their copies lie beyond a core's own caches.
  const std::string small = c.make(1024 * kKiB);
  const std::string large = c.make(8192 * kKiB);
  // The checker receives run itself rather than its result, because it has to measure the calls; a
  // false from it fails the case under its name.
  EXPECT_TRUE(testsupport::GrowsLinearly(c.run, small, large)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, LargeText, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // The name becomes part of the test's name, so it must be unique in the
                           // table and consist of letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
