// The language server's edits: completion of section headers and names, renaming of a
// name everywhere it occurs, the quick fixes of diagnostics whose fix is certain, and all
// of them at once as check --fix makes them.
#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ErrorCodes.h"
#include "LspServer_p.h"
#include "frontend/Check.h"
#include "frontend/Document.h"
#include "frontend/Fix.h"
#include "frontend/Suppression.h"
#include "frontend/Text.h"

namespace langtool::lsp {

namespace {

const char* const kSectionHeaders[] = {"[variables]", "[constants]", "[functions]", "[statements]"};

// The variable that the text before the cursor compares or assigns: `alarm = o|` and
// `alarm == |` name alarm.
std::string ComparedVariable(const Analysis& analysis, SourcePlace place) {
  std::vector<const StatementToken*> before;
  for (const StatementToken& token : analysis.tokens)
    if (token.row == place.row && token.pos < place.pos) before.push_back(&token);
  if (!before.empty() && before.back()->kind == StatementToken::Kind::Name &&
      before.back()->pos + before.back()->length >= place.pos)
    before.pop_back();  // the name being typed
  static const std::set<std::string> kComparisons = {"=", "==", "!=", "<", ">", "<=", ">="};
  if (before.size() < 2 || kComparisons.count(before.back()->text) == 0) return "";
  const StatementToken* variable = before[before.size() - 2];
  return variable->kind == StatementToken::Kind::Name ? variable->text : "";
}

// "Silence this warning on this line": the directive that silences the diagnostic's code
// on its row, put above it with the row's indent and line break. Never preferred: mending
// the fault is better than hiding it.
json SilenceAction(const DocumentText& text, const std::string& uri, const Diagnostic& diagnostic) {
  const std::string line = text.LineAsRead(static_cast<size_t>(diagnostic.row - 1));
  const std::string_view indent =
      std::string_view(line).substr(0, std::min(line.find_first_not_of(" \t"), line.size()));
  const std::string lineEnd = !line.empty() && line.back() == '\r' ? "\r\n" : "\n";
  const json edit = {{"range", RangeJson(text, diagnostic.row, 1, 0)},
                     {"newText", DisableNextLineDirective(diagnostic.code, indent) + lineEnd}};
  return {{"title", "Silence " + std::to_string(diagnostic.code) + " on this line"},
          {"kind", "quickfix"},
          {"isPreferred", false},
          {"diagnostics", {DiagnosticJson(text, diagnostic)}},
          {"edit", {{"changes", {{uri, {edit}}}}}}};
}

const char kFixAllKind[] = "source.fixAll.langtool";

// The kinds of action the client asks for (`context.only`), or null for every kind.
const json* OnlyKinds(const json& params) {
  const auto context = params.find("context");
  if (context == params.end() || !context->is_object()) return nullptr;
  const auto only = context->find("only");
  return only != context->end() && only->is_array() ? &*only : nullptr;
}

// Whether `kinds` names `kind`: by its own name or by one of its prefixes ("source" for
// "source.fixAll.langtool").
bool Names(const json& kinds, const std::string& kind) {
  for (const json& named : kinds) {
    if (!named.is_string()) continue;
    const std::string& prefix = named.get_ref<const std::string&>();
    if (kind == prefix || kind.compare(0, prefix.size() + 1, prefix + ".") == 0) return true;
  }
  return false;
}

// Every fix check --fix would make in the document, as one action: an edit per row it
// changes (fixes never add or remove a line), so the editor and the command agree.
json FixAllAction(const DocumentText& text, const std::string& uri,
                  const CodeSelection& selection) {
  CheckOptions options;  // the settings check applies to the file, so the fixes are its own
  options.selection = selection;
  CheckReport report;  // not shown: the document's own diagnostics are
  const FixedText fixed = FixText(text.Text(), options, report);
  if (fixed.made.empty()) return nullptr;
  const DocumentText after(fixed.after);
  json edits = json::array();
  for (size_t i = 0; i < text.LineCount() && i < after.LineCount(); ++i) {
    const std::string was = text.Line(i);
    std::string now = after.Line(i);
    if (was == now) continue;
    const auto row = static_cast<int32_t>(i + 1);
    edits.push_back({{"range", RangeJson(text, row, 1, static_cast<int32_t>(CharacterCount(was)))},
                     {"newText", std::move(now)}});
  }
  return {{"title", "Fix all certain faults (as check --fix)"},
          {"kind", kFixAllKind},
          {"edit", {{"changes", {{uri, edits}}}}}};
}

}  // namespace

json Server::Completion(const json& params) {
  auto [document, place] = At(params);
  const Analysis& analysis = document->analysis;
  const std::string line = document->text.Line(static_cast<size_t>(place.row - 1));
  const std::string before = line.substr(0, OffsetAfterCharacters(line, place.pos - 1));
  json items = json::array();
  const std::string typed = Trimmed(before);
  if (typed.empty() || (typed.front() == '[' && typed.find(']') == std::string::npos &&
                        typed.find(' ') == std::string::npos)) {
    const int32_t from = place.pos - static_cast<int32_t>(CharacterCount(typed));
    for (const char* header : kSectionHeaders)
      items.push_back({{"label", header},
                       {"kind", 14},
                       {"textEdit",
                        {{"range",
                          {{"start", PositionJson(document->text.PositionOf(place.row, from))},
                           {"end", PositionJson(document->text.PositionOf(place.row, place.pos))}}},
                         {"newText", header}}}});
    if (!typed.empty()) return items;
  }
  if (analysis.SectionOf(place.row) != Section::Statements) return items;
  const std::string compared = ComparedVariable(analysis, place);
  std::set<std::string> functions;
  for (const Declaration& declaration : analysis.declarations) {
    switch (declaration.kind) {
      case NameKind::Variable:
        items.push_back({{"label", declaration.name},
                         {"kind", 6},
                         {"detail", declaration.type},
                         {"sortText", "1" + declaration.name}});
        break;
      case NameKind::Constant:
        items.push_back({{"label", declaration.name},
                         {"kind", 21},
                         {"detail", declaration.type + " = " + declaration.description},
                         {"sortText", "1" + declaration.name}});
        break;
      case NameKind::Function: {
        std::string detail;
        for (const Declaration& overload : analysis.declarations)
          if (overload.kind == NameKind::Function && overload.name == declaration.name)
            detail += (detail.empty() ? "" : "; ") + Signature(overload);
        if (functions.insert(declaration.name).second)
          items.push_back({{"label", declaration.name},
                           {"kind", 3},
                           {"detail", detail},
                           {"sortText", "1" + declaration.name}});
        break;
      }
      case NameKind::Alias:
        if (declaration.variable == compared)
          items.push_back({{"label", declaration.name},
                           {"kind", 20},
                           {"detail", declaration.variable + " = " + declaration.value},
                           {"sortText", "0" + declaration.name}});
        break;
    }
  }
  return items;
}

json Server::Rename(const json& params) {
  auto [document, place] = At(params);
  const std::string newName = TextMember(params, "newName");
  const Occurrence* at = document->analysis.OccurrenceAt(place.row, place.pos);
  if (at == nullptr) throw RpcError{kRequestFailed, "no declared name here"};
  if (at->kind == NameKind::Alias)
    throw RpcError{kRequestFailed, "an alias is renamed in its value description"};
  if (const std::string fault = FindNameFault(newName); !fault.empty())
    throw RpcError{kRequestFailed, Code(newName) + " breaks the naming rule: " + fault};
  for (const Occurrence& occurrence : document->analysis.occurrences)
    if (occurrence.declaration && occurrence.name == newName && newName != at->name &&
        (occurrence.kind == NameKind::Function) == (at->kind == NameKind::Function) &&
        occurrence.kind != NameKind::Alias)
      throw RpcError{kRequestFailed, Code(newName) + " is declared already"};
  json edits = json::array();
  PositionFinder finder(document->text);
  for (const Occurrence* occurrence : Related(*document, place))
    edits.push_back(
        {{"range", RangeJson(finder, occurrence->row, occurrence->pos, occurrence->length)},
         {"newText", newName}});
  return {{"changes", {{UriOf(params), edits}}}};
}

json Server::CodeActions(const json& params) {
  OpenDocument& document = Document(params);
  const json& range = Member(params, "range");
  // The rows of the range's two ends, a place past the end of the text at its end.
  const int32_t first = document.text.PlaceOf(PositionMember(range, "start")).row;
  const int32_t last = document.text.PlaceOf(PositionMember(range, "end")).row;
  const std::string uri = UriOf(params);
  json actions = json::array();
  const std::vector<Diagnostic>& diagnostics = document.analysis.report.diagnostics;
  // Offered beside the quick fixes when there is more than one fix to make, and whenever
  // the client asks for this kind (as it does on saving, when so set up).
  const json* only = OnlyKinds(params);
  const bool fixAllAsked = only != nullptr && Names(*only, kFixAllKind);
  PositionFinder finder(document.text);
  for (const Diagnostic& diagnostic : diagnostics) {
    if (only != nullptr && !Names(*only, "quickfix")) break;
    if (diagnostic.row < first || diagnostic.row > last) continue;
    // The fixes are the front end's own, the ones every tool reads; none is made here.
    for (const Fix& fix : diagnostic.fixes) {
      const json edit = {{"range", RangeJson(finder, fix.row, fix.pos, fix.endPos - fix.pos)},
                         {"newText", fix.replacement}};
      actions.push_back({{"title", fix.title},
                         {"kind", "quickfix"},
                         {"isPreferred", true},
                         {"diagnostics", {DiagnosticJson(finder, diagnostic)}},
                         {"edit", {{"changes", {{uri, {edit}}}}}}});
    }
    if (IsSilenceable(diagnostic.code) && !IsDirectiveFault(diagnostic.code) &&
        diagnostic.level == LanugageV4::CompileLogLevel::Warning && diagnostic.row > 0)
      actions.push_back(SilenceAction(document.text, uri, diagnostic));
  }
  if ((only == nullptr || fixAllAsked) && ChooseFixes(diagnostics).size() > (fixAllAsked ? 0 : 1)) {
    if (document.fixAllOf != document.text.Text()) {
      document.fixAll = FixAllAction(document.text, uri, document.selection);
      document.fixAllOf = document.text.Text();
    }
    if (!document.fixAll.is_null()) actions.push_back(document.fixAll);
  }
  return actions;
}

}  // namespace langtool::lsp
