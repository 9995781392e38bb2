/*
 * Checks how one overload is chosen for a call from a list of candidate functions, and that the
 * call can then be bound to it. Each test builds a call node with its arguments and keeps the
 * functions in a separate owner, so candidate lists are plain pointers in whatever order a case
 * needs. A candidate fits when it has as many parameters as the call has arguments and accepts
 * their types. Among those that fit, the closest wins, then the earlier; no fit gives null.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "LanguageObject.h"
#include "SyntaxTreeNode.h"
#include "Token.h"

namespace {

using namespace LanugageV4;

// A call node owning its arguments: literals carry a value, names only a return type.
struct Call {
  CSyntaxTreeNode* node = new CSyntaxTreeNode(new CToken("f"));

  // Returns the call itself so that arguments can be chained in parameter order.
  Call& Literal(const std::string& text, CBasicData* value) {
    node->Add(new CSyntaxTreeNode(new CToken(text), nullptr, value));
    return *this;
  }
  Call& Name(const std::string& text, DataType type) {
    auto* arg = new CSyntaxTreeNode(new CToken(text));
    arg->SetReturnType(type);
    node->Add(arg);
    return *this;
  }
  // A copy of a Call would share node and delete it twice, so the tests use each Call in place.
  ~Call() { delete node; }
};

// The functions share the name f, but the second name is numbered by the size before the
// insertion: F.f0, then F.f1.
CFunction* Make(std::vector<CFunction*>& owned, std::vector<DataType> params) {
  owned.push_back(
      new CFunction("f", "F.f" + std::to_string(owned.size()), 0, DataType::Int8, params, nullptr));
  return owned.back();
}

// Declared first in each test, so it is destroyed last, after the calls and candidate lists that
// used its functions.
struct Functions {
  std::vector<CFunction*> owned;
  ~Functions() {
    for (CFunction* f : owned) delete f;
  }
};

TEST(OverloadChoice, PicksTheFittingCandidateWithTheSmallestDifference) {
  Functions fs;
  CFunction* twoInts = Make(fs.owned, {DataType::Int32, DataType::Int32});
  CFunction* oneInt = Make(fs.owned, {DataType::Int32});
  CFunction* oneInt8 = Make(fs.owned, {DataType::Int8});
  CFunction* oneInt8Again = Make(fs.owned, {DataType::Int8});
  CFunction* oneBool = Make(fs.owned, {DataType::Bool});
  CFunction* none = Make(fs.owned, {});

  struct Case {
    const char* label;
    std::vector<CFunction*> candidates;
    CFunction* chosen;
  };
  Call call;
  // The signed char value makes this argument an Int8: the Int8 overload fits exactly and the
  // Int32 one by widening.
  call.Literal("5", new CBasicData(static_cast<signed char>(5)));
  // In the tie row the function created later stands first, so list position decides and not
  // creation order.
  const Case cases[] = {
      // The difference alone would call twoInts a fit with 0.
      {"a count that differs never fits", {twoInts}, nullptr},
      {"the exact fit beats a widening", {oneInt, oneInt8}, oneInt8},
      {"a tie goes to the earlier", {oneInt8Again, oneInt8}, oneInt8Again},
      {"a widening when nothing fits exactly", {twoInts, oneInt, oneBool}, oneInt},
      {"a type that does not fit", {oneBool, none}, nullptr},
      {"null candidates are skipped", {nullptr, oneInt, nullptr}, oneInt},
      {"no candidates", {}, nullptr},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CCommonMethod::ChooseOverload(call.node, c.candidates), c.chosen) << c.label;
}

TEST(OverloadChoice, JudgesNamesByReturnTypeAndLeavesTheCallAlone) {
  Functions fs;
  CFunction* wide = Make(fs.owned, {DataType::Int64, DataType::Double});
  CFunction* exact = Make(fs.owned, {DataType::Int16, DataType::Double});
  Call call;
  call.Name("speed", DataType::Int16).Literal("1.5", new CBasicData(1.5));
  // Taken before the choice, so the pointer comparison below would show a replaced value.
  const CBasicData* value = call.node->GetChilds()[1]->GetBasicData();

  // The wide candidate comes first, so the exact one can win just by its smaller difference.
  EXPECT_EQ(CCommonMethod::ChooseOverload(call.node, {wide, exact}), exact);
  EXPECT_EQ(call.node->GetReturnType(), DataType::Unknow);
  EXPECT_EQ(call.node->GetChilds()[0]->GetReturnType(), DataType::Int16);
  EXPECT_EQ(call.node->GetChilds()[1]->GetBasicData(), value);
  EXPECT_EQ(call.node->GetChilds()[1]->GetReturnType(), DataType::Unknow);
}

// The way the header gives for binding a call safely: the chosen candidate alone never
// reaches a missing argument, where the first declared one would throw.
TEST(OverloadChoice, TheChosenCandidateBindsWithoutThrowing) {
  Functions fs;
  CFunction* tooMany = Make(fs.owned, {DataType::Int32, DataType::Int32});
  CFunction* fits = Make(fs.owned, {DataType::Int32});
  Call call;
  call.Literal("5", new CBasicData(static_cast<signed char>(5)));
  EXPECT_THROW(CCommonMethod::InterFuncAnalyzer(call.node, {tooMany}), std::out_of_range);

  // A fresh call keeps whatever the throwing analysis did to the first one out of this check.
  Call again;
  again.Literal("5", new CBasicData(static_cast<signed char>(5)));
  CFunction* chosen = CCommonMethod::ChooseOverload(again.node, {tooMany, fits});
  // Asserted, so that a null or unexpected choice does not reach the binding below.
  ASSERT_EQ(chosen, fits);
  EXPECT_NO_THROW(CCommonMethod::InterFuncAnalyzer(again.node, {chosen}));
  // Int8 is the return type that Make gives its functions.
  EXPECT_EQ(again.node->GetReturnType(), DataType::Int8);
}

TEST(OverloadChoice, NullCallOrArgumentChoosesNothing) {
  Functions fs;
  CFunction* none = Make(fs.owned, {});
  CFunction* one = Make(fs.owned, {DataType::Int32});
  // A function without parameters is the candidate that a null call could most easily be mistaken
  // for fitting.
  EXPECT_EQ(CCommonMethod::ChooseOverload(nullptr, {none}), nullptr);
  Call empty;
  EXPECT_EQ(CCommonMethod::ChooseOverload(empty.node, {one, none}), none);
  Call holed;
  // One argument matches one parameter in number, so the null itself has to rule the candidate
  // out.
  holed.node->GetChilds().push_back(nullptr);
  EXPECT_EQ(CCommonMethod::ChooseOverload(holed.node, {one}), nullptr);
}

}  // namespace
