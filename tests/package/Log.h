// The consumer's own log, under the name of one of the library's headers: the library's
// include path must not hide it.
#pragma once

#include <string>

namespace consumer {
inline std::string LogLine(const std::string& text) { return "consumer log: " + text; }
}  // namespace consumer
