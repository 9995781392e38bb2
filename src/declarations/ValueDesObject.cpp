// CValueDesObject: the analysis of a value description (a range or an enumeration,
// plain or aliased) against a declared type, with its items and faults.
#include "ValueDesObject.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "CommonMethod.h"
#include "DeclarationPatterns_p.h"
#include "ErrorCodes.h"
#include "Log.h"
#include "StringUtil.h"
#include "values/TypeFacts_p.h"

namespace LanugageV4 {

namespace {

// Keys of the keyword entry that names the faulty part of a description.
const char kKeyName[] = "名称";
const char kKeyAlias[] = "别名";
const char kKeyDescription[] = "值描述";
const char kKeyDescriptionName[] = "值描述名称";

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

// Hands `visit` the bounds [begin, end) of the pieces of text[from, to) that
// CStringUtil::SplitString would list (a trailing empty piece is dropped), one at a
// time, and stops at the first piece that `visit` refuses. A description of millions
// of separators is thus checked without holding millions of strings, and its first
// fault is still the first one reported.
template <typename Visit>
bool ForEachPiece(const std::string& text, size_t from, size_t to, char separator, Visit visit) {
  size_t start = from;
  while (true) {
    const size_t hit = text.find(separator, start);
    if (hit == std::string::npos || hit >= to) {
      break;
    }
    if (!visit(start, hit)) {
      return false;
    }
    start = hit + 1;
  }
  return start < to ? visit(start, to) : true;
}

// Up to this many items are reserved before the first is checked. A longer
// enumeration is checked whole first and only then stored, so that neither a fault
// far in nor the growth of the item list costs memory beyond the items kept.
constexpr size_t kItemsReservedAtOnce = 64;

}  // namespace

class LANGUAGE_NO_EXPORT CValueDesObject::CValueDesObjectPrivate {
 public:
  CValueDesObjectPrivate(int32_t row, int32_t pos, CLanguageLogger* logger)
      : logger(logger), row(row), pos(pos) {}

  bool Analyze(DataType type, const std::string& text);

  std::string srcText;
  // The type the description was analysed for; unknow until Analyze runs.
  DataType type = DataType::Unknow;
  int32_t kind = kKindNone;
  bool inLeft = false;
  bool inRight = false;
  std::vector<CValue> items;
  CLanguageLogger* logger = nullptr;  // not owned
  int32_t row = 0;
  int32_t pos = 0;

 private:
  bool AnalyzeEnumeration(DataType type, const std::string& text, const std::string& inner);
  void StoreCheckedItems(const std::string& inner, size_t end);
  bool AnalyzePlainItem(DataType type, std::string& piece, bool store);
  bool AnalyzeAliasedItem(DataType type, const std::string& text, const std::string& inner,
                          size_t begin, size_t end, std::unordered_set<std::string>* aliases);
  bool HasAlias(const std::string& alias, const std::unordered_set<std::string>* aliases) const;
  bool AnalyzeRange(DataType type, const std::string& text, const std::string& inner);

