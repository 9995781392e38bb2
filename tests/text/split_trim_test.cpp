// Trimming, prefix/suffix tests and the three splitters.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "StringUtil.h"

namespace {

using LanugageV4::CStringUtil;
using Pieces = std::vector<std::string>;

// Trim works in place and returns a reference to its argument, so the loop compares addresses as
// well as contents. The last row passes explicit lengths because a plain literal would end at its
// NUL, and it shows that a NUL stops the trimming like a letter does.
TEST(Trim, RemovesOnlyOuterSpaces) {
  const struct {
    std::string input;
    std::string expected;
  } rows[] = {
      {"", ""},
      {"   ", ""},
      {"\ta\t", "\ta\t"},  // a tab is not blank here
      {"  a b ", "a b"},
      {"a", "a"},
      {" \n a \r ", "\n a \r"},
      {std::string(" \0 ", 3), std::string("\0", 1)},
  };
  for (const auto& row : rows) {
    std::string text = row.input;
    std::string& result = CStringUtil::Trim(text);
    EXPECT_EQ(&result, &text) << "Trim must return its argument";
    EXPECT_EQ(text, row.expected) << '[' << row.input << ']';
  }
}

// An empty probe counts as both prefix and suffix, even of an empty text, while a probe longer
// than the text is neither.
TEST(StartEnd, PrefixAndSuffixRules) {
  const struct {
    std::string text;
    std::string probe;
    bool starts;
    bool ends;
  } rows[] = {
      {"abc", "", true, true},       {"abc", "bc", false, true}, {"abc", "ab", true, false},
      {"abc", "xabc", false, false}, {"abab", "ab", true, true}, {"", "", true, true},
      {"", "a", false, false},       {"abc", "abc", true, true}, {"aXa", "a", true, true},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CStringUtil::StringStartWith(row.text, row.probe), row.starts)
        << row.text << " / " << row.probe;
    EXPECT_EQ(CStringUtil::StringEndWith(row.text, row.probe), row.ends)
        << row.text << " / " << row.probe;
  }
}

// The suffix test is defined through the last occurrence of the suffix; compare the
// implementation with that definition on every short text over a two-letter alphabet.
TEST(StartEnd, EndWithEqualsLastOccurrenceRule) {
  std::vector<std::string> texts = {""};
  // The list grows while it is walked, so it is indexed: push_back may reallocate and would
  // invalidate iterators. Texts come out in order of length, so the loop can stop at the first one
  // of length 6, leaving 1 + 2 + 4 + ... + 64 = 127 texts.
  for (size_t i = 0; i < texts.size() && texts[i].size() < 6; ++i) {
    texts.push_back(texts[i] + 'a');
    texts.push_back(texts[i] + 'b');
  }
  for (const auto& text : texts) {
    for (const auto& suffix : texts) {
      if (suffix.size() > 4) continue;
      const size_t last = text.rfind(suffix);
      // The npos test must stay. For text "b" and suffix "ab" the subtraction 1 - 2 wraps to npos,
      // which equals the failed rfind result and would count as a match. An empty suffix is found
      // at text.size(), so it is expected to match.
      const bool expected = last != std::string::npos && last == text.size() - suffix.size();
      ASSERT_EQ(CStringUtil::StringEndWith(text, suffix), expected) << text << " / " << suffix;
    }
  }
}

// A limit of 2 or more caps the number of pieces, and a negative one sets no cap. In " x , y ,z"
// with limit 2 the outer blanks go first, then "x " is trimmed to "x", and the rest " y ,z" is
// kept as it stands.
TEST(Split, PiecesForEveryLimit) {
  const struct {
    std::string text;
    std::string separator;
    int maxParts;
    Pieces expected;
  } rows[] = {
      {"a b c", " ", -1, {"a", "b", "c"}},
      {"a b c", " ", 2, {"a", "b c"}},
      {"a b c", " ", 3, {"a", "b", "c"}},
      {"a b c", " ", 4, {"a", "b", "c"}},
      {"a b c", " ", -7, {"a", "b", "c"}},
      {" a b c ", " ", 1, {" a b c "}},  // 0 and 1 return the text untouched
      {" a b c ", " ", 0, {" a b c "}},
      {"", " ", 1, {""}},
      {"", " ", -1, {}},
      {"   ", " ", -1, {}},
      {"  abc  ", ",", -1, {"abc"}},   // no separator: the trimmed text
      {"a, b", ",", -1, {"a", " b"}},  // the final piece keeps its leading blank
      {"a, b, c", ",", -1, {"a", "b", " c"}},
      {"a,,b", ",", -1, {"a", "", "b"}},
      {"a,", ",", -1, {"a"}},
      {"a,  ", ",", -1, {"a"}},
      {",a", ",", -1, {"", "a"}},
      {" x , y ,z", ",", 2, {"x", " y ,z"}},
      {"a::b::::c", "::", -1, {"a", "b", "", "c"}},
      {"a:::b", "::", -1, {"a", ":b"}},
      {"\ta b\t", " ", -1, {"\ta", "b\t"}},
      {"+ 1 2 3 4", " ", -1, {"+", "1", "2", "3", "4"}},
      {"a  b", " ", -1, {"a", "", "b"}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CStringUtil::Split(row.text, row.separator, row.maxParts), row.expected)
        << '[' << row.text << "] sep [" << row.separator << "] max " << row.maxParts;
  }
}

