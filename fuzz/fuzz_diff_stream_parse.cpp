// strToInt, strToFloat and strToDouble against formatted input from a fresh text stream
// in the classic locale: the same success, the same value, and no store on failure.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

#include "StringUtil.h"
#include "fuzz_input.h"

using namespace LanugageV4;

namespace {

template <typename T>
bool Same(T a, T b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}
bool Same(int64_t a, int64_t b) { return a == b; }

template <typename T>
bool StreamRead(const std::string& text, T* out) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  T v{};
  in >> v;
  if (in.fail()) return false;
  *out = v;
  return true;
}

// The sentinel shows whether a failed parse stored anything.
template <typename T, typename F>
void Compare(const std::string& text, T sentinel, F parse) {
  T got = sentinel, expect = sentinel;
  const bool ok = parse(text, &got);
  const bool refOk = StreamRead(text, &expect);
  FUZZ_CHECK(ok == refOk);
  FUZZ_CHECK(Same(got, expect));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Compare<int64_t>(text, INT64_C(0x5a5a5a5a5a5a5a5a), &CStringUtil::strToInt);
  Compare<float>(text, 7.25f, &CStringUtil::strToFloat);
  Compare<double>(text, -7.25, &CStringUtil::strToDouble);
  return 0;
}
