// Error-message lookup and logging cost. Each library case has a baseline measured in
// the same run: a first-match scan of the same table for the lookup, and building and
// deleting one record directly for Logout.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CommonMethod.h"
#include "Log.h"
#include "LogInfo.h"

namespace {

using LanugageV4::CCommonMethod;
using LanugageV4::CCompileLogInfo;
using LanugageV4::CLanguageLogger;
using LanugageV4::CompileLogLevel;
using LanugageV4::CompileModule;

// The table as the library answers it, so the baseline scans the same rows.
const std::vector<std::pair<int32_t, std::string>>& Rows() {
  static const auto rows = [] {
    std::vector<std::pair<int32_t, std::string>> out;
    for (int32_t code = 0; code < 10000; ++code) {
      std::string message = CCommonMethod::errorString(code);
      if (!message.empty()) out.emplace_back(code, std::move(message));
    }
    return out;
  }();
  return rows;
}

// Every code once plus a few misses, in a fixed order.
const std::vector<int32_t>& Probes() {
  static const auto probes = [] {
    std::vector<int32_t> out;
    for (const auto& row : Rows()) out.push_back(row.first);
    for (int32_t miss : {0, -1, 3003, 9999}) out.push_back(miss);
    return out;
  }();
  return probes;
}

std::string LinearScan(int32_t code) {
  for (const auto& row : Rows()) {
    if (row.first == code) return row.second;
  }
  return {};
}

void BM_ErrorString(benchmark::State& state) {
  const auto& probes = Probes();
  for (auto _ : state) {
    for (int32_t code : probes) benchmark::DoNotOptimize(CCommonMethod::errorString(code));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_ErrorString);

void BM_ErrorString_LinearScanBaseline(benchmark::State& state) {
  const auto& probes = Probes();
  for (auto _ : state) {
    for (int32_t code : probes) benchmark::DoNotOptimize(LinearScan(code));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_ErrorString_LinearScanBaseline);

void Ignore(const std::string&, const CCompileLogInfo* record, void*) {
  benchmark::DoNotOptimize(record);
}

const std::map<std::string, std::string> kKeywords = {{"name", "speed"}};

void BM_LogoutDelivered(benchmark::State& state) {
  CLanguageLogger logger("bench", CompileLogLevel::Debug, &Ignore, nullptr);
  for (auto _ : state) {
    logger.Logout(CompileLogLevel::Warning, CompileModule::LanguageData, 3036, 2, 7, kKeywords);
  }
}
BENCHMARK(BM_LogoutDelivered);

void BM_LogoutDelivered_DirectRecordBaseline(benchmark::State& state) {
  for (auto _ : state) {
    auto* record = new CCompileLogInfo(CompileLogLevel::Warning, std::string(),
                                       CompileModule::LanguageData, 3036, 2, 7, kKeywords);
    Ignore("bench", record, nullptr);
    delete record;
  }
}
BENCHMARK(BM_LogoutDelivered_DirectRecordBaseline);

void BM_LogoutFiltered(benchmark::State& state) {
  CLanguageLogger logger("bench", CompileLogLevel::Error, &Ignore, nullptr);
  for (auto _ : state) {
    logger.Logout(CompileLogLevel::Warning, CompileModule::LanguageData, 3036, 2, 7, kKeywords);
  }
}
BENCHMARK(BM_LogoutFiltered);

}  // namespace
