/*
 * Checks what declared fields, objects and functions hand back and what they own. An object takes
 * over its field and value, and the field its description, so one delete releases the whole chain;
 * a function takes over its description in the same way. Descriptions are given a pointer to a
 * logger, which the tests declare first so that it is destroyed last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicData.h"
#include "FuncDesObject.h"
#include "LanguageObject.h"
#include "Log.h"
#include "ValueDesObject.h"

namespace {

using namespace LanugageV4;

// A value that counts its deletions, to see that an owner deletes it exactly once.
class CountedValue : public CBasicData {
 public:
  explicit CountedValue(int* deletions) : CBasicData(7), deletions_(deletions) {}
  ~CountedValue() override { ++*deletions_; }

 private:
  int* deletions_;
};

TEST(DeclaredObjects, FieldHandsOutWhatItWasBuiltFrom) {
  CLanguageLogger logger;
  // Allocated on the heap because the field deletes it; the test must not.
  auto* des = new CValueDesObject(1, 2, &logger);
  CLanguageField field(DataType::Int16, true, "T1.speed", des);
  EXPECT_EQ(field.GetValueDes(), des);
  EXPECT_EQ(field.GetDataType(), DataType::Int16);
  EXPECT_TRUE(field.IsConst());
  std::string key = field.GetKey();
  key += "changed";
  EXPECT_EQ(field.GetKey(), "T1.speed");

  CLanguageField bare(DataType::String, false, "", nullptr);
  EXPECT_EQ(bare.GetValueDes(), nullptr);
  EXPECT_FALSE(bare.IsConst());
}

TEST(DeclaredObjects, EveryFieldIsOfBasicType) {
  // Raw numbers 0 to 11 are cast to the enum, showing that the answer does not depend on the type
  // stored.
  for (int t = 0; t <= 11; ++t) {
    CLanguageField field(static_cast<DataType>(t), false, "k", nullptr);
    EXPECT_TRUE(field.IsBasicDataType()) << t;
  }
}

TEST(DeclaredObjects, BasicObjectDeletedThroughItsBaseFreesValueFieldAndDescription) {
  CLanguageLogger logger;
  auto* des = new CValueDesObject(1, 2, &logger);
  // Analysed before it is handed over, so the description carries parsed content when it is freed.
  ASSERT_TRUE(des->Analyze(DataType::Int32, "[0, 10]"));
  auto* field = new CLanguageField(DataType::Int32, false, "T.v", des);
  int deletions = 0;
  auto* value = new CountedValue(&deletions);
  // Held by its base type on purpose: the delete below reaches the value only if the base
  // destructor is virtual.
  CLanguageObject* object = new CBasicObject("v", field, 42, value);
  auto* basic = static_cast<CBasicObject*>(object);
  EXPECT_EQ(object->GetName(), "v");
  EXPECT_EQ(object->GetLf(), field);
  EXPECT_EQ(object->GetLf()->GetValueDes(), des);
  EXPECT_EQ(basic->GetId(), 42);
  EXPECT_EQ(basic->GetDataValue(), value);
  // The sanitizer build reports a leak or a second deletion of the field parts.
  delete object;
  EXPECT_EQ(deletions, 1);
}

TEST(DeclaredObjects, ObjectsWithoutPartsDeleteNothing) {
  // Null field and value, an empty name and a negative id must all get through construction and
  // destruction.
  delete new CBasicObject("", nullptr, -1, nullptr);
  CLanguageObject plain("n", nullptr);
  EXPECT_EQ(plain.GetLf(), nullptr);
}

TEST(DeclaredObjects, FunctionCopiesItsParametersAndOwnsItsDescription) {
  CLanguageLogger logger;
  std::vector<DataType> params = {DataType::Int8, DataType::Double, DataType::Int32};
  auto* des = new CFuncDesObject(3, 4, &logger);
  // Three pieces separated by semicolons match the three parameter types; a different count would
  // make Analyze fail.
  ASSERT_TRUE(des->Analyze(params, "{1};[0, 1];(0, 9)"));
  ASSERT_EQ(des->GetParamList().size(), 3u);
  CFunction function("max", "F.max", 9, DataType::Double, params, des);
  // Changes the caller's list after construction. The function must still report three types,
  // which shows that it kept its own copy.
  params.push_back(DataType::String);

  EXPECT_EQ(function.GetReturnDT(), DataType::Double);
  EXPECT_EQ(function.GetFuncDes(), des);
  EXPECT_EQ(function.GetId(), 9);
  EXPECT_EQ(function.GetName(), "max");
  EXPECT_EQ(function.GetFunctionKey(), "F.max");
  std::vector<DataType> copy = function.GetParamsList();
  EXPECT_EQ(copy, (std::vector<DataType>{DataType::Int8, DataType::Double, DataType::Int32}));
  copy.clear();
  EXPECT_EQ(function.GetParamsList().size(), 3u);

  CFunction empty("f", "k", 0, DataType::Void, {}, nullptr);
  EXPECT_TRUE(empty.GetParamsList().empty());
  EXPECT_EQ(empty.GetFuncDes(), nullptr);
}

}  // namespace
