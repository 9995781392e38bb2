// The words a diagnostic is printed with, its keywords under English keys, its one
// message form and order, and what completes it from the text: extent, suggestion, fixes.
#include "frontend/Diagnostic.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ErrorCodes.h"
#include "Log.h"
#include "frontend/Diagnostic_p.h"
#include "frontend/Text.h"

namespace LanguageFrontend {

namespace {

using LanugageV4::CompileLogLevel;
using LanugageV4::CompileModule;
namespace ErrorCode = LanugageV4::ErrorCode;

// The keys of the value and function descriptions' faults, as the library writes them.
const char kLibraryName[] = "\xE5\x90\x8D\xE7\xA7\xB0";                     // name
const char kLibraryAlias[] = "\xE5\x88\xAB\xE5\x90\x8D";                    // alias
const char kLibraryDescription[] = "\xE5\x80\xBC\xE6\x8F\x8F\xE8\xBF\xB0";  // description
const char kLibraryDescriptionName[] =
    "\xE5\x80\xBC\xE6\x8F\x8F\xE8\xBF\xB0\xE5\x90\x8D\xE7\xA7\xB0";  // description item

void AppendKeywordList(std::string& out, const std::map<std::string, std::string>& keywords) {
  if (keywords.empty()) return;
  out += " (";
  bool first = true;
  for (const auto& [key, value] : keywords) {
    if (!first) out += ", ";
    AppendPrintable(out, key);
    out += ": ";
    AppendPrintable(out, value);
    first = false;
  }
  out += ')';
}

}  // namespace

std::string LevelWord(CompileLogLevel level) {
  switch (level) {
    case CompileLogLevel::Debug:
      return "debug";
    case CompileLogLevel::Info:
      return "info";
    case CompileLogLevel::Warning:
      return "warning";
    case CompileLogLevel::Error:
      return "error";
  }
  return "level" + std::to_string(static_cast<int>(level));
}

std::string ModuleName(CompileModule module) {
  const int index = static_cast<int>(module);
  if (index >= 0 && static_cast<size_t>(index) < std::size(LanugageV4::kCompileModuleNames))
    return std::string(LanugageV4::kCompileModuleNames[index]);
  return "module" + std::to_string(index);
}

std::map<std::string, std::string> EnglishKeywords(const Diagnostic& d) {
  std::map<std::string, std::string> out;
  for (const auto& [key, value] : d.keywords) {
    if (key == kLibraryName || key == kLibraryDescriptionName) {
      out["item"] = value;
    } else if (key == kLibraryAlias) {
      out["alias"] = value;
    } else if (key == kLibraryDescription) {
      out["description"] = value;
    } else if (d.module == CompileModule::LanguageData &&
               (d.code == ErrorCode::kValueDescriptionAliasRedefined ||
                d.code == ErrorCode::kValueDescriptionDataMismatchesType)) {
      // These two take the description itself as the key and the faulty part as value.
      out["description"] = key;
      out[d.code == ErrorCode::kValueDescriptionAliasRedefined ? "alias" : "item"] = value;
    } else {
      out[key] = value;
    }
  }
  return out;
}

void AppendDiagnosticText(std::string& out, const Diagnostic& d) {
  AppendPrintable(out, d.message);
  AppendKeywordList(out, EnglishKeywords(d));
}

std::string DiagnosticText(const Diagnostic& d) {
  std::string out;
  AppendDiagnosticText(out, d);
  return out;
}

namespace {

std::string Quoted(const std::string& text) { return "`" + Printable(text) + "`"; }

// Whether `name` is declared: a suggestion that is not (one cut short) offers no fix.
bool IsDeclared(const SymbolTable& symbols, const std::string& name) {
  if (symbols.HasName(name) || symbols.Overloads().count(name) > 0) return true;
  const std::vector<Alias>& aliases = symbols.Aliases();
  return std::any_of(aliases.begin(), aliases.end(),
                     [&](const Alias& alias) { return alias.alias == name; });
}

// Whether a number's `write` keyword is a spelling for a statement, `(0 - N)`, rather than
// advice for a table cell, where no expression can stand.
bool IsStatementSpelling(const std::string& write) {
  return write.size() > 2 && write.front() == '(' && write.back() == ')';
}

// The fault's extent: the piece (a lexeme or cell) that starts where it points.
void SetExtent(Diagnostic& d, const std::string_view* piece) {
  d.endPos = d.pos;
  if (piece != nullptr) d.endPos = d.pos + static_cast<int32_t>(CharacterCount(*piece));
}

void AddStatementFixes(Diagnostic& d, const std::string_view* piece, std::string_view line,
                       const SymbolTable& symbols) {
  if (const auto suggested = d.keywords.find("did you mean");
      suggested != d.keywords.end() && IsDeclared(symbols, suggested->second))
    d.suggestion = suggested->second;
  if (d.code == ErrorCode::kUndeclaredIdentifier && !d.suggestion.empty() && piece != nullptr) {
    d.fixes.push_back({"Replace " + Quoted(std::string(*piece)) + " by " + Quoted(d.suggestion),
                       d.row, d.pos, d.endPos, d.suggestion});
  } else if (const auto write = d.keywords.find("write");
             d.code == ErrorCode::kDataOutOfRange && write != d.keywords.end() &&
             piece != nullptr && IsStatementSpelling(write->second)) {
    // The library refuses the number as written; the spelling it reads as meant is certain.
    d.fixes.push_back({"Write " + Quoted(std::string(*piece)) + " as " + Quoted(write->second),
                       d.row, d.pos, d.endPos, write->second});
  } else if (d.code == ErrorCode::kTerminatorExpected) {
    const auto end = static_cast<int32_t>(CharacterCount(line)) + 1;
    const bool blank = !line.empty() && (line.back() == ' ' || line.back() == '\t');
    d.fixes.push_back({"Add the missing `!`", d.row, end, end, blank ? "!" : " !"});
  }
}

// The faults the reader and the declaration checks find in a line as a whole: a line it
// refuses, a repeated or empty table's header, a table row of the wrong number of cells.
bool IsOfWholeLine(const Diagnostic& d) {
  switch (d.code) {
    case ErrorCode::kTxtFileMalformed:
    case ErrorCode::kVariableTableDuplicated:
    case ErrorCode::kConstantTableDuplicated:
    case ErrorCode::kFunctionTableDuplicated:
    case ErrorCode::kStatementTableDuplicated:
    case ErrorCode::kStatementTableEmpty:
    case ErrorCode::kVariableTableFormatInvalid:
    case ErrorCode::kConstantTableFormatInvalid:
    case ErrorCode::kFunctionTableFormatInvalid:
      return d.row > 0 && d.pos > 0;
    default:
      return false;
  }
}

// Makes each of `faults` cover its line from its column to the line's last character that
// is not blank. The rows are found in one pass over `text`, in row order.
void CoverLines(std::vector<Diagnostic*>& faults, std::string_view text) {
  std::stable_sort(faults.begin(), faults.end(),
                   [](const Diagnostic* a, const Diagnostic* b) { return a->row < b->row; });
  size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  int32_t row = 1;
  for (Diagnostic* d : faults) {
    while (row < d->row && start < text.size()) {
      const size_t next = text.find('\n', start);
      start = next == std::string_view::npos ? text.size() : next + 1;
      ++row;
    }
    if (row != d->row) break;
    const size_t end = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    const size_t last = line.find_last_not_of(" \t\r");
    if (last == std::string_view::npos) continue;
    const auto lineEnd = static_cast<int32_t>(CharacterCount(line.substr(0, last + 1))) + 1;
    if (lineEnd > d->pos) d->endPos = lineEnd;
  }
}

}  // namespace

void SortDiagnostics(std::vector<Diagnostic>& diagnostics) {
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) {
                     return a.row != b.row ? a.row < b.row : a.pos < b.pos;
                   });
}

