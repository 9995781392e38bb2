#include <iostream>

#include "BasicData.h"
#include "CommonMethod.h"
#include "Version.h"

int main() {
  using namespace LanugageV4;
  const bool ok = GetSdkVersion() == Version::CORE_VERION &&
                  CCommonMethod::dataTypeToString(DataType::Int32) == "int32";
  std::cout << (ok ? "consumer ok" : "consumer failed") << '\n';
  return ok ? 0 : 1;
}
