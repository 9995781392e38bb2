// The declaration matchers and analyses against the same steps done with regular
// expressions, on the same inputs in the same run (GROUP/lib and GROUP/base_regex);
// the ratio of the two times is what the hand-written matchers save. The matchers are
// hidden in the shared library; this program links the library's static archive.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "FuncDesObject.h"
#include "Log.h"
#include "StringUtil.h"
#include "ValueDesObject.h"
#include "alloc_counter.h"
#include "declarations/DeclarationPatterns_p.h"

namespace {

using namespace LanugageV4;

// The names are chosen to hit each pattern of the baseline as well as to miss them closely:
// "nullx" and "truee" each have one letter too many, and "a.b" has a dot without digits. The list
// is built on the first call and then shared by both rows.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = {
      "speed", "速度",  "x1",    "a||b",   "x-y",
      "null",  "1.25",  "3km",   "12速度", "TRUE",
      "Fals",  "truee", "nullx", "a.b",    "engine_temperature",
      "t|u"};
  return names;
}

// Enumerations, ranges and texts that are neither are mixed, and both form tests run over all of
// them, so the cost of a rejection is part of the result.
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
  // Makes the reported rate one per name instead of one per pass over the list.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Names().size()));
}
BENCHMARK(BM_NamingRule_Hand)->Name("Decl/isRegex/lib");

void BM_NamingRule_Regex(benchmark::State& state) {
  // The four patterns are compiled before the loop, so only the matching is timed. This one is
  // used with a search, so a single operator anywhere in the name is enough, as in "x-y".
  const std::wregex operators(
      L"@|:|\\?|,|;|\\|\\||&&|&|==|!=|<|>|<=|>=|=|\\+|\\-|\\*|/|\\(|\\)|\"|!");
  // The brackets make a character set, not the word: any run of n, u and l may come before the
  // optional digits and fraction. "null" and "1.25" match, "nullx" does not.
  const std::wregex numeric(L"^[null]*[0-9]*(-?\\d+)?(\\.\\d+)?$");
  // Digits first, then at least one letter or ideograph up to the end: "3km" and "12速度" match,
  // "x1" does not.
  const std::wregex digitsLetters(L"^[0-9]+[\u4E00-\u9FA5A-Za-z]+$");
  // The last letter is optional, so "Fals" matches like "TRUE", while "truee" does not. Inside
  // brackets the bar is an ordinary character, so "t|u" matches as well.
  const std::wregex boolean(L"^[t|T][r|R][u|U][e|E]?$|^[f|F][a|A][l|L][s|S][e|E]?$");
  for (auto _ : state) {
    for (const std::string& name : Names()) {
      const std::wstring wide = CStringUtil::String2WString(name);
      // The chain stops at the first hit: "a||b" costs one search, while a plain name such as
      // "speed" goes through all four patterns.
      benchmark::DoNotOptimize(
          std::regex_search(wide, operators) || std::regex_search(wide, numeric) ||
          std::regex_match(wide, digitsLetters) || std::regex_match(wide, boolean));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Names().size()));
}
BENCHMARK(BM_NamingRule_Regex)->Name("Decl/isRegex/base_regex");

// ---- Value descriptions: the form test with its capture group ----

void BM_Enumeration_Hand(benchmark::State& state) {
  // Lives outside the loop, as in the regex row, so neither side pays for a new string per text.
  std::string inner;
  for (auto _ : state) {
    for (const std::string& text : Descriptions()) {
      benchmark::DoNotOptimize(declpattern::MatchEnumeration(text, &inner));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Descriptions().size()));
}
BENCHMARK(BM_Enumeration_Hand)->Name("Decl/enumeration/lib");

void BM_Enumeration_Regex(benchmark::State& state) {
  // The group is greedy and keeps blanks before the closing brace: " { 1 , 2 , 3 , 4 } " yields "1
  // , 2 , 3 , 4 " with its last blank. The dot does not match a line break, so "{1,\n2}" is
  // rejected.
  const std::regex pattern("\\s*\\{\\s*(.+)\\s*\\}\\s*");
  std::string inner;
  for (auto _ : state) {
    for (const std::string& text : Descriptions()) {
      std::smatch m;
      const bool matched = std::regex_match(text, m, pattern);
      if (matched) {
        // The match only points into the text, so the group is copied out to give this side a
        // result string too.
        inner = m[1].str();
      }
      benchmark::DoNotOptimize(matched);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Descriptions().size()));
}
BENCHMARK(BM_Enumeration_Regex)->Name("Decl/enumeration/base_regex");