void CompleteStatementDiagnostics(std::vector<Diagnostic>& diagnostics, size_t from,
                                  const std::vector<Lexeme>& lexemes, std::string_view line,
                                  const SymbolTable& symbols) {
  for (size_t i = from; i < diagnostics.size(); ++i) {
    Diagnostic& d = diagnostics[i];
    const auto lexeme =
        std::lower_bound(lexemes.begin(), lexemes.end(), d.pos,
                         [](const Lexeme& candidate, int32_t pos) { return candidate.pos < pos; });
    std::string_view text;
    const bool found = d.pos > 0 && lexeme != lexemes.end() && lexeme->pos == d.pos;
    if (found) text = lexeme->text;
    SetExtent(d, found ? &text : nullptr);
    // A byte the lexer could not start a lexeme with is the character it stands in.
    if (!found && d.module == CompileModule::Lexer && d.pos > 0 &&
        static_cast<size_t>(d.pos) <= CharacterCount(line))
      d.endPos = d.pos + 1;
    AddStatementFixes(d, found ? &text : nullptr, line, symbols);
  }
}

void CompleteTableDiagnostics(std::vector<Diagnostic>& diagnostics, size_t from, size_t to,
                              const std::vector<TableRow>& rows, std::string_view text) {
  std::vector<Diagnostic*> ofLines;
  for (size_t i = from; i < to; ++i) {
    Diagnostic& d = diagnostics[i];
    const auto row = std::lower_bound(
        rows.begin(), rows.end(), d.row,
        [](const TableRow& candidate, int32_t number) { return candidate.row < number; });
    std::string_view text;
    bool found = false;
    if (d.pos > 0 && row != rows.end() && row->row == d.row) {
      for (const Cell& cell : row->cells) {
        if (cell.pos != d.pos) continue;
        text = cell.text;
        found = true;
        break;
      }
    }
    SetExtent(d, found ? &text : nullptr);
    if (IsOfWholeLine(d)) ofLines.push_back(&d);
  }
  CoverLines(ofLines, text);
}

}  // namespace LanguageFrontend
