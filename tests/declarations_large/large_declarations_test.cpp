// Names, descriptions and calls of several MiB (or of hundreds of thousands of
// items): each must give the right answer without a crash and with work linear in its
// size (eight times the input may allocate and take about eight times as much, not
// sixty-four: see support/timing.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "FuncDesObject.h"
#include "InputTxt.h"
#include "LanguageObject.h"
#include "Log.h"
#include "SyntaxTreeNode.h"
#include "Token.h"
#include "ValueDesObject.h"
#include "support/allocation_hook.h"
#include "support/timing.h"

namespace {

using namespace LanugageV4;

constexpr size_t kKiB = size_t{1} << 10;
constexpr size_t kMiB = size_t{1} << 20;

// Appends whole units until the text reaches the requested size, so a multi-byte character is
// never cut and the result may run over by up to one byte less than a unit: Run("speed", 12) gives
// 15 bytes. The unit must not be empty, or the loop would not end for a positive size.
std::string Run(const std::string& unit, size_t bytes) {
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) {
    text += unit;
  }
  return text;
}

// "{0, 1, 2, ...}" or "{a0 = 0, a1 = 1, ...}" of about `bytes` bytes, values below 100.
std::string Enumeration(size_t bytes, bool aliased) {
  std::string text = "{";
  // The size is tested before each item, so the last item and the brace may run over. With a size
  // of 8 and no aliases the text grows from "{0" to "{0, 1" to "{0, 1, 2", which stops the loop at
  // 8 bytes; the brace makes 9.
  for (size_t i = 0; text.size() < bytes; ++i) {
    if (i > 0) {
      text += ", ";
    }
    if (aliased) {
      text += "a" + std::to_string(i) + " = ";
    }
    // Values wrap at 100 so that they fit even Int8, which the aliased cases use, while the alias
    // takes the unwrapped index and so stays distinct.
    text += std::to_string(i % 100);
  }
  return text + "}";
}

// Counts separators plus one, which is right only for text with at least one item and no comma
// inside an item; an empty list would count as one.
size_t CountItems(const std::string& text) { return std::count(text.begin(), text.end(), ',') + 1; }

struct Outcome {
  bool accepted = false;
  std::vector<int32_t> codes;
  size_t items = 0;
};

Outcome AnalyzeValue(DataType type, const std::string& text) {
  // Declared before the logger, so it outlives it: the callback writes here through the user
  // pointer.
  std::vector<int32_t> codes;
  CLanguageLogger logger(
      "large", CompileLogLevel::Debug,
      [](const std::string&, const CCompileLogInfo* record, void* user) {
        static_cast<std::vector<int32_t>*>(user)->push_back(record->GetCode());
      },
      &codes);
  CValueDesObject des(1, 1, &logger);
  Outcome outcome;
  outcome.accepted = des.Analyze(type, text);
  outcome.codes = codes;
  // The items are counted even after a rejection, which lets a case check how much was stored
  // before the fault.
  outcome.items = des.GetData().size();
  return outcome;
}

// The whole list of codes is compared, so a second record fails the check even when it repeats the
// expected code.
bool Rejected(const Outcome& outcome, int32_t code) {
  return !outcome.accepted && outcome.codes == std::vector<int32_t>{code};
}

struct LargeCase {
  const char* name;                               // also the test name
  size_t base;                                    // the smaller of the two sizes
  std::function<std::string(size_t)> make;        // an input of about n bytes
  std::function<bool(const std::string&)> holds;  // runs the operation, checks its answer
};

