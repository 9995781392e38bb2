// CLanguageLogger: hands each compile log record at or above its level to the
// caller's callback.
#include "Log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "LogInfo.h"

namespace LanugageV4 {

class LANGUAGE_NO_EXPORT CLanguageLogger::CLanguageLoggerPrivate {
 public:
  LogCallBack callBack = nullptr;
  std::string sourceId = "default";
  std::unique_ptr<CCompileLogInfo> lastError;
  CompileLogLevel level = CompileLogLevel::Error;
  void* userData = nullptr;

  bool Passes(CompileLogLevel recordLevel) const {
    // Signed comparison of the numbers, so out-of-range levels filter predictably.
    return static_cast<int32_t>(recordLevel) >= static_cast<int32_t>(level);
  }

  void Publish(std::unique_ptr<CCompileLogInfo> record) {
    // The record is held by a smart pointer across the callback so that a callback
    // that throws cannot leak it.
    if (callBack != nullptr) {
      callBack(sourceId, record.get(), userData);
    } else {
      std::string line = record->ToString();
      line.push_back('\n');
      // fwrite, not a %s format: messages and keywords may hold NUL bytes.
      std::fwrite(line.data(), 1, line.size(), stdout);
    }
    if (record->GetLevel() == CompileLogLevel::Error) {
      // Replaces and deletes the previous last error. A callback that logged another
      // Error record re-entrantly has had it retained already; this one, the outer
      // record, is the later report and wins.
      lastError = std::move(record);
    }
    // Any other record is deleted here, right after the callback returned.
  }
};

CLanguageLogger::CLanguageLogger() : d(new CLanguageLoggerPrivate) {}

CLanguageLogger::CLanguageLogger(const std::string& sourceId, CompileLogLevel level,
                                 LogCallBack callBack, void* userData)
    : d(new CLanguageLoggerPrivate) {
  d->callBack = callBack;
  d->sourceId = sourceId;
  d->level = level;
  d->userData = userData;
}

CLanguageLogger::~CLanguageLogger() { delete d; }

void CLanguageLogger::SetUserdata(void* userData) { d->userData = userData; }

void CLanguageLogger::SetCallBack(LogCallBack callBack) { d->callBack = callBack; }

void CLanguageLogger::SetSourceId(const std::string& sourceId) { d->sourceId = sourceId; }

LogCallBack CLanguageLogger::GetCallBack() const { return d->callBack; }

const std::string& CLanguageLogger::GetSourceId() const { return d->sourceId; }

void CLanguageLogger::SetLogLevel(CompileLogLevel level) { d->level = level; }

CompileLogLevel CLanguageLogger::GetLogLevel() const { return d->level; }

void CLanguageLogger::Logout(CompileLogLevel level, CompileModule module, int32_t code, int32_t row,
                             int32_t pos, const std::map<std::string, std::string>& keywords) {
  if (!d->Passes(level)) return;
  d->Publish(
      std::make_unique<CCompileLogInfo>(level, std::string(), module, code, row, pos, keywords));
}

void CLanguageLogger::Logout(CompileLogLevel level, CompileModule module,
                             const std::string& message) {
  if (!d->Passes(level)) return;
  d->Publish(std::make_unique<CCompileLogInfo>(level, message, module, 0, -1, -1,
                                               std::map<std::string, std::string>()));
}

const CCompileLogInfo* CLanguageLogger::GetErr() const { return d->lastError.get(); }

void CLanguageLogger::ClearErr() { d->lastError.reset(); }

}  // namespace LanugageV4
