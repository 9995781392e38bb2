// Number reading, literal conversion and range checks against the ways they replace:
// a text stream per read (the formatted-input way), the C conversions behind the same
// text gates, the literal patterns applied with std::regex, and std::from_chars as the
// floor for reading a number from short text. Every row reads one text per iteration,
// cycling through the same short texts, so time and allocs/call are per text.
#include <benchmark/benchmark.h>
#include <locale.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "StringUtil.h"
#include "alloc_counter.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;
using LanugageV4::CStringUtil;
using LanugageV4::DataType;

// Shown as a label beside a row's results; nothing here compares the times with it. With
// base_stream at 400 ns and base_from_chars at 7 ns, a library read meets it at 20 ns or less.
const char* const kReadTarget = "target >= 20x base_stream, <= 3x base_from_chars";

// Runs `read` on one text per iteration.
template <typename Read>
void RegisterRow(const std::string& name, const std::vector<std::string>& texts, Read read,
                 const char* label = nullptr) {
  // `texts` is captured by reference and read only when the benchmarks run, after RegisterRow has
  // returned, so it must be a vector that lives until then. `label` is copied as a pointer and
  // needs lasting text such as a literal.
  benchmark::RegisterBenchmark(name.c_str(), [&texts, read, label](benchmark::State& state) {
    // The first iteration reads texts[0] without a check, so the vector must not be empty.
    size_t i = 0;
    // Taken just before the loop, so the difference reported afterwards covers the reads and not
    // the registration.
    const uint64_t start = bench::AllocationCount();
    for (auto _ : state) {
      read(texts[i]);
      // Comparing and resetting keeps a division out of the timed loop. With 5 texts the index
      // runs 0, 1, 2, 3, 4, 0.
      i = i + 1 == texts.size() ? 0 : i + 1;
    }
    bench::ReportAllocationsPerCall(state, start);
    state.SetItemsProcessed(state.iterations());
    if (label != nullptr) state.SetLabel(label);
  });
}

// ---- Baselines. ----

template <typename T>
bool StreamRead(const std::string& text, T* out,
                std::ios_base& (*base)(std::ios_base&) = std::dec) {
  // Each call builds its own stream, so the construction and the copy of the text are part of the
  // measured cost.
  std::istringstream stream(text);
  // A new stream takes the global C++ locale, which may change the decimal point or digit
  // grouping. The classic locale keeps "." whatever the program has set.
  stream.imbue(std::locale::classic());
  T value{};
  // The manipulator matters to integers only. Extraction stops at the first character that cannot
  // continue the number, so "12a" read into an integer gives 12 and succeeds; callers that need
  // the whole text checked test it against a gate or pattern first.
  stream >> base >> value;
  // Fails both for text without a number and for a number outside T's range, and then *out keeps
  // its old value.
  if (stream.fail()) return false;
  *out = value;
  return true;
}

// Success means that a number stands at the start of the text; what follows it is not checked. On
// failure *out is left as it was.
template <typename T>
bool FromChars(const std::string& text, T* out, int base = 10) {
  // The fourth argument of from_chars is a base for integers but a format for floating-point
  // types, so the two calls cannot be written as one.
  if constexpr (std::is_integral_v<T>) {
    return std::from_chars(text.data(), text.data() + text.size(), *out, base).ec == std::errc();
  } else {
    (void)base;
    return std::from_chars(text.data(), text.data() + text.size(), *out).ec == std::errc();
  }
}

// Lets through decimal integers and bare hexadecimal digits whatever base the caller reads in, so
// "DEADbeef" passes even for a base 10 read and the conversion itself has to turn it down.
bool IntegerGate(const std::string& text) {
  return CStringUtil::IsIntegerNumber(text) || CStringUtil::IsOXNumberWithOutOX(text);
}

// The exact-width readers as they were: the text gates, then strtol or strtoull.
template <typename Narrow>
Narrow StrtolNarrow(const std::string& text, bool* ok, int base) {
  *ok = false;
  if (!IntegerGate(text)) return 0;
  // strtol reports overflow through errno and does not clear it on success, so errno is zeroed
  // first. The caller's value is put back once the range result has been taken.
  const int saved = errno;
  errno = 0;
  char* end = nullptr;
  const long read = std::strtol(text.c_str(), &end, base);
  const bool range = errno != ERANGE;
  errno = saved;
  // For "DEADbeef" in base 10 strtol consumes nothing and leaves `end` at the start. The int32
  // limits apply whatever Narrow is, so a number beyond them gives 0 and not a wrapped value.
  if (end == text.c_str() || !range || read < INT32_MIN || read > INT32_MAX) return 0;
  *ok = read >= std::numeric_limits<Narrow>::min() && read <= std::numeric_limits<Narrow>::max();
  // A number inside int32 but outside Narrow comes back cut to width with *ok false: "40000" read
  // as int8_t gives 64. Callers must judge by *ok, not by the result.
  return static_cast<Narrow>(read);
}

