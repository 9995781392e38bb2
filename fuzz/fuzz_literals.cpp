// Literals and values: recognisers and parsers of CStringUtil, literal classification and
// conversion, range checks, the cover operations, and CBasicData set from text, printed,
// copied and compared. The first byte picks a type, the second a number base, the rest
// is the literal text. Parsers are compared with the standard conversions they are
// defined by; recognisers with the exported patterns on short texts.
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

#include "BasicData.h"
#include "CommonMethod.h"
#include "StringUtil.h"
#include "fuzz_input.h"

using namespace LanugageV4;
using S = CStringUtil;

namespace {

// Any two NaNs count as the same whatever their payload. Other values are compared bit by bit, so
// 0.0 and -0.0 differ. Float arguments widen to double exactly, which lets one helper serve both
// widths.
bool SameFloat(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

// Reference for strToInt, strToFloat and strToDouble: reads the value at the front of the text and
// ignores what follows, so "12ab" read as an integer gives 12. On failure *out keeps its old
// content.
template <typename T>
bool StreamRead(const std::string& text, T* out) {
  std::istringstream in(text);
  // A new stream takes the global locale, whose decimal point or digit grouping could change the
  // result.
  in.imbue(std::locale::classic());
  T v{};
  in >> v;
  // Tests fail() and not eof(), since reading "12" up to its last character sets the end-of-file
  // bit on a good read.
  if (in.fail()) return false;
  *out = v;
  return true;
}

// Checks the recognisers against each other first, at any length, then against the exported
// patterns on short texts.
void CheckRecognisers(const std::string& t) {
  std::string m = t;
  const bool isInt = S::IsIntegerNumber(t), isFloat = S::IsFloatNumber(t);
  // Integers are a subset of floats here: a text accepted as an integer must be accepted as a
  // float too, and each unsigned form implies its signed one.
  FUZZ_CHECK(S::IsNumber(t) == (isInt || isFloat));
  FUZZ_CHECK(!isInt || isFloat);
  FUZZ_CHECK(!S::IsUnsignedIntegerNumber(t) || isInt);
  FUZZ_CHECK(!S::IsUnsignedFloatNumber(t) || isFloat);
  FUZZ_CHECK(S::IsUnsignedNumber(t) ==
             (S::IsUnsignedIntegerNumber(t) || S::IsUnsignedFloatNumber(t)));
  FUZZ_CHECK(S::IsConst(t) ==
             (S::IsNumber(t) || S::IsString(t) || S::IsBoolean(t) || S::IsNull(t)));
  // A string needs two quotes, so a single quote character is no string. The outer-quote check
  // below does accept it, because its first and last character are the same one.
  FUZZ_CHECK(S::IsString(t) == (t.size() >= 2 && t.front() == '"' && t.back() == '"'));
  FUZZ_CHECK(S::IsBlank(t) == (t == " " || t == "\t"));
  FUZZ_CHECK(S::CheckStringRemoveOuterDoubleQuates(m) ==
             (!t.empty() && t.front() == '"' && t.back() == '"'));
  (void)S::trimEmpty(m);
  // Both the quote check and trimEmpty received m, and neither may change it.
  FUZZ_CHECK(m == t);
  // The patterns recurse per character inside std::regex: compare on short texts only.
  if (t.size() <= 64) {
    auto full = [&](const std::regex& re) { return std::regex_match(t, re); };
    FUZZ_CHECK(isInt == full(g_IntegerReg));
    FUZZ_CHECK(isFloat == full(g_FloatReg));
    FUZZ_CHECK(S::IsUnsignedIntegerNumber(t) == full(g_UnsignedIntegerReg));
    FUZZ_CHECK(S::IsUnsignedFloatNumber(t) == full(g_UnsignedFloatReg));
    FUZZ_CHECK(S::IsOXNumberWithOutOX(t) == full(g_OXNumberWithOutOXReg));
    FUZZ_CHECK(S::IsEmpty(t) == full(g_EmptyReg));
    // trimEmpty answers true exactly when the text does not match g_emptyReg, a different object
    // from the g_EmptyReg used one line above.
    FUZZ_CHECK(S::trimEmpty(m) == !full(g_emptyReg));
    static const std::regex ox("^0(x|X)[0-9a-fA-F]+$");
    FUZZ_CHECK(S::IsOXNumber(t) == full(ox));
  }
}

// Each parser runs beside a standard conversion, and success flag and value must both agree. The
// base may be one that strtol does not accept.
void CheckParsers(const std::string& t, int base) {
  // Both sides start at 7, so after a failed read the comparison also proves that the parser left
  // its output alone.
  int64_t i = 7, ri = 7;
  FUZZ_CHECK(S::strToInt(t, &i) == StreamRead(t, &ri) && i == ri);
  float f = 7, rf = 7;
  FUZZ_CHECK(S::strToFloat(t, &f) == StreamRead(t, &rf) && SameFloat(f, rf));
  double d = 7, rd = 7;
  FUZZ_CHECK(S::strToDouble(t, &d) == StreamRead(t, &rd) && SameFloat(d, rd));

  bool ok = true;
  bool b = S::toBoolean(t, &ok);
  FUZZ_CHECK(ok == S::IsBoolean(t));
  // The test of ok comes first, so t[0] is looked at only for a text recognised as a boolean.
  FUZZ_CHECK(b == (ok && (t[0] == 't' || t[0] == 'T')));
  FUZZ_CHECK(S::toBoolean(t) == b);

  // ToInt8/16/32: strtol semantics inside the signed 32-bit range.
  const bool textOk = S::IsIntegerNumber(t) || S::IsOXNumberWithOutOX(t);
  // These are the bases strtol defines. For others, such as 1, 37 or -1, the reference conversion
  // is skipped and the parsers must report failure.
  const bool baseOk = base == 0 || (base >= 2 && base <= 36);
  long wide = 0;
  bool readOk = false;
  if (textOk && baseOk) {
    errno = 0;
    char* end = nullptr;
    wide = std::strtol(t.c_str(), &end, base);
    // Only a conversion that consumes nothing counts as unreadable. In base 8, "9" has no usable
    // digit and fails, while "19" stops after the 1 and gives 1.
    readOk = end != t.c_str() && errno == 0 && wide >= INT32_MIN && wide <= INT32_MAX;
  }
  // The flags start as true, so a parser has to clear its flag on failure for the checks to hold.
  bool ok8 = true, ok16 = true, ok32 = true, ok64 = true;
  int8_t v8 = S::ToInt8(t, &ok8, base);
  int16_t v16 = S::ToInt16(t, &ok16, base);
  int32_t v32 = S::ToInt32(t, &ok32, base);
  // A value too wide for the type is refused and not cut down: 200 must fail for Int8 and succeed
  // for Int16.
  FUZZ_CHECK(ok8 == (readOk && wide >= INT8_MIN && wide <= INT8_MAX));
  FUZZ_CHECK(ok16 == (readOk && wide >= INT16_MIN && wide <= INT16_MAX));
  FUZZ_CHECK(ok32 == readOk);
  if (ok8) FUZZ_CHECK(v8 == wide);
  if (ok16) FUZZ_CHECK(v16 == wide);
  if (ok32) FUZZ_CHECK(v32 == wide);
  // Zero is required only when nothing could be read in 32 bits. For 300, ToInt8 must report
  // failure, but its returned value is merely compared with that of the call without a flag.
  if (!readOk) FUZZ_CHECK(v8 == 0 && v16 == 0 && v32 == 0);
  // The flag pointer is optional, and leaving it out must not change the value.
  FUZZ_CHECK(S::ToInt8(t, nullptr, base) == v8 && S::ToInt32(t, nullptr, base) == v32);

  // ToInt64: strtoull semantics; base 10 refuses a minus sign.
  bool ref64 = false;
  unsigned long long u = 0;
  // In other bases strtoull accepts a minus sign and negates modulo 2^64, so "-1" in base 16
  // becomes the largest unsigned value and is compared as -1.
  if (textOk && baseOk && !(base == 10 && t.find('-') != std::string::npos)) {
    errno = 0;
    char* end = nullptr;
    u = std::strtoull(t.c_str(), &end, base);
    ref64 = end != t.c_str() && errno == 0;
  }
  int64_t v64 = S::ToInt64(t, &ok64, base);
  FUZZ_CHECK(ok64 == ref64);
  // The unsigned result is reinterpreted as signed: 18446744073709551615 in base 10 is a success
  // with the value -1.
  FUZZ_CHECK(v64 == (ref64 ? static_cast<int64_t>(u) : 0));

  // ToFloat32/ToDouble64: strtof/strtod of a float text, range errors refused.
  bool okF = true, okD = true;
  float vf = S::ToFloat32(t, &okF);
  double vd = S::ToDouble64(t, &okD);
  if (!S::IsFloatNumber(t)) {
    FUZZ_CHECK(!okF && !okD && vf == 0 && vd == 0);
  } else {
    // The C conversions set errno on a range error but do not clear it on success, so it is reset
    // before each one. A 1 followed by 39 zeros overflows float yet fits double, so only ToFloat32
    // must refuse it.
    errno = 0;
    float sf = std::strtof(t.c_str(), nullptr);
    bool refF = errno == 0;
    errno = 0;
    double sd = std::strtod(t.c_str(), nullptr);
    bool refD = errno == 0;
    FUZZ_CHECK(okF == refF && SameFloat(vf, refF ? sf : 0.0f));
    FUZZ_CHECK(okD == refD && SameFloat(vd, refD ? sd : 0.0));
  }
}

// Depends on the integer types being neighbours in DataType, with Int8 first and Int64 last.
bool IsIntType(DataType t) { return t >= DataType::Int8 && t <= DataType::Int64; }

// Follows one text through classification, conversion to a wanted type, range checks and the cover
// functions. `v`, the classified value, is the yardstick for the later steps and is freed at the
// end.
void CheckConversions(const std::string& t, DataType wanted) {
  std::string m = t;
  // Void is not among the accepted results below, so the check also proves that the call wrote to
  // out.
  DataType out = DataType::Void;
  CBasicData* v = CCommonMethod::ConvertToConstValue(t, &out);
  FUZZ_CHECK(v != nullptr);
  if (out == DataType::Unknow) {
    FUZZ_CHECK(!v->IsVaild());
  } else {
    FUZZ_CHECK(v->IsVaild() && v->GetDataType() == out);
    FUZZ_CHECK(out == DataType::Bool || IsIntType(out) || out == DataType::Float ||
               out == DataType::Double || out == DataType::String);
  }
  // GetString returns the text as it was given, with the quotes still in place.
  if (out == DataType::String) FUZZ_CHECK(v->GetString() == t);
  if (out == DataType::Bool) FUZZ_CHECK(S::IsBoolean(t));
  // The type output may be null. The returned object belongs to the caller in either case.
  delete CCommonMethod::ConvertToConstValue(t, nullptr);

  CBasicData* c = CCommonMethod::ConvertToCBasicData(wanted, t);
  // The numeric order of DataType serves as the widening order: a text classified as Int8 converts
  // to Int64, but one classified as Int64 gives null for Int8.
  const bool expectValue =
      out != DataType::Unknow && static_cast<int>(out) <= static_cast<int>(wanted);
  FUZZ_CHECK((c != nullptr) == expectValue);
  // Equality has to hold in both directions even when the conversion changed the type.
  if (c) FUZZ_CHECK(c->equal(*v) && v->equal(*c));
  delete c;

  DataType ranged = CCommonMethod::dataRangeToType(t);
  FUZZ_CHECK(static_cast<int>(ranged) >= 0 && static_cast<int>(ranged) <= 11);
  if (S::IsIntegerNumber(t)) {
    int64_t x = 0;
    if (!S::strToInt(t, &x)) {
      // An integer text that strToInt cannot read does not fit 64 bits, which has a result of its
      // own.
      FUZZ_CHECK(ranged == DataType::EOVERRANGE);
    } else {
      // The narrowest type that holds the number is expected: 127 gives Int8, 128 gives Int16 and
      // -32769 gives Int32.
      DataType narrow = x >= INT8_MIN && x <= INT8_MAX     ? DataType::Int8
                        : x >= INT16_MIN && x <= INT16_MAX ? DataType::Int16
                        : x >= INT32_MIN && x <= INT32_MAX ? DataType::Int32
                                                           : DataType::Int64;
      FUZZ_CHECK(ranged == narrow);
    }
  }

  // isDataRange: nested integer ranges, float inside double, text unchanged.
  auto in = [&](DataType type) {
    // isDataRange gets the mutable copy m, so each call is followed by a check that the text is
    // unchanged.
    bool r = CCommonMethod::isDataRange(type, m);
    FUZZ_CHECK(m == t);
    return r;
  };
  const bool r8 = in(DataType::Int8), r16 = in(DataType::Int16), r32 = in(DataType::Int32),
             r64 = in(DataType::Int64), rf = in(DataType::Float), rd = in(DataType::Double);
  // "null" is kept out of the nesting rules because it fits Int8 and the wanted type without being
  // a number.
  if (t != "null") {
    // Each pair reads as "if the first accepts, so does the second". For 300, Int8 refuses while
    // Int16 and everything wider accept.
    FUZZ_CHECK((!r8 || r16) && (!r16 || r32) && (!r32 || r64) && (!r64 || rd) && (!rf || rd));
    FUZZ_CHECK(!r64 || S::IsIntegerNumber(t));
    FUZZ_CHECK(!rd || S::IsFloatNumber(t));
    FUZZ_CHECK(in(DataType::Bool) == S::IsBoolean(t));
    FUZZ_CHECK(!in(DataType::Unknow) && !in(DataType::Array) && !in(DataType::Void));
  } else {
    FUZZ_CHECK(r8 && in(wanted));
  }
  (void)in(DataType::String);
  (void)in(wanted);

  // The cover functions work from the leading number, not from the whole text, so the expected
  // values come from strToInt and strToDouble.
  int64_t lead = 0;
  const bool hasLead = S::strToInt(t, &lead);
  double leadD = 0;
  const bool hasLeadD = S::strToDouble(t, &leadD);
  // Covers the same type numbers that the first input byte can select, -1 to 12.
  for (int k = -1; k <= 12; ++k) {
    DataType type = static_cast<DataType>(k);
    int64_t ci = CCommonMethod::coverIntData(type, t);
    FUZZ_CHECK(ci == (k >= 2 && k <= 9 && hasLead ? lead : 0));
    double cd = CCommonMethod::coverDoubleData(type, t);
    // Integer types read the text as an integer even when a double is returned: "1.5" gives 1.0
    // for Int32 and 1.5 for Double.
    double expect = IsIntType(type) ? (hasLead ? static_cast<double>(lead) : 0.0)
                    : (type == DataType::Float || type == DataType::Double)
                        ? (hasLeadD ? leadD : 0.0)
                        : 0.0;
    FUZZ_CHECK(SameFloat(cd, expect));
  }
  const int64_t held = CCommonMethod::coverBasicDataIntData(v);
  if (IsIntType(out)) {
    // Both sides round in the same way when the integer is too large for a double to hold exactly.
    FUZZ_CHECK(SameFloat(CCommonMethod::coverBasicDataDoubleData(v), static_cast<double>(held)));
  } else {
    FUZZ_CHECK(held == 0);
  }
  FUZZ_CHECK(CCommonMethod::coverBasicDataIntData(nullptr) == 0);
  delete v;
}

// SetValue against the standard conversion that defines it.
void CheckSetValue(const std::string& t, int typeNumber) {
  const DataType type = static_cast<DataType>(typeNumber);
  CBasicData v;
  std::string thrown;
  bool invalid = false;
  try {
    v.SetValue(type, t);
  } catch (const std::invalid_argument& e) {
    thrown = e.what();
    invalid = true;
  } catch (const std::out_of_range& e) {
    thrown = e.what();
  }
  // Checked after a throw as well: the object stays valid and keeps the source text even when the
  // conversion failed.
  FUZZ_CHECK(v.IsVaild() && v.GetString() == t);
  const char* name = nullptr;
  switch (type) {
    case DataType::Int8:
    case DataType::Int16:
    case DataType::Int32:
      name = "stol";
      break;
    case DataType::Int64:
      name = "stoll";
      break;
    case DataType::Float:
      name = "stof";
      break;
    case DataType::Double:
      name = "stod";
      break;
    default:
      break;
  }
  // "null" is accepted for each type number without any conversion, and the requested type is
  // kept.
  if (t == "null") {
    FUZZ_CHECK(thrown.empty() && v.GetDataType() == type);
    return;
  }
  // Types without a numeric conversion cannot throw. Bool keeps its type, and all the others end
  // up as String.
  if (!name) {
    FUZZ_CHECK(thrown.empty());
    if (type == DataType::Bool) {
      FUZZ_CHECK(v.GetDataType() == DataType::Bool && v.GetBool() == S::toBoolean(t));
      FUZZ_CHECK(v.ToString() == (v.GetBool() ? "true" : "false"));
    } else {
      FUZZ_CHECK(v.GetDataType() == DataType::String && v.ToString() == t);
    }
    return;
  }
  // One strtoll stands in for both stol and stoll, which matches stol only where long has 64 bits.
  errno = 0;
  char* end = nullptr;
  const char* s = t.c_str();
  long long li = 0;
  float fv = 0;
  double dv = 0;
  if (type == DataType::Float)
    fv = std::strtof(s, &end);
  else if (type == DataType::Double)
    dv = std::strtod(s, &end);
  else
    li = std::strtoll(s, &end, 10);
  const bool none = end == s, range = errno == ERANGE;
  if (none || range) {
    // The exception text must equal the bare function name, as libstdc++ words it. Text without a
    // number gives invalid_argument, and a range error gives out_of_range.
    FUZZ_CHECK(thrown == name && invalid == none);
    FUZZ_CHECK(v.GetDataType() == DataType::String);
    return;
  }
  FUZZ_CHECK(thrown.empty() && v.GetDataType() == type);
  switch (type) {
    case DataType::Int8:
      // Unlike ToInt8, SetValue narrows without a range check: "300" is stored as 44 in an Int8.
      FUZZ_CHECK(v.GetInt8() == static_cast<signed char>(li));
      break;
    case DataType::Int16:
      FUZZ_CHECK(v.GetInt16() == static_cast<short>(li));
      break;
    case DataType::Int32:
      FUZZ_CHECK(v.GetInt32() == static_cast<int>(li));
      break;
    case DataType::Int64:
      FUZZ_CHECK(v.GetInt64() == li);
      break;
    case DataType::Float:
      FUZZ_CHECK(SameFloat(v.GetFloat32(), fv));
      break;
    default:
      FUZZ_CHECK(SameFloat(v.GetDouble64(), dv));
      break;
  }
  if (IsIntType(type)) {
    // The printed number is the narrowed one, so "300" set as Int8 must print as 44. Holding it in
    // a long long makes to_string print digits for the 8-bit type too.
    long long shown = type == DataType::Int8    ? static_cast<signed char>(li)
                      : type == DataType::Int16 ? static_cast<short>(li)
                      : type == DataType::Int32 ? static_cast<int>(li)
                                                : li;
    FUZZ_CHECK(v.ToString() == std::to_string(shown));
  }
}

// Expected print of a float: 18 significant digits, then cut, not rounded, to at most 9 after the
// point. The double 0.1 first prints as 0.100000000000000006 and becomes 0.100000000. Infinity and
// NaN have no point and pass through.
std::string ReferenceFraction(long double value) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.18Lg", value);
  std::string s = buf;
  size_t point = s.find('.');
  if (point != std::string::npos && s.size() - point - 1 > 9) {
    size_t e = s.find_first_of("eE", point);
    std::string exponent = e == std::string::npos ? "" : s.substr(e);
    std::string digits = s.substr(0, e);
    // The first length test counted the exponent as well, so the digits are measured again.
    // 6.103515625e-05 has 13 characters after the point but only 9 digits, and stays whole.
    if (digits.size() - point - 1 > 9) digits.resize(point + 10);
    s = digits + exponent;
  }
  return s;
}

// Values built by every setter from the input's bits: printing, copies, comparison.
void CheckValues(fuzz::Input& in, const std::string& t) {
  // values[0] is left as constructed, so an unset value takes part in the copy and comparison
  // loops too.
  CBasicData values[11];
  values[1].SetBool(in.Bool());
  values[2].SetInt8(static_cast<signed char>(in.Byte()));
  values[3].SetInt16(static_cast<short>(in.Uint32()));
  values[4].SetInt32(static_cast<int>(in.Uint32()));
  values[5].SetInt64(static_cast<long>(in.Uint64()));
  // The raw bits can form a NaN, and the loop below still demands that such a value equals itself
  // and its copies.
  values[6].SetFloat32(static_cast<float>(in.Double()));
  values[7].SetDouble64(in.Double());
  values[8].SetString(t);
  values[9].SetArray(std::vector<unsigned char>(t.begin(), t.end()));
  // Built from a C string, so it ends at the first zero byte of the text, whereas values[8] holds
  // all of it.
  values[10] = CBasicData(t.c_str());
  FUZZ_CHECK(values[2].ToString() == std::to_string(values[2].GetInt8()));
  FUZZ_CHECK(values[3].ToString() == std::to_string(values[3].GetInt16()));
  FUZZ_CHECK(values[4].ToString() == std::to_string(values[4].GetInt32()));
  FUZZ_CHECK(values[5].ToString() == std::to_string(values[5].GetInt64()));
  FUZZ_CHECK(values[6].ToString() == ReferenceFraction(values[6].GetFloat32()));
  FUZZ_CHECK(values[7].ToString() == ReferenceFraction(values[7].GetDouble64()));
  FUZZ_CHECK(values[8].ToString() == t && values[9].GetArray().size() == t.size());
  for (CBasicData& a : values) {
    CBasicData copy(a);
    // Copy() returns a new object that the caller must delete.
    CBasicData* heap = a.Copy();
    CBasicData assigned;
    assigned = a;
    CBasicData& alias = assigned;
    assigned = alias;  // self-assignment keeps the value
    FUZZ_CHECK(a.equal(a) && a == copy && copy.equal(*heap) && heap->equal(assigned));
    FUZZ_CHECK(copy.ToString() == a.ToString() && heap->GetString() == a.GetString());
    // Compares all pairs, mixed types included. The result may be either, but it must not depend
    // on which side is asked.
    for (CBasicData& b : values) FUZZ_CHECK(a.equal(b) == b.equal(a));
    delete heap;
  }
  CBasicData* asInt = CCommonMethod::ConvertToIntValue(values[5].GetInt64());
  FUZZ_CHECK(CCommonMethod::coverBasicDataIntData(asInt) == values[5].GetInt64());
  delete asInt;
  const double x = values[7].GetDouble64();
  CBasicData* asFloat = CCommonMethod::ConvertToFloatValue(x);
  const double back = CCommonMethod::coverBasicDataDoubleData(asFloat);
  // The result may be a Float or a wider type. A Float must hold x rounded to float, and anything
  // else must give x back exactly.
  FUZZ_CHECK(asFloat->GetDataType() == DataType::Float ? SameFloat(back, static_cast<float>(x))
                                                       : SameFloat(back, x));
  delete asFloat;
  FUZZ_CHECK(CCommonMethod::StdFormat("%s", t.c_str()) == std::string(t.c_str()));
  (void)CCommonMethod::dataTypeToString(static_cast<DataType>(in.Int32()));
  (void)CCommonMethod::DataTypeToTRGDataType(static_cast<DataType>(in.Int32()));
}

// Type rules on fuzzed type numbers, in and outside the enumeration.
void CheckTypeRules(fuzz::Input& in) {
  // Gives type numbers from -2 to 12, one byte each. Once the input is used up, Byte() returns 0
  // and the result is -2.
  auto type = [&] { return static_cast<DataType>(static_cast<int>(in.Byte() % 15) - 2); };
  std::vector<DataType> args, params;
  for (uint32_t n = in.Below(5); n > 0; --n) args.push_back(type());
  for (uint32_t n = in.Below(5); n > 0; --n) params.push_back(type());
  const int32_t diff = CCommonMethod::GetFunctionDifference(args, params);
  // -1 stands for lists that do not match. No arguments always gives 0, whatever the parameters,
  // and fewer parameters than arguments always gives -1.
  FUZZ_CHECK(diff >= -1 && diff <= static_cast<int32_t>(args.size()));
  if (args.empty()) FUZZ_CHECK(diff == 0);
  if (params.size() < args.size()) FUZZ_CHECK(diff == -1);
  const DataType t = type(), u = type();
  const bool numeric =
      t >= DataType::Int8 && t <= DataType::Double && u >= DataType::Int8 && u <= DataType::Double;
  FUZZ_CHECK(CCommonMethod::CheckRelationOperatorDataType2(t, u) == numeric);
  // Relations accept two equal types of any kind or any two numeric types, and assignment follows
  // the same rule.
  FUZZ_CHECK(CCommonMethod::CheckRelationOperatorDataType(t, u) == (t == u || numeric));
  FUZZ_CHECK(CCommonMethod::CheckassignOperatorDataType(t, u) ==
             CCommonMethod::CheckRelationOperatorDataType(t, u));
  if (CCommonMethod::CheckDataTypeCompatibility(t, u))
    FUZZ_CHECK(CCommonMethod::CheckDataTypeFunc(t, u));
}

}  // namespace

// Two bytes select the type and base, and the rest is the text. The same rest is then read again
// as raw bits for the setters and the type rules.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  const int typeNumber = static_cast<int>(in.Byte() % 14) - 1;  // -1..12
  // 1, 37 and -1 are outside what strtol accepts and exercise refusal. 10 and 16 appear twice and
  // so come up more often.
  static const int bases[] = {10, 16, 0, 8, 2, 36, 1, 37, -1, 10, 16};
  const int base = bases[in.Byte() % (sizeof bases / sizeof bases[0])];
  fuzz::Input valueBits = in;  // the setters read the same bytes as raw numbers
  // Rest() moves the reader to the end, so the copy above has to be made first.
  const std::string text = in.Rest();
  CheckRecognisers(text);
  CheckParsers(text, base);
  CheckConversions(text, static_cast<DataType>(typeNumber));
  CheckSetValue(text, typeNumber);
  // Copied before CheckValues advances valueBits, so the type rules start from the same bytes as
  // the setters.
  fuzz::Input typeBits = valueBits;
  CheckValues(valueBits, text);
  CheckTypeRules(typeBits);
  return 0;
}
