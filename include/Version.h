// The version of the library.
#pragma once

#include <string>

#include "language_export.h"

namespace LanugageV4 {

namespace Version {
// The SDK version the compiler stages read, "4.00.04.26": what GetSdkVersion returns. A
// fixed text of the interface, not the release number (4.1.0, in the package and build
// files) nor the SONAME (4).
LANGUAGE_EXPORT extern const std::string CORE_VERION;
// A short version text for callers, "4.1": the release's major and minor number. No
// operation of the library reads it.
LANGUAGE_EXPORT extern const std::string VERSION;
}  // namespace Version

// A copy of Version::CORE_VERION.
[[nodiscard]] LANGUAGE_EXPORT std::string GetSdkVersion();

}  // namespace LanugageV4
