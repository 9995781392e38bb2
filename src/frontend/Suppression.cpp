// The suppression directives of a rule file's comment lines, the selection and severities
// of langtool's warnings, and the fingerprints of diagnostics' rows.
#include "frontend/Suppression.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ErrorCodes.h"
#include "frontend/Check.h"
#include "frontend/Text.h"
#include "frontend/ToolCodes.h"

namespace LanguageFrontend {

using namespace std::string_view_literals;

namespace {

constexpr int32_t kPastTheEnd = std::numeric_limits<int32_t>::max();
constexpr std::string_view kDirectivePrefix = "langtool:"sv;

struct Verb {
  std::string_view word;
  DirectiveKind kind;
};

constexpr Verb kVerbs[] = {
    {"disable-next-line"sv, DirectiveKind::DisableNextLine},
    {"disable-file"sv, DirectiveKind::DisableFile},
    {"disable"sv, DirectiveKind::Disable},
    {"enable"sv, DirectiveKind::Enable},
};

bool IsLibraryCode(int32_t code) {
  for (const LanugageV4::ErrorCodeEntry& entry : LanugageV4::ErrorCode::kAll)
    if (entry.code == code) return true;
  return false;
}

bool IsBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The code prefix `prefix` names `code`: its digits begin the code's decimal form.
bool PrefixMatches(const std::string& prefix, const std::string& code) {
  return !prefix.empty() && code.compare(0, prefix.size(), prefix) == 0;
}

// The length of the longest prefix of `prefixes` that names `code`, or 0.
size_t LongestMatch(const std::vector<std::string>& prefixes, const std::string& code) {
  size_t longest = 0;
  for (const std::string& prefix : prefixes)
    if (PrefixMatches(prefix, code)) longest = std::max(longest, prefix.size());
  return longest;
}

Diagnostic DirectiveFault(int32_t code, int32_t row, int32_t pos, int32_t endPos,
                          std::map<std::string, std::string> keywords = {}) {
  Diagnostic fault;
  fault.row = row;
  fault.pos = pos;
  fault.endPos = endPos;
  fault.level = LanugageV4::CompileLogLevel::Warning;
  fault.module = LanugageV4::CompileModule::LanguageData;
  fault.code = code;
  fault.message = ToolCodeMessage(code);
  fault.keywords = std::move(keywords);
  return fault;
}

// The columns of increasing byte offsets of one line, each counted on from the last.
class ColumnCounter {
 public:
  explicit ColumnCounter(std::string_view line) : line_(line) {}
  int32_t At(size_t offset) {
    column_ += static_cast<int32_t>(CharacterCount(line_.substr(offset_, offset - offset_)));
    offset_ = offset;
    return column_;
  }

