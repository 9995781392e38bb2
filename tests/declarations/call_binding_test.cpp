/*
 * Checks how arguments are fitted to declared parameter types, first one node at a time through
 * CBasicDataSameType, then for a whole call through InterFuncAnalyzer. Both report mainly by
 * changing the nodes they are given: the argument's return type becomes the parameter type, and a
 * constant may be swapped for one of that type. The tests therefore read the outcome back from the
 * nodes after the call. Deletion counts and pointer comparisons show whether a constant was really
 * exchanged.
 */
#include <gtest/gtest.h>

#include <functional>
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

// A copy of a value that counts its deletions.
class CountedValue : public CBasicData {
 public:
  // Copies the table value, so the row itself stays intact for later rows and messages. The
  // counter must outlive this object, because the destructor writes through the pointer.
  CountedValue(const CBasicData& value, int* deletions)
      : CBasicData(value), deletions_(deletions) {}
  // Overriding works because the base destructor is virtual, so a delete through a CBasicData
  // pointer is counted too.
  ~CountedValue() override { ++*deletions_; }

 private:
  int* deletions_;
};

// Builds a heap node for one argument. The value goes to the node, which deletes it when a
// conversion puts another in its place, so a caller must not delete it as well.
CSyntaxTreeNode* Arg(const std::string& token, CBasicData* value = nullptr,
                     DataType returnType = DataType::Unknow) {
  auto* node = new CSyntaxTreeNode(new CToken(token), nullptr, value);
  node->SetReturnType(returnType);
  return node;
}

struct ValueCase {
  const char* label;
  CBasicData value;
  DataType target;
  bool compatible;
  // True when the node must end up holding a different object and the original must have been
  // deleted once.
  bool replaced;
  CBasicData after;  // the node's value afterwards
};

TEST(CallBinding, ConstantArgumentTakesAValueOfExactlyTheParameterType) {
  // Numbers only widen: int32 300 is refused for int8 and keeps its value. An accepted number or
  // bool gets a new object even if the type already matches, while a string keeps its own. An
  // unknown value becomes the zero of a bool or numeric target but is refused for string. Float
  // accepts int32 but not int64, and 16777217, which is 2^24 + 1, has no exact float and becomes
  // 16777216.
  const ValueCase cases[] = {
      {"int8 to int32", CBasicData(static_cast<signed char>(5)), DataType::Int32, true, true,
       CBasicData(5)},
      {"int16 to int64", CBasicData(static_cast<short>(-300)), DataType::Int64, true, true,
       CBasicData(-300L)},
      {"int32 to float", CBasicData(7), DataType::Float, true, true, CBasicData(7.0f)},
      {"int32 to float rounds", CBasicData(16777217), DataType::Float, true, true,
       CBasicData(16777216.0f)},
      {"float to double", CBasicData(2.5f), DataType::Double, true, true, CBasicData(2.5)},
      {"int64 to double", CBasicData(-9L), DataType::Double, true, true, CBasicData(-9.0)},
      {"bool to bool", CBasicData(true), DataType::Bool, true, true, CBasicData(true)},
      {"unknown to bool", CBasicData(), DataType::Bool, true, true, CBasicData(false)},
      {"unknown to int16", CBasicData(), DataType::Int16, true, true,
       CBasicData(static_cast<short>(0))},
      {"unknown to double", CBasicData(), DataType::Double, true, true, CBasicData(0.0)},
      {"int8 to int8", CBasicData(static_cast<signed char>(-128)), DataType::Int8, true, true,
       CBasicData(static_cast<signed char>(-128))},
      {"string to string", CBasicData(std::string("\"s\"")), DataType::String, true, false,
       CBasicData(std::string("\"s\""))},
      {"unknown to string", CBasicData(), DataType::String, false, false, CBasicData()},
      {"int32 to int8", CBasicData(300), DataType::Int8, false, false, CBasicData(300)},
      {"int64 to float", CBasicData(5L), DataType::Float, false, false, CBasicData(5L)},
      {"bool to int32", CBasicData(true), DataType::Int32, false, false, CBasicData(true)},
      {"int8 to unknown", CBasicData(static_cast<signed char>(1)), DataType::Unknow, false, false,
       CBasicData(static_cast<signed char>(1))},
      {"int8 to void", CBasicData(static_cast<signed char>(1)), DataType::Void, false, false,
       CBasicData(static_cast<signed char>(1))},
      {"int8 to array", CBasicData(static_cast<signed char>(1)), DataType::Array, false, false,
       CBasicData(static_cast<signed char>(1))},
      {"int8 to overrange", CBasicData(static_cast<signed char>(1)), DataType::EOVERRANGE, false,
       false, CBasicData(static_cast<signed char>(1))},
  };
  for (const ValueCase& c : cases) {
    int deletions = 0;
    auto* original = new CountedValue(c.value, &deletions);
    CSyntaxTreeNode* node = Arg("v", original);
    EXPECT_EQ(CCommonMethod::CBasicDataSameType(c.target, node), c.compatible) << c.label;
    // The return type is overwritten even on refusal. After "int32 to int8" the node says Int8
    // while its value is still the int32 300, so callers must go by the returned bool.
    EXPECT_EQ(node->GetReturnType(), c.target) << c.label;
    // An assertion rather than an expectation, because the lines below dereference the value.
    ASSERT_NE(node->GetBasicData(), nullptr) << c.label;
    // Compares addresses only. In the replaced rows the original is already deleted here and must
    // not be dereferenced.
    EXPECT_EQ(node->GetBasicData() != original, c.replaced) << c.label;
    EXPECT_EQ(deletions, c.replaced ? 1 : 0) << c.label;
    EXPECT_EQ(node->GetBasicData()->GetDataType(), c.after.GetDataType()) << c.label;
    EXPECT_TRUE(*node->GetBasicData() == c.after)
        << c.label << ": " << node->GetBasicData()->ToString();
    delete node;
  }
}

