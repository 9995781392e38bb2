#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "LogInfo.h"
#include "language_export.h"

namespace LanugageV4 {

using LogCallBack = void (*)(const std::string& sourceId, const CCompileLogInfo* record,
                             void* userData);

// Filters log records by level and hands them to a callback or standard output.
class LANGUAGE_EXPORT CLanguageLogger {
 public:
  CLanguageLogger();
  CLanguageLogger(const std::string& sourceId, CompileLogLevel level, LogCallBack callBack,
                  void* userData);
  CLanguageLogger(const CLanguageLogger&) = delete;
  CLanguageLogger& operator=(const CLanguageLogger&) = delete;
  ~CLanguageLogger();

  void SetUserdata(void* userData);
  void SetCallBack(LogCallBack callBack);
  void SetSourceId(const std::string& sourceId);
  LogCallBack GetCallBack() const;
  const std::string& GetSourceId() const;
  void SetLogLevel(CompileLogLevel level);
  CompileLogLevel GetLogLevel() const;

  void Logout(CompileLogLevel level, CompileModule module, int32_t code, int32_t row,
              int32_t pos, const std::map<std::string, std::string>& keywords);
  void Logout(CompileLogLevel level, CompileModule module, const std::string& message);
  const CCompileLogInfo* GetErr() const;
  void ClearErr();

 private:
  class CLanguageLoggerPrivate;
  CLanguageLoggerPrivate* d;
};

}  // namespace LanugageV4