int64_t StrtoullInt64(const std::string& text, bool* ok, int base) {
  *ok = false;
  // strtoull accepts a minus sign and negates the result as an unsigned number, so decimal text
  // with one is turned away before the call: "-5" gives 0 with *ok false.
  if (!IntegerGate(text) || (base == 10 && text.find('-') != std::string::npos)) return 0;
  const int saved = errno;
  errno = 0;
  char* end = nullptr;
  const unsigned long long read = std::strtoull(text.c_str(), &end, base);
  const bool range = errno != ERANGE;
  errno = saved;
  if (end == text.c_str() || !range) return 0;
  *ok = true;
  // The 64 bits are kept as they are, so "FFFFFFFFFFFFFFFF" in base 16 gives -1 with *ok true.
  return static_cast<int64_t>(read);
}

// Created on the first call and kept for the life of the program, so conversions do not pay for
// it. Passing it to the _l functions keeps "." as the decimal point even after setlocale.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

template <typename T>
T StrtodFloating(const std::string& text, bool* ok) {
  *ok = false;
  if (!CStringUtil::IsFloatNumber(text)) return 0;
  const int saved = errno;
  errno = 0;
  char* end = nullptr;
  T value;
  // Each width needs its own conversion for the range test to be right: a number too large for
  // float but not for double sets ERANGE only in strtof_l.
  if constexpr (sizeof(T) == sizeof(float)) {
    value = strtof_l(text.c_str(), &end, CLocale());
  } else {
    value = strtod_l(text.c_str(), &end, CLocale());
  }
  const bool range = errno != ERANGE;
  errno = saved;
  if (end == text.c_str() || !range) return 0;
  *ok = true;
  return value;
}

// ---- Number reading. ----

const std::vector<std::string> kIntegers = {"0",  "127",        "-5",   "40000", "2147483647",
                                            "42", "-123456789", "1000", "65535", "-32768"};
// "7fffffff" is 2147483647, the largest int32, while "ABCDEF12" is 2882400018, which the int32
// rows refuse and the int64 rows accept.
const std::vector<std::string> kHexDigits = {"FF", "7fffffff", "10", "dead", "0", "ABCDEF12"};
// The last text is 2 * 8^10 = 2147483648, one more than int32 can hold, so the cycle includes a
// refusal.
const std::vector<std::string> kOctalDigits = {"17", "777", "0", "12345", "20000000000"};
// In base 36 "z" is 35 and "zz" is 35 * 36 + 35 = 1295.
const std::vector<std::string> kBase36Digits = {"z", "zz", "1a2b", "lang", "0"};
const std::vector<std::string> kFractions = {"1.5",  "0.125", "3.14",  "-2.75",
                                             "12.0", "100",   "0.001", "65535.5"};
const std::vector<std::string> kExponents = {"1.5e3", "2e-5", "6.02e23", "-1E10", "7e0"};

template <typename T>
void RegisterStreamReader(const std::string& group, const std::vector<std::string>& texts,
                          bool (*lib)(const std::string&, T*)) {
  RegisterRow(
      group + "/lib", texts,
      [lib](const std::string& text) {
        T value{};
        // Both the success flag and the value go through DoNotOptimize; otherwise the compiler
        // could drop a conversion whose result nobody uses.
        benchmark::DoNotOptimize(lib(text, &value));
        benchmark::DoNotOptimize(value);
      },
      kReadTarget);
  RegisterRow(group + "/base_stream", texts, [](const std::string& text) {
    T value{};
    benchmark::DoNotOptimize(StreamRead(text, &value));
    benchmark::DoNotOptimize(value);
  });
  RegisterRow(group + "/base_from_chars", texts, [](const std::string& text) {
    T value{};
    benchmark::DoNotOptimize(FromChars(text, &value));
    benchmark::DoNotOptimize(value);
  });
}

