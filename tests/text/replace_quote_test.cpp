// Replacing, delimiter removal, backslash removal and unquoting.

#include <gtest/gtest.h>

#include <string>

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
