#include <iostream>
#include <map>
#include <string>

#include "Log.h"
#include "LogInfo.h"

using namespace LanugageV4;

// The callback runs inside Logout. The record belongs to the logger: read it, do not
// keep the pointer.
void PrintRecord(const std::string& sourceId, const CCompileLogInfo* record, void* userData) {
  ++*static_cast<int*>(userData);
  std::cout << sourceId << ": " << record->ToString() << '\n';
}

int main() {
  int count = 0;
  // Passes Warning and Error records; `count` is the caller's, the logger only hands it on.
  CLanguageLogger logger("vars.tbl", CompileLogLevel::Warning, PrintRecord, &count);

  logger.Logout(CompileLogLevel::Info, CompileModule::Lexer, "dropped: below Warning");
  logger.Logout(CompileLogLevel::Warning, CompileModule::Parser, "free-text warning");
  logger.Logout(CompileLogLevel::Error, CompileModule::LanguageData, 3036, 4, 12,
                {{"value", "300"}});

  // The last Error record stays with the logger until ClearErr or the next Error.
  const CCompileLogInfo* last = logger.GetErr();
  std::cout << "records: " << count << ", last error: " << last->GetCode() << " at "
            << last->GetRowNo() << ':' << last->GetPos() << '\n';
  logger.ClearErr();
  std::cout << "after ClearErr: " << (logger.GetErr() == nullptr ? "none" : "kept") << '\n';
}
