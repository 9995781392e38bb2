// Error-message lookup, message composition and logging, each beside a baseline in the
// same run (Diagnostics/<job>/lib against Diagnostics/<job>/base_<name>): building the
// returned text from the message alone (the floor of errorString) and a first-match
// scan of the table; plain concatenation for GenerateMessage; building and deleting one
// record directly for Logout.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CommonMethod.h"
#include "Log.h"
#include "LogInfo.h"
#include "alloc_counter.h"

namespace {

using LanugageV4::CCommonMethod;
using LanugageV4::CCompileLogInfo;
using LanugageV4::CLanguageLogger;
using LanugageV4::CompileLogLevel;
using LanugageV4::CompileModule;

// The table as the library answers it, so the baselines work on the same rows.
const std::vector<std::pair<int32_t, std::string>>& Rows() {
  // Runs once, on the first call, and asks the library for every code from 0 to 9999. An empty
  // message is taken to mean that the code is unknown. The rows end up in ascending order of code
  // and do not change afterwards, so references and views into them stay valid.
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
    // The value -1 lies outside the range that Rows asks for, so it can never be among the rows.
    for (int32_t miss : {0, -1, 3003, 9999}) out.push_back(miss);
    return out;
  }();
  return probes;
}

// Returns a copy, as errorString returns a string of its own. The cost grows with the position of
// the row; an unknown code walks the whole table and gives an empty string.
std::string LinearScan(int32_t code) {
  for (const auto& row : Rows()) {
    if (row.first == code) return row.second;
  }
  return {};
}

void BM_ErrorString(benchmark::State& state) {
  state.SetLabel("target lib <= 1.5x base_textAlone");
  // Fetched before the count and the loop, because the first use builds the table with its 10000
  // lookups.
  const auto& probes = Probes();
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    for (int32_t code : probes) benchmark::DoNotOptimize(CCommonMethod::errorString(code));
  }
  // One iteration is a pass over all the probes, so this counter is per pass, while the item rate
  // below is per probe.
  bench::ReportAllocationsPerCall(state, start);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_ErrorString)->Name("Diagnostics/errorString/lib");

// The message of each probe looked up beforehand: only the returned text is built.
void BM_ErrorStringTextAlone(benchmark::State& state) {
  // The views point into the strings held by Rows, so the loop does no lookup and copies only the
  // text. A probe without a row keeps an empty view.
  std::vector<std::string_view> messages;
  for (int32_t code : Probes()) {
    std::string_view message;
    for (const auto& row : Rows()) {
      if (row.first == code) message = row.second;
    }
    messages.push_back(message);
  }
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    // The explicit string makes the copy that is being measured; passing the view alone would copy
    // no characters.
    for (std::string_view message : messages) benchmark::DoNotOptimize(std::string(message));
  }
  bench::ReportAllocationsPerCall(state, start);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(messages.size()));
}
BENCHMARK(BM_ErrorStringTextAlone)->Name("Diagnostics/errorString/base_textAlone");

void BM_ErrorStringLinearScan(benchmark::State& state) {
  const auto& probes = Probes();
  for (auto _ : state) {
    for (int32_t code : probes) benchmark::DoNotOptimize(LinearScan(code));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(probes.size()));
}
BENCHMARK(BM_ErrorStringLinearScan)->Name("Diagnostics/errorString/base_linearScan");

void BM_GenerateMessage(benchmark::State& state) {
  // Looked up once before the count starts, so the loop measures only the joining of the two
  // texts.
  const std::string message = CCommonMethod::errorString(3036);
  const std::string detail = "speed_limit";
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(CCommonMethod::GenerateMessage(message, detail));
  bench::ReportAllocationsPerCall(state, start);
}
BENCHMARK(BM_GenerateMessage)->Name("Diagnostics/GenerateMessage/lib");

void BM_GenerateMessageConcat(benchmark::State& state) {
  const std::string message = CCommonMethod::errorString(3036);
  const std::string detail = "speed_limit";
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    std::string out;
    // Reserving the full length keeps the three appends from growing the string again. The detail
    // has 11 characters, so a message of 20 needs 20 + 1 + 11 = 32.
    out.reserve(message.size() + 1 + detail.size());
    out += message;
    out += ' ';
    out += detail;
    benchmark::DoNotOptimize(out);
  }
  bench::ReportAllocationsPerCall(state, start);
}
BENCHMARK(BM_GenerateMessageConcat)->Name("Diagnostics/GenerateMessage/base_concat");

// Stands in for a receiver of log records: it only keeps the compiler from dropping the record. It
// does not take ownership, and the direct baseline deletes its record after the call.
void Ignore(const std::string&, const CCompileLogInfo* record, void*) {
  benchmark::DoNotOptimize(record);
}

// Built once at startup, so the loops do not pay for building the map itself.
const std::map<std::string, std::string> kKeywords = {{"name", "speed"}};

void BM_LogoutDelivered(benchmark::State& state) {
  CLanguageLogger logger("bench", CompileLogLevel::Debug, &Ignore, nullptr);
  for (auto _ : state) {
    logger.Logout(CompileLogLevel::Warning, CompileModule::LanguageData, 3036, 2, 7, kKeywords);
  }
}
BENCHMARK(BM_LogoutDelivered)->Name("Diagnostics/Logout/delivered/lib");

void BM_LogoutDeliveredDirect(benchmark::State& state) {
  for (auto _ : state) {
    // The record gets the same level, module, numbers and keywords as the Logout call, and an
    // empty text, so the difference between the rows is what the logger adds around it.
    auto* record = new CCompileLogInfo(CompileLogLevel::Warning, std::string(),
                                       CompileModule::LanguageData, 3036, 2, 7, kKeywords);
    Ignore("bench", record, nullptr);
    delete record;
  }
}
BENCHMARK(BM_LogoutDeliveredDirect)->Name("Diagnostics/Logout/delivered/base_directRecord");

void BM_LogoutFiltered(benchmark::State& state) {
  // Differs from BM_LogoutDelivered only in the level of the logger: the same Warning now meets a
  // logger set to Error, so the row shows the cost of a call that is dropped.
  CLanguageLogger logger("bench", CompileLogLevel::Error, &Ignore, nullptr);
  for (auto _ : state) {
    logger.Logout(CompileLogLevel::Warning, CompileModule::LanguageData, 3036, 2, 7, kKeywords);
  }
}
BENCHMARK(BM_LogoutFiltered)->Name("Diagnostics/Logout/filtered/lib");

}  // namespace
