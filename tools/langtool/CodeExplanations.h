// What each diagnostic code means, a rule file that shows it and how to mend it: the one
// table that `langtool explain`, the rule descriptions of SARIF and GitHub's titles, and
// the rule-file page's section on the codes are all made from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace langtool {

// One code's explanation, in English; the strings are static.
struct CodeExplanation {
  int32_t code;
  const char* summary;  // one line without a final stop: a title
  const char* meaning;  // what the code says about the text, in a sentence or three
  // A minimal rule file that `langtool check` reports the code for; null when no rule
  // file can (a compiler stage's code, a file that cannot be read), and then
  // `noExample` says why.
  const char* example;
  const char* noExample;
  const char* fix;  // how to mend the fault
};

// The code's explanation, or null for a code that has none (no such code). O(n).
[[nodiscard]] const CodeExplanation* FindExplanation(int32_t code);

// Every explanation, the library's codes in code order and then langtool's.
[[nodiscard]] const CodeExplanation* ExplanationsBegin();
[[nodiscard]] const CodeExplanation* ExplanationsEnd();

// The code's stable name in CamelCase ("VariableNameEmpty"), as SARIF's rule name;
// empty for an unknown code.
[[nodiscard]] std::string CodeName(int32_t code);

// The anchor of the code's section on the rule-file page, "code-3000".
[[nodiscard]] std::string CodeAnchor(int32_t code);

// `langtool explain`'s text of one entry: the code, its name and message, then what it
// means, the example (or why there is none) and the fix.
void AppendExplanationText(std::string& out, const CodeExplanation& entry);

// The entry's section of the rule-file page, in Markdown, anchor first.
void AppendExplanationMarkdown(std::string& out, const CodeExplanation& entry);

enum class HelpForm { Text, Markdown };

// What the code means, the example (or why there is none) and the fix: the body of
// `langtool explain`'s entry and of the page's section, and SARIF's `help`.
[[nodiscard]] std::string ExplanationHelp(const CodeExplanation& entry, HelpForm form);

// The code's message as the tool prints it: the library's table or langtool's own.
[[nodiscard]] std::string CodeMessage(int32_t code);

// `langtool explain`: the entries of `codes` (none: all) as text, or as the rule-file
// page's sections with `markdown`. A code that is not a number is a usage error (2); an
// unknown code makes the status 1.
int ExplainCodes(const std::vector<std::string>& codes, bool markdown, std::string& out);

}  // namespace langtool
