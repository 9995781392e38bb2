// Not part of the front end's interface: completing diagnostics from the text they were
// found in (their extents, suggestions and fixes), for the check and the document alike.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "frontend/Diagnostic.h"
#include "frontend/RuleFile.h"
#include "frontend/Statement.h"
#include "frontend/SymbolTable.h"

namespace LanguageFrontend {

// Completes `diagnostics[from..]`, all of the statement `line` whose lexemes are
// `lexemes`. O(their count times log of the lexemes'), the line read once.
void CompleteStatementDiagnostics(std::vector<Diagnostic>& diagnostics, size_t from,
                                  const std::vector<Lexeme>& lexemes, std::string_view line,
                                  const SymbolTable& symbols);

// Completes `diagnostics[from..to)`, of any rows but statement lines: a fault that starts
// a cell of a table row (`rows` in row order) covers the cell; a fault of a line as a whole
// (a line the reader refuses, a repeated or empty table's header, a row of the wrong number
// of cells) covers the line's text in `text`, the file's, up to its last character that is
// not blank. O(their count times log of the rows', plus the text's length when a fault is
// of a whole line).
void CompleteTableDiagnostics(std::vector<Diagnostic>& diagnostics, size_t from, size_t to,
                              const std::vector<TableRow>& rows, std::string_view text);

}  // namespace LanguageFrontend
