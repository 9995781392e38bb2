// Operator lookups, TRG codes and table construction, each beside a baseline run in the
// same process (Operators/<job>/lib against Operators/<job>/base_<name>):
//   exact lookup   vs a hash map from spelling to operator,
//   prefix lookup  vs a hash map from every prefix to its first operator, and the scan,
//   TRG code       vs a chain of string comparisons in list order,
//   classification vs the string comparisons with each spelling of its class,
//   table build    vs constructing the 22 operators directly from their attributes, for
//                  the table and for a visitor (which builds none: its row shows what a
//                  visitor costs beside a table).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CommonMethod.h"
#include "Operator.h"
#include "SyntaxTreeVistor.h"
#include "alloc_counter.h"

namespace {

using LanugageV4::CCommonMethod;
using LanugageV4::COperator;
using LanugageV4::COperatorData;
using LanugageV4::CSyntaxTreeVistor;

// Every spelling once plus a few misses, so a run averages over the table.
std::vector<std::string> Probes() {
  // The names are copied into strings because the table is destroyed when the function returns.
  std::vector<std::string> probes;
  const COperatorData table;
  for (const COperator* op : table.GetOperators()) probes.push_back(op->GetName());
  // The misses fail in different ways: letters that start no operator, an empty string, an
  // operator behind a blank, and a spelling that runs one character past "==".
  for (const char* miss : {"a", "x1", "", " +", "==="}) probes.emplace_back(miss);
  return probes;
}

// One iteration looks up every probe, so the reported time is for the whole set. The items count
// turns it into a rate per lookup, which can be compared with the hash map row.
void BM_GetOperator(benchmark::State& state) {
  state.SetLabel("target lib <= 1x base_unorderedMap");
  const COperatorData table;
  const auto probes = Probes();
  for (auto _ : state) {
    for (const auto& p : probes) benchmark::DoNotOptimize(table.GetOperator(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_GetOperator)->Name("Operators/GetOperator/lib");

void BM_GetOperatorHashMap(benchmark::State& state) {
  const COperatorData table;
  // The map holds the pointers the table hands out, so the table has to stay in scope for as long
  // as the map is used. Building both before the loop leaves only the lookups in the measurement.
  std::unordered_map<std::string, COperator*> byName;
  for (COperator* op : table.GetOperators()) byName.emplace(op->GetName(), op);
  const auto probes = Probes();
  for (auto _ : state) {
    for (const auto& p : probes) {
      // find is used rather than the index operator, which would insert an entry for every miss
      // and let the map grow while it is being timed.
      auto it = byName.find(p);
      benchmark::DoNotOptimize(it == byName.end() ? nullptr : it->second);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_GetOperatorHashMap)->Name("Operators/GetOperator/base_unorderedMap");

// The mix covers characters that begin several operators, full spellings, the empty prefix, which
// every name starts with, and "|x", which starts like an operator and then departs from it.
std::vector<std::string> Prefixes() {
  return {"=", "<", ">", "!", "", "|", "&", "+", "/", ")", "a", "==", "<=", "|x"};
}

// Uses the same prefixes as the hash map and scan rows, and like them counts one item per prefix,
// so the three rates are directly comparable.
void BM_GetOperatorStartWith(benchmark::State& state) {
  state.SetLabel("target lib <= 1x base_unorderedMap");
  const COperatorData table;
  const auto prefixes = Prefixes();
  for (auto _ : state) {
    for (const auto& p : prefixes) benchmark::DoNotOptimize(table.GetOperatorStartWith(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(prefixes.size()));
}
BENCHMARK(BM_GetOperatorStartWith)->Name("Operators/GetOperatorStartWith/lib");

// Every prefix of every spelling mapped to the first operator in table order that has it.
void BM_GetOperatorStartWithHashMap(benchmark::State& state) {
  const COperatorData table;
  std::unordered_map<std::string, COperator*> byPrefix;
  for (COperator* op : table.GetOperators()) {
    // Runs up to and including the full length, so "<=" enters "", "<" and "<=". The empty prefix
    // therefore belongs to the first operator of the table, the same answer the scan gives.
    for (size_t length = 0; length <= op->GetName().size(); ++length) {
      byPrefix.emplace(op->GetName().substr(0, length), op);  // the first one stays
    }
  }
  const auto prefixes = Prefixes();
  for (auto _ : state) {
    for (const auto& p : prefixes) {
      auto it = byPrefix.find(p);
      benchmark::DoNotOptimize(it == byPrefix.end() ? nullptr : it->second);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(prefixes.size()));
}
BENCHMARK(BM_GetOperatorStartWithHashMap)->Name("Operators/GetOperatorStartWith/base_unorderedMap");

// Walks the operators in table order for each prefix and stops at the first match, so its cost
// depends on how far down the list the match lies. A miss visits the whole list.
void BM_GetOperatorStartWithScan(benchmark::State& state) {
  const COperatorData table;
  const auto& ops = table.GetOperators();
  const auto prefixes = Prefixes();
  for (auto _ : state) {
    for (const auto& p : prefixes) {
      COperator* found = nullptr;
      for (COperator* op : ops) {
        // compare cuts the name to at most p.size() characters, so a name shorter than the prefix
        // cannot match: "=" against "==" is unequal. With an empty prefix nothing is compared and
        // the first operator matches.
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
BENCHMARK(BM_GetOperatorStartWithScan)->Name("Operators/GetOperatorStartWith/base_scan");

// The probes include the misses, so the row also times spellings that have no operator behind
// them.
void BM_StrToTRGOperatorCode(benchmark::State& state) {
  const auto probes = Probes();
  for (auto _ : state) {
    for (const auto& p : probes) benchmark::DoNotOptimize(CCommonMethod::StrToTRGOperatorCode(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_StrToTRGOperatorCode)->Name("Operators/StrToTRGOperatorCode/lib");

// The straightforward form: compare with each spelling in turn.
int32_t TrgCodeByComparisons(const std::string& s) {
  // The list is static, so it is built on the first call and later calls pay only for the
  // comparisons. Whole strings are compared, so having "=" ahead of "==" cannot give a wrong
  // match; the order only decides the cost. "@" is found after one comparison and "/" after all
  // 21.
  static const std::vector<std::pair<std::string, int32_t>> codes = {
      {"@", 65},  {":", 66},  {"&&", 67}, {";", 68}, {"=", 69}, {"==", 70}, {"||", 71},
      {"!=", 72}, {">=", 73}, {"<=", 74}, {"<", 75}, {">", 76}, {"(", 77},  {")", 78},
      {"\"", 79}, {"!", 82},  {"?", 83},  {"+", 84}, {"-", 85}, {"*", 86},  {"/", 87}};
  for (const auto& [spelling, code] : codes) {
    if (s == spelling) return code;
  }
  // Any spelling outside the list, including the empty string, ends here after 21 failed
  // comparisons.
  return 88;
}

void BM_StrToTRGOperatorCodeComparisons(benchmark::State& state) {
  const auto probes = Probes();
  for (auto _ : state) {
    for (const auto& p : probes) benchmark::DoNotOptimize(TrgCodeByComparisons(p));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_StrToTRGOperatorCodeComparisons)
    ->Name("Operators/StrToTRGOperatorCode/base_comparisons");

// The five classifications of each probe.
void BM_Classify(benchmark::State& state) {
  state.SetLabel("target lib <= 1x base_comparisons");
  const auto probes = Probes();
  for (auto _ : state) {
    // An item is one probe with all five questions asked, not one call. The comparison row counts
    // the same way, so the two rates can be set side by side.
    for (const auto& p : probes) {
      benchmark::DoNotOptimize(COperator::IsRelationalOperator(p));
      benchmark::DoNotOptimize(COperator::IsArithmeticOperator(p));
      benchmark::DoNotOptimize(COperator::IsLogicOperator(p));
      benchmark::DoNotOptimize(COperator::IsAssignOperator(p));
      benchmark::DoNotOptimize(COperator::IsBinaryOperator(p));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_Classify)->Name("Operators/Classify/lib");

// These four helpers test whole spellings from left to right and stop at the first hit, so "=="
// costs one comparison here and a spelling outside the class costs all six.
bool RelationalByComparisons(const std::string& s) {
  return s == "==" || s == "!=" || s == ">" || s == "<" || s == ">=" || s == "<=";
}
bool ArithmeticByComparisons(const std::string& s) {
  return s == "+" || s == "-" || s == "*" || s == "/";
}
bool LogicByComparisons(const std::string& s) { return s == "||" || s == "&&"; }
bool AssignByComparisons(const std::string& s) { return s == "="; }

void BM_ClassifyComparisons(benchmark::State& state) {
  const auto probes = Probes();
  for (auto _ : state) {
    for (const auto& p : probes) {
      benchmark::DoNotOptimize(RelationalByComparisons(p));
      benchmark::DoNotOptimize(ArithmeticByComparisons(p));
      benchmark::DoNotOptimize(LogicByComparisons(p));
      benchmark::DoNotOptimize(AssignByComparisons(p));
      // The binary class is the union of the other four, asked again from the start rather than
      // put together from the results above, so that it costs what a separate call would. "+"
      // fails the six relational comparisons before the first arithmetic one succeeds.
      benchmark::DoNotOptimize(RelationalByComparisons(p) || ArithmeticByComparisons(p) ||
                               LogicByComparisons(p) || AssignByComparisons(p));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_ClassifyComparisons)->Name("Operators/Classify/base_comparisons");

void BM_TableBuild(benchmark::State& state) {
  state.SetLabel("target lib <= 2x base_direct");
  const COperatorData warm;  // the definition lines are parsed once per process
  // The count starts after the warm table exists, so its allocations are not charged to the loop.
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    // The table lives for one iteration, so its destruction is timed along with its construction,
    // just as the direct row deletes its operators inside the loop.
    COperatorData table;
    benchmark::DoNotOptimize(table.GetOperators().data());
  }
  bench::ReportAllocationsPerCall(state, start);
}
BENCHMARK(BM_TableBuild)->Name("Operators/TableBuild/lib");

void BM_VistorBuild(benchmark::State& state) {
  state.SetLabel("target lib <= 2x base_direct");
  const COperatorData warm;
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    // The visitor is also made and destroyed within the iteration. Passing its address to
    // DoNotOptimize keeps the compiler from dropping an object nobody reads.
    CSyntaxTreeVistor vistor;
    benchmark::DoNotOptimize(&vistor);
  }
  bench::ReportAllocationsPerCall(state, start);
}
BENCHMARK(BM_VistorBuild)->Name("Operators/VistorBuild/lib");

// The 22 operators built from their attributes, in a list sized once.
void TimeDirectBuild(benchmark::State& state) {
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
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    std::vector<COperator*> ops;
    // Sizing the list up front leaves one allocation for it, so the rest of the count comes from
    // the operators themselves.
    ops.reserve(rows.size());
    for (const auto& r : rows) {
      // The constructor takes its arguments in a different order from the fields of Row: priority
      // and condition come before mesh. The small integer types and bool convert into each other
      // silently, so a swap here would compile and build different operators.
      ops.push_back(new COperator(r.name, r.code, r.priority, r.condition, r.mesh));
    }
    benchmark::DoNotOptimize(ops.data());
    // The list holds plain pointers and frees nothing by itself, so every operator is deleted
    // before the vector goes out of scope.
    for (COperator* op : ops) delete op;
  }
  bench::ReportAllocationsPerCall(state, start);
}

// The same baseline is registered under two names, so that the table row and the visitor row each
// have a partner within their own job.
void BM_TableBuildDirect(benchmark::State& state) { TimeDirectBuild(state); }
BENCHMARK(BM_TableBuildDirect)->Name("Operators/TableBuild/base_direct");

void BM_VistorBuildDirect(benchmark::State& state) { TimeDirectBuild(state); }
BENCHMARK(BM_VistorBuildDirect)->Name("Operators/VistorBuild/base_direct");

}  // namespace
