// Internal header of liblanguage: not part of the public interface.
#pragma once

#include <cstdint>
#include <string_view>

namespace LanugageV4::diag {

// The message of `code`, or an empty view when no row holds it. The view points into
// static storage, so callers that keep it need not copy. O(1).
std::string_view ErrorMessageOf(int32_t code) noexcept;

}  // namespace LanugageV4::diag
