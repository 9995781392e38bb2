#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string_view>

#include "ErrorCodes.h"
#include "diagnostics/ErrorTable_p.h"

namespace {

namespace diag = LanugageV4::diag;

// The indexed lookup must return what a first-match scan of the rows returns.
TEST(ErrorTable, IndexedLookupEqualsLinearScan) {
  const auto scan = [](int32_t code) -> std::string_view {
    for (const LanugageV4::ErrorCodeEntry& row : LanugageV4::ErrorCode::kAll) {
      if (row.code == code) return row.message;
    }
    return {};
  };
  for (int32_t code = -10; code <= 7000; ++code) {
    ASSERT_EQ(diag::ErrorMessageOf(code), scan(code)) << code;
  }
  for (int32_t code : {INT_MIN, INT_MIN + 1, INT_MAX - 1, INT_MAX}) {
    EXPECT_EQ(diag::ErrorMessageOf(code), scan(code)) << code;
  }
  // A sweep across the whole range of the type: far codes must miss, not wrap into the band.
  for (int64_t code = INT_MIN; code <= INT_MAX; code += 65521) {
    ASSERT_EQ(diag::ErrorMessageOf(static_cast<int32_t>(code)), scan(static_cast<int32_t>(code)))
        << code;
  }
  // Messages are views into static storage: the same row gives the same bytes.
  EXPECT_EQ(diag::ErrorMessageOf(3000).data(), LanugageV4::ErrorCode::kAll[0].message.data());
}

}  // namespace
