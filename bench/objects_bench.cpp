// The library's objects made and deleted one at a time, as a caller makes them: a token
// (Objects/token), a value holding a number (Objects/number) and a node over its own
// token (Objects/node, two objects per call). Each sits next to the allocation every
// handle pays because callers allocate it with the global new (base_handle: a block of
// one pointer, made and deleted). The target: at most one allocation per object on
// average, which would leave the private part nothing of its own.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "BasicData.h"
#include "SyntaxTreeNode.h"
#include "Token.h"
#include "alloc_counter.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CSyntaxTreeNode;
using LanugageV4::CToken;

const std::string kName = "speed";  // short enough to sit inside the token's strings

template <typename Make>
void MakeAndDelete(benchmark::State& state, Make make, int objectsPerCall) {
  const uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    auto* object = make();
    benchmark::DoNotOptimize(object);
    delete object;
  }
  bench::ReportAllocationsPerCall(state, start);
  state.counters["allocs/object"] = state.counters["allocs/call"] / objectsPerCall;
  state.SetLabel("target allocs/object <= 1");
}

struct Handle {
  void* d = nullptr;
};

struct TwoHandles {
  Handle* inner = new Handle();
  ~TwoHandles() { delete inner; }
};

void BaseHandle(benchmark::State& state) {
  MakeAndDelete(
      state, [] { return new Handle(); }, 1);
  state.SetLabel("");
}

const bool kObjectRows = [] {
  benchmark::RegisterBenchmark("Objects/token/lib", [](benchmark::State& state) {
    MakeAndDelete(
        state, [] { return new CToken(kName, 1, 1); }, 1);
  });
  benchmark::RegisterBenchmark("Objects/token/base_handle", BaseHandle);
  benchmark::RegisterBenchmark("Objects/number/lib", [](benchmark::State& state) {
    MakeAndDelete(
        state, [] { return new CBasicData(42); }, 1);
  });
  benchmark::RegisterBenchmark("Objects/number/base_handle", BaseHandle);
  benchmark::RegisterBenchmark("Objects/node/lib", [](benchmark::State& state) {
    MakeAndDelete(
        state, [] { return new CSyntaxTreeNode(new CToken(kName, 1, 1)); }, 2);
  });
  benchmark::RegisterBenchmark("Objects/node/base_handle", [](benchmark::State& state) {
    // Two handles, as the node row makes.
    MakeAndDelete(
        state, [] { return new TwoHandles(); }, 2);
    state.SetLabel("");
  });
  return true;
}();

}  // namespace
