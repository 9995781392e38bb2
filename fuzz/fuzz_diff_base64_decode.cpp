// FromBase64String against a plain per-character decoder on the input read as text:
// decoding stops at the first character outside the alphabet, a leftover single
// character adds nothing, padding and spare bits are not checked. Also the alphabet
// test of every input byte.
#include <cstdint>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "base64_reference.h"
#include "fuzz_input.h"

using namespace LanugageV4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  FUZZ_CHECK(CCommonMethod::FromBase64String(text) == fuzz::ref::Decode(text));
  for (size_t i = 0; i < size; ++i)
    FUZZ_CHECK(CCommonMethod::IsBase64(data[i]) == (fuzz::ref::Index(data[i]) >= 0));
  return 0;
}
