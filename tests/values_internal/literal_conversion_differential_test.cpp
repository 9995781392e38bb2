// ConvertToConstValue reads an integer literal once and classifies it by its value;
// dataRangeToType and isDataRange read through the scanning number readers. The
// references are the ways they replace: the chain of exact-width parsers with the
// hexadecimal detour through the printed decimal text, and the literal patterns applied
// with std::regex followed by a read from a text stream.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <memory>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "StringUtil.h"
#include "values/StringUtil_p.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;
using LanugageV4::CStringUtil;
using LanugageV4::DataType;

// ---- ConvertToConstValue as it was: each width's parser in turn. ----

DataType ChainInteger(const std::string& text, CBasicData* value) {
  bool ok = false;
  // Widths are tried from the narrowest up, so the first parser that succeeds names the smallest
  // type holding the value. The text "200" fails ToInt8 and passes ToInt16, so it becomes Int16.
  const int8_t i8 = CStringUtil::ToInt8(text, &ok, 10);
  if (ok) {
    value->SetInt8(i8);
    return DataType::Int8;
  }
  const int16_t i16 = CStringUtil::ToInt16(text, &ok, 10);
  if (ok) {
    value->SetInt16(i16);
    return DataType::Int16;
  }
  const int32_t i32 = CStringUtil::ToInt32(text, &ok, 10);
  if (ok) {
    value->SetInt32(i32);
    return DataType::Int32;
  }
  // In base 10 ToInt64 refuses a minus sign but reads the whole unsigned 64-bit range. So
  // "-2147483649" ends as Unknow, while "18446744073709551615" becomes an Int64 holding -1.
  const int64_t i64 = CStringUtil::ToInt64(text, &ok, 10);
  if (ok) {
    value->SetInt64(i64);
    return DataType::Int64;
  }
  return DataType::Unknow;
}

// The first pattern that matches decides the branch, and a failed read inside it does not fall
// through to a later pattern; the type then stays Unknow. The caller owns the returned object,
// which is allocated even when nothing could be read.
CBasicData* ChainConvert(const std::string& text, DataType* type) {
  *type = DataType::Unknow;
  auto* value = new CBasicData();
  if (CStringUtil::IsBoolean(text)) {
    value->SetBool(CStringUtil::toBoolean(text));
    *type = DataType::Bool;
  } else if (CStringUtil::IsOXNumber(text)) {
    // No flag is passed, so an unreadable digit run counts as 0: "0x10000000000000000" exceeds 64
    // bits and comes out as Int8 zero.
    const int64_t bits = CStringUtil::ToInt64(text.substr(2), nullptr, 16);
    // The recursive call allocates its own result, so this one has to go first or it would leak.
    delete value;
    // The signed decimal text is classified afresh. "0xFF" turns into "255" and becomes Int16;
    // "0xFFFFFFFFFFFFFFFF" turns into "-1" and becomes Int8; "0x8000000000000000" gets a minus
    // sign that ToInt64 refuses, so it is Unknow.
    return ChainConvert(CBasicData(static_cast<long>(bits)).ToString(), type);
  } else if (CStringUtil::IsIntegerNumber(text)) {
    *type = ChainInteger(text, value);
  } else if (CStringUtil::IsFloatNumber(text)) {
    bool ok = false;
    // Float is preferred, and double is tried only when the value leaves the float range. A 4
    // followed by 38 zeros and ".5" overflows float and becomes Double. A text that underflows
    // both types, such as one with 400 zeros after the point, stays Unknow.
    const float f = CStringUtil::ToFloat32(text, &ok);
    if (ok) {
      value->SetFloat32(f);
      *type = DataType::Float;
    } else {
      const double d = CStringUtil::ToDouble64(text, &ok);
      if (ok) {
        value->SetDouble64(d);
        *type = DataType::Double;
      }
    }
  } else if (CStringUtil::IsString(text)) {
    value->SetString(text);
    *type = DataType::String;
  }
  return value;
}

