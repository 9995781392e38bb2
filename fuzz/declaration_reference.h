// A reference of the naming rule and of value and function description analysis built
// the plain way: every pattern is a std::regex (or std::wregex) applied as the rules
// define it, splitting and trimming are simple loops, the UTF-8 decoding is the standard
// facet. The library's matchers are written by hand for speed; the differential targets
// run both on the same text and compare every observable result. The range checks of
// the described type (isDataRange, ConvertToCBasicData) are taken from the library: they
// are no pattern matching and have tests of their own.
//
// std::regex recurses once per character, so callers keep the texts short; and it
// backtracks, so every pattern here fails in polynomial time of low degree (the range
// forms are rewritten for that, with a test that they equal the rules' form).
#pragma once

#include <algorithm>
#include <codecvt>
#include <cstdint>
#include <cstdlib>
#include <locale>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "FuncDesObject.h"
#include "Log.h"
#include "LogInfo.h"
#include "StringUtil.h"
#include "ValueDesObject.h"

namespace fuzz {
namespace ref {

using LanugageV4::DataType;

// One log record as a caller sees it.
struct Record {
  int level = 0, module = 0;
  int32_t code = 0, row = 0, pos = 0;
  std::map<std::string, std::string> keywords;
  bool operator==(const Record& o) const {
    return level == o.level && module == o.module && code == o.code && row == o.row &&
           pos == o.pos && keywords == o.keywords;
  }
};

inline void Collect(const std::string&, const LanugageV4::CCompileLogInfo* record, void* user) {
  Record r;
  r.level = static_cast<int>(record->GetLevel());
  r.module = static_cast<int>(record->GetModule());
  r.code = record->GetCode();
  r.row = record->GetRowNo();
  r.pos = record->GetPos();
  r.keywords = record->GetKeywords();
  static_cast<std::vector<Record>*>(user)->push_back(r);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// Throws std::range_error("wstring_convert::from_bytes") for malformed UTF-8.
inline std::wstring Widen(const std::string& text) {
  std::wstring_convert<std::codecvt_utf8<wchar_t>> facet;
  return facet.from_bytes(text);
}
#pragma GCC diagnostic pop

inline bool BreaksNamingRule(const std::string& name) {
  static const std::wregex rule1(
      L"@|:|\\?|,|;|\\|\\||&&|&|==|!=|<|>|<=|>=|=|\\+|\\-|\\*|/|\\(|\\)|\"|!");
  static const std::wregex rule2(L"^[null]*[0-9]*(-?\\d+)?(\\.\\d+)?$");
  static const std::wregex rule3(L"^[0-9]+[\\u4E00-\\u9FA5A-Za-z]+$");
  static const std::wregex rule4(L"^[t|T][r|R][u|U][e|E]?$|^[f|F][a|A][l|L][s|S][e|E]?$");
  const std::wstring w = Widen(name);
  return std::regex_search(w, rule1) || std::regex_search(w, rule2) || std::regex_match(w, rule3) ||
         std::regex_match(w, rule4);
}

inline std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// Empty pieces between separators are kept; none for an empty text or after a trailing
// separator.
inline std::vector<std::string> SplitString(const std::string& text, const std::string& sep) {
  std::vector<std::string> out;
  if (text.find(sep) == std::string::npos) {
    if (!text.empty()) out.push_back(text);
    return out;
  }
  size_t start = 0;
  for (size_t hit; (hit = text.find(sep, start)) != std::string::npos; start = hit + sep.size())
    out.push_back(text.substr(start, hit - start));
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

// Every piece, also the empty ones at either end.
inline std::vector<std::string> SplitAll(const std::string& text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t hit; (hit = text.find(sep, start)) != std::string::npos; start = hit + 1)
    out.push_back(text.substr(start, hit - start));
  out.push_back(text.substr(start));
  return out;
}

// The white space of the patterns' \s in the classic locale.
inline bool Space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether the first and the last character that is not white space are `open` and
// `close`: a condition the enumeration and range patterns need to match, checked first
// because the enumeration pattern takes cubic time to fail on runs of blanks (its \s and
// . overlap: a bracket and 95 blanks take 30 ms unoptimised). The range patterns no
// longer need it for time (see RangeWithoutOverlap); it stays as a cheap first test.
inline bool Framed(const std::string& s, char open, char close) {
  size_t b = 0, e = s.size();
  while (b < e && Space(s[b])) ++b;
  while (e > b && Space(s[e - 1])) --e;
  return e - b >= 2 && s[b] == open && s[e - 1] == close;
}

// The four range forms "(..)", "(..]", "[..)" and "[..]" as the rules write them, with
// O and C standing for the escaped brackets.
inline std::string RangeAsWritten(char open, char close) {
  return std::string("\\s*\\") + open + "\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*\\" + close + "\\s*";
}

// The same forms without the quantifiers that overlap: a blank is no comma, so each
// "\s*[^,]+\s*" takes the same texts as "[^,]+", and the backtracking order still picks
// the same group (the blanks after the bracket as far as they go, leaving a byte for
// the first item; the second item up to the last bracket). The rules' form takes
// polynomial time to fail on a range whose second item is missing (a bracket, 55 line
// breaks and a comma: 23 s); this one fails in time quadratic in the text at most.
// reference_patterns_test shows the two equal on every short text over the characters
// that matter.
inline std::string RangeWithoutOverlap(char open, char close) {
  return std::string("\\s*\\") + open + "\\s*([^,]+,[^,]+)\\" + close + "\\s*";
}

inline const std::regex* RangePatterns() {
  static const std::regex ranges[4] = {
      std::regex(RangeWithoutOverlap('(', ')')), std::regex(RangeWithoutOverlap('(', ']')),
      std::regex(RangeWithoutOverlap('[', ')')), std::regex(RangeWithoutOverlap('[', ']'))};
  return ranges;
}

inline bool InnerBlank(const std::string& s) {
  return !std::regex_match(s, LanugageV4::g_emptyReg);
}
inline bool IsNumber(const std::string& s) {
  return std::regex_match(s, LanugageV4::g_IntegerReg) ||
         std::regex_match(s, LanugageV4::g_FloatReg);
}
inline bool IsNull(const std::string& s) {
  if (s.size() != 4) return false;
  std::string low = s;
  for (char& c : low)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return low == "null";
}
inline bool InRange(DataType type, const std::string& s) {
  std::string copy = s;
  return LanugageV4::CCommonMethod::isDataRange(type, copy);
}

// What one value description analysis leaves behind.
struct ValueResult {
  bool result = false;
  bool threw = false;  // the range error of malformed UTF-8 in an alias
  int32_t kind = 255;
  bool inLeft = false, inRight = false;
  std::vector<std::pair<std::string, std::string>> items;  // alias, value
  std::string source;
  std::vector<Record> records;

  bool operator==(const ValueResult& o) const {
    return result == o.result && threw == o.threw && kind == o.kind && inLeft == o.inLeft &&
           inRight == o.inRight && items == o.items && source == o.source && records == o.records;
  }
};

class ValueAnalysis {
 public:
  ValueAnalysis(int32_t row, int32_t pos) : row_(row), pos_(pos) {}

  ValueResult Run(DataType type, const std::string& text) {
    r_ = ValueResult();
    try {
      r_.result = Analyze(type, text);
    } catch (const std::range_error&) {
      r_.threw = true;
    }
    return r_;
  }

 private:
  bool Fail(int32_t code, const std::string& key, const std::string& value) {
    Record rec;
    rec.level = static_cast<int>(LanugageV4::CompileLogLevel::Error);
    rec.module = static_cast<int>(LanugageV4::CompileModule::LanguageData);
    rec.code = code;
    rec.row = row_;
    rec.pos = pos_;
    rec.keywords[key] = value;
    r_.records.push_back(rec);
    return false;
  }

  bool Analyze(DataType type, const std::string& text) {
    if (text.empty()) return true;
    if (type == DataType::Bool || type == DataType::String) return Fail(3043, "值描述", text);
    static const std::regex enumeration("\\s*\\{\\s*(.+)\\s*\\}\\s*");
    std::smatch m;
    if (Framed(text, '{', '}') && std::regex_match(text, m, enumeration)) {
      r_.inLeft = r_.inRight = true;
      const std::string inner = m[1].str();
      const bool aliased = inner.find('=') != std::string::npos;
      r_.kind = aliased ? 1 : 0;
      for (const std::string& raw : SplitString(inner, ",")) {
        if (!(aliased ? Aliased(type, text, raw) : Plain(type, raw))) return false;
      }
      r_.source = text;
      return true;
    }
    static const std::regex* const ranges = RangePatterns();
    static const char opens[4] = {'(', '(', '[', '['}, closes[4] = {')', ']', ')', ']'};
    // Outside the group there are blanks and brackets only, inside exactly one comma.
    const bool oneComma = std::count(text.begin(), text.end(), ',') == 1;
    bool any = false;
    std::string inner;
    for (int i = 0; i < 4; ++i) {
      if (oneComma && Framed(text, opens[i], closes[i]) && std::regex_match(text, m, ranges[i])) {
        any = true;
        r_.kind = 2;
        r_.inLeft = i >= 2;
        r_.inRight = i == 1 || i == 3;
        inner = m[1].str();
      }
    }
    if (!any) return Fail(3037, "值描述", text);
    for (const std::string& raw : SplitString(inner, ",")) {
      const std::string bound = Trim(raw);
      if (InnerBlank(bound)) return Fail(6002, "名称", bound);
      if (!IsNumber(bound) && !IsNull(bound)) return Fail(3043, "名称", bound);
      LanugageV4::CBasicData* v = LanugageV4::CCommonMethod::ConvertToCBasicData(type, bound);
      if (!v) return Fail(3036, text, bound);
      delete v;
      r_.items.emplace_back("", bound);
    }
    const float low = static_cast<float>(std::atof(r_.items[0].second.c_str()));
    const float high = static_cast<float>(std::atof(r_.items[1].second.c_str()));
    if (low > high) return Fail(3044, "值描述", text);
    r_.source = text;
    return true;
  }

  bool Plain(DataType type, const std::string& raw) {
    const std::string item = Trim(raw);
    if (InnerBlank(item)) return Fail(6002, "名称", item);
    if (!IsNumber(item) && !IsNull(item)) return Fail(3043, "名称", item);
    if (!InRange(type, item)) return Fail(3036, "值描述名称", item);
    r_.items.emplace_back("", item);
    return true;
  }

  bool Aliased(DataType type, const std::string& text, const std::string& piece) {
    std::vector<std::string> parts = SplitString(piece, "=");
    if (parts.empty()) return Fail(3037, "名称", text);
    for (std::string& p : parts) {
      p = Trim(p);
      if (InnerBlank(p)) return Fail(6002, "名称", p);
    }
    if (parts.size() != 2) return Fail(3037, "名称", text);
    const std::string& alias = parts[0];
    const std::string& value = parts[1];
    if (BreaksNamingRule(alias)) return Fail(3042, "别名", alias);
    for (const auto& item : r_.items)
      if (!item.first.empty() && item.first == alias) return Fail(3035, text, alias);
    if (!IsNumber(value) && !IsNull(value)) return Fail(3043, "别名", alias);
    if (!InRange(type, value)) return Fail(3036, "别名", alias);
    r_.items.emplace_back(alias, value);
    return true;
  }

  int32_t row_, pos_;
  ValueResult r_;
};

// The library's value description read back in the reference's form.
inline ValueResult Observe(LanugageV4::CValueDesObject& v, bool result, bool threw,
                           std::vector<Record> records) {
  ValueResult r;
  r.result = result;
  r.threw = threw;
  r.kind = v.GetType();
  r.inLeft = v.GetInLeft();
  r.inRight = v.GetInRight();
  for (const LanugageV4::CValue& item : v.GetData()) r.items.emplace_back(item.alias, item.value);
  r.source = v.GetSrcName();
  r.records = std::move(records);
  return r;
}

// A function description: one value description per parameter.
struct FunctionResult {
  bool result = false;
  bool threw = false;
  std::string source;
  std::vector<ValueResult> params;  // records are kept in `records` only
  std::vector<Record> records;
  bool operator==(const FunctionResult& o) const {
    return result == o.result && threw == o.threw && source == o.source && params == o.params &&
           records == o.records;
  }
};

inline FunctionResult AnalyzeFunction(const std::vector<DataType>& types, const std::string& text,
                                      int32_t row, int32_t pos) {
  FunctionResult f;
  if (text.empty()) {
    f.result = true;
    return f;
  }
  const std::vector<std::string> pieces = SplitAll(text, ';');
  if (pieces.size() != types.size()) {
    Record rec;
    rec.level = static_cast<int>(LanugageV4::CompileLogLevel::Error);
    rec.module = static_cast<int>(LanugageV4::CompileModule::LanguageData);
    rec.code = 3038;
    rec.row = row;
    rec.pos = pos;
    rec.keywords["值描述"] = text;
    f.records.push_back(rec);
    return f;
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    ValueAnalysis analysis(row, pos);
    ValueResult v = analysis.Run(types[i], pieces[i]);
    f.records.insert(f.records.end(), v.records.begin(), v.records.end());
    v.records.clear();
    const bool ok = v.result, threw = v.threw;
    v.result = v.threw = false;  // the library keeps no result per parameter
    f.params.push_back(v);
    if (threw) {
      f.threw = true;
      return f;
    }
    if (!ok) return f;
  }
  f.source = text;
  f.result = true;
  return f;
}

}  // namespace ref
}  // namespace fuzz
