// The editor's document under edits: the bytes choose a rule text and a series of
// didChange messages, each applied as the language server applies it (the text replaced,
// then only the edited statements re-checked where every change stayed inside one
// statement line, else the whole text analysed again), some of them together as messages
// that arrive at once.
// Properties: after every message the text's lines are those of the same text indexed
// afresh; after every re-check the edited analysis is what a fresh analysis of the same
// text gives: the report (each diagnostic with every field, the counts), the tokens, the
// names' declarations and occurrences and the layout the reader saw.
//
// Input: a flags byte (bit 0: the text starts with fixed declarations and the statement
// header, so that most inputs reach the statements), two bytes of the text's length and
// the text; then per message a byte (its low two bits: one to three changes; its top bit:
// the next message arrives with it, so both are re-checked together), and per
// change a byte of kind (bit 0: it ends on the line it starts on, bit 1: its text has no
// line break, bits 2-4 all set: the whole text replaced), the start line, start and end
// columns, the end line when it differs, and the change's text (a length byte, then it).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend/Document.h"
#include "fuzz_input.h"

namespace {

using LanguageFrontend::Analyse;
using LanguageFrontend::Analysis;
using LanguageFrontend::ApplyEdits;
using LanguageFrontend::DocumentText;
using LanguageFrontend::EditorPosition;
using LanguageFrontend::PendingChecks;
using LanguageFrontend::Recheck;

const char kDeclarations[] =
    "[variables]\n"
    "x\tv_x\tint32\t[0, 100]\n"
    "m\tv_m\tint8\t{low = 1, high = 2}\n"
    "速🚗\tv_w\tfloat\t\n"
    "[constants]\n"
    "K\tint32\t5\n"
    "[functions]\n"
    "add\tf_add\tint32,int32\tint32\t{1, 2};[0, 9]\n"
    "[statements]\n";

// At most this many messages per input: each costs a fresh analysis for the comparison.
constexpr int kMaxMessages = 64;

struct Change {
  bool whole = false;
  EditorPosition start, end;
  std::string text;
};

// The line's length in UTF-16 units, a stray byte counting as one.
int64_t Units(const std::string& line) {
  int64_t units = 0;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    units += (byte & 0xC0) != 0x80;
    units += byte >= 0xF0 && byte <= 0xF4;
  }
  return units;
}

Change ReadChange(fuzz::Input& input, const DocumentText& text) {
  Change change;
  const uint8_t kind = input.Byte();
  change.whole = (kind & 0x1C) == 0x1C;
  // One line past the end now and then: the document takes such places too.
  const auto lines = static_cast<uint32_t>(text.LineCount());
  change.start.line = input.Below(lines + 1);
  const int64_t units = Units(text.Line(static_cast<size_t>(change.start.line)));
  change.start.character = input.Below(static_cast<uint32_t>(units + 3));
  change.end.line = (kind & 1) != 0 ? change.start.line : change.start.line + input.Below(4);
  const int64_t endUnits = change.end.line == change.start.line
                               ? units
                               : Units(text.Line(static_cast<size_t>(change.end.line)));
  change.end.character = input.Below(static_cast<uint32_t>(endUnits + 3));
  change.text = input.Text(32);
  if ((kind & 2) != 0)
    for (char& c : change.text)
      if (c == '\n' || c == '\r') c = ' ';
  return change;
}

// As the server's didChange does it: every change applied in order to the text, noting
// what it makes stale; the analysis is brought up to date by Recheck, once for all the
// messages that arrived together.
void Apply(DocumentText& text, const Analysis& analysis, PendingChecks& pending,
           const std::vector<Change>& changes) {
  std::vector<LanguageFrontend::TextEdit> run;
  for (const Change& change : changes) {
    if (!change.whole) {
      run.push_back({change.start, change.end, change.text});
      continue;
    }
    ApplyEdits(text, analysis, pending, run);
    run.clear();
    text = DocumentText(change.text);
    pending.whole = true;
  }
  ApplyEdits(text, analysis, pending, run);
}

// The edited text's lines must be those of the same text indexed afresh.
void CheckLines(const DocumentText& text) {
  const DocumentText fresh(text.Text());
  FUZZ_CHECK(text.LineCount() == fresh.LineCount());
  for (size_t row = 0; row < fresh.LineCount(); ++row)
    FUZZ_CHECK(text.LineAsRead(row) == fresh.LineAsRead(row));
  for (int64_t line = 0; line <= static_cast<int64_t>(fresh.LineCount()) + 1; ++line)
    FUZZ_CHECK(text.OffsetOf({line, 0}) == fresh.OffsetOf({line, 0}) &&
               text.OffsetOf({line, 1000}) == fresh.OffsetOf({line, 1000}));
}