// Blanks are still trimmed when nothing can split, so an all-blank text gives no pieces. Limit 1
// returns before trimming and keeps the blanks.
TEST(Split, EmptySeparatorNeverSplits) {
  EXPECT_EQ(CStringUtil::Split(" a b ", "", -1), (Pieces{"a b"}));
  EXPECT_EQ(CStringUtil::Split(" a b ", "", 3), (Pieces{"a b"}));
  EXPECT_EQ(CStringUtil::Split("  ", "", -1), (Pieces{}));
  EXPECT_EQ(CStringUtil::Split(" a ", "", 1), (Pieces{" a "}));
}

// A separator at the very end adds no empty piece, yet empty pieces at the front or in the middle
// are kept: "," gives one empty piece, not two.
TEST(SplitString, AppendsUntrimmedPieces) {
  const struct {
    std::string text;
    std::string separator;
    Pieces expected;
  } rows[] = {
      {"a,,b", ",", {"a", "", "b"}},
      {",a", ",", {"", "a"}},
      {"a,", ",", {"a"}},
      {"", ",", {}},
      {",", ",", {""}},
      {" a , b ", ",", {" a ", " b "}},
      {"abc", ",", {"abc"}},
      {"a||b|||c", "||", {"a", "b", "|c"}},
      {"abc", "", {"abc"}},  // an empty separator never matches
      {"", "", {}},
  };
  for (const auto& row : rows) {
    // The element already present proves that the call appends to the vector instead of clearing
    // it.
    Pieces out = {"kept"};
    CStringUtil::SplitString(row.text, out, row.separator);
    Pieces expected = {"kept"};
    expected.insert(expected.end(), row.expected.begin(), row.expected.end());
    EXPECT_EQ(out, expected) << '[' << row.text << "] sep [" << row.separator << ']';
  }
}

// Unlike SplitString, the final piece is added even when empty, so "a,b," gives three pieces and
// "" gives one. The escape itself is not removed from the piece.
TEST(SplitString, EscapedSeparatorsStayInThePiece) {
  const struct {
    std::string text;
    std::string separator;
    std::string escape;
    Pieces expected;
  } rows[] = {
      {"a,b", ",", "\\", {"a", "b"}},
      {"a\\,b,c", ",", "\\", {"a\\,b", "c"}},
      {"a,b,", ",", "\\", {"a", "b", ""}},
      {"abc", ",", "\\", {"abc"}},
      {",a", ",", "\\", {"", "a"}},
      {"", ",", "\\", {""}},
      {",", ",", "\\", {"", ""}},
      {"\\,", ",", "\\", {"\\,"}},
      {"a\\\\,b", ",", "\\", {"a\\\\,b"}},  // only the character before counts
      {"a\\,", ",", "\\", {"a\\,"}},
      {"a;;b\\;;c", ";;", "\\", {"a", "b\\;;c"}},
      // A longer escape starts one character before the separator and may cover it.
      {"a^,b,c", ",", "^,", {"a^,b", "c"}},
      {"a,b", "", "\\", {"a,b"}},  // an empty separator never matches
      {"", "", "\\", {""}},
  };
  for (const auto& row : rows) {
    Pieces out = {"kept"};
    CStringUtil::SplitString_ex(row.text, out, row.separator, row.escape);
    Pieces expected = {"kept"};
    expected.insert(expected.end(), row.expected.begin(), row.expected.end());
    EXPECT_EQ(out, expected) << '[' << row.text << "] sep [" << row.separator << "] esc ["
                             << row.escape << ']';
  }
}

}  // namespace

namespace {

// The operations as they are described, with the standard string operations: the
// references for the differential test below.
std::string& ReferenceTrim(std::string& text) {
  // Empty and all-blank texts both end here, so the erasures below can rely on a non-blank
  // character.
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return text;
  }
  // Cutting the tail first leaves the index in first valid. Without trailing blanks the argument
  // equals size(), which erase accepts as a no-op.
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
  return text;
}

// The separator must not be empty: find would match it at start again and again, start would not
// advance, and without a limit the loop would not end.
Pieces ReferenceSplit(const std::string& text, const std::string& separator, int maxParts) {
  if (maxParts == 0 || maxParts == 1) return {text};
  std::string copy = text;
  ReferenceTrim(copy);
  Pieces pieces;
  size_t start = 0;
  for (size_t hit = copy.find(separator); hit != std::string::npos;
       hit = copy.find(separator, start)) {
    // Stops one piece short to leave room for the rest. With limit 3, "a,b,c,d" yields "a" and
    // "b", then "c,d". Testing maxParts first keeps a negative limit out of the cast.
    if (maxParts >= 2 && pieces.size() == static_cast<size_t>(maxParts) - 1) break;
    std::string piece = copy.substr(start, hit - start);
    pieces.push_back(ReferenceTrim(piece));
    start = hit + separator.size();
  }
  std::string rest = copy.substr(start);
  std::string trimmed = rest;
  // The trimmed copy only decides whether the rest is blank; the untrimmed rest is what gets
  // stored, so "a, b" ends with " b".
  if (!ReferenceTrim(trimmed).empty()) pieces.push_back(rest);
  return pieces;
}

