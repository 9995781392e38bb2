// The naming rule for declared names (isRegex), over the name's code points.
#include <string>

#include "CommonMethod.h"
#include "DeclarationPatterns_p.h"
#include "StringUtil.h"

namespace LanugageV4 {

bool CCommonMethod::isRegex(const std::string& name) {
  // A malformed byte sequence raises the decoder's range error; callers see it.
  const std::wstring wide = CStringUtil::String2WString(name);
  return declpattern::NameHasOperator(wide) || declpattern::NameLooksNumeric(wide) ||
         declpattern::NameIsDigitsThenLetters(wide) || declpattern::NameIsBooleanWord(wide);
}

}  // namespace LanugageV4
