// Test support for the large-input suites: verdicts on how an operation's cost grows
// from a small input to a large one, made robust against a loaded or small machine.
//
// Two measures are taken, each of the operation at both sizes:
// - the bytes it allocates (counted by the hook of support/allocation_hook.h, which one
//   source of the suite includes): exact, the same on every machine;
// - its CPU time, on the thread's own clock, so time spent waiting for a core does not
//   count. Its growth is judged by the clock alone, and also against a plain linear
//   pass over the same bytes (a copy and a compare) measured in the same round: what
//   slows both alike (a cache that holds the small input and not the large one, a
//   slower core, a neighbour sharing the memory bus) cancels out of that second ratio.
//   The smaller of the two counts. Each attempt keeps the median of several interleaved
//   rounds after one to warm up, and a time verdict must fail in three attempts in a
//   row; linear code stays near 1, code quadratic in its input near the size ratio.
#pragma once

#include <gtest/gtest.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// Bytes requested through the global operator new by this thread so far (defined by
// support/allocation_hook.h).
std::uint64_t AllocatedBytes();

// CPU time of the calling thread, in milliseconds.
inline double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The reference for linear cost: copy the bytes into a new block, then compare the
// copy with them. Like the operations measured, it allocates and streams through its
// input, so it feels the caches and the allocator as they do.
inline double LinearPassMilliseconds(const std::string& bytes) {
  const double start = ThreadMilliseconds();
  const std::string copy = bytes;
  volatile int sink = std::memcmp(copy.data(), bytes.data(), bytes.size());
  (void)sink;
  return ThreadMilliseconds() - start;
}

// Keeps freed memory in the process and serves blocks up to 32 MiB from the heap, so
// that a round does not pay for fresh pages where the round before it did not.
inline void KeepMemory() {
  static const bool kept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    return true;
  }();
  (void)kept;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct GrowthLimits {
  // How much more than the size ratio the allocated bytes may grow (vectors and
  // strings that double their capacity allocate up to about twice what they hold).
  double allocationSlack = 3.0;
  // How much faster than the linear pass the CPU time may grow. Linear code stays near
  // 1 and code quadratic in the input grows by the size ratio (8 for 8x the bytes).
  double timeSlack = 3.0;
  // Below this CPU time (in ms) at the large size the clock says little about growth;
  // only the answers and the allocations count then.
  double minimumMilliseconds = 2.0;
  int rounds = 5;    // measured rounds per attempt; the median counts
  int attempts = 3;  // a time verdict must fail this many times in a row
};

// Runs `op` (which returns whether its answer was right) on `small` and on `large`;
// succeeds when every answer was right and neither the allocated bytes nor the CPU
// time grew faster than linearly in the input's length, within the limits.
template <typename Op>
::testing::AssertionResult GrowsLinearly(Op&& op, const std::string& small,
                                         const std::string& large,
                                         const GrowthLimits& limits = GrowthLimits()) {
  const double sizeRatio = static_cast<double>(large.size()) / static_cast<double>(small.size());
  bool right = true;
  const auto run = [&](const std::string& input) {
    const std::uint64_t before = AllocatedBytes();
    const double start = ThreadMilliseconds();
    right = op(input) && right;
    const double stop = ThreadMilliseconds();
    return std::make_pair(stop - start, AllocatedBytes() - before);
  };
  KeepMemory();

  std::ostringstream report;
  for (int attempt = 1; attempt <= limits.attempts; ++attempt) {
    std::vector<double> opSmall, opLarge, baseSmall, baseLarge;
    std::uint64_t bytesSmall = 0, bytesLarge = 0;
    for (int round = -1; round < limits.rounds; ++round) {  // round -1 warms up
      baseSmall.push_back(LinearPassMilliseconds(small));
      const auto s = run(small);
      baseLarge.push_back(LinearPassMilliseconds(large));
      const auto l = run(large);
      if (round >= 0) {
        opSmall.push_back(s.first);
        opLarge.push_back(l.first);
      } else {
        baseSmall.clear();
        baseLarge.clear();
      }
      bytesSmall = s.second;
      bytesLarge = l.second;
      if (!right) {
        return ::testing::AssertionFailure()
               << "wrong answer at " << small.size() << " or " << large.size() << " bytes";
      }
    }
    // Allocations do not depend on the machine: one look decides.
    const double allowedBytes =
        limits.allocationSlack * sizeRatio *
        static_cast<double>(std::max<std::uint64_t>(bytesSmall, small.size()));
    if (static_cast<double>(bytesLarge) > allowedBytes) {
      return ::testing::AssertionFailure()
             << "allocated " << bytesSmall << " bytes at " << small.size() << " bytes of input, "
             << bytesLarge << " at " << large.size() << " (more than " << limits.allocationSlack
             << " x " << sizeRatio << " times as many)";
    }
    const double opS = Median(opSmall), opL = Median(opLarge);
    if (opL < limits.minimumMilliseconds) return ::testing::AssertionSuccess();
    const double baseS = std::max(Median(baseSmall), 1e-6),
                 baseL = std::max(Median(baseLarge), 1e-6);
    // Growth beyond linear: by the clock alone, or against the linear pass where that
    // excuses more (an input that fits a cache makes the clock's growth look steep).
    const double growth = std::min((opL / opS) / sizeRatio, (opL / baseL) / (opS / baseS));
    if (std::getenv("LANGUAGE_TEST_GROWTH") != nullptr) {  // to see the margins
      std::fprintf(stderr,
                   "growth %.2f (%.3f / %.3f ms, linear pass %.3f / %.3f ms, bytes %.2fx)\n",
                   growth, opS, opL, baseS, baseL,
                   static_cast<double>(bytesLarge) /
                       static_cast<double>(std::max<std::uint64_t>(bytesSmall, 1)));
    }
    if (growth <= limits.timeSlack) return ::testing::AssertionSuccess();
    report << "\n  attempt " << attempt << ": " << opS << " ms at " << small.size() << " bytes, "
           << opL << " ms at " << large.size() << "; linear pass " << baseS << " ms, then " << baseL
           << " ms; growth beyond linear " << growth << " (limit " << limits.timeSlack << ")";
  }
  return ::testing::AssertionFailure() << "CPU time grew faster than linearly:" << report.str();
}

}  // namespace testsupport
