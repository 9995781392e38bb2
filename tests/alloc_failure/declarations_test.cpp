// Declarations under failing allocations: analysing value and function descriptions,
// building declared objects, binding a call to its functions.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "FuncDesObject.h"
#include "LanguageObject.h"
#include "Log.h"
#include "LogInfo.h"
#include "SyntaxTreeNode.h"
#include "Token.h"
#include "ValueDesObject.h"
#include "alloc_failure/failure_harness.h"

namespace {

using namespace LanugageV4;
using allocfail::ForEveryFailingAllocation;
using allocfail::Injection;

void KeepCode(const std::string&, const CCompileLogInfo* record, void* user) {
  static_cast<std::vector<int32_t>*>(user)->push_back(record->GetCode());
}

struct Outcome {
  bool accepted = false;
  std::vector<int32_t> codes;
  std::vector<std::pair<std::string, std::string>> items;
};

Outcome AnalyzeValue(DataType type, const std::string& text) {
  Outcome outcome;
  CLanguageLogger logger("values", CompileLogLevel::Debug, &KeepCode, &outcome.codes);
  CValueDesObject des(1, 1, &logger);
  outcome.accepted = des.Analyze(type, text);
  for (const CValue& item : des.GetData()) outcome.items.emplace_back(item.alias, item.value);
  return outcome;
}

// Records are only made for levels the logger passes; none passes this one, so the
// faults are found and reported without a record being built.
constexpr CompileLogLevel kNothingPasses = static_cast<CompileLogLevel>(4);

struct ValueCase {
  DataType type;
  std::string text;
};

// "{a1 = 1, a2 = 2, ...}" with `count` items, the last one repeating the first alias
// when `repeat`: past 64 items the aliases are kept in a set and the items stored only
// once the whole enumeration is checked.
std::string LongAliasedEnumeration(int count, bool repeat) {
  std::string text = "{";
  for (int i = 1; i <= count; ++i) {
    const int alias = repeat && i == count ? 1 : i;
    text += (i > 1 ? ", a" : "a") + std::to_string(alias) + " = " + std::to_string(i);
  }
  return text + "}";
}

std::vector<ValueCase> ValueCases() {
  return {
      {DataType::Int32, "[0, 100)"},
      {DataType::Int8, "{low = 1, mid = 5, high = 9}"},
      {DataType::Int32, "{1, 2, 3, 4}"},
      {DataType::Double, "(0.5, 2.75]"},
      {DataType::Int8, "{a = 1, a = 2}"},                   // a repeated alias
      {DataType::Int16, "{1, 2, 99999}"},                   // out of the type
      {DataType::Int32, "{" + std::string(80, '1') + "}"},  // a long item
      {DataType::Int32, "[9, 1]"},                          // bounds in the wrong order
      {DataType::Int32, LongAliasedEnumeration(70, false)},
      {DataType::Int32, LongAliasedEnumeration(70, true)},
  };
}

void ExpectSoundAnalysis(const ValueCase& c, CompileLogLevel level) {
  SCOPED_TRACE(c.text);
  const Outcome wanted = AnalyzeValue(c.type, c.text);
  ForEveryFailingAllocation([&](Injection& injection) {
    std::vector<int32_t> codes;
    codes.reserve(4);
    CLanguageLogger logger("values", level, &KeepCode, &codes);
    CValueDesObject des(1, 1, &logger);
    bool accepted = false;
    const bool done = injection.Run([&] { accepted = des.Analyze(c.type, c.text); });
    // Items stored before a failure are whole ones, in order.
    const std::vector<CValue>& items = des.GetData();
    ASSERT_LE(items.size(), wanted.items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].alias, wanted.items[i].first);
      EXPECT_EQ(items[i].value, wanted.items[i].second);
    }
    if (done) {
      EXPECT_EQ(accepted, wanted.accepted);
      if (level != kNothingPasses) {
        EXPECT_EQ(codes, wanted.codes);
      }
    }
  });
}

TEST(DeclarationsUnderFailingAllocations, ValueDescriptionAnalysis) {
  for (const ValueCase& c : ValueCases()) ExpectSoundAnalysis(c, kNothingPasses);
}

