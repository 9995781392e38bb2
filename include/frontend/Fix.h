// Applying the fixes that diagnostics carry (Diagnostic::fixes) to the text they were found
// in. The editor's "fix all" and check --fix choose and apply fixes through these, so a fix
// means the same edit wherever it is made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/Diagnostic.h"
#include "frontend/frontend_export.h"

namespace LanguageFrontend {

// The fixes of `diagnostics` that can be made together, in text order: the first fix of
// each diagnostic that has one. A fix that overlaps one kept before it, or inserts at the
// same place, is left out (it is offered again once the others are made); the same edit
// offered by two diagnostics is kept once. Plain values, owned by the caller.
// O(n log n) in the number of fixes.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT std::vector<Fix> ChooseFixes(
    const std::vector<Diagnostic>& diagnostics);

// `text` with `fixes` (in text order, none overlapping: as ChooseFixes gives them) made.
// Rows and columns count as the reader's do: rows end at "\n", a byte-order mark stands
// before row 1's column 1, and a column never reaches into a line's break ("\r\n" stays
// whole). A fix whose place is not in the text, or that is out of order, is not made;
// `made`, when not null, receives the fixes that were. Line breaks the replacements do
// not contain are kept as they are. O(n) in the text's length and the replacements'.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT std::string ApplyFixes(std::string_view text,
                                                              const std::vector<Fix>& fixes,
                                                              std::vector<Fix>* made = nullptr);

}  // namespace LanguageFrontend
