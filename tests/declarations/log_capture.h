// A logger whose callback keeps a copy of every record, for the declaration suites.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Log.h"
#include "LogInfo.h"

namespace decltest {

// The keys of the keyword entries that the declaration analysers log.
inline const std::string kName = "名称";
inline const std::string kAlias = "别名";
inline const std::string kDescription = "值描述";
inline const std::string kDescriptionName = "值描述名称";

struct Logged {
  LanugageV4::CompileLogLevel level;
  LanugageV4::CompileModule module;
  int32_t code;
  int32_t row;
  int32_t pos;
  std::map<std::string, std::string> keywords;
  std::string message;
};

inline void Keep(const std::string& /*sourceId*/, const LanugageV4::CCompileLogInfo* record,
                 void* userData) {
  static_cast<std::vector<Logged>*>(userData)->push_back(
      Logged{record->GetLevel(), record->GetModule(), record->GetCode(), record->GetRowNo(),
             record->GetPos(), record->GetKeywords(), record->GetMessageInfo()});
}

// Records at every level reach `records`, so a stray warning would show too.
struct CapturingLogger {
  std::vector<Logged> records;
  LanugageV4::CLanguageLogger logger{"declarations", LanugageV4::CompileLogLevel::Debug, &Keep,
                                     &records};
};

}  // namespace decltest