  // Reports one fault and yields the analysis result for it.
  bool Fail(int32_t code, const std::string& key, const std::string& value) {
    // Built in place: an initializer list would copy a long description once more.
    std::map<std::string, std::string> keywords;
    keywords.emplace(key, value);
    logger->Logout(CompileLogLevel::Error, CompileModule::LanguageData, code, row, pos, keywords);
    return false;
  }
};

bool CValueDesObject::CValueDesObjectPrivate::Analyze(DataType type, const std::string& text) {
  this->type = type;
  if (text.empty()) {
    return true;
  }
  if (type == DataType::Bool || type == DataType::String) {
    return Fail(ErrorCode::kValueDescriptionStringOrBoolUnsupported, kKeyDescription, text);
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
    return Fail(ErrorCode::kValueDescriptionFormatInvalid, kKeyDescription, text);
  }
  return AnalyzeRange(type, text, inner);
}

bool CValueDesObject::CValueDesObjectPrivate::AnalyzeEnumeration(DataType type,
                                                                 const std::string& text,
                                                                 const std::string& inner) {
  inLeft = true;
  inRight = true;
  kind = inner.find('=') != std::string::npos ? kKindAliased : kKindPlain;
  const size_t most = static_cast<size_t>(std::count(inner.begin(), inner.end(), ',')) + 1;
  const bool storeAtOnce = most <= kItemsReservedAtOnce;
  if (storeAtOnce) {
    items.reserve(items.size() + most);
  }
  // The end of the last piece that passed its checks.
  size_t checked = 0;
  std::string piece;
  bool valid = true;
  // A malformed alias throws the UTF-8 range error: the items checked before it are
  // kept then too, as when they are stored one by one.
  try {
    if (kind == kKindPlain) {
      valid = ForEachPiece(inner, 0, inner.size(), ',', [&](size_t b, size_t e) {
        piece.assign(inner, b, e - b);
        if (!AnalyzePlainItem(type, piece, storeAtOnce)) {
          return false;
        }
        checked = e;
        return true;
      });
    } else {
      // The aliases seen so far. A short enumeration stores its items as it goes, and
      // scanning them costs less than building a set; a long one keeps a set, so that
      // a repeated alias is found in constant time.
      std::unordered_set<std::string> aliases;
      if (!storeAtOnce) {
        for (const CValue& item : items) {
          if (!item.alias.empty()) {
            aliases.insert(item.alias);
          }
        }
      }
      std::unordered_set<std::string>* seen = storeAtOnce ? nullptr : &aliases;
      valid = ForEachPiece(inner, 0, inner.size(), ',', [&](size_t b, size_t e) {
        if (!AnalyzeAliasedItem(type, text, inner, b, e, seen)) {
          return false;
        }
        checked = e;
        return true;
      });
    }
  } catch (...) {
    if (!storeAtOnce && checked > 0) {
      StoreCheckedItems(inner, checked);
    }
    throw;
  }
  if (!storeAtOnce && checked > 0) {
    // The items before the first fault are kept as if each had been stored when it
    // passed; the list is sized once for them.
    StoreCheckedItems(inner, checked);
  }
  if (!valid) {
    return false;
  }
  srcText = text;
  return true;
}

void CValueDesObject::CValueDesObjectPrivate::StoreCheckedItems(const std::string& inner,
                                                                size_t end) {
  // Every piece of inner[0, end) is a checked item, none of them empty.
  const size_t count = static_cast<size_t>(std::count(inner.begin(), inner.begin() + end, ',')) + 1;
  items.reserve(items.size() + count);
  std::string piece;
  ForEachPiece(inner, 0, end, ',', [&](size_t b, size_t e) {
    CValue item;
    if (kind == kKindPlain) {
      piece.assign(inner, b, e - b);
      item.value = CStringUtil::Trim(piece);
    } else {
      bool first = true;
      ForEachPiece(inner, b, e, '=', [&](size_t pb, size_t pe) {
        piece.assign(inner, pb, pe - pb);
        (first ? item.alias : item.value) = CStringUtil::Trim(piece);
        first = false;
        return true;
      });
    }
    items.push_back(std::move(item));
    return true;
  });
}

bool CValueDesObject::CValueDesObjectPrivate::AnalyzePlainItem(DataType type, std::string& piece,
                                                               bool store) {
  CStringUtil::Trim(piece);
  if (CStringUtil::trimEmpty(piece)) {
    return Fail(ErrorCode::kSpaceInside, kKeyName, piece);
  }
  if (!IsNumberOrNull(piece)) {
    return Fail(ErrorCode::kValueDescriptionStringOrBoolUnsupported, kKeyName, piece);
  }
  if (!CCommonMethod::isDataRange(type, piece)) {
    return Fail(ErrorCode::kValueDescriptionDataMismatchesType, kKeyDescriptionName, piece);
  }
  if (store) {
    items.push_back(CValue{std::string(), piece});
  }
  return true;
}

// Without a set, every alias seen so far is among the items.
bool CValueDesObject::CValueDesObjectPrivate::HasAlias(
    const std::string& alias, const std::unordered_set<std::string>* aliases) const {
  if (aliases != nullptr) {
    return aliases->count(alias) != 0;
  }
  for (const CValue& item : items) {
    if (item.alias == alias) {
      return true;
    }
  }
  return false;
}

bool CValueDesObject::CValueDesObjectPrivate::AnalyzeAliasedItem(
    DataType type, const std::string& text, const std::string& inner, size_t begin, size_t end,
    std::unordered_set<std::string>* aliases) {
  // Every part is checked for blanks before the parts are counted, so a blank part
  // is what an item of three parts reports; only the first two need keeping.
  std::string alias;
  std::string value;
  std::string part;
  size_t count = 0;
  bool blank = false;
  ForEachPiece(inner, begin, end, '=', [&](size_t b, size_t e) {
    part.assign(inner, b, e - b);
    CStringUtil::Trim(part);
    if (CStringUtil::trimEmpty(part)) {
      blank = true;
      Fail(ErrorCode::kSpaceInside, kKeyName, part);
      return false;
    }
    if (count == 0) {
      alias.swap(part);
    } else if (count == 1) {
      value.swap(part);
    }
    ++count;
    return true;
  });
  if (blank) {
    return false;
  }
  if (count != 2) {
    return Fail(ErrorCode::kValueDescriptionFormatInvalid, kKeyName, text);
  }
  if (CCommonMethod::isRegex(alias)) {
    return Fail(ErrorCode::kValueDescriptionAliasBreaksNamingRule, kKeyAlias, alias);
  }
  if (!alias.empty() && HasAlias(alias, aliases)) {
    return Fail(ErrorCode::kValueDescriptionAliasRedefined, text, alias);
  }
  if (!IsNumberOrNull(value)) {
    return Fail(ErrorCode::kValueDescriptionStringOrBoolUnsupported, kKeyAlias, alias);
  }
  if (!CCommonMethod::isDataRange(type, value)) {
    return Fail(ErrorCode::kValueDescriptionDataMismatchesType, kKeyAlias, alias);
  }
  // Without a set the item is stored at once; with one, it is stored after the whole
  // enumeration has been checked.
  if (aliases == nullptr) {
    items.push_back(CValue{std::move(alias), std::move(value)});
  } else if (!alias.empty()) {
    aliases->insert(alias);
  }
  return true;
}

bool CValueDesObject::CValueDesObjectPrivate::AnalyzeRange(DataType type, const std::string& text,
                                                           const std::string& inner) {
  std::vector<std::string> bounds;
  CStringUtil::SplitString(inner, bounds, ",");
  items.reserve(items.size() + bounds.size());
  for (std::string& bound : bounds) {
    CStringUtil::Trim(bound);
    if (CStringUtil::trimEmpty(bound)) {
      return Fail(ErrorCode::kSpaceInside, kKeyName, bound);
    }
    if (!IsNumberOrNull(bound)) {
      return Fail(ErrorCode::kValueDescriptionStringOrBoolUnsupported, kKeyName, bound);
    }
    // The conversion serves only as a check of the bound against the type.
    const CBasicData* value = CCommonMethod::ConvertToCBasicData(type, bound);
    if (value == nullptr) {
      return Fail(ErrorCode::kValueDescriptionDataMismatchesType, text, bound);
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
      return Fail(ErrorCode::kValueDescriptionStartAboveEnd, kKeyDescription, text);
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

namespace {

// What a literal text is as a value: its narrowest type and, for a number, its value.
struct LiteralValue {
  DataType type = DataType::Unknow;
  double number = 0.0;
};

LiteralValue ReadLiteral(const std::string& literal) {
  LiteralValue read;
  const CBasicData* value = CCommonMethod::ConvertToConstValue(literal, &read.type);
  if (typefacts::IsNumericType(read.type))
    read.number = CCommonMethod::coverBasicDataDoubleData(value);
  delete value;
  return read;
}

// Whether a number whose narrowest type is `read` is a value of `declared`: of the same or
// a narrower type, as an assignment of the literal would take it (1.5 is no int32, 300 no
// int8). An unknown declared type (nothing analysed yet) limits nothing.
bool FitsDeclaredType(DataType read, DataType declared) {
  if (!typefacts::IsNumericType(declared)) return true;
  return static_cast<int32_t>(read) <= static_cast<int32_t>(declared);
}

}  // namespace

bool CValueDesObject::Contains(const std::string& literal) const {
  if (d->kind == kKindAliased) {
    for (const CValue& item : d->items)
      if (item.alias == literal) return true;
  }
  const LiteralValue x = ReadLiteral(literal);
  const bool numeric = typefacts::IsNumericType(x.type);
  if (numeric && !FitsDeclaredType(x.type, d->type)) return false;
  if (d->kind == kKindNone) return numeric || CStringUtil::IsNull(literal);
  if (d->kind == kKindRange) {
    // An accepted range has its two numeric bounds; anything less holds nothing.
    if (!numeric || d->items.size() != 2) return false;
    const LiteralValue low = ReadLiteral(d->items[0].value);
    const LiteralValue high = ReadLiteral(d->items[1].value);
    if (!typefacts::IsNumericType(low.type) || !typefacts::IsNumericType(high.type)) return false;
    return (d->inLeft ? x.number >= low.number : x.number > low.number) &&
           (d->inRight ? x.number <= high.number : x.number < high.number);
  }
  for (const CValue& item : d->items) {
    if (!numeric) {
      if (item.value == literal) return true;
      continue;
    }
    const LiteralValue y = ReadLiteral(item.value);
    if (typefacts::IsNumericType(y.type) && y.number == x.number) return true;
  }
  return false;
}

}  // namespace LanugageV4
