#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "language_export.h"

namespace LanugageV4 {

enum class CompileLogLevel : int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3 };

enum class CompileModule : int32_t {
  Global = 0,
  LanguageData,
  PreCompile,
  Lexer,
  Parser,
  SemanticAnalyzer,
  IntermediateCode,
  Optimizer,
  TargetCodeGenerator,
  Makefile
};

// One diagnostic: level, module, error code, row, position and keywords.
class LANGUAGE_EXPORT CCompileLogInfo {
 public:
  CCompileLogInfo(CompileLogLevel level, const std::string& message, CompileModule module,
                  int32_t code, int32_t row, int32_t pos,
                  const std::map<std::string, std::string>& keywords);
  CCompileLogInfo(const CCompileLogInfo&) = delete;
  CCompileLogInfo& operator=(const CCompileLogInfo&) = delete;
  virtual ~CCompileLogInfo();

  CompileLogLevel GetLevel() const;
  int32_t GetCode() const;
  int32_t GetRowNo() const;
  int32_t GetPos() const;
  CompileModule GetModule() const;
  const std::string& GetMessageInfo() const;
  const std::map<std::string, std::string>& GetKeywords() const;
  std::string ToString() const;

 private:
  class CCompileLogInfoPrivate;
  CCompileLogInfoPrivate* d;
};

}  // namespace LanugageV4
