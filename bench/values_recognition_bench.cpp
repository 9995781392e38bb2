// Each literal recogniser against std::regex_match on the pattern it replaces, on the
// same input in the same run. Pairs are registered next to each other
// (Literals/<recogniser>/<input>/lib and .../base_regex); the ratio of their times is the
// speed-up, and allocs/call shows that a recogniser allocates nothing. The regex side stays on
// short inputs: libstdc++'s matcher recurses per character.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "StringUtil.h"
#include "alloc_counter.h"

namespace {

using LanugageV4::CStringUtil;

// trimEmpty takes its text by modifiable reference but leaves it unchanged; a copy
// here would time (and count) the copy.
bool TrimEmpty(const std::string& text) {
  return CStringUtil::trimEmpty(const_cast<std::string&>(text));
}

// The prefixed-hexadecimal pattern is private to the library; this is the same source.
const std::regex& OXNumberPattern() {
  static const std::regex pattern(R"(^0(x|X)[0-9a-fA-F]+$)", std::regex::ECMAScript);
  return pattern;
}

struct Subject {
  const char* name;
  bool (*hand)(const std::string&);
  const std::regex& pattern;
  std::vector<std::pair<const char*, std::string>> inputs;
};

std::vector<Subject> Subjects() {
  return {
      {"IsIntegerNumber",
       &CStringUtil::IsIntegerNumber,
       LanugageV4::g_IntegerReg,
       {{"accept", "-1234567"}, {"reject", "12a"}, {"accept256", std::string(256, '7')}}},
      {"IsFloatNumber",
       &CStringUtil::IsFloatNumber,
       LanugageV4::g_FloatReg,
       {{"accept", "-3.14159"},
        {"reject", "1.2.3"},
        {"accept256", std::string(128, '3') + "." + std::string(127, '1')}}},
      {"IsUnsignedIntegerNumber",
       &CStringUtil::IsUnsignedIntegerNumber,
       LanugageV4::g_UnsignedIntegerReg,
       {{"accept", "1234567"}, {"reject", "+1"}}},
      {"IsUnsignedFloatNumber",
       &CStringUtil::IsUnsignedFloatNumber,
       LanugageV4::g_UnsignedFloatReg,
       {{"accept", "3.14159"}, {"reject", "3."}}},
      {"IsOXNumber",
       &CStringUtil::IsOXNumber,
       OXNumberPattern(),
       {{"accept", "0x1F2e"}, {"reject", "0x"}}},
      {"IsOXNumberWithOutOX",
       &CStringUtil::IsOXNumberWithOutOX,
       LanugageV4::g_OXNumberWithOutOXReg,
       {{"accept", "DEADbeef"}, {"reject", "xyz"}}},
      {"IsEmpty",
       &CStringUtil::IsEmpty,
       LanugageV4::g_EmptyReg,
       {{"accept", "   \t"}, {"reject", " a "}, {"accept256", std::string(256, ' ')}}},
      {"trimEmpty",
       &TrimEmpty,
       LanugageV4::g_emptyReg,
       {{"accept", "a b"},
        {"reject", "? value ?"},
        {"accept256", "a" + std::string(254, ' ') + "b"}}},
  };
}

void Hand(benchmark::State& state, bool (*hand)(const std::string&), const std::string& text) {
  const uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(hand(text));
  }
  bench::ReportAllocationsPerCall(state, start);
  state.SetLabel("target 0 allocs, faster than base_regex");
}

void Regex(benchmark::State& state, const std::regex* pattern, const std::string& text) {
  const uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::regex_match(text, *pattern));
  }
  bench::ReportAllocationsPerCall(state, start);
}

// "accept" and "reject" name the recogniser's answer, so for trimEmpty the pattern
// itself answers the opposite.
const bool kRegistered = [] {
  for (const Subject& s : Subjects()) {
    for (const auto& [label, text] : s.inputs) {
      const std::string prefix = std::string("Literals/") + s.name + "/" + label;
      benchmark::RegisterBenchmark((prefix + "/lib").c_str(), Hand, s.hand, text);
      benchmark::RegisterBenchmark((prefix + "/base_regex").c_str(), Regex, &s.pattern, text);
    }
  }
  return true;
}();

}  // namespace
