// langtool's front end on arbitrary rule files. The first byte chooses whether the rest
// is the whole file or the statement table below fixed declarations (so that most
// inputs reach the parser and the checks rather than stopping at the table layout).
// Properties: no crash, no hang; every diagnostic carries a code of the error table;
// the error count matches the diagnostics; the printed forms keep one diagnostic per
// line; a second check of the same text gives the same output; each diagnostic ends where
// it starts or after; and where fixes are offered, check --fix's text keeps every line
// break, reads no worse and is fixed already.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "CommonMethod.h"
#include "Langtool.h"
#include "frontend/ToolCodes.h"
#include "fuzz_input.h"
#include "rule_checker_input.h"

namespace {

size_t CountLines(const std::string& text) {
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// langtool's own codes carry their own messages; every other code is the library's.
std::string ExpectedMessage(int32_t code) {
  if (const char* own = langtool::ToolCodeMessage(code)) return own;
  return LanugageV4::CCommonMethod::errorString(code);
}

std::set<int32_t> Codes(const langtool::CheckReport& report) {
  std::set<int32_t> codes;
  for (const langtool::Diagnostic& diagnostic : report.diagnostics) codes.insert(diagnostic.code);
  return codes;
}

void CheckFixes(const std::string& text) {
  langtool::CheckOptions options;
  options.unused = false;  // withheld while a statement cannot be read; fixes only add uses
  langtool::CheckReport before;
  const langtool::FixedText fixed = langtool::FixText(text, options, before);
  FUZZ_CHECK(fixed.before == text);
  FUZZ_CHECK(CountLines(fixed.after) == CountLines(text));
  const langtool::CheckReport original = langtool::CheckRules(text, options);
  const langtool::CheckReport after = langtool::CheckRules(fixed.after, options);
  FUZZ_CHECK(after.errors <= original.errors);
  const std::set<int32_t> was = Codes(original);
  const std::set<int32_t> is = Codes(after);
  FUZZ_CHECK(std::includes(was.begin(), was.end(), is.begin(), is.end()));
  langtool::CheckReport again;
  FUZZ_CHECK(langtool::FixText(fixed.after, options, again).after == fixed.after);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string text =
      fuzz::RuleCheckerText(std::string(reinterpret_cast<const char*>(data), size));
  langtool::CheckOptions options;
  options.explain = (data[0] & 2) != 0;

  const langtool::CheckReport report = langtool::CheckRules(text, options);
  int errors = 0;
  for (const langtool::Diagnostic& diagnostic : report.diagnostics) {
    FUZZ_CHECK(diagnostic.message == ExpectedMessage(diagnostic.code));
    FUZZ_CHECK(!diagnostic.message.empty());
    FUZZ_CHECK(diagnostic.row >= 1);
    FUZZ_CHECK(diagnostic.endPos >= diagnostic.pos);
    errors += diagnostic.level == LanugageV4::CompileLogLevel::Error;
  }
  FUZZ_CHECK(errors == report.errors);

  const std::string json = langtool::FormatReport("f", report, langtool::Format::Json);
  FUZZ_CHECK(CountLines(json) == report.diagnostics.size() + report.explanations.size());
  for (unsigned char c : json) FUZZ_CHECK(c >= 0x20 || c == '\n');
  FUZZ_CHECK(langtool::IsUtf8(json));
  const std::string plain = langtool::FormatReport("f", report, langtool::Format::Text);
  if (!options.explain) FUZZ_CHECK(CountLines(plain) == report.diagnostics.size());
  // One workflow command per diagnostic: no text of a diagnostic breaks out of its line.
  const std::string github = langtool::FormatReport("f", report, langtool::Format::Github);
  FUZZ_CHECK(CountLines(github) == report.diagnostics.size());

  FUZZ_CHECK(langtool::FormatReport("f", langtool::CheckRules(text, options),
                                    langtool::Format::Json) == json);
  if (std::any_of(report.diagnostics.begin(), report.diagnostics.end(),
                  [](const langtool::Diagnostic& d) { return !d.fixes.empty(); }))
    CheckFixes(text);
  return 0;
}
