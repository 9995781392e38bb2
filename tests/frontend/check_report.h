// Helpers for tests that check a rule file in process and look at what was reported.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/Check.h"

namespace frontend_test {

inline std::vector<LanguageFrontend::Diagnostic> Diagnose(const std::string& text,
                                                          bool unused = true) {
  LanguageFrontend::CheckOptions options;
  options.unused = unused;
  return LanguageFrontend::CheckRules(text, options).diagnostics;
}

// The first diagnostic of `code` on `row` (any row when 0), or null.
inline const LanguageFrontend::Diagnostic* Find(
    const std::vector<LanguageFrontend::Diagnostic>& diagnostics, int32_t code, int32_t row = 0) {
  for (const LanguageFrontend::Diagnostic& diagnostic : diagnostics)
    if (diagnostic.code == code && (row == 0 || diagnostic.row == row)) return &diagnostic;
  return nullptr;
}

// "row:code" of each diagnostic, in report order, for messages and whole-list checks.
inline std::string Codes(const std::vector<LanguageFrontend::Diagnostic>& diagnostics) {
  std::string out;
  for (const LanguageFrontend::Diagnostic& diagnostic : diagnostics)
    out += (out.empty() ? "" : " ") + std::to_string(diagnostic.row) + ":" +
           std::to_string(diagnostic.code);
  return out;
}

}  // namespace frontend_test
