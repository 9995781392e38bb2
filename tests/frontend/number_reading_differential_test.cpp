// ReadNumber tells the rule author how the library reads an integer literal without
// converting it. Its verdict is held here to what the library's literal conversion
// does with the same text: the value it holds against the value the text is written
// with, and for a text it cannot convert, whether a signed 64-bit read would take it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "Log.h"
#include "StringUtil.h"
#include "ValueDesObject.h"
#include "frontend/NumberRules.h"

namespace {

using LanguageFrontend::NumberReading;
using LanguageFrontend::NumberVerdict;
using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;
using LanugageV4::CLanguageLogger;
using LanugageV4::CompileLogLevel;
using LanugageV4::CStringUtil;
using LanugageV4::CValueDesObject;
using LanugageV4::DataType;

__extension__ typedef unsigned __int128 Wide;

const char* VerdictName(NumberVerdict verdict) {
  switch (verdict) {
    case NumberVerdict::Kept:
      return "kept";
    case NumberVerdict::Changed:
      return "changed";
    case NumberVerdict::Unholdable:
      return "unholdable";
    case NumberVerdict::Unsigned64:
      return "unsigned64";
  }
  return "?";
}

std::string Describe(const NumberReading& reading) {
  std::string out = VerdictName(reading.verdict);
  if (reading.verdict == NumberVerdict::Changed) out += " to " + reading.becomes;
  return out;
}

bool IsIntegerType(DataType type) {
  return type == DataType::Int8 || type == DataType::Int16 || type == DataType::Int32 ||
         type == DataType::Int64;
}

// The value an integer text is written with, as a sign and a magnitude; `huge` once the
// magnitude passes 2^120, far beyond what any reading keeps.
struct Written {
  bool negative = false;
  Wide magnitude = 0;
  bool huge = false;
};

Written ValueOf(const std::string& text) {
  Written written;
  size_t i = 0;
  unsigned base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    i = 2;
  } else if (text[0] == '-' || text[0] == '+') {
    written.negative = text[0] == '-';
    i = 1;
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    const unsigned digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
    if (written.magnitude >> 120 != 0) written.huge = true;
    if (!written.huge) written.magnitude = written.magnitude * base + digit;
  }
  return written;
}

