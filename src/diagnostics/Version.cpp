// The library's version strings.
#include "Version.h"

namespace LanugageV4 {

namespace Version {
const std::string CORE_VERION = "4.00.04.26";
const std::string VERSION = "4.1";
}  // namespace Version

std::string GetSdkVersion() { return Version::CORE_VERION; }

}  // namespace LanugageV4
