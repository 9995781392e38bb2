#pragma once

#include <string>

#include "language_export.h"

namespace LanugageV4 {

namespace Version {
LANGUAGE_EXPORT extern const std::string CORE_VERION;
LANGUAGE_EXPORT extern const std::string VERSION;
}  // namespace Version

LANGUAGE_EXPORT std::string GetSdkVersion();

}  // namespace LanugageV4
