// The rules by which the library reads integer literals, told to the rule author: which
// texts it silently reads as another value, which it cannot hold, and which it refuses
// only because its 64-bit read takes no sign. The same verdict is given for a literal in
// a statement, a constant's value and an item of a value description. Also the checks of
// value descriptions that the library accepts although they admit nothing sensible:
// an empty range, bounds the wrong way round, a repeated enumeration item.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BasicData.h"
#include "FuncDesObject.h"
#include "Log.h"
#include "ValueDesObject.h"
#include "frontend/frontend_export.h"

namespace LanguageFrontend {

enum class NumberVerdict {
  Kept,        // read as written (or not an integer text at all)
  Changed,     // the library reads another value: `becomes` holds it
  Unholdable,  // no 64-bit integer holds it; the library refuses it
  Unsigned64,  // in the 64-bit range, but below -2^31: the 64-bit read takes no sign
};

struct LANGUAGE_FRONTEND_EXPORT NumberReading {
  NumberVerdict verdict = NumberVerdict::Kept;
  std::string becomes;  // for Changed: the value the library reads
  std::string rule;     // for every verdict but Kept: the library's rule, in words
};

// True for a decimal integer text (`-12`, `+7`, `300`) or a hexadecimal one (`0x1F`).
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT bool IsIntegerText(const std::string& text);

// How the library reads the integer text `text`. O(length).
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT NumberReading ReadNumber(const std::string& text);

// Logs 6001 for a reading other than Kept, with the keywords token, rule and either
// becomes or write (how to write the value instead). `inStatement` says whether an
// expression may stand in the literal's place.
LANGUAGE_FRONTEND_EXPORT void ReportNumber(LanugageV4::CLanguageLogger& logger,
                                           LanugageV4::CompileModule module, int32_t row,
                                           int32_t pos, const std::string& text,
                                           const NumberReading& reading, bool inStatement);

// Reads the items of a value description (`[a, b]`, `{a, b}`, `{n = a}`) for an integer
// `type` before the library analyses it and logs 6001 for each item the library would
// change or cannot hold, and for a negative int64 item below -2^31. True when nothing was
// logged. Other types and texts of no recognised form are left to the library.
LANGUAGE_FRONTEND_EXPORT bool CheckDescriptionNumbers(LanugageV4::DataType type,
                                                      const std::string& description, int32_t row,
                                                      int32_t pos,
                                                      LanugageV4::CLanguageLogger& logger);

// Warns of an accepted value description that admits no value of `type` or whose bounds
// stand the wrong way round (the library orders them in single precision), and of an
// enumeration that lists a value twice.
LANGUAGE_FRONTEND_EXPORT void LintDescription(LanugageV4::DataType type,
                                              LanugageV4::CValueDesObject& description, int32_t row,
                                              int32_t pos, LanugageV4::CLanguageLogger& logger);

// Analyses a value description as CValueDesObject::Analyze does, with the number checks
// before and the warnings after; false when it was refused.
LANGUAGE_FRONTEND_EXPORT bool AnalyseChecked(LanugageV4::CValueDesObject& description,
                                             LanugageV4::DataType type, const std::string& text,
                                             int32_t row, int32_t pos,
                                             LanugageV4::CLanguageLogger& logger);
// The same for a function description, one value description per parameter.
LANGUAGE_FRONTEND_EXPORT bool AnalyseChecked(LanugageV4::CFuncDesObject& description,
                                             const std::vector<LanugageV4::DataType>& params,
                                             const std::string& text, int32_t row, int32_t pos,
                                             LanugageV4::CLanguageLogger& logger);

}  // namespace LanguageFrontend