std::string ToText(Wide magnitude) {
  std::string digits;
  do {
    digits += static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

std::string ToHex(Wide magnitude, bool upper) {
  const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  do {
    out += digits[static_cast<int>(magnitude & 15)];
    magnitude >>= 4;
  } while (magnitude != 0);
  std::reverse(out.begin(), out.end());
  return out;
}

// The reading the library gives `text`: an integer it holds is kept when it is the
// written value and changed otherwise; a text it cannot convert is refused for want of
// a sign when its signed 64-bit range check takes it, and unholdable else. Texts that
// are no integer literal to the library's recognisers are kept (nothing to tell).
NumberReading LibraryReading(const std::string& text) {
  NumberReading reading;
  DataType type = DataType::Unknow;
  const std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(text, &type));
  if (!CStringUtil::IsIntegerNumber(text) && !CStringUtil::IsOXNumber(text)) {
    // An integer read from any other text would be one the front end says nothing of.
    if (IsIntegerType(type)) {
      reading.verdict = NumberVerdict::Changed;
      reading.becomes = "an integer read from no integer text";
    }
    return reading;
  }
  if (IsIntegerType(type)) {
    const int64_t held = CCommonMethod::coverBasicDataIntData(value.get());
    const Written written = ValueOf(text);
    const Wide heldMagnitude =
        held < 0 ? Wide{0} - static_cast<Wide>(held) : static_cast<Wide>(held);
    const bool same = !written.huge && written.magnitude == heldMagnitude &&
                      (held == 0 || (held < 0) == written.negative);
    if (!same) {
      reading.verdict = NumberVerdict::Changed;
      reading.becomes = std::to_string(held);
    }
    return reading;
  }
  std::string copy = text;
  reading.verdict = text[0] == '-' && CCommonMethod::isDataRange(DataType::Int64, copy)
                        ? NumberVerdict::Unsigned64
                        : NumberVerdict::Unholdable;
  return reading;
}

// Compares the two readings of every text and the front end's recogniser with the
// library's; keeps the first few disagreements for the message.
struct Comparison {
  size_t compared = 0;
  size_t faults = 0;
  std::vector<std::string> disagreements;

  void Compare(const std::string& text) {
    ++compared;
    const NumberReading front = LanguageFrontend::ReadNumber(text);
    const NumberReading library = LibraryReading(text);
    const bool recognised = CStringUtil::IsIntegerNumber(text) || CStringUtil::IsOXNumber(text);
    std::string fault;
    if (LanguageFrontend::IsIntegerText(text) != recognised)
      fault = std::string("integer text: front end ") +
              (recognised ? "no, library yes" : "yes, library no");
    else if (front.verdict != library.verdict ||
             (front.verdict == NumberVerdict::Changed && front.becomes != library.becomes))
      fault = "front end " + Describe(front) + ", library " + Describe(library);
    else if (front.rule.empty() != (front.verdict == NumberVerdict::Kept))
      fault = "a rule is given exactly when the reading is not kept";
    if (fault.empty()) return;
    if (++faults <= 20) disagreements.push_back("'" + text + "': " + fault);
  }
};

std::string Report(const Comparison& comparison) {
  std::string out = std::to_string(comparison.faults) + " of " +
                    std::to_string(comparison.compared) + " texts disagree, first:\n";
  for (const std::string& line : comparison.disagreements) out += "  " + line + "\n";
  return out;
}

TEST(FrontendNumberReading, EveryShortTextIsReadAsTheLibraryReadsIt) {
  // The lowest and highest digit and 1, both signs, both prefix letters, an exponent
  // letter that is also a hexadecimal digit, and an upper-case hexadecimal digit: every
  // text of up to six of them.
  const std::string alphabet = "019-+xXeF";
  Comparison comparison;
  comparison.Compare("");
  std::vector<std::string> texts = {""};
  for (size_t length = 1; length <= 6; ++length) {
    std::vector<std::string> longer;
    longer.reserve(texts.size() * alphabet.size());
    for (const std::string& text : texts)
      for (const char c : alphabet) longer.push_back(text + c);
    for (const std::string& text : longer) comparison.Compare(text);
    texts.swap(longer);
  }
  EXPECT_EQ(comparison.faults, 0u) << Report(comparison);
}

// The written forms of one magnitude: decimal with each sign and with leading zeros,
// hexadecimal in either prefix and digit case with leading zeros, and the signed
// hexadecimal forms that are no literal.
void AddForms(Wide magnitude, std::vector<std::string>* texts) {
  const std::string decimal = ToText(magnitude);
  const std::string zeros(40, '0');
  for (const char* sign : {"", "+", "-"}) {
    texts->push_back(sign + decimal);
    texts->push_back(sign + ("0" + decimal));
    texts->push_back(sign + (zeros + decimal));
  }
  const std::string lower = ToHex(magnitude, false);
  const std::string upper = ToHex(magnitude, true);
  texts->push_back("0x" + lower);
  texts->push_back("0X" + upper);
  texts->push_back("0x0" + upper);
  texts->push_back("0x" + zeros + lower);
  texts->push_back("-0x" + lower);
  texts->push_back("+0x" + lower);
}

// Texts around the limits of 8, 16, 32 and 64 bits signed and unsigned, 2^64 and the
// widths beyond, the powers of ten where a decimal text gains a digit past 64 bits,
// texts too long for any fixed width, and fixed-seed magnitudes of every bit length, each
// in every written form.
std::vector<std::string> LimitTexts() {
  std::vector<std::string> texts;
  std::vector<Wide> limits;
  for (const int bits : {7, 8, 15, 16, 31, 32, 63, 64, 65, 96, 100, 127})
    limits.push_back(Wide{1} << bits);
  Wide power = 1;
  for (int digits = 0; digits <= 38; ++digits, power *= 10)
    if (digits >= 18) limits.push_back(power);
  for (const Wide limit : limits)
    for (int delta = -2; delta <= 2; ++delta) AddForms(limit + static_cast<Wide>(delta), &texts);
  AddForms(0, &texts);
  AddForms(~Wide{0}, &texts);
  for (size_t digits = 39; digits <= 60; ++digits) {
    for (const std::string& text : {std::string(digits, '9'), "1" + std::string(digits - 1, '0')}) {
      texts.push_back(text);
      texts.push_back("-" + text);
      texts.push_back("0x" + text);
    }
  }
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 3000; ++i) {
    const Wide high = random(), low = random();
    const int bits = static_cast<int>(random() % 129);
    const Wide magnitude = bits == 0 ? 0 : (high << 64 | low) >> (128 - bits);
    AddForms(magnitude, &texts);
  }
  return texts;
}

TEST(FrontendNumberReading, TextsAroundEveryWidthsLimitsAreReadAsTheLibraryReadsThem) {
  Comparison comparison;
  for (const std::string& text : LimitTexts()) comparison.Compare(text);
  EXPECT_EQ(comparison.faults, 0u) << Report(comparison);
}

