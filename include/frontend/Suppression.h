// Choosing which of langtool's warnings a check reports: the suppression directives a rule
// file carries in its comment lines, the selection and severities a caller sets, and the
// fingerprint that names a diagnostic's statement by its text rather than by its row.
//
// Only langtool's own warnings (7000-7099) are ever dropped or changed: a library error
// means the compiler refuses the file, and a report that hid it would lie.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/Diagnostic.h"
#include "frontend/frontend_export.h"

namespace LanguageFrontend {

struct CheckReport;

enum class Severity { Error, Warning, Off };

// Which warnings a check reports, and at what level. A plain value.
struct LANGUAGE_FRONTEND_EXPORT CodeSelection {
  // Code prefixes in decimal ("70", "7006"). A warning is reported when the longest prefix
  // that matches its code comes from `select` (or `select` is empty and no prefix of
  // `ignore` matches); on a tie `ignore` wins.
  std::vector<std::string> select;
  std::vector<std::string> ignore;
  // A warning's level by its code; Off drops it. Codes that are not langtool's warnings
  // are left as they are.
  std::map<int32_t, Severity> severity;
};

// True for the codes a directive, the selection and the severities may name: langtool's
// warnings, its directive faults among them.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT bool IsSilenceable(int32_t code);

// True for the codes of the directives' own faults (7050-7053), which stand on directive
// lines: a disable-next-line, which skips comment lines, cannot silence them.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT bool IsDirectiveFault(int32_t code);

// True when `selection` lets the warnings of `code` through (Off counts as not).
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT bool IsSelected(const CodeSelection& selection,
                                                       int32_t code);

// The comment line that silences `code` on the line after it, indented by `indent`.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT std::string DisableNextLineDirective(
    int32_t code, std::string_view indent = "");

// One code a directive names, where it stands, and the rows it silences: for
// disable-next-line the next row that is neither blank nor a comment, for disable the rows
// up to the enable of the same code (or the end), for disable-file all; none for enable
// (`first` > `last`).
struct DirectiveCode {
  int32_t code = 0;
  int32_t pos = 0;  // columns in characters from 1
  int32_t endPos = 0;
  int32_t first = 1;
  int32_t last = 0;
};

enum class DirectiveKind { DisableNextLine, Disable, Enable, DisableFile };

// A suppression directive: a comment line `# langtool: VERB CODE, CODE ...`.
struct LANGUAGE_FRONTEND_EXPORT Directive {
  DirectiveKind kind = DirectiveKind::DisableNextLine;
  int32_t row = 0;
  std::vector<DirectiveCode> codes;
};

// The directives of a text and the faults of the directive lines that could not be read
// (ToolCode::kDirectiveMalformed). Owns its contents.
struct LANGUAGE_FRONTEND_EXPORT Suppressions {
  std::vector<Directive> directives;
  std::vector<Diagnostic> faults;
};

// Reads the directives of a rule file's text, rows counted as the rule-file reader counts
// them. Never throws. O(n) in the text's length.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT Suppressions ReadSuppressions(std::string_view text);

// Drops the warnings that `suppressions` silence or `selection` leaves out, sets the
// levels `selection` asks for, adds the faults of the directives (a code that is not a
// silenceable warning, an unknown code, a selected code that silences nothing, an enable
// without its disable) under the same selection, sorts the diagnostics and counts them
// anew. O(n log n) in the diagnostics and directives.
LANGUAGE_FRONTEND_EXPORT void ApplySuppressions(const Suppressions& suppressions,
                                                const CodeSelection& selection,
                                                CheckReport& report);

// The fingerprint of a line's text: a hash of the text with its blanks trimmed and each
// run of inner blanks taken as one, as 16 hexadecimal digits. Moving the line, indenting
// it or spacing it anew keeps it.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT std::string TextFingerprint(std::string_view line);

// Sets each diagnostic's fingerprint from the text of its row (a diagnostic without a row
// gets the fingerprint of the empty text). O(n) in the text's length plus O(d log d) in
// the number of diagnostics.
LANGUAGE_FRONTEND_EXPORT void FingerprintDiagnostics(std::string_view text,
                                                     std::vector<Diagnostic>& diagnostics);

}  // namespace LanguageFrontend
