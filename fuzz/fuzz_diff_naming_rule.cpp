// The naming rule against the four wide-character patterns that define it, applied in
// order (two searches, two full matches) to the text decoded by the standard UTF-8
// facet; a text that is not UTF-8 must throw the facet's range error from both.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "declaration_reference.h"
#include "fuzz_input.h"

using namespace LanugageV4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string name(reinterpret_cast<const char*>(data), size > 48 ? 48 : size);
  bool expect = false, expectThrow = false;
  try {
    expect = fuzz::ref::BreaksNamingRule(name);
  } catch (const std::range_error&) {
    expectThrow = true;
  }
  bool got = false, threw = false;
  try {
    got = CCommonMethod::isRegex(name);
  } catch (const std::range_error& e) {
    FUZZ_CHECK(std::string(e.what()) == "wstring_convert::from_bytes");
    threw = true;
  }
  FUZZ_CHECK(threw == expectThrow);
  if (!threw) FUZZ_CHECK(got == expect);
  return 0;
}
