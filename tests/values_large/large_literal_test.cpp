// Multi-MiB literal texts: every value and conversion operation must answer them
// correctly and with work linear in their length (support/timing.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "BasicData.h"
#include "CommonMethod.h"
#include "support/allocation_hook.h"
#include "support/timing.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;
using LanugageV4::DataType;

// Typed as size_t, so products such as 4 * kMiB are computed in size_t and pass to the makers
// unconverted.
constexpr size_t kMiB = size_t{1} << 20;

// Runs `op` on texts of 512 KiB and 4 MiB made by `make`: eight times the text may
// allocate and take about eight times as much, not sixty-four.
void ExpectLinear(const char* name, const std::function<std::string(size_t)>& make,
                  const std::function<void(const std::string&)>& op) {
  // The wrapper returns true whatever `op` did, so only growth is judged here; wrong answers have
  // to be caught by the callers' own EXPECT lines.
  const auto run = [&op](const std::string& text) {
    op(text);
    return true;
  };
  // Both texts are built as arguments, before GrowsLinearly starts, so the cost of `make` stays
  // out of what it runs.
  EXPECT_TRUE(testsupport::GrowsLinearly(run, make(kMiB / 2), make(4 * kMiB))) << name;
}

// In these makers n is the length of the repeated run, not of the whole text: HugeFraction(3) is
// "111.5" and Quoted(3) is "qqq" plus two quotes.
std::string Digits(size_t n) { return std::string(n, '7'); }
std::string HugeFraction(size_t n) { return std::string(n, '1') + ".5"; }
std::string LongFraction(size_t n) { return "0." + std::string(n, '3'); }
// The value is 10 to the power -(n + 1): n = 3 gives "0.0001". With n in the hundreds of thousands
// it lies far below the smallest double.
std::string TinyFraction(size_t n) { return "0." + std::string(n, '0') + "1"; }
std::string LeadingZeros(size_t n) { return std::string(n, '0') + "5"; }
std::string HexLeadingZeros(size_t n) { return "0x" + std::string(n, '0') + "1F"; }
std::string HexHuge(size_t n) { return "0x" + std::string(n, 'F'); }
std::string Quoted(size_t n) { return "\"" + std::string(n, 'q') + "\""; }
std::string Quotes(size_t n) { return std::string(n, '"'); }
// The digit comes last, so a reader must pass the whole run of spaces before it finds the number.
std::string Blanks(size_t n) { return std::string(n, ' ') + "5"; }
std::string Word(size_t n) { return "true" + std::string(n, 'e'); }
// The seed is fixed and one byte is drawn per character, so equal sizes give equal texts and a
// shorter text is a prefix of a longer one.
std::string Noise(size_t n) {
  std::mt19937 random(20261222);
  std::string text(n, '\0');
  for (char& c : text) c = static_cast<char>(random() & 0xFF);
  return text;
}

// `make` is a plain function pointer, not a std::function, because RangeChecksInLinearTime
// compares it with the makers to work out the expected answer.
struct Case {
  const char* name;
  std::string (*make)(size_t);
  DataType classified;  // dataRangeToType
  DataType converted;   // ConvertToConstValue
};

// The two expectations differ for digits, long fraction and tiny fraction: classifying and
// converting follow different rules, so a change to one must not be copied blindly to the other.
const Case kCases[] = {
    {"digits", Digits, DataType::EOVERRANGE, DataType::Unknow},
    {"huge fraction", HugeFraction, DataType::Unknow, DataType::Unknow},
    {"long fraction", LongFraction, DataType::Double, DataType::Float},
    // Underflow: the stream reader gives 0, the exact-width parsers refuse it.
    {"tiny fraction", TinyFraction, DataType::Double, DataType::Unknow},
    {"leading zeros", LeadingZeros, DataType::Int8, DataType::Int8},
    {"hex leading zeros", HexLeadingZeros, DataType::Int8, DataType::Int8},
    {"hex beyond 64 bits", HexHuge, DataType::Int8, DataType::Int8},  // read as 0
    {"quoted", Quoted, DataType::String, DataType::String},
    {"quotes", Quotes, DataType::String, DataType::String},
    {"blanks", Blanks, DataType::Unknow, DataType::Unknow},
    {"word", Word, DataType::Unknow, DataType::Unknow},
    {"noise", Noise, DataType::Unknow, DataType::Unknow},
};

