// Generated short texts made of the characters literals are built from: the
// conversion operations must agree with each other, keep their promises about the
// returned value, and never throw (SetValue's two conversion errors aside).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "BasicData.h"
#include "CommonMethod.h"
#include "StringUtil.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;
using LanugageV4::CStringUtil;
using LanugageV4::DataType;

constexpr int kTexts = 20000;

class Texts {
 public:
  std::string Next() {
    static const char kAlphabet[] = "0123456789999000+-.xXaAfF\"tTrRuUeEnNlLsS \t";
    // Mostly digit runs so that every integer width and its boundaries come up.
    std::string text;
    const int length = static_cast<int>(random_() % 24);
    const bool digits = random_() % 2 == 0;
    for (int i = 0; i < length; ++i) {
      text += digits && i > 0 ? static_cast<char>('0' + random_() % 10)
                              : kAlphabet[random_() % (sizeof kAlphabet - 1)];
    }
    return text;
  }

 private:
  std::mt19937 random_{1234567};
};

bool IsIntegerType(DataType type) { return type >= DataType::Int8 && type <= DataType::Int64; }

TEST(LiteralProperties, ConversionsAgreeOnGeneratedTexts) {
  Texts texts;
  for (int n = 0; n < kTexts; ++n) {
    const std::string text = texts.Next();
    SCOPED_TRACE("[" + text + "]");
    DataType type = DataType::Void;
    const std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(text, &type));
    ASSERT_NE(value, nullptr);
    if (type == DataType::Unknow) {
      EXPECT_FALSE(value->IsVaild());
      EXPECT_EQ(value->GetDataType(), DataType::Unknow);
    } else {
      EXPECT_TRUE(value->IsVaild());
      EXPECT_EQ(value->GetDataType(), type);
    }

    const DataType classified = CCommonMethod::dataRangeToType(text);
    if (CStringUtil::IsIntegerNumber(text)) {
      // The 64-bit reading of a literal refuses a minus sign and wraps unsigned
      // 64-bit values, so the classifier and the converter agree on decimal
      // integers from the 32-bit minimum up to the signed 64-bit maximum.
      int64_t number = 0;
      const bool read = CStringUtil::strToInt(text, &number);
      if (classified == DataType::EOVERRANGE) {
        EXPECT_TRUE(type == DataType::Unknow || type == DataType::Int64);
      } else if (read && number < INT32_MIN) {
        EXPECT_EQ(type, DataType::Unknow);
      } else {
        EXPECT_EQ(type, classified);
        DataType again = DataType::Void;
        const std::unique_ptr<CBasicData> reread(
            CCommonMethod::ConvertToConstValue(value->ToString(), &again));
        EXPECT_EQ(again, type);
        EXPECT_EQ(reread->ToString(), value->ToString());
        EXPECT_EQ(CCommonMethod::coverIntData(type, text),
                  CCommonMethod::coverBasicDataIntData(value.get()));
        // In range for an integer type exactly when the converted value fits it.
        for (DataType wanted :
             {DataType::Int8, DataType::Int16, DataType::Int32, DataType::Int64}) {
          std::string copy = text;
          const std::unique_ptr<CBasicData> fitted(
              CCommonMethod::ConvertToCBasicData(wanted, text));
          EXPECT_EQ(CCommonMethod::isDataRange(wanted, copy), fitted != nullptr)
              << CCommonMethod::dataTypeToString(wanted);
        }
      }
    } else if (type == DataType::Float || type == DataType::Double) {
      EXPECT_EQ(classified, DataType::Double);
      std::string copy = text;
      EXPECT_TRUE(CCommonMethod::isDataRange(DataType::Double, copy));
    } else if (IsIntegerType(type)) {
      EXPECT_TRUE(CStringUtil::IsOXNumber(text));
    }
  }
}

TEST(LiteralProperties, SetValueOnlyRaisesItsConversionErrors) {
  Texts texts;
  for (int n = 0; n < kTexts; ++n) {
    const std::string text = texts.Next();
    for (int code = -1; code <= 12; ++code) {
      CBasicData value;
      try {
        value.SetValue(static_cast<DataType>(code), text);
      } catch (const std::invalid_argument&) {
      } catch (const std::out_of_range&) {
      }
      EXPECT_TRUE(value.IsVaild());
      EXPECT_EQ(value.GetString(), text);
      // Printing and copying any outcome is safe and faithful.
      const std::unique_ptr<CBasicData> copy(value.Copy());
      EXPECT_TRUE(*copy == value);
      EXPECT_EQ(copy->ToString(), value.ToString());
    }
  }
}

}  // namespace
