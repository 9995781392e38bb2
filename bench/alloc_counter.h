// Counts the allocations the benchmarked code makes, so a row can report how many
// allocations one call costs next to its time.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// Number of calls of the global operator new (all forms) made by this thread so far.
std::uint64_t AllocationCount();

// Reports the allocations made since `start` per iteration as the counter
// "allocs/call". Call it after the timing loop.
void ReportAllocationsPerCall(benchmark::State& state, std::uint64_t start);

}  // namespace bench
