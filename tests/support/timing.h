// Test support: timing for the large-input suites, which compare the cost of an
// operation at two input sizes to show it grows linearly.
#pragma once

#include <algorithm>
#include <chrono>

namespace testsupport {

// The fastest of `rounds` runs of `op`, in milliseconds; *allHeld tells whether every
// run returned true.
template <typename Op>
double BestMilliseconds(Op&& op, bool* allHeld, int rounds = 3) {
  double best = 1e300;
  *allHeld = true;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    const bool held = op();
    const auto stop = std::chrono::steady_clock::now();
    *allHeld = *allHeld && held;
    best = std::min(best, std::chrono::duration<double, std::milli>(stop - start).count());
  }
  return best;
}

}  // namespace testsupport
