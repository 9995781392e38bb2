// langtool's own diagnostic codes: warnings about text the library accepts but that
// hardly says what its author meant, and the one error the library has no code for (a
// file that cannot be read). They lie in 7000-7099, a range the library's code table
// does not use, so a code always tells whose rule it is.
#pragma once

#include <cstdint>

#include "frontend/frontend_export.h"

namespace LanguageFrontend {

namespace ToolCode {
constexpr int32_t kFirst = 7000;
constexpr int32_t kLast = 7099;

constexpr int32_t kAssignmentInCondition = 7001;
constexpr int32_t kConditionNotBool = 7002;
constexpr int32_t kStatementWithoutEffect = 7003;
constexpr int32_t kComparisonAlwaysTrue = 7004;
constexpr int32_t kComparisonAlwaysFalse = 7005;
constexpr int32_t kDeclarationUnused = 7006;
constexpr int32_t kRangeAdmitsNoValue = 7010;
constexpr int32_t kRangeBoundsReversed = 7011;
constexpr int32_t kEnumerationItemRepeated = 7012;
constexpr int32_t kDecimalNarrowed = 7013;
constexpr int32_t kDirectiveMalformed = 7050;
constexpr int32_t kDirectiveNamesError = 7051;
constexpr int32_t kDirectiveUnknownCode = 7052;
constexpr int32_t kDirectiveUnused = 7053;
constexpr int32_t kFileUnreadable = 7090;
constexpr int32_t kLinkToNothing = 7091;
}  // namespace ToolCode

struct LANGUAGE_FRONTEND_EXPORT ToolCodeEntry {
  int32_t code;
  const char* message;
};

constexpr ToolCodeEntry kToolCodes[] = {
    {ToolCode::kAssignmentInCondition, "assignment in a trigger condition"},
    {ToolCode::kConditionNotBool, "trigger condition is not bool"},
    {ToolCode::kStatementWithoutEffect, "statement has no effect"},
    {ToolCode::kComparisonAlwaysTrue, "comparison is always true"},
    {ToolCode::kComparisonAlwaysFalse, "comparison is always false"},
    {ToolCode::kDeclarationUnused, "declared but never used"},
    {ToolCode::kRangeAdmitsNoValue, "value description admits no value"},
    {ToolCode::kRangeBoundsReversed, "range bounds are the wrong way round"},
    {ToolCode::kEnumerationItemRepeated, "enumeration lists a value twice"},
    {ToolCode::kDecimalNarrowed, "decimal number is held in single precision"},
    {ToolCode::kDirectiveMalformed, "suppression directive cannot be read"},
    {ToolCode::kDirectiveNamesError, "only langtool's warnings can be silenced"},
    {ToolCode::kDirectiveUnknownCode, "suppression directive names an unknown code"},
    {ToolCode::kDirectiveUnused, "suppression directive silences nothing"},
    {ToolCode::kFileUnreadable, "cannot read the file"},
    {ToolCode::kLinkToNothing, "link leads to no file"},
};

// The message of one of langtool's own codes, or null for any other code.
[[nodiscard]] inline const char* ToolCodeMessage(int32_t code) {
  for (const ToolCodeEntry& entry : kToolCodes)
    if (entry.code == code) return entry.message;
  return nullptr;
}

}  // namespace LanguageFrontend
