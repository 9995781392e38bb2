// CValueDesObject: a value description (a range or an enumeration of allowed values)
// analysed against a declared type, and CValue, one of its items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BasicData.h"
#include "language_export.h"

namespace LanugageV4 {

class CLanguageLogger;

// One allowed value of a value description, with its optional alias.
struct CValue {
  std::string alias;  // trimmed alias of an aliased item; empty otherwise
  std::string value;  // trimmed literal text: a number or a null literal
};

// A value description: a range or an enumeration of allowed values, checked
// against a declared type.
//
// Forms: a range "[a, b]", "[a, b)", "(a, b]" or "(a, b)"; an enumeration
// "{v1, v2, ...}"; an aliased enumeration "{name1 = v1, name2 = v2, ...}". Blanks may
// surround the brackets and the items. Create, call Analyze once, then read.
class LANGUAGE_EXPORT CValueDesObject {
 public:
  // An object of kind 255 (nothing described) without items. `row` and `pos` locate
  // the description and go into every log record. `logger` receives the faults; it
  // is not owned, must outlive the object and must not be null (a null logger is a
  // caller error: the first fault would dereference it).
  CValueDesObject(int32_t row, int32_t pos, CLanguageLogger* logger);
  CValueDesObject(const CValueDesObject&) = delete;
  CValueDesObject& operator=(const CValueDesObject&) = delete;
  // Frees the items; the logger is not deleted.
  ~CValueDesObject();

  // Parses `description` against the declared `type` and checks every item: true
  // for the empty text (nothing stored) and for an accepted description, which is
  // then kept as GetSrcName. On the first fault, logs exactly one Error record of
  // module LanguageData with this object's row and position, one of these codes
  // (ErrorCodes.h) and a one-entry keyword map, and returns false:
  //   ErrorCode::kValueDescriptionAliasRedefined          an alias repeated,
  //   ErrorCode::kValueDescriptionDataMismatchesType      an item outside the type,
  //   ErrorCode::kValueDescriptionFormatInvalid           not a description, or an item
  //                                                       not of the form alias = value,
  //   ErrorCode::kValueDescriptionAliasBreaksNamingRule   an alias breaks the naming rule,
  //   ErrorCode::kValueDescriptionStringOrBoolUnsupported a bool or string type, or an
  //                                                       item that is no number,
  //   ErrorCode::kValueDescriptionStartAboveEnd           lower bound above upper bound,
  //   ErrorCode::kSpaceInside                             a blank inside an item.
  // Items accepted before the fault, and the kind and flags of the matched form, stay.
  // Bounds are ordered in single precision. Throws std::range_error when an alias
  // is not well-formed UTF-8. O(length of description).
  bool Analyze(DataType type, const std::string& description);
  // 255 nothing described, 0 enumeration, 1 aliased enumeration, 2 range.
  [[nodiscard]] int32_t GetType() const;
  // The accepted description as passed to Analyze; empty until one is accepted.
  [[nodiscard]] const std::string& GetSrcName() const;
  // Whether the lower bound belongs to the range (true for enumerations).
  [[nodiscard]] bool GetInLeft() const;
  // Whether the upper bound belongs to the range (true for enumerations).
  [[nodiscard]] bool GetInRight() const;
  // The row and position given to the constructor.
  [[nodiscard]] int32_t GetSrcRow() const;
  [[nodiscard]] int32_t GetPos() const;
  // The items in text order: a range's lower then upper bound, or every listed item.
  [[nodiscard]] std::vector<CValue>& GetData();
  // Whether `literal` (not trimmed), taken as a stage would take it for a variable of the
  // analysed type, lies in what is described. It may be:
  // - an alias of an aliased enumeration ("on" in {off = 0, on = 1}): true;
  // - a number literal as ConvertToConstValue reads it (5, -3, 0x1F, 1.5): true when its
  //   narrowest type is the analysed type or narrower (1.5 is no value of an int32, 300
  //   none of an int8: false) and the description holds it: anything when nothing is
  //   described (kind 255), a range between its bounds, each included as GetInLeft and
  //   GetInRight say, an enumeration when an item has the same value; numbers compare as
  //   doubles;
  // - any other text (a null literal, a word, a boolean, a quoted text): true when nothing
  //   is described and it is a null literal ("null" in any case), or when an enumeration
  //   has an item spelled exactly so; never in a range.
  // Before Analyze no type limits the numbers. O(number of items).
  [[nodiscard]] bool Contains(const std::string& literal) const;

 private:
  class CValueDesObjectPrivate;
  CValueDesObjectPrivate* d;
};

}  // namespace LanugageV4
