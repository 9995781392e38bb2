// Descriptions of several MiB whose answer is known from their first pieces: the
// analysis may need at most four times the description in memory beyond what it keeps
// (its items, its copy of the text, the logged record). The bytes are counted by the
// replaced allocation functions, so the verdict does not depend on the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "BasicData.h"
#include "FuncDesObject.h"
#include "Log.h"
#include "LogInfo.h"
#include "ValueDesObject.h"
#include "alloc_failure/counting_new.h"

namespace {

using namespace LanugageV4;

constexpr size_t kMiB = size_t{1} << 20;

struct Measured {
  bool accepted = false;
  std::vector<int32_t> codes;
  size_t items = 0;
  long long extraPeak = 0;  // most bytes live at once beyond those before the call
  long long kept = 0;       // bytes still live after the call: the result and the log
};

void KeepCode(const std::string&, const CCompileLogInfo* record, void* user) {
  static_cast<std::vector<int32_t>*>(user)->push_back(record->GetCode());
}

// The logger and the description object exist before the count starts and live
// until it ends, as a caller would keep them: only the call itself is measured.
template <typename Description, typename Analyze>
Measured Measure(Analyze analyze) {
  Measured m;
  m.codes.reserve(4);
  CLanguageLogger logger("memory", CompileLogLevel::Debug, &KeepCode, &m.codes);
  Description des(1, 1, &logger);
  const long long before = allochook::ResetPeak();
  analyze(des, m);
  m.extraPeak = allochook::PeakBytes() - before;
  m.kept = allochook::LiveBytes() - before;
  return m;
}

Measured AnalyzeValue(DataType type, const std::string& text) {
  return Measure<CValueDesObject>([&](CValueDesObject& des, Measured& m) {
    m.accepted = des.Analyze(type, text);
    m.items = des.GetData().size();
  });
}

Measured AnalyzeFunction(const std::vector<DataType>& types, const std::string& text) {
  return Measure<CFuncDesObject>([&](CFuncDesObject& des, Measured& m) {
    m.accepted = des.Analyze(types, text);
    m.items = des.GetParamList().size();
  });
}

std::string Repeat(const std::string& unit, size_t bytes) {
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  return text;
}

struct Case {
  const char* name;
  std::function<std::string()> input;
  std::function<Measured(const std::string&)> run;
  bool accepted;
  std::vector<int32_t> codes;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class MemoryBound : public ::testing::TestWithParam<Case> {};

TEST_P(MemoryBound, NeedsAtMostFourTimesItsInputBeyondItsResult) {
  const Case& c = GetParam();
  const std::string text = c.input();
  const Measured m = c.run(text);
  EXPECT_EQ(m.accepted, c.accepted);
  EXPECT_EQ(m.codes, c.codes);
  const long long input = static_cast<long long>(text.size());
  EXPECT_LE(m.extraPeak - m.kept, 4 * input)
      << "peak " << m.extraPeak << " bytes, kept " << m.kept << ", input " << input;
}

const std::vector<DataType> kOneInt32{DataType::Int32};

INSTANTIATE_TEST_SUITE_P(
    LargeDescriptions, MemoryBound,
    ::testing::Values(
        // Millions of separators against one declared parameter: the count decides.
        Case{"FunctionOfOnlySeparators",
             [] { return std::string(4 * kMiB, ';'); },
             [](const std::string& t) { return AnalyzeFunction(kOneInt32, t); },
             false,
             {3038}},
        // The first item of each decides: one fault, found before the rest is cut.
        Case{"EnumerationOfOnlyCommas",
             [] { return "{" + std::string(4 * kMiB, ',') + "}"; },
             [](const std::string& t) { return AnalyzeValue(DataType::Int32, t); },
             false,
             {3043}},
        Case{"EnumerationOfOnlyEqualSigns",
             [] { return "{" + std::string(4 * kMiB, '=') + "}"; },
             [](const std::string& t) { return AnalyzeValue(DataType::Int32, t); },
             false,
             {3037}},
        Case{"AliasedItemOfManyParts",
             [] { return "{a = 1 = " + Repeat("2 = ", 4 * kMiB) + "}"; },
             [](const std::string& t) { return AnalyzeValue(DataType::Int32, t); },
             false,
             {3037}},
        // Accepted descriptions keep their items: those count as the result.
        Case{"LongPlainEnumeration",
             [] { return "{" + Repeat("1, ", 2 * kMiB) + "2}"; },
             [](const std::string& t) { return AnalyzeValue(DataType::Int32, t); },
             true,
             {}},
        Case{"LongAliasedEnumeration",
             [] {
               std::string text = "{";
               for (size_t i = 0; text.size() < 2 * kMiB; ++i) {
                 text += "a" + std::to_string(i) + " = " + std::to_string(i % 100) + ", ";
               }
               return text + "last = 1}";
             },
             [](const std::string& t) { return AnalyzeValue(DataType::Int32, t); },
             true,
             {}},
        Case{"ManyParameterDescriptions",
             [] { return Repeat("[0, 9);", kMiB) + "[0, 9)"; },
             [](const std::string& t) {
               const size_t count = static_cast<size_t>(std::count(t.begin(), t.end(), ';')) + 1;
               return AnalyzeFunction(std::vector<DataType>(count, DataType::Int32), t);
             },
             true,
             {}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
