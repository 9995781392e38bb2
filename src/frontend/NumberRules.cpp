// The library's reading of integer literals and the checks of accepted value descriptions.
#include "frontend/NumberRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "StringUtil.h"
#include "frontend/Text.h"
#include "frontend/ToolCodes.h"
#include "values/TypeFacts_p.h"

namespace LanguageFrontend {

namespace {

using namespace LanugageV4;

// Foretells how the library will take an integer literal and logs an error where the value would
// change or be refused. ReadNumber sorts a spelling by its magnitude into a NumberReading,
// ReportNumber turns that into log keywords, and CheckDescriptionNumbers applies both to the
// bounds of a range. The AnalyseChecked overloads fix the order for descriptions: the raw text is
// checked first, then the library analyses it, and only then does LintDescription look at the
// analysed items. A fault in the first two steps rejects the description, while a lint finding is
// only a warning.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A sign alone is no number: for "-" start is 1 and the size is not above it, so the result is
// false, as it is for empty text.
bool IsDecimalText(const std::string& text) {
  const size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  return text.size() > start && std::all_of(text.begin() + start, text.end(), IsDigit);
}

// Wide enough for every magnitude up to 30 digits, so no limit needs an overflow check.
__extension__ typedef unsigned __int128 Wide;

constexpr Wide kInt32Magnitude = Wide{1} << 31;  // of the smallest int32
constexpr Wide kInt64Max = (Wide{1} << 63) - 1;
constexpr Wide kUint64Max = (Wide{1} << 64) - 1;

// The digits of `text` from `first` on, in base 10 or 16, without leading zeros: false
// when there are more than fit 128 bits comfortably, which is beyond every limit here.
bool ReadMagnitude(const std::string& text, size_t first, unsigned base, Wide* out) {
  while (first + 1 < text.size() && text[first] == '0') ++first;
  // Counted after the leading zeros are gone. Thirty hexadecimal digits need 120 bits and thirty
  // decimal ones fewer than 100, so the loop below cannot overflow.
  if (text.size() - first > 30) return false;
  Wide value = 0;
  for (size_t i = first; i < text.size(); ++i) {
    const char c = text[i];
    // Whatever is not a digit is taken for a letter, so callers must have checked the spelling
    // first. Lower case sorts after upper case in ASCII, which is why 'a' is tested first; "1F" in
    // base 16 gives 1, then 1 * 16 + 15 = 31.
    const unsigned digit = IsDigit(c) ? static_cast<unsigned>(c - '0')
                           : c >= 'a' ? static_cast<unsigned>(c - 'a') + 10
                                      : static_cast<unsigned>(c - 'A') + 10;
    value = value * base + digit;
  }
  *out = value;
  return true;
}

// Digits come out lowest first and are reversed at the end. The loop body runs before the test, so
// that 0 gives "0" and not an empty string.
std::string ToText(Wide magnitude) {
  std::string digits;
  do {
    digits += static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

// The nearest T to a fraction the library recognised, read apart from the locale.
template <typename T>
T ReadFraction(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars does not accept a leading plus sign, so it is stepped over here.
  if (first != last && *first == '+') ++first;
  // Stays 0 when std::from_chars finds no number or one out of range, because it then leaves its
  // argument alone.
  T value = 0;
  std::from_chars(first, last, value);
  return value;
}

void Warn(CLanguageLogger& logger, int32_t code, int32_t row, int32_t pos,
          std::map<std::string, std::string> keywords) {
  logger.Logout(CompileLogLevel::Warning, CompileModule::LanguageData, code, row, pos, keywords);
}

}  // namespace

bool IsIntegerText(const std::string& text) {
  return IsDecimalText(text) || CStringUtil::IsOXNumber(text);
}

// Hexadecimal and decimal spellings follow different rules, so each has its own branch. A reading
// returned untouched means that no rule here applies, which is also the answer for text that is no
// integer.
NumberReading ReadNumber(const std::string& text) {
  NumberReading reading;
  Wide magnitude = 0;
  if (CStringUtil::IsOXNumber(text)) {
    if (!ReadMagnitude(text, 2, 16, &magnitude) || magnitude > kUint64Max) {
      reading.verdict = NumberVerdict::Changed;
      reading.becomes = "0";
      reading.rule = "a hexadecimal number of more than 64 bits is read as 0";
      return reading;
    }
    // Up to 0x7FFFFFFFFFFFFFFF the top bit is clear, so the signed and the unsigned reading agree.
    if (magnitude <= kInt64Max) return reading;
    // The pattern is read as a signed 64-bit number, which then takes the sign rule.
    const Wide negated = (Wide{1} << 64) - magnitude;
    // 0xFFFFFFFFFFFFFFFF gives a negated value of 1 and becomes "-1". The last pattern to pass
    // here is 0xFFFFFFFF80000000, which becomes "-2147483648".
    if (negated <= kInt32Magnitude) {
      reading.verdict = NumberVerdict::Changed;
      reading.becomes = "-" + ToText(negated);
      reading.rule = "a hexadecimal number is read as a signed 64-bit pattern";
    } else {
      // 0xFFFFFFFF7FFFFFFF lands here: negated is 2147483649, and the expression offered instead
      // is "(0 - 2147483649)".
      reading.verdict = NumberVerdict::Unholdable;
      reading.rule = "a hexadecimal number is read as a signed 64-bit pattern, here -" +
                     ToText(negated) + ", and a negative number below -2147483648 is refused";
      // -2^63 has no positive counterpart to subtract from 0.
      reading.write = negated > kInt64Max ? "(0 - " + ToText(kInt64Max) + " - 1)"
                                          : "(0 - " + ToText(negated) + ")";
    }
    return reading;
  }
  if (!IsDecimalText(text)) return reading;
  const bool negative = text[0] == '-';
  const size_t first = text[0] == '-' || text[0] == '+' ? 1 : 0;
  const bool fits = ReadMagnitude(text, first, 10, &magnitude);
  if (negative) {
    // A failed read leaves magnitude at 0, so fits has to be tested before the comparison means
    // anything.
    if (!fits || magnitude > kInt64Max + 1) {
      reading.verdict = NumberVerdict::Unholdable;
      reading.rule = "below the 64-bit range";
    } else if (magnitude > kInt32Magnitude) {
      // Kept apart from Unholdable because CheckDescriptionNumbers treats it differently for types
      // narrower than Int64. "-2147483649" is the first number to get this verdict.
      reading.verdict = NumberVerdict::Unsigned64;
      reading.rule =
          "64-bit numbers are read without a sign, so a negative number below "
          "-2147483648 is refused";
      reading.write = "(0 - " + text.substr(1) + ")";
    }
    return reading;
  }
  if (!fits || magnitude > kUint64Max) {
    reading.verdict = NumberVerdict::Unholdable;
    reading.rule = "beyond 64 bits";
  } else if (magnitude > kInt64Max) {
    // 18446744073709551615 is 2^64 - 1, so the subtraction leaves 1 and the literal becomes "-1".
    reading.verdict = NumberVerdict::Changed;
    reading.becomes = "-" + ToText((Wide{1} << 64) - magnitude);
    reading.rule = "a decimal number above 9223372036854775807 is read modulo 2^64";
  }
  return reading;
}

// Gives the number that a literal stands for in the declared type, which may differ from the type
// the library chose for the literal. On false, out is not written.
bool NumberInType(DataType type, const std::string& text, DataType literalType,
                  const CBasicData* value, long double* out) {
  if (!typefacts::IsNumericType(literalType) || value == nullptr) return false;
  const bool fraction = literalType == DataType::Float || literalType == DataType::Double;
  // Reading the text again matters for a literal such as 0.1 declared Double: the value held as a
  // Float is already rounded to float precision, while the text still gives the nearest double.
  if (fraction) {
    // The library reads a fraction at the narrowest type; the declared type says what
    // the text means.
    if (type == DataType::Double)
      *out = ReadFraction<double>(text);
    else if (type == DataType::Float && literalType == DataType::Float)
      *out = ReadFraction<float>(text);
    else
      *out = CCommonMethod::coverBasicDataDoubleData(value);
    return true;
  }
  const int64_t whole = CCommonMethod::coverBasicDataIntData(value);
  // The conversion rounds as the declared type would, so that later comparisons see what the type
  // can tell apart: 9007199254740993 becomes 9007199254740992 as a double, and 16777217 becomes
  // 16777216 as a float.
  if (type == DataType::Double)
    *out = static_cast<double>(whole);
  else if (type == DataType::Float)
    *out = static_cast<float>(whole);
  else
    *out = static_cast<long double>(whole);
  return true;
}

// Owns the converted value only for the length of the call; the number is copied to out before it
// is freed.
bool NumberInType(DataType type, const std::string& text, long double* out) {
  DataType literalType = DataType::Unknow;
  const std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(text, &literalType));
  return NumberInType(type, text, literalType, value.get(), out);
}

// Returns the value actually held when a Float literal lost precision, and an empty string when
// nothing was lost. With 0.1 held as a float the result is 0.10000000149011612, while 0.5 is exact
// in both types and gives nothing.
std::string NarrowedDecimal(const std::string& text, DataType literalType,
                            const CBasicData* value) {
  if (literalType != DataType::Float || value == nullptr) return {};
  const double held = CCommonMethod::coverBasicDataDoubleData(value);
  if (held == ReadFraction<double>(text)) return {};
  char printed[32];
  // Seventeen significant digits tell any two doubles apart, and the longest such output, 24
  // characters, fits the buffer.
  std::snprintf(printed, sizeof printed, "%.17g", held);
  return printed;
}

void ReportNumber(CLanguageLogger& logger, CompileModule module, int32_t row, int32_t pos,
                  const std::string& text, const NumberReading& reading, bool inStatement) {
  std::map<std::string, std::string> keywords{{"token", CutAtCharacter(text, kMaxKeywordBytes)},
                                              {"rule", reading.rule}};
  if (reading.verdict == NumberVerdict::Changed) keywords["becomes"] = reading.becomes;
  // The replacement is an expression for statements, so for a number found elsewhere the keyword
  // says where it can be written.
  if (!reading.write.empty())
    keywords["write"] =
        CutAtCharacter(reading.write, kMaxKeywordBytes) + (inStatement ? "" : " in a statement");
  logger.Logout(CompileLogLevel::Error, module, ErrorCode::kDataOutOfRange, row, pos, keywords);
}

// Returns false once at least one bound was reported, but goes on through the rest so that one run
// shows them all. Types and texts these rules do not cover return true and are left to the
// library.
bool CheckDescriptionNumbers(DataType type, const std::string& description, int32_t row,
                             int32_t pos, CLanguageLogger& logger) {
  if (!typefacts::IsIntegerType(type)) return true;
  const std::string text = Trimmed(description);
  // The length test also protects the substr below, where size() - 2 would wrap around for a
  // single character.
  if (text.size() < 2 || (text.front() != '[' && text.front() != '(' && text.front() != '{'))
    return true;
  // The library range-checks an enumeration's items as written and reads only a range's
  // bounds as literals, so only those take the literal rules.
  if (text.front() == '{') return true;
  const std::string inner = text.substr(1, text.size() - 2);
  bool clean = true;
  for (const std::string& piece : CStringUtil::Split(inner, ",", -1)) {
    // Where a piece has an equals sign, only the text after the first one is read as the number.
    const size_t equals = piece.find('=');
    const std::string item =
        Trimmed(equals == std::string::npos ? piece : piece.substr(equals + 1));
    // Hexadecimal items are no items of a description; the library says so itself.
    if (!IsDecimalText(item)) continue;
    const NumberReading reading = ReadNumber(item);
    if (reading.verdict == NumberVerdict::Kept) continue;
    // Below -2^31 a narrower type cannot hold the number either: the library's own
    // "outside the type" is the truth there.
    if (reading.verdict == NumberVerdict::Unsigned64 && type != DataType::Int64) continue;
    ReportNumber(logger, CompileModule::LanguageData, row, pos, item, reading, false);
    clean = false;
  }
  return clean;
}

// Expects a description that was analysed successfully, since it works on the parsed items. It
// only warns and never changes the outcome.
void LintDescription(DataType type, CValueDesObject& description, int32_t row, int32_t pos,
                     CLanguageLogger& logger) {
  std::vector<std::pair<long double, std::string>> numbers;
  for (const CValue& item : description.GetData()) {
    long double x = 0;
    if (NumberInType(type, item.value, &x)) numbers.emplace_back(x, item.value);
  }
  if (description.GetType() == 2) {
    // An item that is no number in this type was not collected, so a range with such a bound
    // cannot be compared.
    if (numbers.size() != 2) return;
    const long double low = numbers[0].first;
    const long double high = numbers[1].first;
    // Returning here keeps a reversed range from being reported as empty too, and the tests below
    // can rely on low <= high.
    if (low > high) {
      Warn(logger, ToolCode::kRangeBoundsReversed, row, pos,
           {{"low", numbers[0].second}, {"high", numbers[1].second}});
      return;
    }
    bool empty = false;
    if (typefacts::IsIntegerType(type)) {
      // Finds the first and last whole numbers admitted. For (3, 4) first is 4 and last is 3, so
      // the range is empty, although its bounds differ.
      const long double first = description.GetInLeft() ? std::ceil(low) : std::floor(low) + 1;
      const long double last = description.GetInRight() ? std::floor(high) : std::ceil(high) - 1;
      empty = first > last;
    } else {
      // Between two different bounds a fraction is taken to exist, so only equal bounds can be
      // empty: [1, 1] admits 1, while (1, 1] admits nothing.
      empty = low == high && !(description.GetInLeft() && description.GetInRight());
    }
    if (empty)
      Warn(logger, ToolCode::kRangeAdmitsNoValue, row, pos,
           {{"description", CutAtCharacter(description.GetSrcName(), kMaxKeywordBytes)}});
    return;
  }
  // Sorting puts equal values side by side, and a stable sort keeps them in written order.
  std::stable_sort(numbers.begin(), numbers.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // Warns at the last member of a run of equal values, so 5, 5, 5 gives one warning and not two.
  for (size_t i = 1; i < numbers.size(); ++i)
    if (numbers[i].first == numbers[i - 1].first &&
        (i + 1 == numbers.size() || numbers[i + 1].first != numbers[i].first))
      Warn(logger, ToolCode::kEnumerationItemRepeated, row, pos,
           {{"value", CutAtCharacter(numbers[i - 1].second, kMaxKeywordBytes)}});
}

// The short circuit matters: text with a reported number never reaches Analyze, so the same
// literal is not judged twice.
bool AnalyseChecked(CValueDesObject& description, DataType type, const std::string& text,
                    int32_t row, int32_t pos, CLanguageLogger& logger) {
  if (!CheckDescriptionNumbers(type, text, row, pos, logger) || !description.Analyze(type, text))
    return false;
  LintDescription(type, description, row, pos, logger);
  return true;
}

bool AnalyseChecked(CFuncDesObject& description, const std::vector<DataType>& params,
                    const std::string& text, int32_t row, int32_t pos, CLanguageLogger& logger) {
  bool clean = true;
  const std::vector<std::string> pieces = CStringUtil::Split(text, ";", -1);
  // The check stands before "&& clean" so that it still runs after an earlier piece failed.
  // Stopping at the shorter list keeps both indexes in range; a differing count is not reported
  // here.
  for (size_t i = 0; i < pieces.size() && i < params.size(); ++i)
    clean = CheckDescriptionNumbers(params[i], pieces[i], row, pos, logger) && clean;
  if (!clean || !description.Analyze(params, text)) return false;
  const std::vector<CValueDesObject*>& list = description.GetParamList();
  for (size_t i = 0; i < list.size() && i < params.size(); ++i)
    LintDescription(params[i], *list[i], row, pos, logger);
  return true;
}

}  // namespace LanguageFrontend
