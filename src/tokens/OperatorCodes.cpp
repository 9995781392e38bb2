// The operator codes of the compiled TRG output, read from the operator rows.
#include "CommonMethod.h"
#include "OperatorDefine.h"

namespace LanugageV4 {

int32_t CCommonMethod::StrToTRGOperatorCode(const std::string& spelling) {
  const OperatorDefine::OperatorRow* row = OperatorDefine::FindRow(spelling);
  return row == nullptr ? OperatorDefine::kUnknownTrgCode : row->trgCode;
}

}  // namespace LanugageV4
