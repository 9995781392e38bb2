// Writing a changed text back: a file replaced whole or not at all, and the change shown as
// a unified diff. fmt and check --fix write through these, so both keep the same promises.
#pragma once

#include <string>

namespace langtool {

// Replaces the contents of the file at `path` by `text`: written to a temporary file in the
// same directory, flushed to the disk, given the file's mode and renamed over it, so that a
// reader sees either the old text or the new one, never a part. On failure (a full disk, a
// directory that cannot be written) the file is untouched, the temporary file is removed
// and `fault` says why; returns whether the file now holds `text`. A symbolic link is
// followed: the file it names is replaced and the link stays.
[[nodiscard]] bool ReplaceFile(const std::string& path, const std::string& text,
                               std::string& fault);

// The change from `before` to `after` as a unified diff with three lines of context,
// labelled `a/NAME` and `b/NAME`; empty when the texts are equal. Lines are split at "\n"
// and keep a "\r" before it. Linear in the texts: the lines both share at the start and the
// end are dropped, and what is left is paired line by line when both have as many lines
// (as fmt and --fix, which work within lines, leave them), else shown replaced whole.
[[nodiscard]] std::string UnifiedDiff(const std::string& name, const std::string& before,
                                      const std::string& after);

}  // namespace langtool