TEST(DeclarationsUnderFailingAllocations, ValueDescriptionAnalysisWithItsLog) {
  for (const ValueCase& c : ValueCases()) ExpectSoundAnalysis(c, CompileLogLevel::Debug);
}

void ExpectSoundFunctionAnalysis(CompileLogLevel level) {
  const std::vector<DataType> types{DataType::Int32, DataType::Int8, DataType::Double};
  for (const std::string text : {"[0, 9);{low = 1, high = 2};(0.5, 1]", "[0, 9);;", "[0, 9)"}) {
    SCOPED_TRACE(text);
    ForEveryFailingAllocation([&](Injection& injection) {
      std::vector<int32_t> codes;
      codes.reserve(4);
      CLanguageLogger logger("functions", level, &KeepCode, &codes);
      CFuncDesObject des(1, 1, &logger);
      injection.Run([&] { des.Analyze(types, text); });
      for (CValueDesObject* param : des.GetParamList()) ASSERT_NE(param, nullptr);
    });
  }
}

TEST(DeclarationsUnderFailingAllocations, FunctionDescriptionAnalysis) {
  ExpectSoundFunctionAnalysis(kNothingPasses);
}

TEST(DeclarationsUnderFailingAllocations, FunctionDescriptionAnalysisWithItsLog) {
  ExpectSoundFunctionAnalysis(CompileLogLevel::Debug);
}

TEST(DeclarationsUnderFailingAllocations, DeclaredObjectsTakeWhatTheyAreHanded) {
  const std::string key(40, 'k');
  const std::string name(30, 'n');
  ForEveryFailingAllocation([&](Injection& injection) {
    CLanguageLogger logger;
    std::unique_ptr<CLanguageObject> object;
    injection.Run([&] {
      // Each constructor owns its argument from the call on, built or not. The
      // object's storage is allocated before the arguments are released to it, so
      // the arguments are never unowned.
      std::unique_ptr<CLanguageField> field(
          new CLanguageField(DataType::Int32, false, key, new CValueDesObject(1, 1, &logger)));
      std::unique_ptr<CBasicData> value(new CBasicData(7));
      object.reset(new CBasicObject(name, field.release(), 7, value.release()));
    });
    if (object != nullptr) {
      EXPECT_EQ(object->GetLf()->GetKey(), key);
      EXPECT_EQ(object->GetName(), name);
    }
  });
  const std::vector<DataType> params{DataType::Int16};
  ForEveryFailingAllocation([&](Injection& injection) {
    CLanguageLogger logger;
    std::unique_ptr<CFunction> function;
    injection.Run([&] {
      function.reset(
          new CFunction(name, key, 3, DataType::Int8, params, new CFuncDesObject(1, 1, &logger)));
    });
    if (function != nullptr) {
      EXPECT_EQ(function->GetFunctionKey(), key);
    }
  });
}

TEST(DeclarationsUnderFailingAllocations, BindingACallToItsFunctions) {
  ForEveryFailingAllocation([&](Injection& injection) {
    std::unique_ptr<CSyntaxTreeNode> call(new CSyntaxTreeNode(new CToken("f")));
    auto* number = new CSyntaxTreeNode(new CToken("5"), nullptr, new CBasicData(5));
    auto* name = new CSyntaxTreeNode(new CToken("speed"));
    name->SetReturnType(DataType::Int16);
    call->Add(number);
    call->Add(name);
    CFunction first("f", "F.f", 1, DataType::Int8, {DataType::Int16, DataType::Int32}, nullptr);
    CFunction second("f", "F.f", 2, DataType::Double, {DataType::Double, DataType::Int64}, nullptr);
    const bool done = injection.Run([&] {
      CCommonMethod::InterFuncAnalyzer(call.get(), {&first, &second});
    });
    ASSERT_NE(number->GetBasicData(), nullptr);
    if (done) {
      EXPECT_EQ(call->GetReturnType(), DataType::Double);
      EXPECT_TRUE(*number->GetBasicData() == CBasicData(5.0));
    }
  });
}

}  // namespace
