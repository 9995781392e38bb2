// Shell completion scripts for langtool, made from its command line as it is declared, so
// that a command or option added to the tool is completed without another edit.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace langtool {

// The shells a script can be made for, in the words `langtool completion` takes.
constexpr const char* kCompletionShells[] = {"bash", "zsh", "fish"};

// The script that completes `app`'s commands, their options, the values of the options
// and arguments that take one of a list (--format, --color, ...) and file names where an
// argument is a FILE or PATH, in `shell` (one of kCompletionShells); empty for any other.
[[nodiscard]] std::string CompletionScript(const CLI::App& app, const std::string& shell);

}  // namespace langtool