TEST(LargeLiterals, ClassifiedAndConvertedInLinearTime) {
  for (const Case& c : kCases) {
    const std::string text = c.make(4 * kMiB);
    EXPECT_EQ(CCommonMethod::dataRangeToType(text), c.classified) << c.name;
    // No row expects Void, so a conversion that left `type` unset would fail the next check.
    DataType type = DataType::Void;
    // The caller owns the returned object; the timing lambda below deletes its own for the same
    // reason.
    std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(text, &type));
    EXPECT_EQ(type, c.converted) << c.name;
    // The value is dereferenced for Unknow rows too: a refused text is expected to yield an object
    // that reports itself invalid, not a null pointer.
    EXPECT_EQ(value->IsVaild(), c.converted != DataType::Unknow) << c.name;

    ExpectLinear(c.name, c.make,
                 [](const std::string& t) { (void)CCommonMethod::dataRangeToType(t); });
    ExpectLinear(c.name, c.make, [](const std::string& t) {
      DataType ignored;
      delete CCommonMethod::ConvertToConstValue(t, &ignored);
    });
  }
}

TEST(LargeLiterals, ConvertedValuesHoldTheirNumbers) {
  DataType type;
  // The text ends in 1F after the zeros, and 0x1F is 1 * 16 + 15 = 31.
  std::unique_ptr<CBasicData> hex(CCommonMethod::ConvertToConstValue(HexLeadingZeros(kMiB), &type));
  EXPECT_EQ(hex->ToString(), "31");
  std::unique_ptr<CBasicData> zeros(CCommonMethod::ConvertToConstValue(LeadingZeros(kMiB), &type));
  EXPECT_EQ(zeros->ToString(), "5");
  std::unique_ptr<CBasicData> third(CCommonMethod::ConvertToConstValue(LongFraction(kMiB), &type));
  // The fraction converts to Float, and the float nearest to one third prints as 0.333333343 with
  // nine digits. A double would give 0.333333333, as the SetValue test expects.
  EXPECT_EQ(third->ToString(), "0.333333343");
  std::unique_ptr<CBasicData> quoted(CCommonMethod::ConvertToConstValue(Quoted(kMiB), &type));
  // The two extra characters are the quotes, which GetString keeps.
  EXPECT_EQ(quoted->GetString().size(), kMiB + 2);
}

TEST(LargeLiterals, RangeChecksInLinearTime) {
  const DataType types[] = {DataType::Bool,   DataType::Int8,   DataType::Int16,
                            DataType::Int32,  DataType::Int64,  DataType::Float,
                            DataType::Double, DataType::String, DataType::Array};
  for (const Case& c : kCases) {
    for (DataType type : types) {
      std::string text = c.make(4 * kMiB);
      // isDataRange gets a modifiable string, so a copy taken beforehand shows that it leaves the
      // text alone.
      const std::string before = text;
      const bool inRange = CCommonMethod::isDataRange(type, text);
      EXPECT_EQ(text, before);
      // Only the small numbers, the fractions that are not too large and the quoted
      // texts are in range.
      const bool integer = c.make == LeadingZeros;
      // The hex texts are missing on purpose: dataRangeToType calls them Int8, yet isDataRange is
      // expected to refuse them for every type here.
      const bool number = integer || c.make == LongFraction || c.make == TinyFraction;
      // Bool and Array match none of the conditions below, so they stay false for every text.
      bool expected = false;
      // This relies on the enumerators from Int8 to Int64 standing in order, with none of the
      // other listed types between them.
      if (type >= DataType::Int8 && type <= DataType::Int64) expected = integer;
      if (type == DataType::Float || type == DataType::Double) expected = number;
      if (type == DataType::String) expected = c.make == Quoted || c.make == Quotes;
      EXPECT_EQ(inRange, expected) << c.name << " as " << CCommonMethod::dataTypeToString(type);

      ExpectLinear(c.name, c.make, [type](const std::string& t) {
        std::string copy = t;
        (void)CCommonMethod::isDataRange(type, copy);
      });
    }
    // These conversions do not depend on `type`, so they run once per case. Their results are
    // dropped; only the growth is checked.
    ExpectLinear(c.name, c.make, [](const std::string& t) {
      delete CCommonMethod::ConvertToCBasicData(DataType::String, t);
      (void)CCommonMethod::coverIntData(DataType::Int64, t);
      (void)CCommonMethod::coverDoubleData(DataType::Double, t);
    });
  }
}

