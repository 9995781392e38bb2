// The checks of the declaration tables: each row's name, identifier, types, value or
// description, and the aliases against the declared names. What passes is entered into
// the symbol table, which the statement checks read.
#pragma once

#include <vector>

#include "Log.h"
#include "frontend/Check.h"
#include "frontend/RuleFile.h"
#include "frontend/SymbolTable.h"
#include "frontend/frontend_export.h"

namespace LanguageFrontend {

// Checks every table row of `file` in file order, then the aliases, logging each fault
// through `logger` (which the table's value descriptions keep, so it must outlive
// `symbols`), and enters the declarations into `symbols`.
LANGUAGE_FRONTEND_EXPORT void CheckDeclarations(const RuleFile& file, SymbolTable& symbols,
                                                LanugageV4::CLanguageLogger& logger);

// Warns of each declared variable, constant and function overload that no statement
// uses. Reported in no particular order: the report is sorted by place afterwards.
LANGUAGE_FRONTEND_EXPORT void ReportUnused(const SymbolTable& symbols,
                                           LanugageV4::CLanguageLogger& logger);

// As ReportUnused, unless one of `reported` is a statement refused unread or one that
// could not be lexed or parsed: the names it uses are unknown, so warnings of unused
// declarations then would mislead. Both `check` and the language server decide here.
LANGUAGE_FRONTEND_EXPORT void ReportUnusedUnlessHidden(const SymbolTable& symbols,
                                                       const std::vector<Diagnostic>& reported,
                                                       LanugageV4::CLanguageLogger& logger);

}  // namespace LanguageFrontend
