// ToFloat32 and ToDouble64 against strtof and strtod: a text that is not a decimal
// fraction gives zero and `ok` false; otherwise the nearest value, or zero and `ok`
// false where the standard conversion reports a range error. Also the same result
// without an `ok` pointer.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "StringUtil.h"
#include "fuzz_input.h"
#include "number_reference.h"

using namespace LanugageV4;
using S = CStringUtil;

namespace {

template <typename T>
bool Same(T a, T b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string t(reinterpret_cast<const char*>(data), size);
  bool okF = false, okD = false;
  const float vf = S::ToFloat32(t, &okF);
  const double vd = S::ToDouble64(t, &okD);
  FUZZ_CHECK(Same(S::ToFloat32(t, nullptr), vf) && Same(S::ToDouble64(t, nullptr), vd));
  if (!fuzz::ref::SignedNumber(t, true)) {
    FUZZ_CHECK(!okF && !okD && Same(vf, 0.0f) && Same(vd, 0.0));
    return 0;
  }
  char* end = nullptr;
  errno = 0;
  const float sf = std::strtof(t.c_str(), &end);
  const bool refF = errno != ERANGE && end != t.c_str();
  errno = 0;
  const double sd = std::strtod(t.c_str(), &end);
  const bool refD = errno != ERANGE && end != t.c_str();
  FUZZ_CHECK(okF == refF && Same(vf, refF ? sf : 0.0f));
  FUZZ_CHECK(okD == refD && Same(vd, refD ? sd : 0.0));
  return 0;
}
