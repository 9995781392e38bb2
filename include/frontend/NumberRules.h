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
  // How a statement writes the number the text stands for, where it can: for Unsigned64,
  // and for a hexadecimal pattern that stands for a negative number below -2^31.
  std::string write;
};

// True for a decimal integer text (`-12`, `+7`, `300`) or a hexadecimal one (`0x1F`).
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT bool IsIntegerText(const std::string& text);

// How the library reads the integer text `text`. O(length).
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT NumberReading ReadNumber(const std::string& text);

// The number `text` stands for where a value of `type` is expected, as that type holds
// it: a fraction is read to the nearest double for a double and to the nearest float for
// a float (not at the narrowest type that holds it, as the library reads a literal on its
// own), an integer read as the library reads it and then converted to a floating type.
// `literalType` and `value` are the library's reading of `text` (a statement's leaf holds
// them); false when that is no number. Exact for every 64-bit integer.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT bool NumberInType(LanugageV4::DataType type,
                                                         const std::string& text,
                                                         LanugageV4::DataType literalType,
                                                         const LanugageV4::CBasicData* value,
                                                         long double* out);
// The same for a text not read yet.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT bool NumberInType(LanugageV4::DataType type,
                                                         const std::string& text, long double* out);

// When the library holds the decimal fraction `text` (read as `literalType` and `value`)
// in single precision although it stands where a double is expected, and so as another
// number than the one written: that number, printed so that it reads back exactly
// (`0.1` gives 0.10000000149011612). Empty otherwise.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT std::string NarrowedDecimal(
    const std::string& text, LanugageV4::DataType literalType, const LanugageV4::CBasicData* value);

// Logs 6001 for a reading other than Kept, with the keywords token, rule and becomes or
// write (how to write the value instead) where the reading has one. `inStatement` says whether an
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