// What the library does with a decimal text as the only item of an int64 value
// description (`{text}` or `[text, text]`): refuses it, keeps the written value, holds
// another number (changed), or keeps it as written text that no number matches (kept:
// the item stands for itself).
std::string ItemReading(const std::string& description, const std::string& text) {
  CLanguageLogger logger(
      "test", CompileLogLevel::Debug,
      [](const std::string&, const LanugageV4::CCompileLogInfo*, void*) {}, nullptr);
  CValueDesObject analysed(1, 1, &logger);
  if (!analysed.Analyze(DataType::Int64, description)) return "refused";
  const NumberReading reading = LibraryReading(text);
  if (reading.verdict == NumberVerdict::Changed) return "changed to " + reading.becomes;
  return "kept";
}

std::string ItemVerdict(const NumberReading& reading) {
  return reading.verdict == NumberVerdict::Unholdable ||
                 reading.verdict == NumberVerdict::Unsigned64
             ? "refused"
             : Describe(reading);
}

// The texts of LimitTexts that a description may hold: decimal integers.
std::vector<std::string> DecimalLimitTexts() {
  std::vector<std::string> texts;
  for (const std::string& text : LimitTexts())
    if (CStringUtil::IsIntegerNumber(text)) texts.push_back(text);
  return texts;
}

// The verdicts of ReadNumber and of the library for every decimal limit text as the
// only item of the int64 description `open text close` (a range repeats the text as
// both bounds), as a failure message: empty when they agree throughout.
std::string CompareItems(const std::string& open, const std::string& close) {
  size_t compared = 0, faults = 0;
  std::string first;
  for (const std::string& text : DecimalLimitTexts()) {
    ++compared;
    const std::string front = ItemVerdict(LanguageFrontend::ReadNumber(text));
    const std::string both = open == "[" ? text + ", " + text : text;
    const std::string library = ItemReading(open + both + close, text);
    if (front != library && ++faults <= 20)
      first += "  '" + text + "': front end " + front + ", library " + library + "\n";
  }
  if (faults == 0) return {};
  return std::to_string(faults) + " of " + std::to_string(compared) + " disagree, first:\n" + first;
}

// The same verdict is told for a literal and for an item of a description; the bounds of
// a range are read as literals are.
TEST(FrontendNumberReading, RangeBoundsAreReadAsTheLibraryReadsThem) {
  const std::string disagreements = CompareItems("[", "]");
  EXPECT_TRUE(disagreements.empty()) << disagreements;
}

// An enumeration's item is checked by the library's signed 64-bit range check as written,
// not read as a literal: in an int64 enumeration 9223372036854775808 and above are outside
// the type, and -9223372036854775808 to -2147483649 are kept as written. So the check of a
// description tells nothing of its own about an enumeration's items, and whether the
// library accepts the description is what a check of a rule file says.
TEST(FrontendNumberReading, EnumerationItemsAreLeftToTheLibrary) {
  std::vector<std::string> records;
  CLanguageLogger logger(
      "test", CompileLogLevel::Debug,
      [](const std::string&, const LanugageV4::CCompileLogInfo* record, void* out) {
        static_cast<std::vector<std::string>*>(out)->push_back(record->GetMessageInfo());
      },
      &records);
  size_t told = 0;
  for (const std::string& text : DecimalLimitTexts())
    if (!LanguageFrontend::CheckDescriptionNumbers(DataType::Int64, "{" + text + "}", 1, 1, logger))
      ++told;
  EXPECT_EQ(told, 0U);
  EXPECT_TRUE(records.empty());

  struct Case {
    const char* item;
    bool accepted;  // by the library, and so by a check of the rule file
  };
  for (const Case& c : {Case{"-2147483649", true}, Case{"-9223372036854775808", true},
                        Case{"9223372036854775807", true}, Case{"9223372036854775808", false}}) {
    SCOPED_TRACE(c.item);
    std::vector<std::string> library;
    CLanguageLogger quiet(
        "test", CompileLogLevel::Debug,
        [](const std::string&, const LanugageV4::CCompileLogInfo* record, void* out) {
          static_cast<std::vector<std::string>*>(out)->push_back(std::to_string(record->GetCode()));
        },
        &library);
    CValueDesObject description(1, 1, &quiet);
    const std::string text = std::string("{") + c.item + "}";
    EXPECT_EQ(LanguageFrontend::AnalyseChecked(description, DataType::Int64, text, 1, 1, quiet),
              c.accepted);
    CValueDesObject plain(1, 1, &quiet);
    EXPECT_EQ(plain.Analyze(DataType::Int64, text), c.accepted);
  }
}

}  // namespace
