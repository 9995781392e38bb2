// The windowed search behind every replace and split, against std::string::find.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "text/TextSearch_p.h"

namespace {

using LanugageV4::text_search::FindFrom;
using LanugageV4::text_search::ReplaceOnePass;

// Texts up to a few KiB over two letters with needles of 1 to 300 bytes, often
// planted at random places, so that occurrences fall on and across the boundaries of
// the doubling windows (64, 128, 256... bytes from the start of a search).
TEST(TextSearch, FindFromEqualsStringFind) {
  std::mt19937 rng(31337);
  auto pick = [&rng](size_t lo, size_t hi) {
    return std::uniform_int_distribution<size_t>(lo, hi)(rng);
  };
  for (int n = 0; n < 4000; ++n) {
    const size_t m = n % 3 == 0 ? pick(1, 4) : pick(5, 300);
    std::string needle(m, 'a');
    for (char& c : needle) c = "ab"[pick(0, 3) == 0];
    std::string text(pick(0, 3000), 'a');
    for (char& c : text) c = "ab"[pick(0, 7) == 0];
    for (size_t k = pick(0, 4); k > 0 && text.size() >= m; --k) {
      text.replace(pick(0, text.size() - m), m, needle);
    }
    for (int q = 0; q < 8; ++q) {
      const size_t from = pick(0, text.size() + 2);
      ASSERT_EQ(FindFrom(text, needle, from), text.find(needle, from))
          << "text " << text.size() << " needle " << m << " from " << from;
    }
    // A full scan over all occurrences, as the splitters make it.
    size_t expected = text.find(needle);
    size_t actual = FindFrom(text, needle, 0);
    while (expected != std::string::npos) {
      ASSERT_EQ(actual, expected);
      expected = text.find(needle, expected + 1);
      actual = FindFrom(text, needle, actual + 1);
    }
    ASSERT_EQ(actual, std::string::npos);
  }
}

TEST(TextSearch, Edges) {
  EXPECT_EQ(FindFrom("abc", "", 1), 1u);
  EXPECT_EQ(FindFrom("abc", "", 3), 3u);
  EXPECT_EQ(FindFrom("abc", "", 4), std::string::npos);
  EXPECT_EQ(FindFrom("abc", "c", 3), std::string::npos);
  EXPECT_EQ(FindFrom("abc", "abcd", 0), std::string::npos);
  EXPECT_EQ(FindFrom(std::string(200, 'a') + "b", std::string(70, 'a') + "b", 0), 130u);
  EXPECT_EQ(ReplaceOnePass(std::string(100, 'x') + "yz", "yz", "-"), std::string(100, 'x') + "-");
}

}  // namespace
