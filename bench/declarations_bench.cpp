// The declaration matchers against the regular expressions they stand for, on the
// same inputs in the same run (Decl/<matcher>/hand and Decl/<matcher>/regex); the
// ratio of the two times is what the hand-written matcher saves. The matchers are
// hidden in the shared library; this program links the library's static archive.
#include <benchmark/benchmark.h>

#include <regex>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "StringUtil.h"
#include "declarations/DeclarationPatterns_p.h"

namespace {

using namespace LanugageV4;

const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {
      "speed", "速度",  "x1",    "a||b",   "x-y",
      "null",  "1.25",  "3km",   "12速度", "TRUE",
      "Fals",  "truee", "nullx", "a.b",    "engine_temperature",
      "t|u"};
  return names;
}

const std::vector<std::string>& Descriptions() {
  static const std::vector<std::string> texts = {"{1, 2, 5}",
                                                 "{low = 1, high = 2}",
                                                 " { 1 , 2 , 3 , 4 } ",
                                                 "[0, 100)",
                                                 "(0,100]",
                                                 "[ -5.5 , 5.5 ]",
                                                 "0..100",
                                                 "[1, 2, 3]",
                                                 "{1,\n2}",
                                                 "",
                                                 "{a = 1, b = 2, c = 3, d = 4, e = 5}"};
  return texts;
}

// ---- Naming rule: the public operation, UTF-8 decoding included on both sides ----

void BM_NamingRule_Hand(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& name : Names()) {
      benchmark::DoNotOptimize(CCommonMethod::isRegex(name));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Names().size()));
}
BENCHMARK(BM_NamingRule_Hand)->Name("Decl/isRegex/hand");

void BM_NamingRule_Regex(benchmark::State& state) {
  const std::wregex operators(
      L"@|:|\\?|,|;|\\|\\||&&|&|==|!=|<|>|<=|>=|=|\\+|\\-|\\*|/|\\(|\\)|\"|!");
  const std::wregex numeric(L"^[null]*[0-9]*(-?\\d+)?(\\.\\d+)?$");
  const std::wregex digitsLetters(L"^[0-9]+[\u4E00-\u9FA5A-Za-z]+$");
  const std::wregex boolean(L"^[t|T][r|R][u|U][e|E]?$|^[f|F][a|A][l|L][s|S][e|E]?$");
  for (auto _ : state) {
    for (const std::string& name : Names()) {
      const std::wstring wide = CStringUtil::String2WString(name);
      benchmark::DoNotOptimize(
          std::regex_search(wide, operators) || std::regex_search(wide, numeric) ||
          std::regex_match(wide, digitsLetters) || std::regex_match(wide, boolean));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Names().size()));
}
BENCHMARK(BM_NamingRule_Regex)->Name("Decl/isRegex/regex");

// ---- Value descriptions: the form test with its capture group ----

void BM_Enumeration_Hand(benchmark::State& state) {
  std::string inner;
  for (auto _ : state) {
    for (const std::string& text : Descriptions()) {
      benchmark::DoNotOptimize(declpattern::MatchEnumeration(text, &inner));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Descriptions().size()));
}
BENCHMARK(BM_Enumeration_Hand)->Name("Decl/enumeration/hand");

void BM_Enumeration_Regex(benchmark::State& state) {
  const std::regex pattern("\\s*\\{\\s*(.+)\\s*\\}\\s*");
  std::string inner;
  for (auto _ : state) {
    for (const std::string& text : Descriptions()) {
      std::smatch m;
      const bool matched = std::regex_match(text, m, pattern);
      if (matched) {
        inner = m[1].str();
      }
      benchmark::DoNotOptimize(matched);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Descriptions().size()));
}
BENCHMARK(BM_Enumeration_Regex)->Name("Decl/enumeration/regex");

// All four range forms are tried for every text, as the analysis does.
void BM_Range_Hand(benchmark::State& state) {
  const char forms[4][2] = {{'(', ')'}, {'(', ']'}, {'[', ')'}, {'[', ']'}};
  std::string inner;
  for (auto _ : state) {
    for (const std::string& text : Descriptions()) {
      for (const auto& form : forms) {
        benchmark::DoNotOptimize(declpattern::MatchRange(text, form[0], form[1], &inner));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Descriptions().size()));
}
BENCHMARK(BM_Range_Hand)->Name("Decl/range/hand");

void BM_Range_Regex(benchmark::State& state) {
  const std::regex patterns[4] = {
      std::regex("\\s*\\(\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\)\\s*"),
      std::regex("\\s*\\(\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\]\\s*"),
      std::regex("\\s*\\[\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\)\\s*"),
      std::regex("\\s*\\[\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\]\\s*"),
  };
  std::string inner;
  for (auto _ : state) {
    for (const std::string& text : Descriptions()) {
      for (const std::regex& pattern : patterns) {
        std::smatch m;
        const bool matched = std::regex_match(text, m, pattern);
        if (matched) {
          inner = m[1].str();
        }
        benchmark::DoNotOptimize(matched);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Descriptions().size()));
}
BENCHMARK(BM_Range_Regex)->Name("Decl/range/regex");

}  // namespace
