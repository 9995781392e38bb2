// The levels and modules of compile log records, and CCompileLogInfo, one record.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "language_export.h"

namespace LanugageV4 {

// Severity of a record. Numbers outside 0..3 are accepted everywhere and print as an
// empty name.
enum class CompileLogLevel : int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Compiler module that raised a record. Numbers outside 0..9 print as an empty name.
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

// The printed name of each module, indexed by its number, as CCompileLogInfo::ToString
// prints it. Constant data: std::size(kCompileModuleNames) is the number of modules.
inline constexpr std::string_view kCompileModuleNames[] = {"Global",
                                                           "LanguageData",
                                                           "PreCompile",
                                                           "Lexer",
                                                           "Parser",
                                                           "SemanticAnalyzer",
                                                           "IntermediateCode",
                                                           "Optimizer",
                                                           "TargetCodeGenerator",
                                                           "Makefile"};

// One diagnostic: level, module, error code, row, position, message and keywords.
// Immutable after construction; not copyable, handed around by pointer.
class LANGUAGE_EXPORT CCompileLogInfo {
 public:
  // Copies every argument. A code greater than 0 takes its message from the error-code
  // table (the empty text for a code no row holds) and `message` is not kept; a code of 0
  // or below keeps `message`. Any bytes are accepted. O(size of the keywords).
  CCompileLogInfo(CompileLogLevel level, const std::string& message, CompileModule module,
                  int32_t code, int32_t row, int32_t pos,
                  const std::map<std::string, std::string>& keywords);
  CCompileLogInfo(const CCompileLogInfo&) = delete;
  CCompileLogInfo& operator=(const CCompileLogInfo&) = delete;
  // Frees the record's copies of its texts and keywords.
  virtual ~CCompileLogInfo();

  // The level, module and error code given to the constructor (0 for a free-text record).
  [[nodiscard]] CompileLogLevel GetLevel() const;
  [[nodiscard]] int32_t GetCode() const;
  // Source row; -1 when the record has none.
  [[nodiscard]] int32_t GetRowNo() const;
  // Position within the row; -1 when the record has none.
  [[nodiscard]] int32_t GetPos() const;
  // The module given to the constructor.
  [[nodiscard]] CompileModule GetModule() const;
  // The message: the table message of a positive code, else the constructor's text.
  // The reference stays valid while the record lives.
  [[nodiscard]] const std::string& GetMessageInfo() const;
  // Keyword/value pairs in ascending byte order of the keys; valid while the record lives.
  [[nodiscard]] const std::map<std::string, std::string>& GetKeywords() const;
  // One line: "<module>:<row>:<pos>: <level>(<code>) " then "<key>:<value>;" per keyword,
  // then a space and the message. O(length of the result).
  [[nodiscard]] std::string ToString() const;

 private:
  class CCompileLogInfoPrivate;
  CCompileLogInfoPrivate* d;
};

}  // namespace LanugageV4