// With no constant to convert, the token null fits every type from Bool to String and still gets
// no value. Other arguments are judged by their return type under the same widening rule: Int16
// fits Int32, but Int32 does not fit Int16.
TEST(CallBinding, ArgumentWithoutValueIsJudgedByNullOrItsReturnType) {
  // Walks the enumerators by number, so a type inserted between Bool and String is tested as well
  // and must accept null.
  for (int t = static_cast<int>(DataType::Bool); t <= static_cast<int>(DataType::String); ++t) {
    const auto type = static_cast<DataType>(t);
    CSyntaxTreeNode* null = Arg("null");
    EXPECT_TRUE(CCommonMethod::CBasicDataSameType(type, null)) << t;
    EXPECT_EQ(null->GetReturnType(), type);
    EXPECT_EQ(null->GetBasicData(), nullptr);
    delete null;
  }
  struct Case {
    std::string token;
    DataType returnType;
    DataType target;
    bool compatible;
  };
  const Case cases[] = {
      {"speed", DataType::Int16, DataType::Int32, true},
      {"speed", DataType::Int32, DataType::Int16, false},
      {"NULL", DataType::Unknow, DataType::Array, false},
      {"null", DataType::Unknow, DataType::Void, false},
      {"name", DataType::String, DataType::String, true},
      {"x", DataType::Double, DataType::Float, false},
  };
  for (const Case& c : cases) {
    CSyntaxTreeNode* node = Arg(c.token, nullptr, c.returnType);
    EXPECT_EQ(CCommonMethod::CBasicDataSameType(c.target, node), c.compatible) << c.token;
    // As with constants, a refusal still sets the type: x enters as Double, is refused for Float
    // and leaves as Float.
    EXPECT_EQ(node->GetReturnType(), c.target) << c.token;
    delete node;
  }
}

// A call node with its arguments, and declared functions that own nothing.
struct Call {
  CSyntaxTreeNode* node = new CSyntaxTreeNode(new CToken("f"));
  // Kept in the order of adding, so args[i] is the argument matched with parameter i. These
  // pointers are for inspection and are not deleted through this list.
  std::vector<CSyntaxTreeNode*> args;

  void Add(CSyntaxTreeNode* arg) {
    node->Add(arg);
    args.push_back(arg);
  }
  ~Call() { delete node; }
};

