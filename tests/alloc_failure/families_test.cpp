// Values, diagnostics, text and tokens under failing allocations: each operation
// completes or lets std::bad_alloc out, its objects stay usable, nothing leaks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "Log.h"
#include "LogInfo.h"
#include "Operator.h"
#include "StringUtil.h"
#include "Token.h"
#include "alloc_failure/failure_harness.h"

namespace {

using namespace LanugageV4;
using allocfail::ForEveryFailingAllocation;
using allocfail::Injection;

// ---- values ----

TEST(ValuesUnderFailingAllocations, SetValueLeavesTheOldOrTheNewValue) {
  // Each row is a target type and the text SetValue gets for it. The string is 100 characters
  // long, past the short-string buffer of the common standard libraries, so that storing it has to
  // allocate.
  struct Case {
    DataType type;
    std::string text;
  };
  const std::vector<Case> cases = {
      {DataType::String, std::string(100, 's')},
      {DataType::Int32, "123"},
      {DataType::Double, "2.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The reference is made before the sweep, with no failure armed, so its text and type are
    // those of a completed SetValue.
    CBasicData after;
    after.SetValue(c.type, c.text);
    const std::string wanted = after.ToString();
    ForEveryFailingAllocation([&](Injection& injection) {
      // The value starts as 40 letters o, which differs from each wanted text. So `kept` and
      // `changed` cannot both hold, and the check can tell the old state from the new one.
      CBasicData value(std::string(40, 'o'));
      const std::string old = value.ToString();
      const DataType oldType = value.GetDataType();
      injection.Run([&] { value.SetValue(c.type, c.text); });
      // Text and type are compared as a pair: a value with the new type but still the old text
      // matches neither state and fails the check. The result of Run is not needed, because either
      // state is accepted whether or not the call completed.
      const bool kept = value.ToString() == old && value.GetDataType() == oldType;
      const bool changed = value.ToString() == wanted && value.GetDataType() == after.GetDataType();
      EXPECT_TRUE(kept || changed) << value.ToString();
    });
  }
}

TEST(ValuesUnderFailingAllocations, TextConstructionMakesAWholeValueOrNothing) {
  const std::string text(64, 'c');
  ForEveryFailingAllocation([&](Injection& injection) {
    // The pointer lives inside the scenario, so the value is deleted before the harness compares
    // the live blocks. When the construction throws, the assignment is never reached and the
    // pointer stays null.
    std::unique_ptr<CBasicData> value;
    if (injection.Run([&] { value = std::make_unique<CBasicData>(text); })) {
      EXPECT_EQ(value->GetString(), text);
    }
  });
}

TEST(ValuesUnderFailingAllocations, CopyReturnsAWholeValueOrNothing) {
  const CBasicData source(std::string(64, 'v'));
  ForEveryFailingAllocation([&](Injection& injection) {
    // The caller owns what Copy returns. The pointer starts as null because a failed Copy assigns
    // nothing, and the delete at the end then does nothing.
    CBasicData* copy = nullptr;
    if (injection.Run([&] { copy = source.Copy(); })) {
      EXPECT_TRUE(*copy == source);
    }
    delete copy;
  });
}

TEST(ValuesUnderFailingAllocations, ConversionReturnsAWholeValueOrNothing) {
  for (const std::string text :
       {"\"a long literal text, past the short-string buffer\"", "127", "3.25", "true", "null"}) {
    SCOPED_TRACE(text);
    DataType wantedType = DataType::Unknow;
    const std::unique_ptr<CBasicData> wanted(CCommonMethod::ConvertToConstValue(text, &wantedType));
    ForEveryFailingAllocation([&](Injection& injection) {
      CBasicData* value = nullptr;
      DataType type = DataType::Unknow;
      if (injection.Run([&] { value = CCommonMethod::ConvertToConstValue(text, &type); })) {
        // A failing ASSERT leaves the lambda before the delete, but it fails just when the pointer
        // is null, so no value is lost. The harness then sees the fatal failure and ends the
        // sweep.
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(type, wantedType);
        EXPECT_EQ(value->GetDataType(), wanted->GetDataType());
        EXPECT_EQ(value->ToString(), wanted->ToString());
      }
      delete value;
    });
  }
}

// ---- diagnostics ----

void Keep(const std::string&, const CCompileLogInfo* record, void* user) {
  // The callback runs while the failure is armed: the text made by ToString and its copy in the
  // vector can be the allocation that fails, so std::bad_alloc can also start here and pass
  // through the logger.
  static_cast<std::vector<std::string>*>(user)->push_back(record->ToString());
}

TEST(DiagnosticsUnderFailingAllocations, LoggingLeavesAWorkingLogger) {
  const std::map<std::string, std::string> keywords{{"名称", std::string(50, 'k')},
                                                    {"值描述", "{1, 2}"}};
  ForEveryFailingAllocation([&](Injection& injection) {
    std::vector<std::string> lines;
    // Space for the line is reserved before the failure is armed, so the push_back in Keep does
    // not have to grow the vector.
    lines.reserve(4);
    CLanguageLogger logger("source", CompileLogLevel::Debug, &Keep, &lines);
    injection.Run([&] {
      logger.Logout(CompileLogLevel::Error, CompileModule::LanguageData, 3037, 4, 5, keywords);
    });
    // Whatever happened, the logger still works.
    EXPECT_LE(lines.size(), 1u);
    // There may be no stored record when the failure came early. If there is one, it has to carry
    // the code that was logged.
    if (logger.GetErr() != nullptr) {
      EXPECT_EQ(logger.GetErr()->GetCode(), 3037);
    }
    logger.ClearErr();
  });
}

TEST(DiagnosticsUnderFailingAllocations, PrintingARecord) {
  const std::map<std::string, std::string> keywords{{"名称", std::string(50, 'k')},
                                                    {"值描述", "{1, 2}"}};
  // The record is built once outside the sweep, so the failing allocations are those of ToString
  // and of nothing else.
  const CCompileLogInfo record(CompileLogLevel::Warning, "", CompileModule::LanguageData, 3036, 1,
                               2, keywords);
  const std::string printed = record.ToString();
  ForEveryFailingAllocation([&](Injection& injection) {
    std::string text;
    if (injection.Run([&] { text = record.ToString(); })) {
      EXPECT_EQ(text, printed);
    }
  });
}

TEST(DiagnosticsUnderFailingAllocations, GeneratingMessages) {
  const std::string message = CCommonMethod::GenerateMessage(std::string(40, 'm'), "detail");
  ForEveryFailingAllocation([&](Injection& injection) {
    std::string text;
    // The 40-character argument is built inside the operation, so its own allocation is one of
    // those made to fail.
    if (injection.Run(
            [&] { text = CCommonMethod::GenerateMessage(std::string(40, 'm'), "detail"); })) {
      EXPECT_EQ(text, message);
    }
  });
  const CBasicData value(std::string(30, 'w'));
  ForEveryFailingAllocation([&](Injection& injection) {
    std::string text;
    std::vector<unsigned char> stream{1, 2, 3};
    // No text is compared here: the sweep checks that nothing but std::bad_alloc comes out and
    // that no block is left behind.
    injection.Run([&] { text = CCommonMethod::GenerateMessage("value", value, stream); });
  });
}

// ---- text ----

std::string TextOfSeveralFields() {
  // The fields differ in the blanks around them, the double blank gives replace_all something to
  // find, and the last comma has nothing after it. The 40 letters make one field that needs an
  // allocation of its own.
  return "alpha, beta,  gamma,delta, " + std::string(40, 'e') + ",";
}

TEST(TextUnderFailingAllocations, Splitting) {
  const std::string text = TextOfSeveralFields();
  const std::vector<std::string> split = CStringUtil::Split(text, ",");
  ForEveryFailingAllocation([&](Injection& injection) {
    std::vector<std::string> parts;
    if (injection.Run([&] { parts = CStringUtil::Split(text, ","); })) {
      EXPECT_EQ(parts, split);
    }
  });
  ForEveryFailingAllocation([&](Injection& injection) {
    std::vector<std::string> parts{"kept"};
    // SplitString gets a list that already has an entry. New parts may be missing after a failure,
    // but the entry that was there has to stay in front.
    injection.Run([&] { CStringUtil::SplitString(text, parts, ","); });
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts.front(), "kept");
  });
}

TEST(TextUnderFailingAllocations, Replacing) {
  const std::string text = TextOfSeveralFields();
  const std::string replaced = CStringUtil::Replace(text, ",", " ;; ");
  ForEveryFailingAllocation([&](Injection& injection) {
    std::string out;
    if (injection.Run([&] { out = CStringUtil::Replace(text, ",", " ;; "); })) {
      EXPECT_EQ(out, replaced);
    }
  });
  ForEveryFailingAllocation([&](Injection& injection) {
    std::string inPlace = text;
    // An interrupted replacement may leave some places changed and others not, so the check asks
    // just that the text has not been lost.
    injection.Run([&] { replace_all(inPlace, "  ", " "); });
    EXPECT_FALSE(inPlace.empty());
  });
}

TEST(TextUnderFailingAllocations, Utf8BothWays) {
  // The text mixes three-byte characters with ASCII: 52 bytes of UTF-8 stand for 42 characters, so
  // the two directions need buffers of different sizes.
  const std::string utf8 = "名称 and 值描述, " + std::string(30, 'x');
  const std::wstring wide = CStringUtil::String2WString(utf8);
  ForEveryFailingAllocation([&](Injection& injection) {
    std::wstring out;
    if (injection.Run([&] { out = CStringUtil::String2WString(utf8); })) {
      EXPECT_EQ(out, wide);
    }
  });
  ForEveryFailingAllocation([&](Injection& injection) {
    std::string out;
    if (injection.Run([&] { out = CStringUtil::WString2String(wide); })) {
      EXPECT_EQ(out, utf8);
    }
  });
}

TEST(TextUnderFailingAllocations, Base64BothWays) {
  // 200 bytes are 66 groups of three and a rest of two, so both directions also handle a padded
  // last group: 67 groups of four make 268 characters.
  const std::vector<unsigned char> bytes(200, 0xA5);
  const std::string base64 = CCommonMethod::ToBase64String(bytes);
  ForEveryFailingAllocation([&](Injection& injection) {
    std::string out;
    if (injection.Run([&] { out = CCommonMethod::ToBase64String(bytes); })) {
      EXPECT_EQ(out, base64);
    }
  });
  ForEveryFailingAllocation([&](Injection& injection) {
    std::vector<unsigned char> out;
    if (injection.Run([&] { out = CCommonMethod::FromBase64String(base64); })) {
      EXPECT_EQ(out, bytes);
    }
  });
}

// ---- tokens ----

TEST(TokensUnderFailingAllocations, OperatorTableConstruction) {
  // The definition lines are parsed once per process and kept; a first table made here
  // keeps that one-time parse out of the counted runs.
  { const COperatorData warmUp; }
  ForEveryFailingAllocation([&](Injection& injection) {
    std::unique_ptr<COperatorData> table;
    if (injection.Run([&] { table = std::make_unique<COperatorData>(); })) {
      // ASSERT rather than EXPECT, because the next line dereferences the result of the same
      // lookup.
      ASSERT_NE(table->GetOperator("&&"), nullptr);
      EXPECT_EQ(table->GetOperator("&&")->GetName(), "&&");
    }
  });
}

TEST(TokensUnderFailingAllocations, TokenCopies) {
  // Both the value and the ID are too long for a short-string buffer, so a copy needs several
  // allocations, and a failure can strike when one string has been copied and the other has not.
  const CToken token(std::string(40, 't'), 3, 4, 5, TokenTypeE::Identifier,
                     "id_" + std::string(40, 't'));
  ForEveryFailingAllocation([&](Injection& injection) {
    CToken* copy = nullptr;
    if (injection.Run([&] { copy = token.Copy(); })) {
      EXPECT_EQ(copy->GetTokenID(), token.GetTokenID());
      EXPECT_EQ(copy->GetSrcValue(), token.GetSrcValue());
    }
    delete copy;
  });
  // The copy constructor is swept as well as Copy, here with make_unique, which has to free the
  // token's block again when the constructor throws.
  ForEveryFailingAllocation([&](Injection& injection) {
    std::unique_ptr<CToken> copy;
    if (injection.Run([&] { copy = std::make_unique<CToken>(token); })) {
      EXPECT_EQ(copy->ToString(), token.ToString());
    }
  });
}

}  // namespace
