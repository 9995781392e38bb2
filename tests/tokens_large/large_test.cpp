#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "Operator.h"
#include "Token.h"
#include "support/allocation_hook.h"
#include "support/timing.h"

namespace {

using LanugageV4::CCommonMethod;
using LanugageV4::COperator;
using LanugageV4::COperatorData;
using LanugageV4::CToken;

constexpr size_t kBig = 8u << 20;  // 8 MiB

// Texts that begin like operators but run on for megabytes: a lookup must not walk them
// once per operator, a classification must not walk them at all.
std::vector<std::string> BigTexts() {
  return {std::string(kBig, '='), "==" + std::string(kBig, ' '), std::string(kBig, '!'),
          "<" + std::string(kBig, '='), std::string(kBig, '\0')};
}

TEST(OperatorsOnLargeTexts, LookupsMissAndCodesAreUnknown) {
  const COperatorData table;
  for (const auto& text : BigTexts()) {
    EXPECT_EQ(table.GetOperator(text), nullptr);
    EXPECT_EQ(table.GetOperatorStartWith(text), nullptr);
    EXPECT_EQ(CCommonMethod::StrToTRGOperatorCode(text), 88);
    EXPECT_FALSE(COperator::IsBinaryOperator(text));
    EXPECT_FALSE(COperator::IsRelationalOperator(text));
  }
}

// 10 000 lookups of each text: what they allocate, and the CPU time they take.
struct LookupCost {
  size_t found = 0;
  std::uint64_t bytes = 0;
  double milliseconds = 0;
};

LookupCost Lookups(const COperatorData& table, const std::string& text) {
  LookupCost cost;
  const std::uint64_t before = testsupport::AllocatedBytes();
  const double start = testsupport::ThreadMilliseconds();
  for (int i = 0; i < 10000; ++i) {
    cost.found += table.GetOperatorStartWith(text) != nullptr;
    cost.found += table.GetOperator(text) != nullptr;
    cost.found += CCommonMethod::StrToTRGOperatorCode(text) != 88;
  }
  cost.milliseconds = testsupport::ThreadMilliseconds() - start;
  cost.bytes = testsupport::AllocatedBytes() - before;
  return cost;
}

// A lookup looks at the few bytes an operator can have: a copy or a scan of the text
// per lookup would cost thousands of times more on 8 MiB than on 64 bytes.
TEST(OperatorsOnLargeTexts, ManyLookupsOfAHugeTextStayCheap) {
  const COperatorData table;
  const std::string huge(kBig, '=');
  const std::string shortText(64, '=');
  std::vector<double> hugeTimes, shortTimes;
  for (int round = 0; round < 3; ++round) {
    const LookupCost onShort = Lookups(table, shortText);
    const LookupCost onHuge = Lookups(table, huge);
    EXPECT_EQ(onHuge.found, 0u);
    EXPECT_EQ(onShort.found, 0u);
    // Nothing in proportion to the text: at most a few short strings per lookup.
    EXPECT_LE(onHuge.bytes, onShort.bytes + 30000u * 64) << onShort.bytes;
    shortTimes.push_back(onShort.milliseconds);
    hugeTimes.push_back(onHuge.milliseconds);
  }
  const double shortMs = std::max(testsupport::Median(shortTimes), 1.0);
  EXPECT_LT(testsupport::Median(hugeTimes), 50 * shortMs)
      << testsupport::Median(hugeTimes) << " ms on 8 MiB, " << testsupport::Median(shortTimes)
      << " ms on 64 bytes";
}

TEST(TokensOnLargeTexts, PrintAndCopyAHugeSourceValue) {
  const std::string src(kBig, 'x');
  CToken token(src, 1, 2);
  token.SetTokenValue(src + "y");
  const std::string printed = token.ToString();
  EXPECT_EQ(printed.size(),
            src.size() + std::string("   Token[srcValue:; pos:1; rowNo:2] ").size());
  EXPECT_EQ(printed.compare(0, 18, "   Token[srcValue:"), 0);
  CToken* copy = token.Copy();
  EXPECT_EQ(copy->GetTokenValue().size(), kBig + 1);
  delete copy;
}

TEST(TokensOnLargeTexts, ReleaseAMillionTokensInManyLists) {
  std::vector<std::vector<CToken*>> lists(1000);
  for (auto& list : lists) {
    for (int i = 0; i < 1000; ++i) list.push_back(i % 7 == 0 ? nullptr : new CToken("t", i, i));
  }
  CToken::ReleaseTokens(lists);
  EXPECT_TRUE(lists.empty());
}

}  // namespace