 private:
  std::string_view line_;
  size_t offset_ = 0;
  int32_t column_ = 1;
};

// Reads the codes after a directive's verb: decimal numbers separated by commas and
// blanks, up to a word that begins with `--` and the reason after it. False, with `bad` at the
// first piece that is not a number, when one is not.
bool ReadCodes(std::string_view line, size_t from, std::vector<DirectiveCode>& codes, size_t& bad) {
  // Columns are counted on from the last code, so a line of many codes is read in one pass.
  ColumnCounter columns(line);
  size_t i = from;
  while (i < line.size()) {
    if (IsBlankByte(line[i]) || line[i] == ',') {
      ++i;
      continue;
    }
    const size_t start = i;
    while (i < line.size() && !IsBlankByte(line[i]) && line[i] != ',') ++i;
    const std::string_view piece = line.substr(start, i - start);
    if (piece.substr(0, 2) == "--"sv) break;  // the rest says why
    // Four digits at most: every code is below 10000, and no number overflows.
    if (piece.size() > 4 ||
        !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      bad = start;
      return false;
    }
    DirectiveCode code;
    code.code = std::stoi(std::string(piece));
    code.pos = columns.At(start);
    code.endPos = columns.At(i);
    codes.push_back(code);
  }
  return true;
}

// The directive of one comment line, if it is one; a line that begins like a directive
// but does not read as one is a fault. `line` is the row as the reader takes it.
void ReadDirectiveLine(std::string_view line, int32_t row, Suppressions& out) {
  size_t i = line.find('#');
  ++i;
  while (i < line.size() && IsBlankByte(line[i])) ++i;
  if (line.substr(i, kDirectivePrefix.size()) != kDirectivePrefix) return;
  i += kDirectivePrefix.size();
  while (i < line.size() && IsBlankByte(line[i])) ++i;
  size_t wordEnd = i;
  while (wordEnd < line.size() && !IsBlankByte(line[wordEnd])) ++wordEnd;
  const std::string_view word = line.substr(i, wordEnd - i);
  const Verb* verb = std::find_if(std::begin(kVerbs), std::end(kVerbs),
                                  [&](const Verb& v) { return v.word == word; });
  const auto malformed = [&](size_t at, size_t end, const char* why) {
    out.faults.push_back(DirectiveFault(ToolCode::kDirectiveMalformed, row, ColumnOf(line, at),
                                        ColumnOf(line, end), {{"reason", why}}));
  };
  if (verb == std::end(kVerbs)) {
    malformed(i, wordEnd,
              "expected disable-next-line, disable, enable or disable-file after langtool:");
    return;
  }
  Directive directive;
  directive.kind = verb->kind;
  directive.row = row;
  size_t bad = 0;
  if (!ReadCodes(line, wordEnd, directive.codes, bad)) {
    size_t end = bad;
    while (end < line.size() && !IsBlankByte(line[end]) && line[end] != ',') ++end;
    malformed(bad, end, "a code is a number such as 7006");
    return;
  }
  if (directive.codes.empty()) {
    malformed(i, wordEnd, "name the codes to silence, such as 7006");
    return;
  }
  out.directives.push_back(std::move(directive));
}

// Gives each directive's codes the rows they silence, once every directive is read and
// `nextContent` holds, for each directive row, the next row that is neither a comment nor
// blank (0 for none).
void SetSilencedRows(Suppressions& suppressions, const std::map<int32_t, int32_t>& nextContent) {
  std::map<int32_t, DirectiveCode*> open;  // the disable that is open, by code
  for (Directive& directive : suppressions.directives) {
    for (DirectiveCode& code : directive.codes) {
      switch (directive.kind) {
        case DirectiveKind::DisableNextLine: {
          const int32_t next = nextContent.at(directive.row);
          code.first = next == 0 ? 1 : next;
          code.last = next == 0 ? 0 : next;
          break;
        }
        case DirectiveKind::DisableFile:
          code.first = 0;
          code.last = kPastTheEnd;
          break;
        case DirectiveKind::Disable:
          code.first = directive.row + 1;
          code.last = kPastTheEnd;
          // A second disable inside an open block silences nothing of its own.
          if (open.count(code.code) == 0) {
            open[code.code] = &code;
          } else {
            code.first = 1;
            code.last = 0;
          }
          break;
        case DirectiveKind::Enable:
          if (auto it = open.find(code.code); it != open.end()) {
            it->second->last = directive.row - 1;
            open.erase(it);
            code.first = 0;  // closes a block: not a fault of its own
            code.last = -1;
          }
          break;
      }
    }
  }
}

// A directive's code and whether it silenced anything.
struct CodeUse {
  const Directive* directive;
  const DirectiveCode* code;
  bool used = false;
};

// The faults of a directive's code, given whether it silenced a diagnostic.
void AddCodeFaults(const CodeUse& use, const CodeSelection& selection,
                   std::vector<Diagnostic>& faults) {
  const DirectiveCode& code = *use.code;
  const std::map<std::string, std::string> keywords = {{"code", std::to_string(code.code)}};
  const int32_t row = use.directive->row;
  if (!IsSilenceable(code.code)) {
    const bool known = IsLibraryCode(code.code) || ToolCodeMessage(code.code) != nullptr;
    faults.push_back(
        DirectiveFault(known ? ToolCode::kDirectiveNamesError : ToolCode::kDirectiveUnknownCode,
                       row, code.pos, code.endPos, keywords));
    return;
  }
  const bool closesBlock = use.directive->kind == DirectiveKind::Enable && code.first == 0;
  if (!use.used && !closesBlock && IsSelected(selection, code.code))
    faults.push_back(
        DirectiveFault(ToolCode::kDirectiveUnused, row, code.pos, code.endPos, keywords));
}

// The rows each directive's code silences, looked up by code and row: a file-wide range,
// one row (disable-next-line), or a block; the blocks of one code never overlap, as a
// disable inside an open block of its code silences nothing.
class SilencedRows {
 public:
  void Add(CodeUse& use) {
    const DirectiveCode& code = *use.code;
    if (code.first > code.last) return;
    switch (use.directive->kind) {
      case DirectiveKind::DisableFile:
        fileWide_[code.code].push_back(&use);
        break;
      case DirectiveKind::DisableNextLine:
        single_[{code.code, code.first}].push_back(&use);
        break;
      default:
        blocks_[code.code][code.first] = &use;
        break;
    }
  }

