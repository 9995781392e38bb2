// ToBase64String (both overloads) against a plain per-character encoder on the input
// bytes, and the decoder taking the encoding back to them.
#include <cstdint>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "base64_reference.h"
#include "fuzz_input.h"

using namespace LanugageV4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<unsigned char> bytes(data, data + size);
  const std::string encoded = fuzz::ref::Encode(bytes);
  FUZZ_CHECK(CCommonMethod::ToBase64String(data, static_cast<unsigned>(size)) == encoded);
  FUZZ_CHECK(CCommonMethod::ToBase64String(bytes) == encoded);
  FUZZ_CHECK(CCommonMethod::FromBase64String(encoded) == bytes);
  return 0;
}
