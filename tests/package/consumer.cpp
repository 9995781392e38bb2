#include <iostream>

#include "BasicData.h"
#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "Version.h"

int main() {
  using namespace LanugageV4;
  // The named codes come from a list that ErrorCodes.h includes: an installed tree
  // without that list fails to build here.
  const bool ok =
      GetSdkVersion() == Version::CORE_VERION &&
      CCommonMethod::dataTypeToString(DataType::Int32) == "int32" &&
      CCommonMethod::errorString(ErrorCode::kVariableNameEmpty) == ErrorCode::kAll[0].message;
  std::cout << (ok ? "consumer ok" : "consumer failed") << '\n';
  return ok ? 0 : 1;
}
