// Runs a scenario once per allocation that its operation makes, with that allocation
// failing: first that one alone, then that one and every later one. The scenario
// builds its objects, runs the operation through Injection::Run, checks that what it
// built is still sound, and deletes it; the harness checks that nothing stays
// allocated afterwards.
#pragma once

#include <gtest/gtest.h>

#include <new>

#include "alloc_failure/counting_new.h"

namespace allocfail {

class Injection {
 public:
  Injection(long long n, bool sticky) : n_(n), sticky_(sticky) {}

  // Runs `op` with the failure armed. True when it completed, false when it let
  // std::bad_alloc out; any other exception goes on to the test.
  template <typename Op>
  bool Run(Op&& op) {
    allochook::FailAt(n_, sticky_);
    try {
      op();
    } catch (const std::bad_alloc&) {
      allochook::Disarm();
      struck_ = true;
      return false;
    } catch (...) {
      allochook::Disarm();
      throw;
    }
    struck_ = struck_ || allochook::Failures() > 0;
    allochook::Disarm();
    return true;
  }

  // Whether the failing allocation was reached in this run.
  bool Struck() const { return struck_; }
  long long N() const { return n_; }

 private:
  long long n_;
  bool sticky_;
  bool struck_ = false;
};

// Runs the scenario once with allocation `n` failing (and every later one when sticky)
// and checks that it left no block behind. False when the scenario or the check failed:
// one report per scenario is enough.
template <typename Scenario>
bool FailAllocation(Scenario& scenario, long long n, bool sticky, bool* struck) {
  const long long live = allochook::LiveBlocks();
  Injection injection(n, sticky);
  scenario(injection);
  if (::testing::Test::HasFatalFailure()) return false;
  EXPECT_EQ(allochook::LiveBlocks(), live) << "blocks left behind when allocation " << n
                                           << (sticky ? " and every later one" : "") << " failed";
  *struck = injection.Struck();
  return !::testing::Test::HasFailure();
}

// Fails each allocation of the operation in turn, up to `limit` runs per mode.
template <typename Scenario>
void ForEveryFailingAllocation(Scenario&& scenario, long long limit = 100000) {
  for (const bool sticky : {false, true}) {
    for (long long n = 1;; ++n) {
      ASSERT_LT(n, limit) << "the operation never finished without a failure";
      bool struck = false;
      if (!FailAllocation(scenario, n, sticky, &struck)) return;
      if (!struck) break;
    }
  }
}

// The same for a scenario too large to fail every allocation: fails the allocations at
// about `points` positions spread over `total`, the count of one undisturbed run.
template <typename Scenario>
void ForSpreadFailingAllocations(Scenario&& scenario, long long total, int points) {
  for (const bool sticky : {false, true}) {
    for (int i = 0; i <= points; ++i) {
      bool struck = false;
      if (!FailAllocation(scenario, 1 + total * i / points, sticky, &struck)) return;
    }
  }
}

// False where the allocation functions of the program are replaced from outside, as
// valgrind replaces them: then no allocation is counted and none can be made to fail.
inline bool FailuresCanBeInjected() {
  const long long before = allochook::Allocations();
  // A call, not a new-expression, so that the compiler may not leave it out.
  ::operator delete(::operator new(1));
  return allochook::Allocations() != before;
}

// Allocations made by one undisturbed call of `op`.
template <typename Op>
long long CountAllocations(Op&& op) {
  const long long before = allochook::Allocations();
  op();
  return allochook::Allocations() - before;
}

}  // namespace allocfail
