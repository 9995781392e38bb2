// The error codes by name, and the list of every code with its message, both expanded
// from ErrorCodes.def. Constant data only: nothing here is a symbol of the library.
#pragma once

#include <cstdint>
#include <string_view>

namespace LanugageV4 {

// One code of the error-code table with its message, as errorString returns it.
struct ErrorCodeEntry {
  int32_t code;
  std::string_view message;  // UTF-8, in static storage
};

namespace ErrorCode {

// One constant per code, named after what its message says (kVariableNameEmpty), for
// CLanguageLogger::Logout and for comparing with CCompileLogInfo::GetCode.
#define LANGUAGE_ERROR_CODE(number, name, message) inline constexpr int32_t name = number;
#include "ErrorCodes.def"

// Every code with its message, in the table's order: grouped by subject, not sorted by
// code. std::size(kAll) is the number of codes.
inline constexpr ErrorCodeEntry kAll[] = {
#define LANGUAGE_ERROR_CODE(number, name, message) {number, message},
#include "ErrorCodes.def"
};

}  // namespace ErrorCode

}  // namespace LanugageV4
