// Builds against the installed base library the way a program with headers of the same
// names as the library's does: its own Version.h and Log.h next to it, the library's by
// the folder they are installed in.
#include <liblanguage/Log.h>
#include <liblanguage/Version.h>

#include <iostream>

#include "BasicData.h"
#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "Log.h"
#include "Version.h"

int main() {
  using namespace LanugageV4;
  // The named codes come from a list that ErrorCodes.h includes: an installed tree
  // without that list fails to build here.
  const bool library_ok =
      GetSdkVersion() == Version::CORE_VERION &&
      CCommonMethod::dataTypeToString(DataType::Int32) == "int32" &&
      CCommonMethod::errorString(ErrorCode::kVariableNameEmpty) == ErrorCode::kAll[0].message;
  CLanguageLogger logger;
  logger.SetSourceId("consumer");
  const bool own_ok = logger.GetSourceId() == "consumer" &&
                      std::string(consumer::kVersion) == "consumer 1.0" &&
                      consumer::LogLine("ready") == "consumer log: ready";
  const bool ok = library_ok && own_ok;
  std::cout << (ok ? "consumer ok" : "consumer failed") << '\n';
  return ok ? 0 : 1;
}
