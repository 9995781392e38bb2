#include "ValueDesObject.h"

#include <cstdlib>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "CommonMethod.h"
#include "DeclarationPatterns_p.h"
#include "Log.h"
#include "StringUtil.h"

namespace LanugageV4 {

namespace {

// Keys of the keyword entry that names the faulty part of a description.
const char kKeyName[] = "名称";
const char kKeyAlias[] = "别名";
const char kKeyDescription[] = "值描述";
const char kKeyDescriptionName[] = "值描述名称";

constexpr int32_t kAliasRedefined = 3035;
constexpr int32_t kDataOutOfType = 3036;
constexpr int32_t kBadFormat = 3037;
constexpr int32_t kAliasBreaksNamingRule = 3042;
constexpr int32_t kUnsupportedData = 3043;
constexpr int32_t kStartAboveEnd = 3044;
constexpr int32_t kInnerBlank = 6002;

constexpr int32_t kKindNone = 255;
constexpr int32_t kKindPlain = 0;
constexpr int32_t kKindAliased = 1;
constexpr int32_t kKindRange = 2;

struct RangeForm {
  char open;
  char close;
  bool inLeft;
  bool inRight;
};

// Tried in this order; the brackets fix which one can match.
constexpr RangeForm kRangeForms[] = {
    {'(', ')', false, false},
    {'(', ']', false, true},
    {'[', ')', true, false},
    {'[', ']', true, true},
};

bool IsNumberOrNull(const std::string& text) {
  return CStringUtil::IsNumber(text) || CStringUtil::IsNull(text);
}

}  // namespace

class LANGUAGE_NO_EXPORT CValueDesObject::CValueDesObjectPrivate {
 public:
  CValueDesObjectPrivate(int32_t row, int32_t pos, CLanguageLogger* logger)
      : logger(logger), row(row), pos(pos) {}

  bool Analyze(DataType type, const std::string& text);

  std::string srcText;
  int32_t kind = kKindNone;
  bool inLeft = false;
  bool inRight = false;
  std::vector<CValue> items;
  CLanguageLogger* logger = nullptr;  // not owned
  int32_t row = 0;
  int32_t pos = 0;

 private:
  bool AnalyzeEnumeration(DataType type, const std::string& text, const std::string& inner);
  bool AnalyzePlainItem(DataType type, std::string& piece);
  bool AnalyzeAliasedItem(DataType type, const std::string& text, const std::string& piece,
                          std::unordered_set<std::string>& aliases);
  bool AnalyzeRange(DataType type, const std::string& text, const std::string& inner);

