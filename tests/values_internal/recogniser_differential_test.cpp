// The recognisers are hand-written scans; the patterns they replace are the definition.
// Each one is compared with std::regex_match on its own pattern object over every short
// text of a small alphabet and over many generated longer texts (fixed seed).
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "StringUtil.h"
#include "values/StringUtil_p.h"

namespace {

using LanugageV4::CStringUtil;

// Single characters: every class the patterns tell apart, the \s members one by one,
// NUL, and bytes above 127 (a UTF-8 lead byte and 0xFF).
const std::vector<std::string> kCharacters = {
    "0", "1", "5", "9",  "+",  "-",  ".",  "x",  "X", "a",  "f",    "A",    "F",
    "g", "e", " ", "\t", "\n", "\r", "\v", "\f", "?", "\"", "\xC3", "\xFF", std::string(1, '\0')};

// Longer pieces so that generated texts reach the accepting shapes often.
const std::vector<std::string> kFragments = {"0",    "7",    "12",    "9", "a",    "F",  "0x",
                                             "0X",   "x",    "-",     "+", ".",    ".5", " ",
                                             "\t",   "\n",   "\r\n",  "?", "??",   "\"", "\xC3\xA9",
                                             "\xFF", "true", "false", "e", "ab c", " ? "};

std::vector<std::string> MakeCorpus() {
  std::vector<std::string> corpus;
  // Every text of up to three characters.
  corpus.emplace_back();
  for (const std::string& a : kCharacters) {
    corpus.push_back(a);
    for (const std::string& b : kCharacters) {
      corpus.push_back(a + b);
      for (const std::string& c : kCharacters) {
        corpus.push_back(a + b + c);
      }
    }
  }
  // Generated texts: up to 8 characters, up to 6 fragments, or a prefix followed by
  // number-like characters with the odd stray character.
  const std::vector<std::string> prefixes = {"0x", "0X", "-", "+", "", "0"};
  const std::vector<std::string> numberLike = {"0", "3", "9", "a", "F", "."};
  std::mt19937 random(20261222u);
  for (int i = 0; i < 24000; ++i) {
    std::string text;
    const unsigned mode = random() % 3;
    if (mode == 2) {
      text = prefixes[random() % prefixes.size()];
      const unsigned count = 1 + random() % 6;
      for (unsigned k = 0; k < count; ++k) {
        const bool stray = random() % 8 == 0;
        text += stray ? kCharacters[random() % kCharacters.size()]
                      : numberLike[random() % numberLike.size()];
      }
    } else {
      const std::vector<std::string>& pieces = mode == 1 ? kFragments : kCharacters;
      const unsigned count = 1 + random() % (mode == 1 ? 6 : 8);
      for (unsigned k = 0; k < count; ++k) {
        text += pieces[random() % pieces.size()];
      }
    }
    corpus.push_back(text);
  }
  return corpus;
}

const std::vector<std::string>& Corpus() {
  static const std::vector<std::string> corpus = MakeCorpus();
  return corpus;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool TrimEmpty(const std::string& text) {
  std::string copy = text;
  return CStringUtil::trimEmpty(copy);
}

struct Pairing {
  const char* name;
  bool (*recognise)(const std::string&);
  const std::regex& pattern;
  bool negated;  // trimEmpty answers the opposite of its pattern
};

TEST(RecogniserDifferential, EveryRecogniserEqualsAFullMatchOfItsPattern) {
  const std::vector<Pairing> pairings = {
      {"trimEmpty", &TrimEmpty, LanugageV4::g_emptyReg, true},
      {"IsOXNumber", &CStringUtil::IsOXNumber, LanugageV4::g_OXNumberReg, false},
      {"IsOXNumberWithOutOX", &CStringUtil::IsOXNumberWithOutOX, LanugageV4::g_OXNumberWithOutOXReg,
       false},
      {"IsIntegerNumber", &CStringUtil::IsIntegerNumber, LanugageV4::g_IntegerReg, false},
      {"IsFloatNumber", &CStringUtil::IsFloatNumber, LanugageV4::g_FloatReg, false},
      {"IsUnsignedIntegerNumber", &CStringUtil::IsUnsignedIntegerNumber,
       LanugageV4::g_UnsignedIntegerReg, false},
      {"IsUnsignedFloatNumber", &CStringUtil::IsUnsignedFloatNumber, LanugageV4::g_UnsignedFloatReg,
       false},
      {"IsEmpty", &CStringUtil::IsEmpty, LanugageV4::g_EmptyReg, false},
  };
  for (const Pairing& p : pairings) {
    size_t matched = 0;
    size_t differences = 0;
    for (const std::string& text : Corpus()) {
      const bool expected = std::regex_match(text, p.pattern) != p.negated;
      matched += std::regex_match(text, p.pattern) ? 1 : 0;
      if (p.recognise(text) != expected && ++differences <= 5) {
        ADD_FAILURE() << p.name << "(\"" << Escaped(text) << "\") should be " << expected;
      }
    }
    EXPECT_EQ(differences, 0u) << p.name;
    // The corpus must reach both answers often, or the comparison proves little.
    EXPECT_GT(matched, 200u) << p.name << ": too few matching texts in the corpus";
    EXPECT_GT(Corpus().size() - matched, 200u) << p.name << ": too few refused texts";
  }
}

TEST(RecogniserDifferential, CombinedRecognisersEqualTheirPatternsJoined) {
  for (const std::string& text : Corpus()) {
    const bool integer = std::regex_match(text, LanugageV4::g_IntegerReg);
    const bool floating = std::regex_match(text, LanugageV4::g_FloatReg);
    const bool unsignedInteger = std::regex_match(text, LanugageV4::g_UnsignedIntegerReg);
    const bool unsignedFloating = std::regex_match(text, LanugageV4::g_UnsignedFloatReg);
    ASSERT_EQ(CStringUtil::IsNumber(text), integer || floating) << Escaped(text);
    ASSERT_EQ(CStringUtil::IsUnsignedNumber(text), unsignedInteger || unsignedFloating)
        << Escaped(text);
  }
}

// Nothing applies these two, but programs do: their meaning under a full match is pinned
// here, the alternation of "^true|false$" included.
TEST(RecogniserDifferential, UnappliedPatternsKeepTheirMeaning) {
  for (const std::string& text : Corpus()) {
    ASSERT_EQ(std::regex_match(text, LanugageV4::g_StringReg), text == "\"\"") << Escaped(text);
    ASSERT_EQ(std::regex_match(text, LanugageV4::g_BooleanReg), text == "true" || text == "false")
        << Escaped(text);
  }
}

}  // namespace
