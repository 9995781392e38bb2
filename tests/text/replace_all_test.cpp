// ReplaceAllword (one pass) and replace_all (search again from the start after every
// replacement, until the search text is gone).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CommonMethod.h"

namespace {

using LanugageV4::CCommonMethod;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  LanugageV4::replace_all(text, from, to);
  return text;
}

TEST(ReplaceAllword, OnePassLeftToRight) {
  const struct {
    std::string text;
    std::string from;
    std::string to;
    std::string expected;
  } rows[] = {
      {"a   b", "  ", " ", "a  b"},
      {"aa", "a", "aa", "aaaa"},
      {"aXbXc", "X", "", "abc"},
      {"abc", "abcd", "x", "abc"},
      {"abc", "", "x", "abc"},  // an empty search text matches
                                // nothing
      {"", "a", "b", ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CCommonMethod::ReplaceAllword(row.text, row.from, row.to), row.expected)
        << row.text << " / " << row.from << " / " << row.to;
  }
}

TEST(ReplaceAll, SearchesAgainFromTheStart) {
  const struct {
    std::string text;
    std::string from;
    std::string to;
    std::string expected;
  } rows[] = {
      {"a   b", "  ", " ", "a b"},
      {"a          b  c   ", "  ", " ", "a b c "},
      {"aab", "ab", "ba", "baa"},  // each swap uncovers the next
      {"aab", "ab", "bba", "bbbbaa"},
      {"xaabby", "ab", "", "xy"},  // removal joins the neighbours
      {"abc", "abcd", "x", "abc"},
      {"", " ", "", ""},
      // Cannot end: the search text is empty, or every replacement brings it back.
      {"abc", "", "x", "abc"},
      {"aXa", "a", "aa", "aaXaa"},
      {"a  b", " ", "  ", "a    b"},
      // Runs that end only after more replacements than the text has bytes.
      {"aaabbb", "ab", "ba", "bbbaaa"},      // nine swaps
      {"aaab", "ab", "bba", "bbbbbbbbaaa"},  // 2^3 - 1 replacements
      {"aaaabb", "aab", "abaa", "ababaaaaaaaaaa"},
      // Never ends ("aba" -> "baab" on "aaba" keeps growing): the bound on the bytes
      // inserted ends the repetition, and one pass is made instead.
      {"aaba", "aba", "baab", "abaab"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ReplaceAll(row.text, row.from, row.to), row.expected)
        << row.text << " / " << row.from << " / " << row.to;
  }
}

// The definition, run as written, given up after 5000 replacements or once the text
// exceeds 5000 bytes (far below the point where replace_all stops repeating);
// `ended` tells whether it finished within that, `count` how many replacements it made.
std::string Reference(std::string text, const std::string& from, const std::string& to, bool* ended,
                      size_t* count) {
  *count = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from)) {
    if (++*count > 5000 || text.size() > 5000) {
      *ended = false;
      return std::string();
    }
    text.replace(at, from.size(), to);
  }
  *ended = true;
  return text;
}