// The stream baseline of the exact-width readers reads in the base's stream mode
// (bases other than 8, 10, 16 have none, so those rows compare with strtol only).
template <typename T, typename Lib, typename Strtol>
void RegisterWidthReader(const std::string& group, const std::vector<std::string>& texts, int base,
                         Lib lib, Strtol strtol) {
  RegisterRow(
      group + "/lib", texts,
      [lib, base](const std::string& text) {
        bool ok = false;
        benchmark::DoNotOptimize(lib(text, &ok, base));
        benchmark::DoNotOptimize(ok);
      },
      base == 8 || base == 10 || base == 16 ? kReadTarget : "target <= 3x base_from_chars");
  if (base == 8 || base == 10 || base == 16) {
    RegisterRow(group + "/base_stream", texts, [base](const std::string& text) {
      // Read as long because a stream extracts int8_t as a single character: "42" would give '4'.
      // The limits of T are therefore compared by hand below.
      long value = 0;
      const bool ok = IntegerGate(text) &&
                      StreamRead(text, &value,
                                 base == 16  ? std::hex
                                 : base == 8 ? std::oct
                                             : std::dec) &&
                      value >= std::numeric_limits<T>::min() &&
                      value <= std::numeric_limits<T>::max();
      benchmark::DoNotOptimize(ok);
      benchmark::DoNotOptimize(value);
    });
  }
  RegisterRow(group + "/base_strtol", texts, [strtol, base](const std::string& text) {
    bool ok = false;
    benchmark::DoNotOptimize(strtol(text, &ok, base));
    benchmark::DoNotOptimize(ok);
  });
  RegisterRow(group + "/base_from_chars", texts, [base](const std::string& text) {
    T value{};
    // Runs without IntegerGate and reads straight into T, so a number too large for T is refused
    // by from_chars itself and `value` stays 0.
    benchmark::DoNotOptimize(FromChars(text, &value, base));
    benchmark::DoNotOptimize(value);
  });
}

template <typename T>
void RegisterFloatingReader(const std::string& group, T (*lib)(const std::string&, bool*)) {
  RegisterRow(
      group + "/lib", kFractions,
      [lib](const std::string& text) {
        bool ok = false;
        benchmark::DoNotOptimize(lib(text, &ok));
        benchmark::DoNotOptimize(ok);
      },
      kReadTarget);
  RegisterRow(group + "/base_stream", kFractions, [](const std::string& text) {
    T value{};
    const bool ok = CStringUtil::IsFloatNumber(text) && StreamRead(text, &value);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(value);
  });
  RegisterRow(group + "/base_strtod", kFractions, [](const std::string& text) {
    bool ok = false;
    benchmark::DoNotOptimize(StrtodFloating<T>(text, &ok));
    benchmark::DoNotOptimize(ok);
  });
  RegisterRow(group + "/base_from_chars", kFractions, [](const std::string& text) {
    T value{};
    benchmark::DoNotOptimize(FromChars(text, &value));
    benchmark::DoNotOptimize(value);
  });
}

// The lambda runs during static initialisation, so the rows are registered before main starts. The
// bool only gives it something to initialise.
const bool kNumberRows = [] {
  RegisterStreamReader<int64_t>("Values/strToInt/short", kIntegers, &CStringUtil::strToInt);
  RegisterStreamReader<float>("Values/strToFloat/short", kFractions, &CStringUtil::strToFloat);
  RegisterStreamReader<double>("Values/strToDouble/short", kFractions, &CStringUtil::strToDouble);
  RegisterStreamReader<double>("Values/strToDouble/exponent", kExponents,
                               &CStringUtil::strToDouble);
  // T cannot be deduced from the arguments, so it has to be kept in step with the reader, the
  // StrtolNarrow width and the row name. Of the ten texts only 0, 127, -5 and 42 fit int8_t, so
  // these rows mostly time refusals; six fit int16_t and all ten fit int32_t.
  RegisterWidthReader<int8_t>("Values/ToInt8/short", kIntegers, 10, &CStringUtil::ToInt8,
                              &StrtolNarrow<int8_t>);
  RegisterWidthReader<int16_t>("Values/ToInt16/short", kIntegers, 10, &CStringUtil::ToInt16,
                               &StrtolNarrow<int16_t>);
  RegisterWidthReader<int32_t>("Values/ToInt32/short", kIntegers, 10, &CStringUtil::ToInt32,
                               &StrtolNarrow<int32_t>);
  RegisterWidthReader<int64_t>("Values/ToInt64/short", kIntegers, 10, &CStringUtil::ToInt64,
                               &StrtoullInt64);
  RegisterWidthReader<int32_t>("Values/ToInt32/hex", kHexDigits, 16, &CStringUtil::ToInt32,
                               &StrtolNarrow<int32_t>);
  RegisterWidthReader<int64_t>("Values/ToInt64/hex", kHexDigits, 16, &CStringUtil::ToInt64,
                               &StrtoullInt64);
  RegisterWidthReader<int32_t>("Values/ToInt32/octal", kOctalDigits, 8, &CStringUtil::ToInt32,
                               &StrtolNarrow<int32_t>);
  RegisterWidthReader<int32_t>("Values/ToInt32/base36", kBase36Digits, 36, &CStringUtil::ToInt32,
                               &StrtolNarrow<int32_t>);
  RegisterFloatingReader<float>("Values/ToFloat32/short", &CStringUtil::ToFloat32);
  RegisterFloatingReader<double>("Values/ToDouble64/short", &CStringUtil::ToDouble64);
  return true;
}();