// Functions are not chosen between; each works on what the one before left. The constant goes from
// int8 5 to Int16 and then to double 5.0, speed goes from Int16 to Int32 to Int64, and the call
// ends with the return type of the last function.
TEST(CallBinding, EveryFunctionIsAppliedInOrder) {
  Call call;
  call.Add(Arg("5", new CBasicData(static_cast<signed char>(5))));
  call.Add(Arg("speed", nullptr, DataType::Int16));
  CFunction first("f", "F.f", 1, DataType::Int8, {DataType::Int16, DataType::Int32}, nullptr);
  CFunction second("f", "F.f", 2, DataType::Double, {DataType::Double, DataType::Int64}, nullptr);

  CCommonMethod::InterFuncAnalyzer(call.node, {&first, &second});
  EXPECT_EQ(call.node->GetReturnType(), DataType::Double);
  EXPECT_EQ(call.args[0]->GetReturnType(), DataType::Double);
  EXPECT_TRUE(*call.args[0]->GetBasicData() == CBasicData(5.0));
  EXPECT_EQ(call.args[1]->GetReturnType(), DataType::Int64);
}

// A number at a string parameter ends the matching for that function, so the third argument keeps
// its int8 value and unknown type. Unlike a refusal in CBasicDataSameType, the offending argument
// keeps its type too. The call still receives the function's return type.
TEST(CallBinding, StringParameterStopsAtAnArgumentThatIsNoText) {
  Call call;
  call.Add(Arg("1", new CBasicData(static_cast<signed char>(1))));
  call.Add(Arg("x", nullptr, DataType::Int32));
  call.Add(Arg("2", new CBasicData(static_cast<signed char>(2))));
  CFunction function("f", "F.f", 1, DataType::Bool,
                     {DataType::Int32, DataType::String, DataType::Int32}, nullptr);

  CCommonMethod::InterFuncAnalyzer(call.node, {&function});
  EXPECT_EQ(call.node->GetReturnType(), DataType::Bool);
  EXPECT_EQ(call.args[0]->GetReturnType(), DataType::Int32);
  EXPECT_EQ(call.args[1]->GetReturnType(), DataType::Int32);  // left as it was
  EXPECT_EQ(call.args[2]->GetReturnType(), DataType::Unknow);
  EXPECT_EQ(call.args[2]->GetBasicData()->GetDataType(), DataType::Int8);
}

TEST(CallBinding, StringParameterTakesNullAndTextArguments) {
  Call call;
  call.Add(Arg("null"));
  call.Add(Arg("name", nullptr, DataType::String));
  CFunction function("f", "F.f", 1, DataType::Int8, {DataType::String, DataType::String}, nullptr);
  CCommonMethod::InterFuncAnalyzer(call.node, {&function});
  EXPECT_EQ(call.args[0]->GetReturnType(), DataType::String);
  EXPECT_EQ(call.args[1]->GetReturnType(), DataType::String);
  EXPECT_EQ(call.node->GetReturnType(), DataType::Int8);
}

TEST(CallBinding, EmptyFunctionListChangesNothing) {
  Call call;
  call.node->SetReturnType(DataType::Int16);
  auto* value = new CBasicData(static_cast<signed char>(3));
  call.Add(Arg("3", value));
  CCommonMethod::InterFuncAnalyzer(call.node, {});
  EXPECT_EQ(call.node->GetReturnType(), DataType::Int16);
  EXPECT_EQ(call.args[0]->GetReturnType(), DataType::Unknow);
  // The same pointer proves that the constant was not even replaced by an equal one.
  EXPECT_EQ(call.args[0]->GetBasicData(), value);
}

// Arguments are fetched one by one without a count check beforehand. Parameter 0 has already
// turned the argument into Int32 when the fetch for parameter 1 throws, and nothing is rolled
// back. The call's own type is set only after its parameters, so it stays unknown.
TEST(CallBinding, MoreParametersThanArgumentsThrowsOutOfRangeAfterTheFirstChanges) {
  Call call;
  call.Add(Arg("7", new CBasicData(static_cast<signed char>(7))));
  CFunction function("f", "F.f", 1, DataType::Bool, {DataType::Int32, DataType::Int32}, nullptr);
  EXPECT_THROW(CCommonMethod::InterFuncAnalyzer(call.node, {&function}), std::out_of_range);
  EXPECT_EQ(call.args[0]->GetReturnType(), DataType::Int32);
  EXPECT_EQ(call.node->GetReturnType(), DataType::Unknow);
}

}  // namespace