TEST(LargeLiterals, SetValueFromLargeTexts) {
  struct Row {
    DataType type;
    std::string (*make)(size_t);
    int outcome;  // 0 converted, 1 invalid argument, 2 out of range
    // Null means that ToString must give back the source text.
    const char* printed;
  };
  // The same word is refused as Float but accepted as Bool, where it reads as false although it
  // begins with "true".
  const Row rows[] = {
      {DataType::Int32, Digits, 2, nullptr},
      {DataType::Int64, Digits, 2, nullptr},
      {DataType::Float, Digits, 2, nullptr},
      {DataType::Double, HugeFraction, 2, nullptr},
      {DataType::Int8, LeadingZeros, 0, "5"},
      {DataType::Int16, Blanks, 0, "5"},
      {DataType::Double, LongFraction, 0, "0.333333333"},
      {DataType::Int32, Quoted, 1, nullptr},
      {DataType::Float, Word, 1, nullptr},
      {DataType::Bool, Word, 0, "false"},
      {DataType::String, Noise, 0, nullptr},
      {DataType::Array, Noise, 0, nullptr},
  };
  for (const Row& row : rows) {
    const std::string text = row.make(4 * kMiB);
    CBasicData value;
    // Stays 0 when SetValue returns normally; each handler replaces it with its own code.
    int outcome = 0;
    try {
      value.SetValue(row.type, text);
    } catch (const std::invalid_argument&) {
      outcome = 1;
    } catch (const std::out_of_range&) {
      outcome = 2;
    }
    EXPECT_EQ(outcome, row.outcome) << CCommonMethod::dataTypeToString(row.type);
    // The source text must be stored even when SetValue threw.
    EXPECT_EQ(value.GetString(), text);
    if (outcome != 0 || row.printed == nullptr)
      EXPECT_EQ(value.ToString(), text);
    else
      EXPECT_EQ(value.ToString(), row.printed);

    // Rows with outcome 1 or 2 throw on each run, so the exception is swallowed inside the lambda
    // to let the measurement finish.
    ExpectLinear("SetValue", row.make, [&row](const std::string& t) {
      CBasicData scratch;
      try {
        scratch.SetValue(row.type, t);
      } catch (const std::exception&) {
      }
    });
  }
}

TEST(LargeLiterals, LargeTextValuesCopyCompareAndFormat) {
  // Noise can hold NUL bytes, so a copy that stopped at the first one would come out shorter than
  // the source.
  ExpectLinear("copy and compare", Noise, [](const std::string& t) {
    const CBasicData value(t);
    std::unique_ptr<CBasicData> copy(value.Copy());
    EXPECT_TRUE(value == *copy);
    CBasicData assigned;
    assigned = value;
    EXPECT_EQ(assigned.ToString().size(), t.size());
  });
  // Quoted text has no NUL, which matters because %s stops at the first one. The brackets in the
  // format account for the 2 extra characters.
  ExpectLinear("format", Quoted, [](const std::string& t) {
    EXPECT_EQ(CCommonMethod::StdFormat("[%s]", t.c_str()).size(), t.size() + 2);
  });
}

}  // namespace
