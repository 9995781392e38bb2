// String2WString against the standard UTF-8 facet on the same bytes: the same code
// points, or the same range error; a decoded text encodes back to the bytes it was read
// from (less an incomplete sequence at the very end).
#include <codecvt>
#include <cstdint>
#include <locale>
#include <stdexcept>
#include <string>

#include "StringUtil.h"
#include "fuzz_input.h"

using namespace LanugageV4;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
using Facet = std::wstring_convert<std::codecvt_utf8<wchar_t>>;
#pragma GCC diagnostic pop

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Facet facet;
  std::wstring expect;
  bool expectThrow = false;
  try {
    expect = facet.from_bytes(text);
  } catch (const std::range_error&) {
    expectThrow = true;
  }
  std::wstring got;
  bool threw = false;
  try {
    got = CStringUtil::String2WString(text);
  } catch (const std::range_error& e) {
    FUZZ_CHECK(std::string(e.what()) == "wstring_convert::from_bytes");
    threw = true;
  }
  FUZZ_CHECK(threw == expectThrow);
  if (threw) return 0;
  FUZZ_CHECK(got == expect);
  const std::string back = CStringUtil::WString2String(got);
  FUZZ_CHECK(back == facet.to_bytes(got));
  FUZZ_CHECK(back.size() <= text.size() && text.compare(0, back.size(), back) == 0);
  return 0;
}
