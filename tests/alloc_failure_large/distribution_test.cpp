// A distribution of hundreds of megabytes interrupted by a failed allocation: a
// suite of its own, so that it runs alone.
#include <gtest/gtest.h>

#include "alloc_failure/condition_tree.h"
#include "alloc_failure/counting_new.h"

namespace {

using allocfail::Injection;

TEST(LargeTreesUnderFailingAllocations, DistributionOfSixteenTermsFailingHalfway) {
  // 65,536 conjunctions of sixteen names: one failure, half way through the rewrites.
  const int terms = 16;
  const long long half = allocfail::DistributionAllocations(terms) / 2;
  const long long live = allochook::LiveBlocks();
  Injection injection(half, false);
  allocfail::DistributeFailingAt(terms, injection);
  EXPECT_TRUE(injection.Struck());
  EXPECT_EQ(allochook::LiveBlocks(), live);
}

}  // namespace
