// check --fix and --diff: the front end's fixes made in a text round by round, each round
// checked again so that no fix leaves the file reading worse than before.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Langtool.h"
#include "Rewrite.h"
#include "frontend/Fix.h"
#include "frontend/ToolCodes.h"

namespace langtool {

namespace {

// A fix can reveal another (a statement that parses once its `!` is there may name a
// misspelt variable); a text needs a round per such step, and a few are plenty.
constexpr int kMaxFixRounds = 8;

// Unused declarations are left out of the judging: check withholds that warning while a
// statement it could not read may hide uses, and no fix removes a use, so a warning that
// appears once such a statement is mended was there all along.
bool Judged(const Diagnostic& d) { return d.code != ToolCode::kDeclarationUnused; }

// What a row is reported for: how many errors, and which codes.
struct RowFaults {
  int errors = 0;
  std::set<int32_t> codes;
};

std::map<int32_t, RowFaults> FaultsByRow(const CheckReport& report) {
  std::map<int32_t, RowFaults> rows;
  for (const Diagnostic& d : report.diagnostics) {
    if (!Judged(d)) continue;
    RowFaults& row = rows[d.row];
    row.errors += d.level == LanugageV4::CompileLogLevel::Error;
    row.codes.insert(d.code);
  }
  return rows;
}

bool Worse(const RowFaults& before, const RowFaults& after) {
  if (after.errors > before.errors) return true;
  return std::any_of(after.codes.begin(), after.codes.end(),
                     [&](int32_t code) { return before.codes.count(code) == 0; });
}

// The file reads worse: more errors, or a code it was not reported for.
bool Worse(const CheckReport& before, const CheckReport& after) {
  RowFaults was{before.errors, {}};
  RowFaults is{after.errors, {}};
  for (const Diagnostic& d : before.diagnostics)
    if (Judged(d)) was.codes.insert(d.code);
  for (const Diagnostic& d : after.diagnostics)
    if (Judged(d)) is.codes.insert(d.code);
  return Worse(was, is);
}

// The rows of `fixes` that read worse after than before.
std::set<int32_t> WorseRows(const CheckReport& before, const CheckReport& after,
                            const std::vector<Fix>& fixes) {
  std::map<int32_t, RowFaults> was = FaultsByRow(before);
  const std::map<int32_t, RowFaults> is = FaultsByRow(after);
  std::set<int32_t> rows;
  for (const Fix& fix : fixes) {
    const auto it = is.find(fix.row);
    if (it != is.end() && Worse(was[fix.row], it->second)) rows.insert(fix.row);
  }
  return rows;
}

// The rows the fixes are made in.
std::set<int32_t> RowsOf(const std::vector<Fix>& fixes) {
  std::set<int32_t> rows;
  for (const Fix& fix : fixes) rows.insert(fix.row);
  return rows;
}

// `after` with the rows `rows` as they are in `before`: both texts have the same rows, as
// fixes never add or remove a line break. O(n) in the texts.
std::string RestoreRows(const std::string& before, const std::string& after,
                        const std::set<int32_t>& rows) {
  std::string out;
  out.reserve(after.size());
  size_t a = 0;
  size_t b = 0;
  for (int32_t row = 1; a < after.size() || b < before.size(); ++row) {
    const size_t aEnd = std::min(after.find('\n', a), after.size());
    const size_t bEnd = std::min(before.find('\n', b), before.size());
    if (rows.count(row) > 0)
      out.append(before, b, bEnd - b);
    else
      out.append(after, a, aEnd - a);
    if (aEnd < after.size()) out += '\n';
    a = aEnd + 1;
    b = bEnd + 1;
  }
  return out;
}

// Makes the fixes round by round until none is left or the rounds are spent, leaving the
// rows in `held` as they are.
void MakeFixes(FixedText& fixed, CheckReport& current, const CheckOptions& quick,
               const std::set<int32_t>& held) {
  for (int round = 0; round < kMaxFixRounds; ++round) {
    std::vector<Fix> chosen;
    for (Fix& fix : ChooseFixes(current.diagnostics))
      if (held.count(fix.row) == 0) chosen.push_back(std::move(fix));
    std::vector<Fix> made;
    std::string candidate = ApplyFixes(fixed.after, chosen, &made);
    if (made.empty()) return;
    fixed.after = std::move(candidate);
    fixed.made.insert(fixed.made.end(), made.begin(), made.end());
    current = CheckRules(fixed.after, quick);
  }
}

}  // namespace

FixedText FixText(const std::string& text, const CheckOptions& options, CheckReport& report) {
  // The rounds need diagnostics only: explanations and visits wait for the final text.
  CheckOptions quick = options;
  quick.explain = false;
  quick.visit = nullptr;
  FixedText fixed;
  fixed.before = text;
  fixed.after = text;
  const CheckReport original = CheckRules(text, quick);
  CheckReport current = original;
  std::set<int32_t> held;
  MakeFixes(fixed, current, quick, held);
  // A fix may reveal a fault that a later one mends (a statement given its `!` names a
  // misspelt variable), so rows are judged once the rounds are over, against the text as
  // it was. A row that reads worse gets its old text back; if the file still reads worse,
  // nothing is changed.
  const std::set<int32_t> worse = WorseRows(original, current, fixed.made);
  if (!worse.empty()) {
    held = worse;
    fixed.after = RestoreRows(fixed.before, fixed.after, held);
    fixed.made.erase(std::remove_if(fixed.made.begin(), fixed.made.end(),
                                    [&](const Fix& fix) { return held.count(fix.row) > 0; }),
                     fixed.made.end());
    current = CheckRules(fixed.after, quick);
  }
  if (Worse(original, current)) {
    const std::set<int32_t> touched = RowsOf(fixed.made);
    held.insert(touched.begin(), touched.end());
    fixed.after = fixed.before;
    fixed.made.clear();
    current = original;
  }
  fixed.heldRows.assign(held.begin(), held.end());
  report = options.explain || options.visit ? CheckRules(fixed.after, options) : std::move(current);
  return fixed;
}

FixOutput FinishFix(const std::string& path, const std::string& name, const FixedText& fixed,
                    bool diffOnly) {
  FixOutput output;
  const char* verb = diffOnly ? "would fix" : "fixed";
  for (const Fix& fix : fixed.made)
    output.notes += name + ":" + std::to_string(fix.row) + ":" + std::to_string(fix.pos) + ": " +
                    verb + ": " + fix.title + "\n";
  for (int32_t row : fixed.heldRows)
    output.notes +=
        name + ":" + std::to_string(row) + ": fix held back: the row reads worse with it\n";
  if (diffOnly) {
    output.out = UnifiedDiff(name, fixed.before, fixed.after);
  } else if (path == "-") {
    output.out = fixed.after;  // a filter: the whole text, fixed or not
  } else if (fixed.after != fixed.before) {
    std::string written;
    if (!ReplaceFile(path, fixed.after, output.fault)) {
      output.fault = "cannot write " + name + ": " + output.fault;
    } else if (!ReadWhole(path, written) || written != fixed.after) {
      output.fault = "cannot read " + name + " back as written";
    }
  }
  return output;
}

}  // namespace langtool