  // True when a directive silences `code` on `row`; every one that does counts as used.
  bool Silence(int32_t code, int32_t row) {
    bool silenced = false;
    const auto mark = [&silenced](std::vector<CodeUse*>& list) {
      for (CodeUse* use : list) use->used = true;
      silenced = silenced || !list.empty();
    };
    if (auto it = fileWide_.find(code); it != fileWide_.end()) mark(it->second);
    if (auto it = single_.find({code, row}); it != single_.end()) mark(it->second);
    if (auto blocks = blocks_.find(code); blocks != blocks_.end()) {
      auto after = blocks->second.upper_bound(row);
      if (after != blocks->second.begin() && std::prev(after)->second->code->last >= row) {
        std::prev(after)->second->used = true;
        silenced = true;
      }
    }
    return silenced;
  }

 private:
  std::map<int32_t, std::vector<CodeUse*>> fileWide_;
  std::map<std::pair<int32_t, int32_t>, std::vector<CodeUse*>> single_;
  std::map<int32_t, std::map<int32_t, CodeUse*>> blocks_;  // code -> first row -> block
};

// Applies the selection and severities to one diagnostic; false when it is dropped.
bool ApplySelection(const CodeSelection& selection, Diagnostic& diagnostic) {
  if (!IsSilenceable(diagnostic.code) || diagnostic.level != LanugageV4::CompileLogLevel::Warning)
    return true;
  if (!IsSelected(selection, diagnostic.code)) return false;
  if (const auto it = selection.severity.find(diagnostic.code);
      it != selection.severity.end() && it->second == Severity::Error)
    diagnostic.level = LanugageV4::CompileLogLevel::Error;
  return true;
}

enum class RowKind { Blank, Comment, Other };

// What a row is to the directives, by the reader's rule (ClassifyLine) without the checks
// of its content, which another pass makes: a directive needs only the comments and which
// rows are blank.
RowKind KindOf(std::string_view line) {
  const size_t first = line.find_first_not_of(" \t");
  if (first != std::string_view::npos && line[first] == '#') return RowKind::Comment;
  return TrimmedView(line).empty() ? RowKind::Blank : RowKind::Other;
}

// Calls `take` with each row of `text` as the rule-file reader takes it (without its
// '\n', the first without a byte-order mark) and its number from 1.
template <typename Take>
void ForEachRow(std::string_view text, Take take) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF"sv) text.remove_prefix(3);
  int32_t row = 1;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    take(row, text.substr(start, end - start));
    if (end == text.size()) break;
    start = end + 1;
    ++row;
  }
}

}  // namespace

bool IsSilenceable(int32_t code) {
  return code >= ToolCode::kFirst && code <= ToolCode::kLast && ToolCodeMessage(code) != nullptr &&
         code != ToolCode::kFileUnreadable;
}

bool IsDirectiveFault(int32_t code) {
  return code >= ToolCode::kDirectiveMalformed && code <= ToolCode::kDirectiveUnused;
}

bool IsSelected(const CodeSelection& selection, int32_t code) {
  if (const auto it = selection.severity.find(code);
      it != selection.severity.end() && it->second == Severity::Off)
    return false;
  const std::string digits = std::to_string(code);
  const size_t selected = LongestMatch(selection.select, digits);
  const size_t ignored = LongestMatch(selection.ignore, digits);
  if (selection.select.empty()) return ignored == 0;
  return selected > ignored;
}

std::string DisableNextLineDirective(int32_t code, std::string_view indent) {
  return std::string(indent) + "# langtool: disable-next-line " + std::to_string(code);
}

