#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonMethod.h"
#include "Operator.h"
#include "Token.h"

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

TEST(OperatorsOnLargeTexts, ManyLookupsOfAHugeTextStayCheap) {
  const COperatorData table;
  const std::string text(kBig, '=');
  // 10 000 lookups of an 8 MiB text: a scan of the text per lookup would take minutes.
  size_t found = 0;
  for (int i = 0; i < 10000; ++i) {
    found += table.GetOperatorStartWith(text) != nullptr;
    found += table.GetOperator(text) != nullptr;
    found += CCommonMethod::StrToTRGOperatorCode(text) != 88;
  }
  EXPECT_EQ(found, 0u);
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