  // Reports one fault and yields the analysis result for it.
  bool Fail(int32_t code, const std::string& key, const std::string& value) {
    logger->Logout(CompileLogLevel::Error, CompileModule::LanguageData, code, row, pos,
                   std::map<std::string, std::string>{{key, value}});
    return false;
  }
};

bool CValueDesObject::CValueDesObjectPrivate::Analyze(DataType type, const std::string& text) {
  if (text.empty()) {
    return true;
  }
  if (type == DataType::Bool || type == DataType::String) {
    return Fail(kUnsupportedData, kKeyDescription, text);
  }
  std::string inner;
  if (declpattern::MatchEnumeration(text, &inner)) {
    return AnalyzeEnumeration(type, text, inner);
  }
  bool matched = false;
  for (const RangeForm& form : kRangeForms) {
    if (declpattern::MatchRange(text, form.open, form.close, &inner)) {
      kind = kKindRange;
      inLeft = form.inLeft;
      inRight = form.inRight;
      matched = true;
    }
  }
  if (!matched) {
    return Fail(kBadFormat, kKeyDescription, text);
  }
  return AnalyzeRange(type, text, inner);
}

bool CValueDesObject::CValueDesObjectPrivate::AnalyzeEnumeration(DataType type,
                                                                 const std::string& text,
                                                                 const std::string& inner) {
  inLeft = true;
  inRight = true;
  std::vector<std::string> pieces;
  CStringUtil::SplitString(inner, pieces, ",");
  kind = inner.find('=') != std::string::npos ? kKindAliased : kKindPlain;
  if (kind == kKindPlain) {
    for (std::string& piece : pieces) {
      if (!AnalyzePlainItem(type, piece)) {
        return false;
      }
    }
  } else {
    // Aliases seen so far, so that a repeated alias is found in constant time.
    std::unordered_set<std::string> aliases;
    for (const CValue& item : items) {
      if (!item.alias.empty()) {
        aliases.insert(item.alias);
      }
    }
    for (const std::string& piece : pieces) {
      if (!AnalyzeAliasedItem(type, text, piece, aliases)) {
        return false;
      }
    }
  }
  srcText = text;
  return true;
}

bool CValueDesObject::CValueDesObjectPrivate::AnalyzePlainItem(DataType type, std::string& piece) {
  CStringUtil::Trim(piece);
  if (CStringUtil::trimEmpty(piece)) {
    return Fail(kInnerBlank, kKeyName, piece);
  }
  if (!IsNumberOrNull(piece)) {
    return Fail(kUnsupportedData, kKeyName, piece);
  }
  if (!CCommonMethod::isDataRange(type, piece)) {
    return Fail(kDataOutOfType, kKeyDescriptionName, piece);
  }
  items.push_back(CValue{std::string(), piece});
  return true;
}

bool CValueDesObject::CValueDesObjectPrivate::AnalyzeAliasedItem(
    DataType type, const std::string& text, const std::string& piece,
    std::unordered_set<std::string>& aliases) {
  std::vector<std::string> parts;
  CStringUtil::SplitString(piece, parts, "=");
  if (parts.empty()) {
    return Fail(kBadFormat, kKeyName, text);
  }
  for (std::string& part : parts) {
    CStringUtil::Trim(part);
    if (CStringUtil::trimEmpty(part)) {
      return Fail(kInnerBlank, kKeyName, part);
    }
  }
  if (parts.size() != 2) {
    return Fail(kBadFormat, kKeyName, text);
  }
  const std::string& alias = parts[0];
  std::string& value = parts[1];
  if (CCommonMethod::isRegex(alias)) {
    return Fail(kAliasBreaksNamingRule, kKeyAlias, alias);
  }
  if (!alias.empty() && aliases.count(alias) != 0) {
    return Fail(kAliasRedefined, text, alias);
  }
  if (!IsNumberOrNull(value)) {
    return Fail(kUnsupportedData, kKeyAlias, alias);
  }
  if (!CCommonMethod::isDataRange(type, value)) {
    return Fail(kDataOutOfType, kKeyAlias, alias);
  }
  if (!alias.empty()) {
    aliases.insert(alias);
  }
  items.push_back(CValue{alias, value});
  return true;
}

bool CValueDesObject::CValueDesObjectPrivate::AnalyzeRange(DataType type, const std::string& text,
                                                           const std::string& inner) {
  std::vector<std::string> bounds;
  CStringUtil::SplitString(inner, bounds, ",");
  for (std::string& bound : bounds) {
    CStringUtil::Trim(bound);
    if (CStringUtil::trimEmpty(bound)) {
      return Fail(kInnerBlank, kKeyName, bound);
    }
    if (!IsNumberOrNull(bound)) {
      return Fail(kUnsupportedData, kKeyName, bound);
    }
    // The conversion serves only as a check of the bound against the type.
    const CBasicData* value = CCommonMethod::ConvertToCBasicData(type, bound);
    if (value == nullptr) {
      return Fail(kDataOutOfType, text, bound);
    }
    delete value;
    items.push_back(CValue{std::string(), bound});
  }
  // The bounds are ordered in single precision: bounds that differ only beyond it
  // count as equal.
  if (bounds.size() == 2) {
    const CValue& lower = items[items.size() - 2];
    const CValue& upper = items[items.size() - 1];
    const float low = declpattern::NarrowToSingle(std::atof(lower.value.c_str()));
    const float high = declpattern::NarrowToSingle(std::atof(upper.value.c_str()));
    if (low > high) {
      return Fail(kStartAboveEnd, kKeyDescription, text);
    }
  }
  srcText = text;
  return true;
}

CValueDesObject::CValueDesObject(int32_t row, int32_t pos, CLanguageLogger* logger)
    : d(new CValueDesObjectPrivate(row, pos, logger)) {}

CValueDesObject::~CValueDesObject() { delete d; }

bool CValueDesObject::Analyze(DataType type, const std::string& description) {
  return d->Analyze(type, description);
}

int32_t CValueDesObject::GetType() const { return d->kind; }

const std::string& CValueDesObject::GetSrcName() const { return d->srcText; }

bool CValueDesObject::GetInLeft() const { return d->inLeft; }

bool CValueDesObject::GetInRight() const { return d->inRight; }

int32_t CValueDesObject::GetSrcRow() const { return d->row; }

int32_t CValueDesObject::GetPos() const { return d->pos; }

std::vector<CValue>& CValueDesObject::GetData() { return d->items; }

}  // namespace LanugageV4
