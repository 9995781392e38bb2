// The consumer's own version, under the name of one of the library's headers: the
// library's include path must not hide it.
#pragma once

namespace consumer {
inline constexpr const char* kVersion = "consumer 1.0";
}  // namespace consumer
