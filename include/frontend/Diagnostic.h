// The front end's record of one reported fault, and the words it is printed with. Every
// caller (check's formats, the editor, a compiler stage) reads the same records.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "LogInfo.h"
#include "frontend/frontend_export.h"

namespace LanguageFrontend {

// An edit that mends a fault: the characters from column `pos` up to `endPos` (columns
// in characters from 1; equal for an insertion) of `row` become `replacement`. A plain
// value. Every tool that offers or applies fixes reads these; none makes its own.
struct Fix {
  std::string title;  // what the edit does, for a person choosing it
  int32_t row = 0;
  int32_t pos = 0;
  int32_t endPos = 0;
  std::string replacement;
};

// One reported fault, copied out of the log record the logger handed over. Rows count
// from 1, columns (`pos`, `endPos`) in characters from 1; 0 means the fault has no place
// there. A plain value: it owns its strings.
struct LANGUAGE_FRONTEND_EXPORT Diagnostic {
  int32_t row = 0;
  int32_t pos = 0;
  // The column after the lexeme or cell the fault is about, when one starts at `pos`;
  // `pos` itself when the fault points at a place rather than at a piece of text.
  int32_t endPos = 0;
  LanugageV4::CompileLogLevel level = LanugageV4::CompileLogLevel::Error;
  LanugageV4::CompileModule module = LanugageV4::CompileModule::Global;
  int32_t code = 0;
  std::string message;
  // The keywords as the library's logger carries them (the value and function
  // descriptions' faults under the library's own keys); EnglishKeywords names them all
  // in English, as every printed form shows them.
  std::map<std::string, std::string> keywords;
  std::string suggestion;  // a declared name the fault suggests instead, whole; or empty
  std::vector<Fix> fixes;
  // The fingerprint of the text of its row (TextFingerprint): with the file and the code
  // it names the fault across edits that move lines. Set by CheckRules.
  std::string fingerprint;
};

// Puts diagnostics in the one order every report has: by row, then column, then the order
// they were found in. O(n log n).
LANGUAGE_FRONTEND_EXPORT void SortDiagnostics(std::vector<Diagnostic>& diagnostics);

// The level word of the text form: "debug", "info", "warning", "error".
LANGUAGE_FRONTEND_EXPORT std::string LevelWord(LanugageV4::CompileLogLevel level);
// The module's enumerator name, e.g. "LanguageData".
LANGUAGE_FRONTEND_EXPORT std::string ModuleName(LanugageV4::CompileModule module);

// The keywords of a diagnostic under stable English keys: the value and function
// descriptions' faults carry the library's own keys (and 3035 and 3036 the description
// itself as a key), which are named here "item", "alias" and "description". Every printed
// form of a diagnostic shows these.
LANGUAGE_FRONTEND_EXPORT std::map<std::string, std::string> EnglishKeywords(
    const Diagnostic& diagnostic);

// The one form of a diagnostic's message, as every output shows it after the code: the
// message, then ` (KEY: VALUE, ...)` under the English keys, made printable.
LANGUAGE_FRONTEND_EXPORT std::string DiagnosticText(const Diagnostic& diagnostic);
// DiagnosticText appended to `out`, without a string of its own.
LANGUAGE_FRONTEND_EXPORT void AppendDiagnosticText(std::string& out, const Diagnostic& diagnostic);

}  // namespace LanguageFrontend
