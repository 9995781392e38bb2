#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string_view>

#include "diagnostics/ErrorTable_p.h"
#include "diagnostics/ExpectedErrorTable.h"

namespace {

namespace diag = LanugageV4::diag;
using diagnostics_expected::kErrorTable;

// The row order is not visible through the public lookup, so it is pinned here.
TEST(ErrorTable, RowsInTableOrder) {
  ASSERT_EQ(diag::ErrorRowCount(), std::size(kErrorTable));
  const diag::ErrorRow* rows = diag::ErrorRows();
  for (size_t i = 0; i < diag::ErrorRowCount(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(rows[i].code, kErrorTable[i].code);
    EXPECT_EQ(rows[i].message, kErrorTable[i].message);
  }
}

// The indexed lookup must return what a first-match scan of the rows returns.
TEST(ErrorTable, IndexedLookupEqualsLinearScan) {
  const auto scan = [](int32_t code) -> std::string_view {
    for (size_t i = 0; i < diag::ErrorRowCount(); ++i) {
      if (diag::ErrorRows()[i].code == code) return diag::ErrorRows()[i].message;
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
  EXPECT_EQ(diag::ErrorMessageOf(3000).data(), diag::ErrorRows()[0].message.data());
}

}  // namespace