Suppressions ReadSuppressions(std::string_view text) {
  Suppressions suppressions;
  std::map<int32_t, int32_t> nextContent;  // directive row -> next content row
  std::vector<int32_t> waiting;            // directive rows still looking for it
  ForEachRow(text, [&](int32_t row, std::string_view line) {
    const RowKind kind = KindOf(line);
    if (kind == RowKind::Blank) return;
    if (kind == RowKind::Comment) {
      const size_t before = suppressions.directives.size();
      ReadDirectiveLine(line, row, suppressions);
      if (suppressions.directives.size() != before) {
        nextContent[row] = 0;
        waiting.push_back(row);
      }
      return;
    }
    for (int32_t directiveRow : waiting) nextContent[directiveRow] = row;
    waiting.clear();
  });
  SetSilencedRows(suppressions, nextContent);
  return suppressions;
}

void ApplySuppressions(const Suppressions& suppressions, const CodeSelection& selection,
                       CheckReport& report) {
  std::vector<CodeUse> uses;
  for (const Directive& directive : suppressions.directives)
    for (const DirectiveCode& code : directive.codes) uses.push_back({&directive, &code});
  SilencedRows rows;
  for (CodeUse& use : uses) rows.Add(use);
  const auto silence = [&](const Diagnostic& diagnostic) {
    return IsSilenceable(diagnostic.code) && rows.Silence(diagnostic.code, diagnostic.row);
  };
  std::vector<Diagnostic> kept;
  kept.reserve(report.diagnostics.size());
  for (Diagnostic& diagnostic : report.diagnostics)
    if (ApplySelection(selection, diagnostic) && !silence(diagnostic))
      kept.push_back(std::move(diagnostic));
  // The directives' faults may be silenced too (a block or the whole file), so whether a
  // directive that names one of their codes silenced anything is known only after them.
  std::vector<Diagnostic> faults = suppressions.faults;
  for (const CodeUse& use : uses)
    if (!IsDirectiveFault(use.code->code)) AddCodeFaults(use, selection, faults);
  for (Diagnostic& fault : faults)
    if (ApplySelection(selection, fault) && !silence(fault)) kept.push_back(std::move(fault));
  std::vector<Diagnostic> lastFaults;
  for (const CodeUse& use : uses)
    if (IsDirectiveFault(use.code->code)) AddCodeFaults(use, selection, lastFaults);
  for (Diagnostic& fault : lastFaults)
    if (ApplySelection(selection, fault)) kept.push_back(std::move(fault));
  report.diagnostics = std::move(kept);
  SortDiagnostics(report.diagnostics);
  report.errors = 0;
  report.warnings = 0;
  for (const Diagnostic& diagnostic : report.diagnostics) {
    report.errors += diagnostic.level == LanugageV4::CompileLogLevel::Error;
    report.warnings += diagnostic.level == LanugageV4::CompileLogLevel::Warning;
  }
}

std::string TextFingerprint(std::string_view line) {
  // FNV-1a over the text with its blanks trimmed and inner runs of blanks as one space:
  // stable across releases and platforms, which std::hash is not.
  uint64_t hash = 0xcbf29ce484222325ULL;
  const auto add = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 0x100000001b3ULL;
  };
  const std::string_view trimmed = TrimmedView(line);
  bool blank = false;
  for (char c : trimmed) {
    if (IsBlankByte(c)) {
      blank = true;
      continue;
    }
    if (blank) add(' ');
    blank = false;
    add(static_cast<unsigned char>(c));
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

void FingerprintDiagnostics(std::string_view text, std::vector<Diagnostic>& diagnostics) {
  std::vector<Diagnostic*> byRow;
  byRow.reserve(diagnostics.size());
  for (Diagnostic& diagnostic : diagnostics) byRow.push_back(&diagnostic);
  std::stable_sort(byRow.begin(), byRow.end(),
                   [](const Diagnostic* a, const Diagnostic* b) { return a->row < b->row; });
  auto next = byRow.begin();
  const std::string empty = TextFingerprint("");
  while (next != byRow.end() && (*next)->row < 1) (*next++)->fingerprint = empty;
  ForEachRow(text, [&](int32_t row, std::string_view line) {
    if (next == byRow.end() || (*next)->row != row) return;
    const std::string fingerprint = TextFingerprint(line);
    while (next != byRow.end() && (*next)->row == row) (*next++)->fingerprint = fingerprint;
  });
  for (; next != byRow.end(); ++next) (*next)->fingerprint = empty;
}

}  // namespace LanguageFrontend
