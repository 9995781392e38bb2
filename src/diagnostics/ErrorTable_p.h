// Internal header of liblanguage: not part of the public interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace LanugageV4::diag {

// One row of the error-code table.
struct ErrorRow {
  int32_t code;
  std::string_view message;  // UTF-8, points into static storage
};

// The rows in table order (the order in which they are defined, not code order).
const ErrorRow* ErrorRows() noexcept;
std::size_t ErrorRowCount() noexcept;

// The message of `code`, or an empty view when no row holds it. The view points into
// static storage, so callers that keep it need not copy. O(1).
std::string_view ErrorMessageOf(int32_t code) noexcept;

}  // namespace LanugageV4::diag