// ---- Literal conversion and range checks. ----

// A mix of what declaration tables hold: small and large integers, hexadecimal
// numbers, fractions, booleans, strings, and words that are no literal.
const std::vector<std::string> kLiterals = {
    "0",     "127",   "-5",    "40000", "2147483648", "0xFF",    "0x7fffffff", "1.5",
    "0.125", "3.14",  "-2.75", "true",  "FALSE",      "\"abc\"", "\"\"",       "abc",
    "null",  "speed", "1e5",   "100",   "-32768",     "65535",   "12.0",       "x1"};

// `fraction` also matches plain integers such as "100", so code that tells the two apart must try
// `integer` first. It needs digits on both sides of the point and knows no exponent: "3." and
// "1e5" do not match.
struct RegexPatterns {
  const std::regex hex{"^0(x|X)[0-9a-fA-F]+$"};
  const std::regex integer{"^[-+]?[0-9]+$"};
  const std::regex fraction{"^[-+]?\\d+(\\.\\d+)?$"};
};

// Compiled on the first call and shared from then on, so the rows time matching and not the
// building of the patterns.
const RegexPatterns& Patterns() {
  static const RegexPatterns patterns;
  return patterns;
}

bool LowerCaseBoolean(const std::string& text) {
  std::string lower = text;
  // tolower is undefined for negative values other than EOF, and char may be signed, hence the
  // step through unsigned char.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "true" || lower == "false";
}

