// WString2String against the standard UTF-8 facet on the same wide text: the same bytes,
// or the same range error for a value above U+10FFFF. Each element comes from the input
// bits: ASCII, two- to four-byte code points, surrogates, the edges of the range and
// values far outside it.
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
  fuzz::Input in(data, size);
  std::wstring wide;
  while (!in.Empty() && wide.size() < 4096) {
    const uint8_t sel = in.Byte();
    uint32_t c = 0;
    switch (sel % 8) {
      case 0:
      case 1:
        c = in.Byte() & 0x7F;
        break;
      case 2:
        c = 0x80 + ((in.Byte() << 8 | in.Byte()) % 0x780);
        break;
      case 3:
        c = 0x800 + ((in.Byte() << 8 | in.Byte()) % 0xF800);
        break;
      case 4:
        c = 0x10000 + in.Uint32() % 0x100000;
        break;
      case 5: {
        static const uint32_t edges[] = {0,          0x7F,       0x80,      0x7FF,    0x800,
                                         0xD7FF,     0xD800,     0xDFFF,    0xE000,   0xFFFD,
                                         0xFFFE,     0xFFFF,     0x10000,   0x10FFFF, 0x110000,
                                         0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
        c = edges[in.Byte() % (sizeof edges / sizeof edges[0])];
        break;
      }
      default:
        c = in.Uint32();
        break;
    }
    wide += static_cast<wchar_t>(c);
  }
  Facet facet;
  std::string expect;
  bool expectThrow = false;
  try {
    expect = facet.to_bytes(wide);
  } catch (const std::range_error&) {
    expectThrow = true;
  }
  std::string got;
  bool threw = false;
  try {
    got = CStringUtil::WString2String(wide);
  } catch (const std::range_error& e) {
    FUZZ_CHECK(std::string(e.what()) == "wstring_convert::to_bytes");
    threw = true;
  }
  FUZZ_CHECK(threw == expectThrow);
  if (!threw) FUZZ_CHECK(got == expect);
  return 0;
}
