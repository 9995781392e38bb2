// The range forms of the description reference, rewritten without overlapping
// quantifiers so that they fail in bounded time, against the forms as the rules write
// them: the same verdict and the same group on every text up to six bytes over the
// characters the patterns tell apart, and on longer random texts over the same ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "declaration_reference.h"

namespace {

struct Form {
  char open, close;
};
constexpr Form kForms[] = {{'(', ')'}, {'(', ']'}, {'[', ')'}, {'[', ']'}};

// Blanks of two kinds (one a line break), an item character, the comma and the form's
// own brackets: every other byte behaves as the item character does.
std::string AlphabetOf(const Form& form) { return std::string(" \nx,") + form.open + form.close; }

struct Outcome {
  bool matched = false;
  std::string group;
  bool operator==(const Outcome& o) const { return matched == o.matched && group == o.group; }
};

Outcome MatchWith(const std::regex& pattern, const std::string& text) {
  std::smatch m;
  Outcome out;
  out.matched = std::regex_match(text, m, pattern);
  if (out.matched) out.group = m[1].str();
  return out;
}

void ExpectSameOutcome(const std::regex& written, const std::regex& rewritten,
                       const std::string& text) {
  const Outcome expect = MatchWith(written, text);
  const Outcome got = MatchWith(rewritten, text);
  ASSERT_TRUE(got == expect) << "text \"" << text << "\": written " << expect.matched << " \""
                             << expect.group << "\", rewritten " << got.matched << " \""
                             << got.group << "\"";
}

TEST(RangeReference, EqualsTheWrittenFormOnEveryShortText) {
  for (const Form& form : kForms) {
    const std::regex written(fuzz::ref::RangeAsWritten(form.open, form.close));
    const std::regex rewritten(fuzz::ref::RangeWithoutOverlap(form.open, form.close));
    const std::string alphabet = AlphabetOf(form);
    std::vector<size_t> digits;
    for (size_t length = 0; length <= 6; ++length) {
      digits.assign(length, 0);
      for (;;) {
        std::string text;
        for (size_t d : digits) text.push_back(alphabet[d]);
        ExpectSameOutcome(written, rewritten, text);
        size_t i = 0;
        while (i < length && ++digits[i] == alphabet.size()) digits[i++] = 0;
        if (i == length) break;
      }
    }
  }
}

TEST(RangeReference, EqualsTheWrittenFormOnLongerRandomTexts) {
  std::mt19937 random(20261225);
  for (const Form& form : kForms) {
    const std::regex written(fuzz::ref::RangeAsWritten(form.open, form.close));
    const std::regex rewritten(fuzz::ref::RangeWithoutOverlap(form.open, form.close));
    const std::string alphabet = AlphabetOf(form);
    for (int n = 0; n < 3000; ++n) {
      // Framed texts with one comma most of the time: those are the ones that match.
      std::string text(std::uniform_int_distribution<size_t>(7, 18)(random), ' ');
      for (char& c : text) c = alphabet[random() % alphabet.size()];
      if (n % 4 != 0) {
        text.front() = form.open;
        text.back() = form.close;
      }
      ExpectSameOutcome(written, rewritten, text);
    }
  }
}

}  // namespace
