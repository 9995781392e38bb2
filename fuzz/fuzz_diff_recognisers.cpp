// The literal recognisers against std::regex_match on the exported pattern objects (and
// the hexadecimal pattern, which is not exported), and the word tests against plain
// comparisons. std::regex recurses per character: texts are cut to 64 bytes.
#include <cstdint>
#include <regex>
#include <string>

#include "StringUtil.h"
#include "fuzz_input.h"

using namespace LanugageV4;
using S = CStringUtil;

namespace {

// Checks each recogniser twice over: the number and blank tests against a full regex match, and
// the word tests against comparisons on a lowercased copy. The combined tests, IsNumber,
// IsUnsignedNumber and IsConst, are then compared with the results already computed for their
// parts. Folding covers just A to Z, so the reference does not depend on the locale.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string t(reinterpret_cast<const char*>(data), size > 64 ? 64 : size);
  auto full = [&](const std::regex& re) { return std::regex_match(t, re); };
  static const std::regex ox("^0(x|X)[0-9a-fA-F]+$");

  const bool isInt = full(g_IntegerReg), isFloat = full(g_FloatReg);
  const bool uInt = full(g_UnsignedIntegerReg), uFloat = full(g_UnsignedFloatReg);
  FUZZ_CHECK(S::IsIntegerNumber(t) == isInt);
  FUZZ_CHECK(S::IsFloatNumber(t) == isFloat);
  FUZZ_CHECK(S::IsUnsignedIntegerNumber(t) == uInt);
  FUZZ_CHECK(S::IsUnsignedFloatNumber(t) == uFloat);
  FUZZ_CHECK(S::IsNumber(t) == (isInt || isFloat));
  FUZZ_CHECK(S::IsUnsignedNumber(t) == (uInt || uFloat));
  FUZZ_CHECK(S::IsOXNumber(t) == full(ox));
  FUZZ_CHECK(S::IsOXNumberWithOutOX(t) == full(g_OXNumberWithOutOXReg));
  FUZZ_CHECK(S::IsEmpty(t) == full(g_EmptyReg));

  std::string m = t;
  // The sense is inverted here: a match of the pattern must give false. The text must also come
  // back unchanged.
  FUZZ_CHECK(S::trimEmpty(m) == !full(g_emptyReg));
  FUZZ_CHECK(m == t);

  // A lone quote is not a string, since opening and closing quotes must be two characters.
  const bool quoted = t.size() >= 2 && t.front() == '"' && t.back() == '"';
  const bool boolean = Lower(t) == "true" || Lower(t) == "false";
  const bool null = Lower(t) == "null";
  FUZZ_CHECK(S::IsString(t) == quoted);
  FUZZ_CHECK(S::IsBoolean(t) == boolean);
  FUZZ_CHECK(S::IsNull(t) == null);
  FUZZ_CHECK(S::IsBlank(t) == (t == " " || t == "\t"));
  FUZZ_CHECK(S::IsConst(t) == (isInt || isFloat || quoted || boolean || null));
  // Here a lone quote does count, because it is both the first and the last character.
  FUZZ_CHECK(S::CheckStringRemoveOuterDoubleQuates(m) ==
             (!t.empty() && t.front() == '"' && t.back() == '"'));
  FUZZ_CHECK(m == t);
  return 0;
}
