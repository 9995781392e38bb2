// Replacing, delimiter removal, backslash removal and unquoting.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "CommonMethod.h"
#include "StringUtil.h"

namespace {

using LanugageV4::CStringUtil;

TEST(Replace, LeftToRightWithoutRescanning) {
  const struct {
    std::string text;
    std::string from;
    std::string to;
    std::string expected;
  } rows[] = {
      {"aXbXc", "X", "XY", "aXYbXYc"},
      {"aa", "a", "aa", "aaaa"},  // inserted text is not searched
                                  // again
      {"abc", "abcd", "x", "abc"},
      {"aaa", "aa", "b", "ba"},  // no overlapping matches
      {"abab", "ab", "", ""},
      {"", "a", "b", ""},
      {"xxxx", "xx", "x", "xx"},
      {"abc", "", "-", "abc"},  // an empty search text matches
                                // nothing
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CStringUtil::Replace(row.text, row.from, row.to), row.expected)
        << row.text << " / " << row.from << " / " << row.to;
    EXPECT_EQ(CStringUtil::Replace_all_distinct(row.text, row.from, row.to), row.expected);
  }
  // Bytes are bytes: a NUL is searched like any other.
  const std::string nul(1, '\0');
  EXPECT_EQ(CStringUtil::Replace(std::string("a\0b\0", 4), nul, "-"), "a-b-");
}

TEST(TrimDelimiters, RemoveAllOnceOneFollowsThePosition) {
  const struct {
    std::string text;
    size_t pos;
    std::string tabResult;
    std::string enterResult;
  } rows[] = {
      {"a b\tc", 0, "abc", "a b\tc"},
      {"a b\tc", 5, "a b\tc", "a b\tc"},  // nothing at or after the position
      {"a b\tc", 3, "abc", "a b\tc"},     // the tab at 3 counts
      {"a b\tc", 4, "a b\tc", "a b\tc"},
      {" a b", 2, "ab", " a b"},  // the blank before the position goes too
      {"line\r\n", 0, "line\r\n", "line\n"},
      {"\r\ra\r", 3, "\r\ra\r", "a"},
      {"\r\ra\r", 4, "\r\ra\r", "\r\ra\r"},
      {" \t\n", 0, "\n", " \t\n"},
      {"", 0, "", ""},
      {"a b", std::string::npos, "a b", "a b"},
  };
  for (const auto& row : rows) {
    std::string tab = row.text;
    std::string enter = row.text;
    EXPECT_EQ(&CStringUtil::trimTab(tab, row.pos), &tab);
    EXPECT_EQ(&CStringUtil::trimEnter(enter, row.pos), &enter);
    EXPECT_EQ(tab, row.tabResult) << '[' << row.text << "] at " << row.pos;
    EXPECT_EQ(enter, row.enterResult) << '[' << row.text << "] at " << row.pos;
  }
  std::string defaulted = "a b";
  EXPECT_EQ(CStringUtil::trimTab(defaulted), "ab");
}

TEST(ReplaceEx, SingleBackslashesGo) {
  const struct {
    std::string text;
    std::string expected;
  } rows[] = {
      {"a\\n", "an"},
      {"a\\\\n", "a\\\\n"},      // a pair stays
      {"a\\", "a"},              // trailing single backslash
      {"\\\\\\", "\\\\"},        // of three the first two stay
      {"\\\\\\\\", "\\\\\\\\"},  // two pairs
      {"\\a\\b", "ab"},
      {"\\", ""},
      {"", ""},
      {"plain", "plain"},
  };
  for (const auto& row : rows) {
    std::string text = row.text;
    CStringUtil::Replace_ex(text);
    EXPECT_EQ(text, row.expected) << row.text;
  }
}

TEST(RemoveOuterQuotes, UnquotesAndUnescapes) {
  const struct {
    std::string text;
    std::string expected;
  } rows[] = {
      {"\"a\\\"b\"", "a\"b"},  // quoted, with an escaped inner quote
      {"a\\\"b", "a\"b"},      // unquoted: only the escape goes
      {"\"", ""},
      {"\"\"", ""},
      {"\"abc\"", "abc"},
      {"\"abc", "\"abc"},
      {"abc\"", "abc\""},
      {" \"a\"", " \"a\""},  // the quote must be the very first character
      {"\"a\\\"", "a\\"},    // the last quote closes, the backslash before it stays
      {"\"\\\"\"", "\""},
      {"", ""},
  };
  for (const auto& row : rows) {
    std::string text = row.text;
    CStringUtil::StringRemoveOuterDoubleQuates(text);
    EXPECT_EQ(text, row.expected) << row.text;
  }
}

}  // namespace

namespace {

// The one-pass replacement as described: copy the text, find from the scan position,
// replace, continue after the inserted text.
std::string ReferenceReplace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// Search texts of 1 to 20 bytes (the short ones are searched sixteen positions at a
// time, the longer ones otherwise) over a two-letter alphabet, planted in texts long
// enough to span several blocks, replaced by shorter, equal and longer texts.
TEST(Replace, EqualsTheInPlaceReplacement) {
  std::mt19937 rng(1234);
  auto pick = [&rng](size_t lo, size_t hi) {
    return std::uniform_int_distribution<size_t>(lo, hi)(rng);
  };
  auto word = [&](size_t lo, size_t hi) {
    std::string w(pick(lo, hi), 'a');
    for (char& c : w) c = "ab"[pick(0, 3) == 0];
    return w;
  };
  for (int n = 0; n < 20000; ++n) {
    const std::string from = word(1, 20);
    const std::string to = pick(0, 2) == 0 ? word(0, 3) : word(0, 30);
    std::string text = word(0, n % 10 == 0 ? 400 : 60);
    for (size_t k = pick(0, 6); k > 0; --k) text.insert(pick(0, text.size()), from);
    const std::string expected = ReferenceReplace(text, from, to);
    ASSERT_EQ(CStringUtil::Replace(text, from, to), expected)
        << '[' << text << "] [" << from << "] -> [" << to << ']';
    ASSERT_EQ(LanugageV4::CCommonMethod::ReplaceAllword(text, from, to), expected);
  }
}

}  // namespace
