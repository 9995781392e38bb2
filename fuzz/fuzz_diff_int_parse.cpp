// ToInt8, ToInt16, ToInt32 and ToInt64 in every base against strtol and strtoull: the
// `ok` flag at each width, the value (narrowed to the low bits where the width is too
// small), zero on every failure, and the same result without an `ok` pointer. The first
// byte picks the base, the rest is the text.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "StringUtil.h"
#include "fuzz_input.h"
#include "number_reference.h"

using namespace LanugageV4;
using S = CStringUtil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in(data, size);
  static const int kBases[] = {10, 16, 0, 8, 2, 36, 10, 16, 1, 37, -1, -16, 3, 35};
  const uint8_t pick = in.Byte();
  const int base = pick < 128 ? kBases[pick % 14] : static_cast<int>(pick % 40) - 1;
  const std::string t = in.Rest();

  const bool textOk = fuzz::ref::SignedNumber(t, false) || fuzz::ref::HexDigits(t);
  const bool baseOk = base == 0 || (base >= 2 && base <= 36);

  // The three narrow widths read a signed 32-bit value.
  long wide = 0;
  bool read = false;
  if (textOk && baseOk) {
    errno = 0;
    char* end = nullptr;
    wide = std::strtol(t.c_str(), &end, base);
    read = end != t.c_str() && errno == 0 && wide >= INT32_MIN && wide <= INT32_MAX;
  }
  bool ok8 = false, ok16 = false, ok32 = false, ok64 = false;
  const int8_t v8 = S::ToInt8(t, &ok8, base);
  const int16_t v16 = S::ToInt16(t, &ok16, base);
  const int32_t v32 = S::ToInt32(t, &ok32, base);
  FUZZ_CHECK(ok8 == (read && wide >= INT8_MIN && wide <= INT8_MAX));
  FUZZ_CHECK(ok16 == (read && wide >= INT16_MIN && wide <= INT16_MAX));
  FUZZ_CHECK(ok32 == read);
  FUZZ_CHECK(v8 == static_cast<int8_t>(read ? wide : 0));
  FUZZ_CHECK(v16 == static_cast<int16_t>(read ? wide : 0));
  FUZZ_CHECK(v32 == static_cast<int32_t>(read ? wide : 0));
  FUZZ_CHECK(S::ToInt8(t, nullptr, base) == v8 && S::ToInt16(t, nullptr, base) == v16 &&
             S::ToInt32(t, nullptr, base) == v32);

  // 64 bits: an unsigned read; base 10 refuses a minus sign anywhere.
  bool read64 = false;
  unsigned long long u = 0;
  if (textOk && baseOk && !(base == 10 && t.find('-') != std::string::npos)) {
    errno = 0;
    char* end = nullptr;
    u = std::strtoull(t.c_str(), &end, base);
    read64 = end != t.c_str() && errno == 0;
  }
  const int64_t v64 = S::ToInt64(t, &ok64, base);
  FUZZ_CHECK(ok64 == read64);
  FUZZ_CHECK(v64 == (read64 ? static_cast<int64_t>(u) : 0));
  FUZZ_CHECK(S::ToInt64(t, nullptr, base) == v64);
  return 0;
}