bool SameDiagnostic(const LanguageFrontend::Diagnostic& a, const LanguageFrontend::Diagnostic& b) {
  return a.row == b.row && a.pos == b.pos && a.level == b.level && a.module == b.module &&
         a.code == b.code && a.message == b.message && a.keywords == b.keywords;
}

template <typename T, typename Same>
bool SameList(const std::vector<T>& a, const std::vector<T>& b, Same same) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!same(a[i], b[i])) return false;
  return true;
}

// The first part of the analysis in which the two differ, or null.
const char* Difference(const Analysis& a, const Analysis& b) {
  using namespace LanguageFrontend;
  if (a.report.errors != b.report.errors || a.report.warnings != b.report.warnings) return "counts";
  if (!SameList(a.report.diagnostics, b.report.diagnostics, SameDiagnostic)) return "diagnostics";
  if (!SameList(a.tokens, b.tokens, [](const StatementToken& x, const StatementToken& y) {
        return x.kind == y.kind && x.row == y.row && x.pos == y.pos && x.length == y.length &&
               x.text == y.text && x.priority == y.priority;
      }))
    return "tokens";
  if (!SameList(a.occurrences, b.occurrences, [](const Occurrence& x, const Occurrence& y) {
        return x.row == y.row && x.pos == y.pos && x.length == y.length && x.kind == y.kind &&
               x.name == y.name && x.variable == y.variable && x.declaration == y.declaration;
      }))
    return "occurrences";
  if (!SameList(a.declarations, b.declarations, [](const Declaration& x, const Declaration& y) {
        return x.kind == y.kind && x.name == y.name && x.type == y.type && x.id == y.id &&
               x.description == y.description && x.parameters == y.parameters &&
               x.variable == y.variable && x.value == y.value && x.row == y.row && x.pos == y.pos;
      }))
    return "declarations";
  if (!SameList(a.tableRows, b.tableRows, [](const TableRow& x, const TableRow& y) {
        return x.section == y.section && x.row == y.row &&
               SameList(x.cells, y.cells, [](const Cell& p, const Cell& q) {
                 return p.text == q.text && p.pos == q.pos;
               });
      }))
    return "table rows";
  if (!SameList(a.headers, b.headers, [](const SectionHeader& x, const SectionHeader& y) {
        return x.row == y.row && x.section == y.section;
      }))
    return "section headers";
  if (a.commentRows != b.commentRows) return "comment rows";
  if (a.statementRows != b.statementRows) return "statement rows";
  return nullptr;
}

void PrintDiagnostics(const char* title, const Analysis& analysis) {
  std::fprintf(stderr, "%s:\n", title);
  for (const LanguageFrontend::Diagnostic& d : analysis.report.diagnostics)
    std::fprintf(stderr, "  %d:%d %d %s\n", d.row, d.pos, d.code,
                 LanguageFrontend::DiagnosticText(d).c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const uint8_t flags = input.Byte();
  size_t length = input.Byte();
  length = length << 8 | input.Byte();
  std::string initial = (flags & 1) != 0 ? kDeclarations : "";
  for (size_t i = 0; i < length && !input.Empty(); ++i) initial += static_cast<char>(input.Byte());

  DocumentText text(initial);
  Analysis analysis = Analyse(text.Text());
  PendingChecks pending;
  for (int message = 0; message < kMaxMessages && !input.Empty(); ++message) {
    const uint8_t head = input.Byte();
    const int count = 1 + (head & 3) % 3;
    // Each change's places are read against the text the earlier ones leave.
    DocumentText scratch = text;
    std::vector<Change> changes;
    for (int i = 0; i < count; ++i) {
      changes.push_back(ReadChange(input, scratch));
      const Change& change = changes.back();
      if (change.whole)
        scratch = DocumentText(change.text);
      else
        scratch.Replace(change.start, change.end, change.text);
    }
    Apply(text, analysis, pending, changes);
    CheckLines(text);
    // Messages that arrive together are analysed once, after the last.
    if ((head & 0x80) != 0 && !input.Empty()) continue;
    Recheck(text, analysis, pending);
    const Analysis fresh = Analyse(text.Text());
    if (const char* part = Difference(analysis, fresh)) {
      std::fprintf(stderr, "\nafter message %d the %s differ; the text is now (%zu bytes):\n%s\n",
                   message + 1, part, text.Text().size(), text.Text().c_str());
      PrintDiagnostics("edited", analysis);
      PrintDiagnostics("fresh", fresh);
      FUZZ_CHECK(Difference(analysis, fresh) == nullptr);
    }
  }
  return 0;
}
