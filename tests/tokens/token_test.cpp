/*
 * Checks which fields of a CToken the constructors, setters, ToString and the two ways of copying
 * touch, and how lists of tokens are released. The source value and source row record where a
 * token came from, while the token value and row number can be changed later; most tests make the
 * two differ to see which one is used. Single tokens made with new are held by unique_ptr; in the
 * release tests the lists hold raw pointers, and ReleaseTokens must delete the tokens and empty
 * the list.
 */
#include "Token.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using LanugageV4::CToken;
using LanugageV4::TokenTypeE;

// The expected state of a token not yet renamed or skipped. src stands for both the source value
// and the token value, which are equal at that point.
struct TokenFields {
  std::string src;
  int32_t pos;
  int32_t srcRow;
  int32_t row;
  TokenTypeE type;
  std::string id;
};

// Fits tokens whose value still equals the source value and whose skip flag is clear. A token from
// Copy() after a rename would fail here, so that test compares field by field.
void ExpectFields(const CToken& token, const TokenFields& want) {
  EXPECT_EQ(token.GetSrcValue(), want.src);
  EXPECT_EQ(token.GetTokenValue(), want.src) << "the token value starts as the source value";
  EXPECT_EQ(token.GetPos(), want.pos);
  EXPECT_EQ(token.GetSrcRowNo(), want.srcRow);
  EXPECT_EQ(token.GetRowNo(), want.row);
  EXPECT_EQ(token.GetTokenType(), want.type);
  EXPECT_EQ(token.GetTokenID(), want.id);
  EXPECT_FALSE(token.IsSkip());
}

