// The formatter on arbitrary rule files. The first byte chooses whether the rest is the
// whole file or the statement table below fixed declarations (as the rule checker's
// target reads it, whose corpus seeds this one).
// Properties: no crash, no hang; formatting the formatted text changes nothing; a line
// kept as written is byte for byte the input's; and check builds the same statement trees
// (each node's kind, spelling, id and type) and reports the same codes on the same rows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "format_properties.h"
#include "fuzz_input.h"
#include "rule_checker_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text =
      fuzz::RuleCheckerText(std::string(reinterpret_cast<const char*>(data), size));
  const std::string fault = fuzz::FormatPropertyFault(text);
  if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
  FUZZ_CHECK(fault.empty());
  return 0;
}