// Short and long search texts (the two ways the implementation spots a match), made
// of few letters and mixed into the texts, so that replacements often create new
// occurrences across the inserted text.
TEST(ReplaceAll, EqualsTheRepeatedSearchOnGeneratedTexts) {
  std::mt19937 rng(4242);
  auto pick = [&rng](size_t lo, size_t hi) {
    return std::uniform_int_distribution<size_t>(lo, hi)(rng);
  };
  auto word = [&](size_t lo, size_t hi) {
    std::string w(pick(lo, hi), 'a');
    for (char& c : w) c = "ab "[pick(0, 2)];
    return w;
  };
  int gaveUp = 0;
  int oncePass = 0;
  int changed = 0;
  const int kCases = 20000;
  for (int n = 0; n < kCases; ++n) {
    const bool longPattern = n % 4 == 0;
    const std::string from = longPattern ? word(17, 22) : word(1, 3);
    std::string to = pick(0, 4) == 0 ? word(0, 4) : from.substr(0, pick(0, from.size()));
    if (pick(0, 3) == 0) to += word(0, 3);
    std::string text;
    const size_t parts = pick(0, 6);
    for (size_t k = 0; k < parts; ++k) {
      switch (pick(0, 3)) {
        case 0:
          text += from;
          break;
        case 1:
          text += from.substr(pick(0, from.size()));
          break;
        case 2:
          text += from.substr(0, pick(0, from.size()));
          break;
        default:
          text += word(0, 4);
          break;
      }
    }
    const std::string actual = ReplaceAll(text, from, to);
    std::string expected;
    if (to.find(from) != std::string::npos) {
      // Never ends once `from` occurs: one pass instead.
      expected = CCommonMethod::ReplaceAllword(text, from, to);
      ++oncePass;
    } else {
      bool ended = false;
      size_t count = 0;
      expected = Reference(text, from, to, &ended, &count);
      if (!ended) {
        ++gaveUp;  // nothing to compare with, but the call has returned
        continue;
      }
    }
    changed += expected != text;
    ASSERT_EQ(actual, expected) << '[' << text << "] [" << from << "] -> [" << to << ']';
  }
  EXPECT_GT(changed, kCases / 3);
  EXPECT_GT(oncePass, 10);
  EXPECT_LT(gaveUp, kCases / 20);
}

// Every text of up to seven letters a and b, under every rule of short words whose
// `to` does not hold `from`. Swaps and growing rules here often need more
// replacements than the text has bytes before they end ("ab" -> "ba" on "aaabbb"
// makes nine).
TEST(ReplaceAll, EqualsTheRepeatedSearchOnEveryShortText) {
  std::vector<std::string> words = {""};
  for (size_t at = 0; words[at].size() < 7; ++at) {
    words.push_back(words[at] + 'a');
    words.push_back(words[at] + 'b');
  }
  int longRuns = 0;
  for (const std::string& from : words) {
    if (from.empty() || from.size() > 3) continue;
    for (const std::string& to : words) {
      if (to.size() > 3 || to.find(from) != std::string::npos) continue;
      for (const std::string& text : words) {
        bool ended = false;
        size_t count = 0;
        const std::string expected = Reference(text, from, to, &ended, &count);
        ASSERT_TRUE(ended) << '[' << text << "] [" << from << "] -> [" << to << ']';
        longRuns += count > text.size() + 1;  // more replacements than the text has bytes
        ASSERT_EQ(ReplaceAll(text, from, to), expected)
            << '[' << text << "] [" << from << "] -> [" << to << ']';
      }
    }
  }
  EXPECT_GT(longRuns, 100);
}

}  // namespace

namespace {

// Rules that shorten a run of one byte (as collapsing blanks) are applied run by run;
// runs of every length up to 40, between other bytes and at both ends of the text,
// under every such rule up to five bytes, against the repeated search.
TEST(ReplaceAll, ShorteningRunsOfOneByteEqualTheRepeatedSearch) {
  std::mt19937 rng(2718);
  auto pick = [&rng](size_t lo, size_t hi) {
    return std::uniform_int_distribution<size_t>(lo, hi)(rng);
  };
  for (size_t k = 1; k <= 5; ++k) {
    for (size_t j = 0; j < k; ++j) {
      const std::string from(k, ' ');
      const std::string to(j, ' ');
      for (int n = 0; n < 300; ++n) {
        std::string text;
        for (size_t parts = pick(1, 6); parts > 0; --parts) {
          text += std::string(pick(0, 40), ' ');
          text += std::string(pick(0, 3), "x\t."[pick(0, 2)]);
        }
        bool ended = false;
        size_t count = 0;
        const std::string expected = Reference(text, from, to, &ended, &count);
        ASSERT_TRUE(ended);
        ASSERT_EQ(ReplaceAll(text, from, to), expected) << '[' << text << "] " << k << " -> " << j;
      }
    }
  }
  // A run rule whose `to` is another byte is not a shortening of the run.
  EXPECT_EQ(ReplaceAll("a    b", "  ", "x"), "axxb");
  EXPECT_EQ(ReplaceAll("a  x  b", "  ", "x"), "axxxb");
}

}  // namespace
