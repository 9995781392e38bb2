// Operator lookups and TRG codes, each beside a baseline run in the same process:
//   exact lookup   vs a hash map from spelling to operator,
//   prefix lookup  vs the same scan with an inline prefix compare,
//   TRG code       vs a chain of string comparisons in list order,
//   table build    vs constructing the 22 operators directly (no line parsing).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CommonMethod.h"
#include "Operator.h"

namespace {

using LanugageV4::CCommonMethod;
using LanugageV4::COperator;
using LanugageV4::COperatorData;

// Every spelling once plus a few misses, so a run averages over the table.
std::vector<std::string> Probes() {
  std::vector<std::string> probes;
  const COperatorData table;
  for (const COperator* op : table.GetOperators()) probes.push_back(op->GetName());
  for (const char* miss : {"a", "x1", "", " +", "==="}) probes.emplace_back(miss);
  return probes;
}

void BM_Operators_GetOperator(benchmark::State& state) {
  const COperatorData table;
  const auto probes = Probes();
  for (auto _ : state) {
    for (const auto& p : probes) benchmark::DoNotOptimize(table.GetOperator(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_Operators_GetOperator);

void BM_Operators_GetOperatorBaselineHashMap(benchmark::State& state) {
  const COperatorData table;
  std::unordered_map<std::string, COperator*> byName;
  for (COperator* op : table.GetOperators()) byName.emplace(op->GetName(), op);
  const auto probes = Probes();
  for (auto _ : state) {
    for (const auto& p : probes) {
      auto it = byName.find(p);
      benchmark::DoNotOptimize(it == byName.end() ? nullptr : it->second);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_Operators_GetOperatorBaselineHashMap);

std::vector<std::string> Prefixes() {
  return {"=", "<", ">", "!", "", "|", "&", "+", "/", ")", "a"};
}

void BM_Operators_GetOperatorStartWith(benchmark::State& state) {
  const COperatorData table;
  const auto prefixes = Prefixes();
  for (auto _ : state) {
    for (const auto& p : prefixes) benchmark::DoNotOptimize(table.GetOperatorStartWith(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(prefixes.size()));
}
BENCHMARK(BM_Operators_GetOperatorStartWith);

void BM_Operators_GetOperatorStartWithBaselineInlineCompare(benchmark::State& state) {
  const COperatorData table;
  const auto& ops = table.GetOperators();
  const auto prefixes = Prefixes();
  for (auto _ : state) {
    for (const auto& p : prefixes) {
      COperator* found = nullptr;
      for (COperator* op : ops) {
        if (op->GetName().compare(0, p.size(), p) == 0) {
          found = op;
          break;
        }
      }
      benchmark::DoNotOptimize(found);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(prefixes.size()));
}
BENCHMARK(BM_Operators_GetOperatorStartWithBaselineInlineCompare);

void BM_Operators_StrToTRGOperatorCode(benchmark::State& state) {
  const auto probes = Probes();
  for (auto _ : state) {
    for (const auto& p : probes) benchmark::DoNotOptimize(CCommonMethod::StrToTRGOperatorCode(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_Operators_StrToTRGOperatorCode);

// The straightforward form: compare with each spelling in turn.
int32_t TrgCodeByComparisons(const std::string& s) {
  static const std::vector<std::pair<std::string, int32_t>> codes = {
      {"@", 65},  {":", 66},  {"&&", 67}, {";", 68}, {"=", 69}, {"==", 70}, {"||", 71},
      {"!=", 72}, {">=", 73}, {"<=", 74}, {"<", 75}, {">", 76}, {"(", 77},  {")", 78},
      {"\"", 79}, {"!", 82},  {"?", 83},  {"+", 84}, {"-", 85}, {"*", 86},  {"/", 87}};
  for (const auto& [spelling, code] : codes) {
    if (s == spelling) return code;
  }
  return 88;
}

void BM_Operators_StrToTRGOperatorCodeBaselineComparisons(benchmark::State& state) {
  const auto probes = Probes();
  for (auto _ : state) {
    for (const auto& p : probes) benchmark::DoNotOptimize(TrgCodeByComparisons(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_Operators_StrToTRGOperatorCodeBaselineComparisons);

void BM_Operators_TableBuild(benchmark::State& state) {
  for (auto _ : state) {
    COperatorData table;
    benchmark::DoNotOptimize(table.GetOperators().data());
  }
}
BENCHMARK(BM_Operators_TableBuild);

void BM_Operators_TableBuildBaselineDirect(benchmark::State& state) {
  const COperatorData reference;
  struct Row {
    std::string name;
    uint8_t code, mesh;
    int8_t priority;
    bool condition;
  };
  std::vector<Row> rows;
  for (const COperator* op : reference.GetOperators()) {
    rows.push_back({op->GetName(), op->GetCodeValue(), op->GetMeshNum(), op->GetPriority(),
                    op->IsCondition()});
  }
  for (auto _ : state) {
    std::vector<COperator*> ops;
    ops.reserve(rows.size());
    for (const auto& r : rows)
      ops.push_back(new COperator(r.name, r.code, r.priority, r.condition, r.mesh));
    benchmark::DoNotOptimize(ops.data());
    for (COperator* op : ops) delete op;
  }
}
BENCHMARK(BM_Operators_TableBuildBaselineDirect);

}  // namespace