TEST(TokenConstruction, EveryConstructorFillsItsFields) {
  struct Case {
    const char* name;
    // Makes a new token that the caller owns. A factory lets each row call another constructor
    // overload.
    std::function<CToken*()> make;
    TokenFields want;
  };
  // Fields a constructor does not take are -1, Unset, or the text "-1" for the id. A single row
  // argument fills both rows, 7 and 7; with two of them the source row comes first, 7 and then 9.
  const std::vector<Case> cases = {
      {"none", [] { return new CToken(); }, {"", -1, -1, -1, TokenTypeE::Unset, "-1"}},
      {"src", [] { return new CToken("x"); }, {"x", -1, -1, -1, TokenTypeE::Unset, "-1"}},
      {"src,pos,row",
       [] { return new CToken("x", 5, 7); },
       {"x", 5, 7, 7, TokenTypeE::Unset, "-1"}},
      {"src,pos,srcRow,row",
       [] { return new CToken("x", 5, 7, 9); },
       {"x", 5, 7, 9, TokenTypeE::Unset, "-1"}},
      {"src,pos,row,kind",
       [] { return new CToken("x", 5, 7, TokenTypeE::Identifier); },
       {"x", 5, 7, 7, TokenTypeE::Identifier, "-1"}},
      {"src,pos,srcRow,row,kind",
       [] { return new CToken("x", 5, 7, 9, TokenTypeE::Literal); },
       {"x", 5, 7, 9, TokenTypeE::Literal, "-1"}},
      {"src,pos,srcRow,row,kind,id",
       [] { return new CToken("f", 0, 3, 4, TokenTypeE::Function, "12"); },
       {"f", 0, 3, 4, TokenTypeE::Function, "12"}},
      {"kind outside the named values",
       [] { return new CToken("k", 1, 1, 1, static_cast<TokenTypeE>(3), "7"); },
       {"k", 1, 1, 1, static_cast<TokenTypeE>(3), "7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes ownership at once, so a failed check does not leak the token.
    std::unique_ptr<CToken> token(c.make());
    ExpectFields(*token, c.want);
  }
}

TEST(TokenSetters, ChangeTheirFieldAndLeaveTheSourceAlone) {
  CToken token("x", 5, 7);
  // Starts with both rows at 7, so the later 9 and 7 show that SetRowNo changes one of them.
  token.SetRowNo(9);
  token.SetTokenValue("renamed");
  token.SetTokenID("42");
  token.SetTokenType(TokenTypeE::Identifier);
  token.SetPos(11);

  EXPECT_EQ(token.GetRowNo(), 9);
  EXPECT_EQ(token.GetSrcRowNo(), 7);
  EXPECT_EQ(token.GetTokenValue(), "renamed");
  EXPECT_EQ(token.GetSrcValue(), "x");
  EXPECT_EQ(token.GetTokenID(), "42");
  EXPECT_EQ(token.GetTokenType(), TokenTypeE::Identifier);
  EXPECT_EQ(token.GetPos(), 11);

  EXPECT_FALSE(token.IsSkip());
  // Called twice on purpose: the flag is set, not toggled.
  token.SetSkip();
  token.SetSkip();
  EXPECT_TRUE(token.IsSkip());
}

TEST(TokenToString, PrintsSourceValuePositionAndSourceRow) {
  struct Case {
    std::function<CToken*()> make;
    std::string want;
  };
  // The three leading blanks and the trailing one belong to the format. Numbers print in full down
  // to INT32_MIN, and quotes and non-ASCII text are not escaped.
  const std::vector<Case> cases = {
      {[] { return new CToken(); }, "   Token[srcValue:; pos:-1; rowNo:-1] "},
      {[] { return new CToken("a", 3, 2); }, "   Token[srcValue:a; pos:3; rowNo:2] "},
      // The source row is printed, never the row number.
      {[] { return new CToken("b", 0, 4, 8); }, "   Token[srcValue:b; pos:0; rowNo:4] "},
      {[] { return new CToken("\"s t\"", INT32_MIN, INT32_MAX); },
       "   Token[srcValue:\"s t\"; pos:-2147483648; rowNo:2147483647] "},
      {[] { return new CToken("变量", 12, 1, 1, TokenTypeE::Identifier, "9"); },
       "   Token[srcValue:变量; pos:12; rowNo:1] "},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CToken> token(c.make());
    EXPECT_EQ(token->ToString(), c.want);
  }
}

TEST(TokenToString, IgnoresTheFieldsChangedLater) {
  CToken token("x", 5, 7);
  token.SetRowNo(9);
  token.SetTokenValue("y");
  token.SetTokenID("3");
  token.SetTokenType(TokenTypeE::Literal);
  token.SetSkip();
  EXPECT_EQ(token.ToString(), "   Token[srcValue:x; pos:5; rowNo:7] ");
  EXPECT_EQ(token.GetRowNo(), 9);
  // The position has a setter and is printed, so this change does show, unlike those above.
  token.SetPos(-4);
  EXPECT_EQ(token.ToString(), "   Token[srcValue:x; pos:-4; rowNo:7] ");
}

// Shares one token whose fields all differ from their defaults and whose value and row differ from
// their source counterparts, so a copy that took the wrong field gives a different answer.
class TokenCopies : public ::testing::Test {
 protected:
  // A function token whose value, row and skip flag were changed after construction.
  TokenCopies() : original("fn", 6, 2, 3, TokenTypeE::Function, "12") {
    original.SetTokenValue("f");
    original.SetRowNo(5);
    original.SetSkip();
  }
  CToken original;
};

TEST_F(TokenCopies, CopyConstructorKeepsOnlySourceValuePositionAndRows) {
  const CToken copy(original);
  // The row is the changed 5, not the 3 given at construction, but the value falls back from "f"
  // to the source "fn". Kind, id and skip flag return to their defaults.
  ExpectFields(copy, {"fn", 6, 2, 5, TokenTypeE::Unset, "-1"});
}

TEST_F(TokenCopies, CopyKeepsEverythingButTheSkipFlag) {
  std::unique_ptr<CToken> copy(original.Copy());
  EXPECT_EQ(copy->GetSrcValue(), "fn");
  // The renamed value survives, which is where Copy() differs from the copy constructor, as it
  // does for kind and id.
  EXPECT_EQ(copy->GetTokenValue(), "f");
  EXPECT_EQ(copy->GetPos(), 6);
  EXPECT_EQ(copy->GetSrcRowNo(), 2);
  EXPECT_EQ(copy->GetRowNo(), 5);
  EXPECT_EQ(copy->GetTokenType(), TokenTypeE::Function);
  EXPECT_EQ(copy->GetTokenID(), "12");
  EXPECT_FALSE(copy->IsSkip());
  // Equal because the text is made from the source value, position and source row, and the copy
  // keeps all three.
  EXPECT_EQ(copy->ToString(), original.ToString());
}

TEST_F(TokenCopies, CopiesAreIndependentOfTheOriginal) {
  // Both kinds of copy are changed in turn, and the original must keep its own strings and
  // position.
  std::unique_ptr<CToken> full(original.Copy());
  auto partial = std::make_unique<CToken>(original);
  full->SetTokenValue("g");
  full->SetTokenID("99");
  partial->SetTokenValue("h");
  partial->SetPos(0);
  EXPECT_EQ(original.GetTokenValue(), "f");
  EXPECT_EQ(original.GetTokenID(), "12");
  EXPECT_EQ(original.GetPos(), 6);

  // The original may go first; the copies own their own strings.
  const std::string srcBefore = original.GetSrcValue();
  std::unique_ptr<CToken> survivor(new CToken(original));
  std::unique_ptr<CToken> deep(survivor->Copy());
  // Deletes the token that deep was copied from, so a copy sharing its string would read freed
  // memory in the next check.
  survivor.reset();
  EXPECT_EQ(deep->GetSrcValue(), srcBefore);
}

// Deletion itself is observed by the sanitizer build: a token left behind is a leak, a
// token deleted twice is a double free.
TEST(TokenRelease, DeletesEveryTokenSkipsNullsAndEmptiesTheList) {
  // The null in the middle must not end the release early: the token after it has to be deleted
  // too.
  std::vector<CToken*> tokens = {new CToken("a"), nullptr, new CToken("b", 1, 1)};
  CToken::ReleaseTokens(tokens);
  EXPECT_TRUE(tokens.empty());

  std::vector<CToken*> none;
  CToken::ReleaseTokens(none);
  EXPECT_TRUE(none.empty());

  std::vector<CToken*> onlyNull = {nullptr, nullptr};
  CToken::ReleaseTokens(onlyNull);
  EXPECT_TRUE(onlyNull.empty());
}

TEST(TokenRelease, ListOfListsReleasesEveryInnerList) {
  // Mixes a full list, an empty one, nulls around a token and a single token.
  std::vector<std::vector<CToken*>> lists = {
      {new CToken("a"), new CToken("b")},
      {},
      {nullptr, new CToken("c"), nullptr},
      {new CToken("d", 0, 0, 0, TokenTypeE::Literal, "1")},
  };
  CToken::ReleaseTokens(lists);
  // The outer list itself must be emptied, not just the lists inside it.
  EXPECT_TRUE(lists.empty());

  std::vector<std::vector<CToken*>> empty;
  CToken::ReleaseTokens(empty);
  EXPECT_TRUE(empty.empty());
}

TEST(TokenRelease, ManyTokens) {
  std::vector<CToken*> tokens;
  // A long list, so that a release whose cost or stack depth grew badly with the number of tokens
  // would be noticed.
  for (int i = 0; i < 100000; ++i) tokens.push_back(new CToken(std::to_string(i), i, i));
  CToken::ReleaseTokens(tokens);
  EXPECT_TRUE(tokens.empty());
}

}  // namespace