// ---- The range checks with std::regex and a text stream. ----

template <typename T>
bool StreamRead(const std::string& text, T* out) {
  std::istringstream stream(text);
  // Pins the point as decimal separator and turns digit grouping off, whatever the global locale
  // is.
  stream.imbue(std::locale::classic());
  T value{};
  stream >> value;
  // Overflow also sets the fail state, and the output is left untouched then. Characters after the
  // number are not looked at, so callers match the whole text against a pattern first.
  if (stream.fail()) return false;
  *out = value;
  return true;
}

// Folds only ASCII letters, so the answer does not depend on a locale; "tRuE" passes.
bool RegexBoolean(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower == "true" || lower == "false";
}

bool RegexInteger(const std::string& text) {
  return std::regex_match(text, LanugageV4::g_IntegerReg);
}
bool RegexFloat(const std::string& text) { return std::regex_match(text, LanugageV4::g_FloatReg); }
bool Quoted(const std::string& text) {
  // The length test keeps a lone quote out, since that one character is both front and back.
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

DataType RegexDataRangeToType(const std::string& text) {
  if (RegexInteger(text)) {
    int64_t value = 0;
    // The pattern accepts digit runs of any size, so a failed read here means the value is beyond
    // int64: "9223372036854775808" gives EOVERRANGE.
    if (!StreamRead(text, &value)) return DataType::EOVERRANGE;
    if (value >= INT8_MIN && value <= INT8_MAX) return DataType::Int8;
    if (value >= INT16_MIN && value <= INT16_MAX) return DataType::Int16;
    if (value >= INT32_MIN && value <= INT32_MAX) return DataType::Int32;
    return DataType::Int64;
  }
  if (RegexBoolean(text)) return DataType::Bool;
  if (RegexFloat(text)) {
    double value = 0;
    // Unlike integers, a floating text out of range is Unknow and not EOVERRANGE. Float is never
    // returned: whatever fits is Double.
    if (!StreamRead(text, &value)) return DataType::Unknow;
    const double largest = std::numeric_limits<double>::max();
    if (!(value >= -largest && value <= largest)) return DataType::Unknow;
    return DataType::Double;
  }
  if (Quoted(text)) return DataType::String;
  // The value of a hexadecimal literal is not read here, so "0xFFFF" is also reported as Int8.
  // ChainConvert, in contrast, sizes it by value.
  if (std::regex_match(text, LanugageV4::g_OXNumberReg)) return DataType::Int8;
  return DataType::Unknow;
}

bool RegexIsDataRange(DataType type, const std::string& text) {
  // Comes before the switch, so "null" fits even the types that the default branch refuses. The
  // comparison is case-sensitive: "NULL" gets no such pass.
  if (text == "null") return true;
  switch (type) {
    case DataType::Int8:
    case DataType::Int16:
    case DataType::Int32:
    case DataType::Int64: {
      int64_t value = 0;
      if (!RegexInteger(text) || !StreamRead(text, &value)) return false;
      if (type == DataType::Int8) return value >= INT8_MIN && value <= INT8_MAX;
      if (type == DataType::Int16) return value >= INT16_MIN && value <= INT16_MAX;
      if (type == DataType::Int32) return value >= INT32_MIN && value <= INT32_MAX;
      // A successful read into int64_t has already proved the range.
      return true;
    }
    case DataType::Float: {
      float value = 0;
      // Reads straight into a float, so a value that only a double can hold fails here instead of
      // being narrowed.
      if (!RegexFloat(text) || !StreamRead(text, &value)) return false;
      const float largest = std::numeric_limits<float>::max();
      return value >= -largest && value <= largest;
    }
    case DataType::Double: {
      double value = 0;
      if (!RegexFloat(text) || !StreamRead(text, &value)) return false;
      const double largest = std::numeric_limits<double>::max();
      return value >= -largest && value <= largest;
    }
    case DataType::Bool:
      return RegexBoolean(text);
    case DataType::String:
      // A single quote character passes here because it is both front and back, whereas Quoted
      // asks for two characters. The two range functions therefore answer differently for that
      // text, and the short-text test covers it.
      return !text.empty() && text.front() == '"' && text.back() == '"';
    default:
      return false;
  }
}

// ---- The comparison. ----

void ExpectSameConversion(const std::string& text) {
  DataType expectedType = DataType::Void;
  // ChainConvert never yields Void, so a conversion that leaves its type argument unwritten shows
  // up as a mismatch.
  DataType actualType = DataType::Void;
  const std::unique_ptr<CBasicData> expected(ChainConvert(text, &expectedType));
  // Both functions hand over ownership, and the smart pointers free the objects even when an
  // assertion leaves early.
  const std::unique_ptr<CBasicData> actual(CCommonMethod::ConvertToConstValue(text, &actualType));
  ASSERT_NE(actual, nullptr) << text;
  ASSERT_EQ(actualType, expectedType) << text;
  ASSERT_EQ(actual->GetDataType(), expected->GetDataType()) << text;
  ASSERT_EQ(actual->IsVaild(), expected->IsVaild()) << text;
  ASSERT_EQ(actual->ToString(), expected->ToString()) << text;
  // The raw payload, read at every width, so that also the bytes a narrow setter leaves
  // alone agree.
  ASSERT_EQ(actual->GetInt64(), expected->GetInt64()) << text;
  ASSERT_EQ(actual->GetString(), expected->GetString()) << text;
}

const std::vector<DataType>& AllTypes() {
  // Built once, because the list is walked again for each of the many texts. The cast values at
  // the end feed raw numbers to the type switch.
  static const std::vector<DataType> types = {
      DataType::Unknow,          DataType::Void,           DataType::Bool,  DataType::Int8,
      DataType::Int16,           DataType::Int32,          DataType::Int64, DataType::Float,
      DataType::Double,          DataType::String,         DataType::Array, DataType::EOVERRANGE,
      static_cast<DataType>(-1), static_cast<DataType>(12)};
  return types;
}

void ExpectSameRanges(const std::string& text) {
  ASSERT_EQ(CCommonMethod::dataRangeToType(text), RegexDataRangeToType(text)) << text;
  for (DataType type : AllTypes()) {
    // The call gets its own copy, so the comparison after it can tell whether the argument was
    // altered.
    std::string copy = text;
    ASSERT_EQ(CCommonMethod::isDataRange(type, copy), RegexIsDataRange(type, text))
        << text << " as " << static_cast<int>(type);
    ASSERT_EQ(copy, text);
  }
}

void ExpectSame(const std::string& text) {
  // A fatal assertion only leaves the helper it sits in. That is why the loops in the tests ask
  // HasFatalFailure after each text.
  ExpectSameConversion(text);
  ExpectSameRanges(text);
}

TEST(LiteralConversionDifferential, EveryShortTextConvertsAndRangesAsBefore) {
  // Twelve characters at lengths 0 to 4 make 1 + 12 + 144 + 1728 + 20736 = 22621 texts.
  const std::string alphabet = "019+-.xXaF\" ";
  std::string text;
  std::vector<size_t> index;
  for (size_t length = 0; length <= 4; ++length) {
    index.assign(length, 0);
    while (true) {
      text.resize(length);
      for (size_t k = 0; k < length; ++k) text[k] = alphabet[index[k]];
      ExpectSame(text);
      if (HasFatalFailure()) return;
      // The indices count like an odometer with the lowest position first: a position that reaches
      // the alphabet size returns to 0 and carries into the next.
      size_t k = 0;
      while (k < length && ++index[k] == alphabet.size()) index[k++] = 0;
      // A carry out of the last position means that this length is exhausted. Length 0 gets here
      // at once, so the empty text is tested exactly once.
      if (k == length) break;
    }
  }
}

// Every width boundary in decimal (signed, with leading zeros) and in hexadecimal, the
// edges of both floating types, and the words.
std::vector<std::string> EdgeLiterals() {
  std::vector<std::string> texts = {"true",
                                    "FALSE",
                                    "tRuE",
                                    "null",
                                    "NULL",
                                    "\"\"",
                                    "\"a\"b\"",
                                    "3.4028234663852886e38",
                                    "1.5",
                                    "0.1",
                                    "-0.0",
                                    "+0.5",
                                    "0." + std::string(50, '0') + "1",
                                    "0." + std::string(400, '0') + "1",
                                    "4" + std::string(38, '0') + ".5",
                                    "2" + std::string(308, '0') + ".5"};
  for (int bits = 1; bits <= 64; ++bits) {
    // Shifting a 64-bit value by 64 is undefined, so 2^64 is written as 0, its value modulo 2^64.
    // A delta of -1 then wraps to 18446744073709551615.
    const uint64_t edge = bits == 64 ? 0 : uint64_t{1} << bits;
    for (int delta = -2; delta <= 2; ++delta) {
      const uint64_t value = edge + static_cast<uint64_t>(static_cast<int64_t>(delta));
      const std::string decimal = std::to_string(value);
      for (const char* sign : {"", "-", "+"}) {
        texts.push_back(sign + decimal);
        // The parentheses make a std::string first; without them two character pointers would be
        // added, which does not compile.
        texts.push_back(sign + ("000" + decimal));
      }
      std::ostringstream hex;
      hex << std::hex << value;
      texts.push_back("0x" + hex.str());
      texts.push_back("0X000" + hex.str());
    }
  }
  // 2^64 does not fit in uint64_t, so the loop cannot produce it and it is spelled out, here and
  // in hexadecimal.
  texts.push_back("18446744073709551616");
  texts.push_back("0x10000000000000000");
  texts.push_back("0x" + std::string(40, 'f'));
  return texts;
}

TEST(LiteralConversionDifferential, BoundaryLiteralsConvertAndRangeAsBefore) {
  for (const std::string& text : EdgeLiterals()) {
    ExpectSame(text);
    if (HasFatalFailure()) return;
  }
}

TEST(LiteralConversionDifferential, GeneratedLiteralsConvertAndRangeAsBefore) {
  // The fixed seed repeats the same texts, so a failure can be reproduced.
  std::mt19937 random(5511u);
  const std::string digits = "0123456789";
  const std::string hex = "0123456789abcdefABCDEF";
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    switch (random() % 4) {
      case 0:
        if (random() % 3 == 0) text += "+-"[random() % 2];
        // Up to 22 digits, past the 20 of the largest unsigned 64-bit value.
        for (unsigned k = 1 + random() % 22; k > 0; --k) text += digits[random() % 10];
        break;
      case 1:
        text = random() % 2 == 0 ? "0x" : "0X";
        // Up to 20 digits, where 16 already fill 64 bits.
        for (unsigned k = 1 + random() % 20; k > 0; --k) text += hex[random() % hex.size()];
        break;
      case 2:
        if (random() % 3 == 0) text += "+-"[random() % 2];
        // Up to 45 digits before the point go past the float maximum, which has 39, and so reach
        // the switch to double.
        for (unsigned k = 1 + random() % 45; k > 0; --k) text += digits[random() % 10];
        text += '.';
        for (unsigned k = 1 + random() % 12; k > 0; --k) text += digits[random() % 10];
        break;
      default:
        // Zero to seven characters, drawn from pieces of the words, numbers and quotes. The 18
        // must equal the length of the string.
        for (unsigned k = random() % 8; k > 0; --k) text += "01x.-+\"eaTtrUEfls "[random() % 18];
        break;
    }
    ExpectSame(text);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
