// CLanguageLogger: builds compile log records and hands them to the caller's callback.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "LogInfo.h"
#include "language_export.h"

namespace LanugageV4 {

// Receives every record that passes the filter, synchronously inside Logout. The record
// is valid during the call; a record of level Error stays valid while it is the logger's
// last error, every other record is deleted as soon as the callback returns.
using LogCallBack = void (*)(const std::string& sourceId, const CCompileLogInfo* record,
                             void* userData);

// Filters log records by level and hands them to a callback or standard output, and
// keeps the most recent record of level Error. Not copyable; the objects that report
// through a logger do not own it. One thread at a time.
class LANGUAGE_EXPORT CLanguageLogger {
 public:
  // Source id "default", filter level Error, no callback, no user data, no last error.
  CLanguageLogger();
  // `callBack` may be null (records then go to standard output); `userData` is not owned.
  CLanguageLogger(const std::string& sourceId, CompileLogLevel level, LogCallBack callBack,
                  void* userData);
  CLanguageLogger(const CLanguageLogger&) = delete;
  CLanguageLogger& operator=(const CLanguageLogger&) = delete;
  // Deletes the retained last error.
  ~CLanguageLogger();

  // The pointer handed to every callback call; not owned, never dereferenced.
  void SetUserdata(void* userData);
  // The callback for the records that pass the filter; null prints them instead.
  void SetCallBack(LogCallBack callBack);
  // The text handed to every callback call, naming the source being compiled.
  void SetSourceId(const std::string& sourceId);
  // The current callback, or null.
  [[nodiscard]] LogCallBack GetCallBack() const;
  // The current source id; the reference is valid until SetSourceId or destruction.
  [[nodiscard]] const std::string& GetSourceId() const;
  // Records whose level number is below `level` (signed comparison) are dropped.
  void SetLogLevel(CompileLogLevel level);
  // The current filter level.
  [[nodiscard]] CompileLogLevel GetLogLevel() const;

  // Reports a coded diagnostic unless filtered out: builds one record whose message comes
  // from the error-code table, hands it with the source id and user data to the callback
  // (or prints its ToString() and a line feed on standard output), then retains it as the
  // last error when `level` is exactly Error (deleting the previous one) or deletes it.
  void Logout(CompileLogLevel level, CompileModule module, int32_t code, int32_t row, int32_t pos,
              const std::map<std::string, std::string>& keywords);
  // Reports a free-text diagnostic the same way: code 0, row -1, position -1, no keywords.
  void Logout(CompileLogLevel level, CompileModule module, const std::string& message);
  // The retained last error, or null. The logger keeps ownership.
  [[nodiscard]] const CCompileLogInfo* GetErr() const;
  // Deletes and forgets the retained last error; harmless when there is none.
  void ClearErr();

 private:
  class CLanguageLoggerPrivate;
  CLanguageLoggerPrivate* d;
};

}  // namespace LanugageV4
