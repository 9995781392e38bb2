// The naming rule for declared names (isRegex, NamingRuleBrokenBy), over the name's
// code points.
#include <string>

#include "CommonMethod.h"
#include "DeclarationPatterns_p.h"
#include "StringUtil.h"

namespace LanugageV4 {

bool CCommonMethod::isRegex(const std::string& name) { return NamingRuleBrokenBy(name) != 0; }

int32_t CCommonMethod::NamingRuleBrokenBy(const std::string& name) {
  // A malformed byte sequence raises the decoder's range error; callers see it.
  const std::wstring wide = CStringUtil::String2WString(name);
  if (declpattern::NameHasOperator(wide)) return 1;
  if (declpattern::NameLooksNumeric(wide)) return 2;
  if (declpattern::NameIsDigitsThenLetters(wide)) return 3;
  if (declpattern::NameIsBooleanWord(wide)) return 4;
  return 0;
}

}  // namespace LanugageV4
