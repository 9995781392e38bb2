// The version of the library.
#pragma once

#include <string>

#include "language_export.h"

namespace LanugageV4 {

namespace Version {
// The library's version, "4.00.04.26"; what GetSdkVersion returns.
LANGUAGE_EXPORT extern const std::string CORE_VERION;
// A second, short version text, "4.1", offered to callers.
LANGUAGE_EXPORT extern const std::string VERSION;
}  // namespace Version

// A copy of Version::CORE_VERION.
[[nodiscard]] LANGUAGE_EXPORT std::string GetSdkVersion();

}  // namespace LanugageV4
