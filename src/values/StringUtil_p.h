// Not part of the public interface: declarations shared by the CStringUtil sources and
// their white-box tests.
#pragma once

#include <regex>

namespace LanugageV4 {

// "^0(x|X)[0-9a-fA-F]+$", the pattern that IsOXNumber equals. Kept out of the exported
// set on purpose: callers test prefixed hexadecimal text through IsOXNumber.
extern const std::regex g_OXNumberReg;

}  // namespace LanugageV4