bool Quoted(const std::string& text) {
  // The length test stops a lone quote from counting as both the opening and the closing one;
  // "\"\"" passes as an empty string.
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// Takes the first width that holds the number and returns the matching type: 127 becomes Int8,
// 40000 is past 32767 and becomes Int32, 2147483648 becomes Int64.
DataType StoreNarrowest(long long number, CBasicData* value) {
  if (number >= -128 && number <= 127) {
    value->SetInt8(static_cast<signed char>(number));
    return DataType::Int8;
  }
  if (number >= -32768 && number <= 32767) {
    value->SetInt16(static_cast<short>(number));
    return DataType::Int16;
  }
  if (number >= INT32_MIN && number <= INT32_MAX) {
    value->SetInt32(static_cast<int>(number));
    return DataType::Int32;
  }
  // Numbers below INT32_MIN end here: nothing is stored and the type is Unknow.
  if (number < 0) return DataType::Unknow;
  value->SetInt64(number);
  return DataType::Int64;
}

// The same job the obvious way: the literal patterns with std::regex, the numbers read
// from a text stream, the same heap value built.
CBasicData* RegexStreamConvert(const std::string& text, DataType* out) {
  const RegexPatterns& patterns = Patterns();
  *out = DataType::Unknow;
  // Created before the text is classified, so the caller gets an object to delete even for "abc",
  // where the type stays Unknow and no value is set.
  auto* value = new CBasicData();
  if (LowerCaseBoolean(text)) {
    // The text is already known to be one of the two words, so its length tells them apart: "true"
    // has four letters, "false" five.
    value->SetBool(text.size() == 4);
    *out = DataType::Bool;
  } else if (std::regex_match(text, patterns.hex)) {
    unsigned long long bits = 0;
    // The pattern guarantees the two-character prefix that substr drops. Digits too many for 64
    // bits count as 0, which is then stored as Int8; "0xFF" is 255 and is stored as Int16.
    if (!StreamRead(text.substr(2), &bits, std::hex)) bits = 0;
    *out = StoreNarrowest(static_cast<long long>(bits), value);
  } else if (std::regex_match(text, patterns.integer)) {
    long long number = 0;
    // An integer too large for long long fails the read, leaving the type Unknow and the object
    // without a value.
    if (StreamRead(text, &number)) *out = StoreNarrowest(number, value);
  } else if (std::regex_match(text, patterns.fraction)) {
    float f = 0;
    double d = 0;
    // Float is tried first and double only when the number is outside float's range, so "3.14" is
    // held as Float.
    if (StreamRead(text, &f)) {
      value->SetFloat32(f);
      *out = DataType::Float;
    } else if (StreamRead(text, &d)) {
      value->SetDouble64(d);
      *out = DataType::Double;
    }
  } else if (Quoted(text)) {
    value->SetString(text);
    *out = DataType::String;
  }
  return value;
}

DataType RegexStreamRangeToType(const std::string& text) {
  const RegexPatterns& patterns = Patterns();
  if (std::regex_match(text, patterns.integer)) {
    long long number = 0;
    // The pattern has already accepted the text, so a failed read can only mean that the number
    // does not fit long long.
    if (!StreamRead(text, &number)) return DataType::EOVERRANGE;
    if (number >= -128 && number <= 127) return DataType::Int8;
    if (number >= -32768 && number <= 32767) return DataType::Int16;
    if (number >= INT32_MIN && number <= INT32_MAX) return DataType::Int32;
    return DataType::Int64;
  }
  if (LowerCaseBoolean(text)) return DataType::Bool;
  if (std::regex_match(text, patterns.fraction)) {
    double number = 0;
    // Fractions are reported as Double here, whereas RegexStreamConvert gives Float for the same
    // "3.14".
    return StreamRead(text, &number) ? DataType::Double : DataType::Unknow;
  }
  if (Quoted(text)) return DataType::String;
  if (std::regex_match(text, patterns.hex)) return DataType::Int8;
  return DataType::Unknow;
}

bool RegexStreamIsDataRange(DataType type, const std::string& text) {
  const RegexPatterns& patterns = Patterns();
  // Comes before the switch, so "null" fits whatever type is asked for, including those that end
  // in the default case.
  if (text == "null") return true;
  switch (type) {
    case DataType::Int8:
    case DataType::Int16:
    case DataType::Int32:
    case DataType::Int64: {
      long long number = 0;
      // The pattern has to be tested as well as the read: for "1.5" the stream alone would take
      // the 1 and report success.
      if (!std::regex_match(text, patterns.integer) || !StreamRead(text, &number)) return false;
      if (type == DataType::Int8) return number >= -128 && number <= 127;
      if (type == DataType::Int16) return number >= -32768 && number <= 32767;
      if (type == DataType::Int32) return number >= INT32_MIN && number <= INT32_MAX;
      // The successful read has already proved the range: 9223372036854775807 passes, and one more
      // would have failed in the stream.
      return true;
    }
    case DataType::Float: {
      float number = 0;
      return std::regex_match(text, patterns.fraction) && StreamRead(text, &number);
    }
    case DataType::Double: {
      double number = 0;
      return std::regex_match(text, patterns.fraction) && StreamRead(text, &number);
    }
    case DataType::Bool:
      return LowerCaseBoolean(text);
    case DataType::String:
      return !text.empty() && text.front() == '"' && text.back() == '"';
    default:
      // The array row ends here, so of its five texts only "null" is accepted, by the test above
      // the switch.
      return false;
  }
}

// Several texts sit at a limit: 127 and 128 fall on either side of the int8 bound, -32769 is one
// below int16 and 2147483648 is one above int32.
const std::vector<std::string> kIntegerRanges = {
    "0",          "127", "-128", "128",  "40000", "-32769",
    "2147483648", "abc", "1.5",  "null", "-7",    "9223372036854775807"};
const std::vector<std::string> kFloatRanges = {"1.5", "0.125", "3.14", "-2.75",
                                               "12",  "1e5",   "abc",  "100.25"};
const std::vector<std::string> kBoolRanges = {"true", "FALSE", "1", "yes", "False"};
const std::vector<std::string> kStringRanges = {"\"abc\"", "\"\"", "abc", "\"x", "null"};

const bool kLiteralRows = [] {
  RegisterRow(
      "Values/ConvertToConstValue/mix/lib", kLiterals,
      [](const std::string& text) {
        DataType type;
        CBasicData* value = CCommonMethod::ConvertToConstValue(text, &type);
        benchmark::DoNotOptimize(value);
        // The caller owns the returned object. Deleting it inside the loop keeps memory from
        // growing with the iterations and makes the release part of the time, as in the two base
        // rows.
        delete value;
      },
      "target <= 60 ns, >= 30x base_regex_stream, allocs = the returned handle and its value");
  RegisterRow("Values/ConvertToConstValue/mix/base_regex_stream", kLiterals,
              [](const std::string& text) {
                DataType type;
                CBasicData* value = RegexStreamConvert(text, &type);
                benchmark::DoNotOptimize(value);
                delete value;
              });
  // The allocation both sides make, for reading the rest as the cost of the work.
  RegisterRow("Values/ConvertToConstValue/mix/base_new_value", kLiterals,
              [](const std::string& text) {
                auto* value = new CBasicData();
                // This row does not need the text; passing it on keeps the parameter used.
                benchmark::DoNotOptimize(text);
                benchmark::DoNotOptimize(value);
                delete value;
              });
  RegisterRow(
      "Values/dataRangeToType/mix/lib", kLiterals,
      [](const std::string& text) {
        benchmark::DoNotOptimize(CCommonMethod::dataRangeToType(text));
      },
      "target <= 30 ns, >= 30x base_regex_stream, 0 allocs");
  RegisterRow(
      "Values/dataRangeToType/mix/base_regex_stream", kLiterals,
      [](const std::string& text) { benchmark::DoNotOptimize(RegexStreamRangeToType(text)); });
  struct Range {
    const char* name;
    DataType type;
    const std::vector<std::string>* texts;
  };
  static const Range ranges[] = {
      {"int8", DataType::Int8, &kIntegerRanges},   {"int16", DataType::Int16, &kIntegerRanges},
      {"int32", DataType::Int32, &kIntegerRanges}, {"int64", DataType::Int64, &kIntegerRanges},
      {"float", DataType::Float, &kFloatRanges},   {"double", DataType::Double, &kFloatRanges},
      {"bool", DataType::Bool, &kBoolRanges},      {"string", DataType::String, &kStringRanges},
      {"array", DataType::Array, &kStringRanges},
  };
  for (const Range& range : ranges) {
    const std::string group = std::string("Values/isDataRange/") + range.name;
    // Copied so that the lambdas below hold the type itself and do not depend on the loop variable
    // when they run later.
    const DataType type = range.type;
    RegisterRow(
        group + "/lib", *range.texts,
        [type](const std::string& text) {
          // isDataRange takes a modifiable reference, and a copy made here would be timed and
          // counted. The strings are constants shared by all rows that use the vector, so the call
          // must leave them unchanged.
          std::string& modifiable = const_cast<std::string&>(text);
          benchmark::DoNotOptimize(CCommonMethod::isDataRange(type, modifiable));
        },
        "target <= 30 ns, >= 30x base_regex_stream, 0 allocs");
    RegisterRow(group + "/base_regex_stream", *range.texts, [type](const std::string& text) {
      benchmark::DoNotOptimize(RegexStreamIsDataRange(type, text));
    });
  }
  return true;
}();

// Printing a float value against the bare %.18Lg formatting it is built on.
void BM_FloatToString(benchmark::State& state) {
  // Built outside the loop, so only the formatting is timed.
  const CBasicData value(3.14f);
  for (auto _ : state) benchmark::DoNotOptimize(value.ToString());
}
BENCHMARK(BM_FloatToString)->Name("Values/FloatToString/lib");

void BM_FloatToString_Snprintf(benchmark::State& state) {
  // Widening keeps the float's own rounding, so 18 significant digits print 3.1400001049041748 and
  // not 3.14.
  const long double number = 3.14f;
  for (auto _ : state) {
    // Sign, 18 digits, point and a four-digit exponent come to about 26 characters, so 64 leaves
    // room for any finite number.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.18Lg", number);
    benchmark::DoNotOptimize(std::string(buffer));
  }
}
BENCHMARK(BM_FloatToString_Snprintf)->Name("Values/FloatToString/base_snprintf");

}  // namespace
