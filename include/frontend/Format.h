// The rule-file formatter: one layout for statements and table rows, made line by line
// from what the lossless reader and the statement lexer read, so that formatting and
// checking can never read a file differently.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/frontend_export.h"

namespace LanguageFrontend {

// Why a line was left exactly as written.
enum class KeptReason {
  TooLong,             // over the reader's line limit: refused unread
  NotUtf8,             // not UTF-8: refused unread
  NotInTable,          // content outside a section the reader reads (none, unknown or repeated)
  NotParsed,           // a statement that does not lex or parse
  WouldBeTooLong,      // its layout would take it over the line limit
  WouldReadOtherwise,  // its layout would be read as another kind of line (a comment)
};

// A line the formatter left byte for byte, and why.
struct LANGUAGE_FRONTEND_EXPORT KeptLine {
  int32_t row = 0;  // from 1
  KeptReason reason = KeptReason::NotParsed;
};

// What formatting a text gives, owned by the caller.
struct LANGUAGE_FRONTEND_EXPORT Formatted {
  std::string text;  // the formatted text: as many lines, in their places (see FormatRules)
  std::vector<KeptLine> kept;  // by row
};

// Formats the text of a rule file. Statements that parse get one blank around each
// operator and separator (none before `,`, none inside parentheses, one before the
// terminator `!`), their literals, names and strings spelt as written; table rows get
// their cells joined by one tab; headers, comments and blank lines lose the blanks around
// or after them. No line is added, dropped or moved, except that blank lines at the end go
// and the last line gets a line break; a byte-order mark and each line's break (LF or
// CRLF) stay. A line the reader or parser cannot read is kept byte for byte and listed in
// `kept`. Never throws for any input; O(n) in the text's length.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT Formatted FormatRules(const std::string& text);

// The words for `reason`, as a tool says it: "not parsed", ...
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT const char* KeptReasonText(KeptReason reason);

}  // namespace LanguageFrontend