Pieces ReferenceSplitString(const std::string& text, const std::string& separator) {
  Pieces out;
  size_t start = 0;
  for (size_t hit = text.find(separator); hit != std::string::npos;
       hit = text.find(separator, start)) {
    out.push_back(text.substr(start, hit - start));
    start = hit + separator.size();
  }
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

Pieces ReferenceSplitStringEx(const std::string& text, const std::string& separator,
                              const std::string& escape) {
  Pieces out;
  size_t start = 0;
  // The search resumes after the hit, not at start, because a skipped separator leaves start
  // unchanged and would be found again. In "a\,b,c" the comma at 2 is skipped, the one at 4 closes
  // "a\,b", and "c" remains.
  for (size_t hit = text.find(separator); hit != std::string::npos;
       hit = text.find(separator, hit + separator.size())) {
    // A separator at position 0 has nothing before it, and hit - 1 would wrap there. An empty
    // escape equals the empty substring, so it escapes each separator except one at position 0.
    if (hit > 0 && text.substr(hit - 1, escape.size()) == escape) continue;
    out.push_back(text.substr(start, hit - start));
    start = hit + separator.size();
  }
  out.push_back(text.substr(start));
  return out;
}

// Find one delimiter at or after `pos`, remove it, then remove every other one found
// by searching again from the start.
std::string ReferenceRemove(std::string text, size_t pos, const std::string& delimiters) {
  size_t at = text.find_first_of(delimiters, pos);
  while (at != std::string::npos) {
    text.erase(at, 1);
    // No position is passed here, so pos only decides whether removal starts at all. For "a b\tc"
    // and pos 3 the tab goes first, then the blank at 1.
    at = text.find_first_of(delimiters);
  }
  return text;
}

// Texts of separators, escapes, blanks and letters, long enough for the splitters'
// inline scan (sixteen bytes) to hand over to the library search.
TEST(SplitTrimDifferential, EqualTheStringOperationsTheyReplace) {
  // The fixed seed repeats the same texts on each run, so a failure can be reproduced.
  std::mt19937 rng(1606);
  const std::string separators[] = {" ", ",", ", ", "ab", "\\,"};
  const std::string escapes[] = {"\\", "", "\\\\", "a", ",a"};
  const int limits[] = {-1, 2, 3, 5};
  for (int n = 0; n < 20000; ++n) {
    std::string text(rng() % (n % 10 == 0 ? 200 : 24), 'a');
    // The modulus must match the seven characters of the literal; index 7 would pick its
    // terminating NUL.
    for (char& c : text) c = " ,\\ab\t\r"[rng() % 7];
    if (rng() % 4 == 0) text = std::string(rng() % 20, ' ') + "x" + text;
    // The three indices act as digits of n, so any 100 consecutive rounds cover each combination
    // of 5 separators, 5 escapes and 4 limits once.
    const std::string& separator = separators[n % 5];
    const std::string& escape = escapes[(n / 5) % 5];
    const int limit = limits[(n / 25) % 4];

    std::string trimmed = text;
    std::string expected = text;
    ASSERT_EQ(CStringUtil::Trim(trimmed), ReferenceTrim(expected)) << '[' << text << ']';
    ASSERT_EQ(CStringUtil::Split(text, separator, limit), ReferenceSplit(text, separator, limit))
        << '[' << text << "] [" << separator << "] " << limit;
    Pieces out = {"kept"};
    CStringUtil::SplitString(text, out, separator);
    Pieces reference = ReferenceSplitString(text, separator);
    reference.insert(reference.begin(), "kept");
    ASSERT_EQ(out, reference) << '[' << text << "] [" << separator << ']';
    out = {"kept"};
    CStringUtil::SplitString_ex(text, out, separator, escape);
    reference = ReferenceSplitStringEx(text, separator, escape);
    reference.insert(reference.begin(), "kept");
    ASSERT_EQ(out, reference) << '[' << text << "] [" << separator << "] [" << escape << ']';

    // Positions run up to one past size(), where nothing is found and the text must stay
    // unchanged.
    const size_t pos = text.empty() ? 0 : rng() % (text.size() + 2);
    std::string tabs = text;
    ASSERT_EQ(CStringUtil::trimTab(tabs, pos), ReferenceRemove(text, pos, " \t"))
        << '[' << text << "] " << pos;
    std::string enters = text;
    ASSERT_EQ(CStringUtil::trimEnter(enters, pos), ReferenceRemove(text, pos, "\r"))
        << '[' << text << "] " << pos;
  }
}

}  // namespace
