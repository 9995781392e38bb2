// Not part of the public interface: hand-written matchers for the naming rule and
// the value-description forms, shared by the declaration sources and their
// white-box tests.
#pragma once

#include <string>

namespace LanugageV4 {
namespace declpattern {

// ---- Naming rule, over code points ----

// Search for L"@|:|\\?|,|;|\\|\\||&&|&|==|!=|<|>|<=|>=|=|\\+|\\-|\\*|/|\\(|\\)|\"|!":
// true when the name holds an operator character or two vertical bars in a row.
bool NameHasOperator(const std::wstring& name);

// Search for L"^[null]*[0-9]*(-?\\d+)?(\\.\\d+)?$" (anchored at both ends).
bool NameLooksNumeric(const std::wstring& name);

// Full match of L"^[0-9]+[\u4E00-\u9FA5A-Za-z]+$".
bool NameIsDigitsThenLetters(const std::wstring& name);

// Full match of L"^[t|T][r|R][u|U][e|E]?$|^[f|F][a|A][l|L][s|S][e|E]?$".
bool NameIsBooleanWord(const std::wstring& name);

// ---- Value-description forms, over bytes, as full matches ----

// Full match of "\\s*\\{\\s*(.+)\\s*\\}\\s*". On a match, *inner receives the first
// capture group exactly as the ECMAScript backtracking order picks it.
bool MatchEnumeration(const std::string& text, std::string* inner);

// Full match of "\\s*O\\s*(\\s*[^,]+\\s*,\\s*[^,]+\\s*)\\s*C\\s*", where O is the
// escaped `open` character and C the escaped `close` character: the four range
// forms "(..)", "(..]", "[..)" and "[..]". *inner receives the first capture group.
bool MatchRange(const std::string& text, char open, char close, std::string* inner);

// ---- Numbers ----

// The IEEE round-to-nearest narrowing of a double to single precision, defined for
// every value (magnitudes beyond the float range become FLT_MAX or infinity the way
// the hardware conversion rounds them).
float NarrowToSingle(double value);

}  // namespace declpattern
}  // namespace LanugageV4