// The table is built once, on the first call, and stays constant, so an index or a reference into
// it remains valid for the whole run.
const std::vector<LargeCase>& Cases() {
  static const std::vector<LargeCase> cases = {
      // ---- Naming rule ----
      {"isRegex_Letters", kMiB, [](size_t n) { return Run("speed", n); },
       [](const std::string& t) { return !CCommonMethod::isRegex(t); }},
      {"isRegex_ChineseLetters", kMiB, [](size_t n) { return Run("速度", n); },
       [](const std::string& t) { return !CCommonMethod::isRegex(t); }},
      {"isRegex_OperatorAtTheEnd", kMiB, [](size_t n) { return Run("a|", n) + "|"; },
       [](const std::string& t) { return CCommonMethod::isRegex(t); }},
      {"isRegex_NullLikeNumber", kMiB,
       [](size_t n) { return Run("nul", n / 2) + Run("7", n / 2) + ".5"; },
       [](const std::string& t) { return CCommonMethod::isRegex(t); }},
      {"isRegex_DigitsThenLetters", kMiB,
       [](size_t n) { return Run("1", n / 2) + Run("km速", n / 2); },
       [](const std::string& t) { return CCommonMethod::isRegex(t); }},
      {"isRegex_DigitsLettersDigit", kMiB,
       [](size_t n) { return Run("1", n / 2) + Run("k", n / 2) + "1"; },
       [](const std::string& t) { return !CCommonMethod::isRegex(t); }},

      // ---- Value descriptions ----
      {"Analyze_PlainEnumeration", 256 * kKiB, [](size_t n) { return Enumeration(n, false); },
       [](const std::string& t) {
         const Outcome o = AnalyzeValue(DataType::Int32, t);
         // Comparing the count catches items that were lost or merged although the text was
         // accepted.
         return o.accepted && o.items == CountItems(t);
       }},
      {"Analyze_AliasedEnumeration", 256 * kKiB, [](size_t n) { return Enumeration(n, true); },
       [](const std::string& t) {
         const Outcome o = AnalyzeValue(DataType::Int8, t);
         return o.accepted && o.items == CountItems(t);
       }},
      {"Analyze_AliasRepeatedAtTheEnd", 256 * kKiB,
       [](size_t n) {
         std::string text = Enumeration(n, true);
         // The closing brace is taken off so that one more item can follow. Its alias a0 belongs
         // to the first item, so the clash appears only at the very end.
         text.pop_back();
         return text + ", a0 = 1}";
       },
       [](const std::string& t) {
         const Outcome o = AnalyzeValue(DataType::Int8, t);
         // The repeated item is counted in the text but must not be stored. "{a0 = 0, a1 = 1, a0 =
         // 1}" has two commas, hence three items, of which two are kept.
         return Rejected(o, 3035) && o.items == CountItems(t) - 1;
       }},
      {"Analyze_LineBreakBeforeTheLastItem", 256 * kKiB,
       [](size_t n) {
         std::string text = Enumeration(n, false);
         text.pop_back();
         // The only line break comes after the last comma, so everything before it is well formed.
         return text + ",\n1}";
       },
       [](const std::string& t) { return Rejected(AnalyzeValue(DataType::Int32, t), 3037); }},
      {"Analyze_BlanksAroundOneItem", kMiB,
       [](size_t n) { return "{" + Run(" \t\v\f", n / 2) + "5" + Run(" ", n / 2) + "}"; },
       [](const std::string& t) {
         const Outcome o = AnalyzeValue(DataType::Int32, t);
         // However long the blanks on either side are, they must not add items.
         return o.accepted && o.items == 1;
       }},
      {"Analyze_HugeItem", kMiB, [](size_t n) { return "{" + Run("9", n) + "}"; },
       [](const std::string& t) { return Rejected(AnalyzeValue(DataType::Int64, t), 3036); }},
      {"Analyze_HugeAlias", kMiB, [](size_t n) { return "{" + Run("a", n) + " = 1}"; },
       [](const std::string& t) { return AnalyzeValue(DataType::Int8, t).accepted; }},
      {"Analyze_RangeInsideLongBlanks", kMiB,
       [](size_t n) { return Run(" \n", n / 2) + "[0, 1]" + Run("\r\n", n / 2); },
       [](const std::string& t) {
         const Outcome o = AnalyzeValue(DataType::Int32, t);
         return o.accepted && o.items == 2;
       }},
      {"Analyze_RangeOfHugeBounds", kMiB,
       [](size_t n) { return "[" + Run("1", n / 2) + ", " + Run("2", n / 2) + "]"; },
       [](const std::string& t) { return Rejected(AnalyzeValue(DataType::Double, t), 3036); }},
      {"Analyze_RangeOfLongFractions", kMiB,
       [](size_t n) { return "[0." + Run("1", n / 2) + ", 0." + Run("2", n / 2) + "]"; },
       [](const std::string& t) { return AnalyzeValue(DataType::Double, t).accepted; }},
      {"Analyze_ManyCommasInARange", kMiB, [](size_t n) { return "[" + Run("1,", n) + "1]"; },
       [](const std::string& t) { return Rejected(AnalyzeValue(DataType::Int32, t), 3037); }},
      {"Analyze_RandomBytes", kMiB,
       [](size_t n) {
         // The fixed seed gives the same bytes on every run, and the random part of the smaller
         // input is the beginning of that of the larger one.
         std::mt19937 rng(77);
         std::string text(n, '\0');
         for (char& c : text) {
           c = static_cast<char>(rng() & 0xFF);
         }
         return "{" + text + "}";
       },
       [](const std::string& t) {
         const Outcome o = AnalyzeValue(DataType::Int32, t);
         // Which fault is met depends on the bytes, so only the number of records is checked: one,
         // not one for each bad byte.
         return !o.accepted && o.codes.size() == 1;
       }},

      // ---- Function descriptions ----
      {"FuncDes_ManyParameters", 64 * kKiB, [](size_t n) { return Run("{1};", n) + "[0, 1]"; },
       [](const std::string& t) {
         CLanguageLogger logger;
         CFuncDesObject des(1, 1, &logger);
         // Each "{1};" ends with a separator and the final "[0, 1]" has none, so "{1};{1};[0, 1]"
         // holds two separators and three descriptions.
         const size_t count = std::count(t.begin(), t.end(), ';') + 1;
         // One declared type goes with each description, because the two counts have to agree for
         // the text to be accepted.
         const std::vector<DataType> types(count, DataType::Int8);
         return des.Analyze(types, t) && des.GetParamList().size() == count;
       }},

      // ---- Call binding ----
      {"InterFuncAnalyzer_ManyArguments", 32 * kKiB, [](size_t n) { return Run("a", n); },
       [](const std::string& t) {
         // The children are entered directly: Add checks for duplicates, one scan each.
         CSyntaxTreeNode call(new CToken("f"));
         // Only the length of the text matters here: n characters make n arguments, and the
         // characters themselves are not read.
         for (size_t i = 0; i < t.size(); ++i) {
           call.GetChilds().push_back(new CSyntaxTreeNode(
               new CToken("1"), &call, new CBasicData(static_cast<signed char>(1))));
         }
         // There are as many parameters as arguments. The return type differs from the parameter
         // type, so the two checks below cannot be met by the same value.
         CFunction function("f", "F.f", 1, DataType::Int64,
                            std::vector<DataType>(t.size(), DataType::Int32), nullptr);
         CCommonMethod::InterFuncAnalyzer(&call, {&function});
         // The arguments start as signed char values, so finding Int32 on the last one shows that
         // binding converted the list through to its end.
         return call.GetReturnType() == DataType::Int64 &&
                call.GetChilds().back()->GetBasicData()->GetDataType() == DataType::Int32;
       }},

      // ---- Table text ----
      {"InputTxt_ManyTables", 256 * kKiB, [](size_t n) { return Run("t", n); },
       [](const std::string& t) {
         CInputTxt input("large");
         for (char c : t) {
           input.setTable(std::string(1, c));
         }
         // Every call passes the same one-character name and must still add two bytes, so repeated
         // names are not merged: three calls give six bytes.
         return input.getFile().size() == 2 * t.size();
       }},
  };
  return cases;
}

// The parameter is an index into Cases(), which is why the test adds the case name to its failure
// message.
class LargeDeclarations : public ::testing::TestWithParam<size_t> {};

TEST_P(LargeDeclarations, LargeInputGivesTheRightAnswerInLinearTime) {
  const LargeCase& c = Cases()[GetParam()];
  // Both inputs are built before the call, as its arguments, so the cost of making them is not
  // part of what is measured. A base of 1 MiB is compared with 8 MiB.
  EXPECT_TRUE(testsupport::GrowsLinearly(c.holds, c.make(c.base), c.make(8 * c.base))) << c.name;
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores, so each
// new row in the table must follow that.
std::string CaseName(const ::testing::TestParamInfo<size_t>& info) {
  return Cases()[info.param].name;
}

// The end of the range is excluded, so the indexes run from 0 to size minus one, and a row added
// to the table is run without a change here.
INSTANTIATE_TEST_SUITE_P(EveryOperation, LargeDeclarations,
                         ::testing::Range<size_t>(0, Cases().size()), CaseName);

}  // namespace