// All four range forms are tried for every text, as the analysis does.
void BM_Range_Hand(benchmark::State& state) {
  // Opening and closing bracket of each form, in the same order as the patterns of BM_Range_Regex.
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
BENCHMARK(BM_Range_Hand)->Name("Decl/range/lib");

void BM_Range_Regex(benchmark::State& state) {
  // Neither side of the comma may contain another comma, so "[1, 2, 3]" fails all four patterns.
  // The first and last nonblank characters decide the form, so a text matches at most one of them;
  // "[0, 100)" matches the third.
  const std::regex patterns[4] = {
      std::regex("\\s*\\(\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\)\\s*"),
      std::regex("\\s*\\(\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\]\\s*"),
      std::regex("\\s*\\[\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\)\\s*"),
      std::regex("\\s*\\[\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\]\\s*"),
  };
  std::string inner;
  for (auto _ : state) {
    for (const std::string& text : Descriptions()) {
      // There is no early exit after a match, so each text costs four attempts, as in
      // BM_Range_Hand.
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
BENCHMARK(BM_Range_Regex)->Name("Decl/range/base_regex");

// ---- Whole analyses of one description ----
//
// A fresh object per call, as each declaration gets its own; the descriptions are
// valid, so nothing is logged. The baseline takes the same steps with the regular
// expressions the matchers replace: the enumeration form, then the four range forms,
// splitting, trimming, the literal checks and the range check of each item.

struct RegexSteps {
  std::regex enumeration{"\\s*\\{\\s*(.+)\\s*\\}\\s*"};
  std::regex ranges[4] = {
      std::regex("\\s*\\(\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\)\\s*"),
      std::regex("\\s*\\(\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\]\\s*"),
      std::regex("\\s*\\[\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\)\\s*"),
      std::regex("\\s*\\[\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\]\\s*"),
  };
  // An optional sign, digits, and a fraction that needs digits on both sides of the dot: "-5.5"
  // passes; "5.", ".5" and "1e3" do not.
  std::regex number{"^[-+]?\\d+(\\.\\d+)?$"};

  // Appends to items without clearing it, and on failure leaves the entries added so far. The
  // first form that matches decides the result: a bad item in an enumeration returns false and the
  // ranges are not tried. For "{low = 1, high = 2}" the group is "low = 1, high = 2"; it splits at
  // the comma, then each piece at its equals sign, giving low with 1 and high with 2.
  bool Analyze(DataType type, const std::string& text, std::vector<CValue>& items) const {
    std::smatch m;
    if (std::regex_match(text, m, enumeration)) {
      const std::string inner = m[1].str();
      std::vector<std::string> pieces;
      CStringUtil::SplitString(inner, pieces, ",");
      // One equals sign anywhere puts the whole list into alias form, so each piece must then
      // split into exactly two parts; "{a = 1, 2}" fails at its second piece.
      const bool aliased = inner.find('=') != std::string::npos;
      for (std::string& piece : pieces) {
        std::string alias;
        std::string value = piece;
        if (aliased) {
          std::vector<std::string> parts;
          CStringUtil::SplitString(piece, parts, "=");
          if (parts.size() != 2) return false;
          alias = CStringUtil::Trim(parts[0]);
          value = parts[1];
          // A true result from isRegex means that the text cannot serve as a name, so the alias is
          // refused.
          if (CCommonMethod::isRegex(alias)) return false;
        }
        // The return value is dropped here, so the step relies on Trim changing its argument in
        // place; the number pattern accepts no blanks.
        CStringUtil::Trim(value);
        // The pattern is tested first, so isDataRange is only asked about text that already has
        // the form of a number.
        if (!std::regex_match(value, number) || !CCommonMethod::isDataRange(type, value)) {
          return false;
        }
        items.push_back(CValue{alias, value});
      }
      return true;
    }
    for (const std::regex& range : ranges) {
      if (!std::regex_match(text, m, range)) continue;
      std::vector<std::string> bounds;
      CStringUtil::SplitString(m[1].str(), bounds, ",");
      for (std::string& bound : bounds) {
        CStringUtil::Trim(bound);
        if (!std::regex_match(bound, number)) return false;
        // The conversion serves only as a check that the bound fits the type: null means it does
        // not. Otherwise the caller owns the object and must delete it.
        const CBasicData* value = CCommonMethod::ConvertToCBasicData(type, bound);
        if (value == nullptr) return false;
        delete value;
        // Each bound becomes an item without an alias, so "[0, 100)" gives two items, "0" and
        // "100". Which brackets were used is not recorded.
        items.push_back(CValue{std::string(), bound});
      }
      return true;
    }
    return false;
  }
};

// Both sides of a comparison get the same constant, so their ratio reflects the work and not the
// input.
const char kRange[] = "[0, 100)";
const char kAliased[] = "{low = 1, mid = 5, high = 9}";

void BM_ValueAnalyze(benchmark::State& state, const char* text, const char* target) {
  const std::string description = text;
  CLanguageLogger logger;
  // Taken after the description and the logger exist, so their allocations stay out of the count.
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    // Construction and destruction happen inside the loop, so both belong to the time and to the
    // allocations per call.
    CValueDesObject des(1, 1, &logger);
    benchmark::DoNotOptimize(des.Analyze(DataType::Int32, description));
  }
  bench::ReportAllocationsPerCall(state, start);
  // The target is only text shown beside the row; nothing here compares it with the measured time.
  state.SetLabel(target);
}
BENCHMARK_CAPTURE(BM_ValueAnalyze, range, kRange, "target <= 400 ns")
    ->Name("Decl/ValueAnalyze/range/lib");
BENCHMARK_CAPTURE(BM_ValueAnalyze, aliased, kAliased, "target <= 1 us")
    ->Name("Decl/ValueAnalyze/aliased/lib");

void BM_ValueAnalyzeRegex(benchmark::State& state, const char* text) {
  const std::string description = text;
  // Compiles all the patterns before the count starts, so neither the time nor the allocations
  // include building them.
  const RegexSteps steps;
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    // Must be new in each iteration: Analyze appends, so a shared vector would grow for as long as
    // the loop runs.
    std::vector<CValue> items;
    benchmark::DoNotOptimize(steps.Analyze(DataType::Int32, description, items));
  }
  bench::ReportAllocationsPerCall(state, start);
}
BENCHMARK_CAPTURE(BM_ValueAnalyzeRegex, range, kRange)->Name("Decl/ValueAnalyze/range/base_regex");
BENCHMARK_CAPTURE(BM_ValueAnalyzeRegex, aliased, kAliased)
    ->Name("Decl/ValueAnalyze/aliased/base_regex");

// One parameter, so the function description is the value description plus the
// count of its separators and the parameter object.
void BM_FuncAnalyze(benchmark::State& state, const char* text, const char* target) {
  const std::string description = text;
  // One type for the one parameter, built ahead of the loop so that it is not counted.
  const std::vector<DataType> types{DataType::Int32};
  CLanguageLogger logger;
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    CFuncDesObject des(1, 1, &logger);
    benchmark::DoNotOptimize(des.Analyze(types, description));
  }
  bench::ReportAllocationsPerCall(state, start);
  state.SetLabel(target);
}
BENCHMARK_CAPTURE(BM_FuncAnalyze, range, kRange, "target <= 400 ns")
    ->Name("Decl/FuncAnalyze/range/lib");
BENCHMARK_CAPTURE(BM_FuncAnalyze, aliased, kAliased, "target <= 1 us")
    ->Name("Decl/FuncAnalyze/aliased/lib");

void BM_FuncAnalyzeRegex(benchmark::State& state, const char* text) {
  const std::string description = text;
  const RegexSteps steps;
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    std::vector<std::string> pieces;
    // Neither constant contains a semicolon, so there is one piece and one call of Analyze. What
    // this row adds to BM_ValueAnalyzeRegex is the split itself.
    CStringUtil::SplitString(description, pieces, ";");
    std::vector<CValue> items;
    for (const std::string& piece : pieces) {
      benchmark::DoNotOptimize(steps.Analyze(DataType::Int32, piece, items));
    }
  }
  bench::ReportAllocationsPerCall(state, start);
}
BENCHMARK_CAPTURE(BM_FuncAnalyzeRegex, range, kRange)->Name("Decl/FuncAnalyze/range/base_regex");
BENCHMARK_CAPTURE(BM_FuncAnalyzeRegex, aliased, kAliased)
    ->Name("Decl/FuncAnalyze/aliased/base_regex");

}  // namespace
