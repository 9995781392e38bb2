// langtool's language server: JSON-RPC 2.0 messages over a byte stream, serving rule
// files to an editor with the front end's diagnostics, navigation, completion, rename,
// semantic tokens and quick fixes.
#pragma once

#include <istream>
#include <ostream>

namespace langtool {

// Serves the messages read from `in`, writing responses and notifications to `out`, until
// `exit` or the end of `in`. Returns the exit status: 0 after an orderly shutdown, else 1.
int ServeLanguageProtocol(std::istream& in, std::ostream& out);

}  // namespace langtool
