// Literal conversion against the same job done the obvious way: the literal
// patterns applied with std::regex, then the standard text-to-number conversions.
// Both sides build the same heap value, so the ratio of the two times is the cost
// of recognition and parsing.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;
using LanugageV4::DataType;

// A mix of what declaration tables hold: small and large integers, hexadecimal
// numbers, fractions, booleans, strings, and words that are no literal.
const std::vector<std::string>& Literals() {
  static const std::vector<std::string> literals = {
      "0",     "127",   "-5",    "40000", "2147483648", "0xFF",    "0x7fffffff", "1.5",
      "0.125", "3.14",  "-2.75", "true",  "FALSE",      "\"abc\"", "\"\"",       "abc",
      "null",  "speed", "1e5",   "100",   "-32768",     "65535",   "12.0",       "x1"};
  return literals;
}

struct RegexConverter {
  const std::regex hex{"^0(x|X)[0-9a-fA-F]+$"};
  const std::regex integer{"^[-+]?[0-9]+$"};
  const std::regex fraction{"^[-+]?\\d+(\\.\\d+)?$"};

  CBasicData* Convert(const std::string& text, DataType* out) const {
    *out = DataType::Unknow;
    auto* value = new CBasicData();
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true" || lower == "false") {
      value->SetBool(lower == "true");
      *out = DataType::Bool;
    } else if (std::regex_match(text, hex) || std::regex_match(text, integer)) {
      const long long number = std::strtoll(text.c_str(), nullptr, 0);
      if (number >= -128 && number <= 127) {
        value->SetInt8(static_cast<signed char>(number));
        *out = DataType::Int8;
      } else if (number >= -32768 && number <= 32767) {
        value->SetInt16(static_cast<short>(number));
        *out = DataType::Int16;
      } else if (number >= -2147483647 - 1 && number <= 2147483647) {
        value->SetInt32(static_cast<int>(number));
        *out = DataType::Int32;
      } else {
        value->SetInt64(number);
        *out = DataType::Int64;
      }
    } else if (std::regex_match(text, fraction)) {
      value->SetFloat32(std::strtof(text.c_str(), nullptr));
      *out = DataType::Float;
    } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
      value->SetString(text);
      *out = DataType::String;
    }
    return value;
  }
};

void BM_ConvertToConstValue(benchmark::State& state) {
  const auto& literals = Literals();
  for (auto _ : state) {
    for (const std::string& text : literals) {
      DataType type;
      CBasicData* value = CCommonMethod::ConvertToConstValue(text, &type);
      benchmark::DoNotOptimize(value);
      delete value;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(literals.size()));
}
BENCHMARK(BM_ConvertToConstValue);

void BM_ConvertToConstValue_RegexBaseline(benchmark::State& state) {
  const RegexConverter converter;
  const auto& literals = Literals();
  for (auto _ : state) {
    for (const std::string& text : literals) {
      DataType type;
      CBasicData* value = converter.Convert(text, &type);
      benchmark::DoNotOptimize(value);
      delete value;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(literals.size()));
}
BENCHMARK(BM_ConvertToConstValue_RegexBaseline);

// The classifier alone, against the same steps with std::regex for the patterns and
// a text stream for the bounded read.
void BM_dataRangeToType(benchmark::State& state) {
  const auto& literals = Literals();
  for (auto _ : state)
    for (const std::string& text : literals)
      benchmark::DoNotOptimize(CCommonMethod::dataRangeToType(text));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(literals.size()));
}
BENCHMARK(BM_dataRangeToType);

void BM_dataRangeToType_RegexBaseline(benchmark::State& state) {
  const RegexConverter converter;
  const auto& literals = Literals();
  for (auto _ : state) {
    for (const std::string& text : literals) {
      DataType type = DataType::Unknow;
      if (std::regex_match(text, converter.integer)) {
        std::istringstream stream(text);
        long long number = 0;
        type = !(stream >> number)                   ? DataType::EOVERRANGE
               : number >= -128 && number <= 127     ? DataType::Int8
               : number >= -32768 && number <= 32767 ? DataType::Int16
                                                     : DataType::Int64;
      } else if (text == "true" || text == "false") {
        type = DataType::Bool;
      } else if (std::regex_match(text, converter.fraction)) {
        std::istringstream stream(text);
        double number = 0;
        type = stream >> number ? DataType::Double : DataType::Unknow;
      } else if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        type = DataType::String;
      } else if (std::regex_match(text, converter.hex)) {
        type = DataType::Int8;
      }
      benchmark::DoNotOptimize(type);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(literals.size()));
}
BENCHMARK(BM_dataRangeToType_RegexBaseline);

// Printing a float value against the bare %.18Lg formatting it is built on.
void BM_FloatToString(benchmark::State& state) {
  const CBasicData value(3.14f);
  for (auto _ : state) benchmark::DoNotOptimize(value.ToString());
}
BENCHMARK(BM_FloatToString);

void BM_FloatToString_SnprintfBaseline(benchmark::State& state) {
  const long double number = 3.14f;
  for (auto _ : state) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.18Lg", number);
    benchmark::DoNotOptimize(std::string(buffer));
  }
}
BENCHMARK(BM_FloatToString_SnprintfBaseline);

}  // namespace
