// The printed forms of a check (one diagnostic per line as text or JSON, DOT graphs, a
// SARIF log) and the table of output formats that --format chooses from.
//
// Every form is appended to one growing text, piece by piece: a report of 10^5 explained
// statements is tens of megabytes, and building it from temporary strings spent most of
// its time in the allocator.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "CodeExplanations.h"
#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "Langtool.h"
#include "frontend/Text.h"
#include "frontend/ToolCodes.h"

namespace langtool {

namespace {

using LanugageV4::CompileLogLevel;
using LanugageV4::CompileModule;
namespace ErrorCode = LanugageV4::ErrorCode;

// A report is handed on in pieces of about this size, so it never has to sit whole in
// memory next to the explanations it is made from.
constexpr size_t kReportPiece = 1 << 16;

void AppendNumber(std::string& out, long long number) {
  // The longest 64-bit number, -9223372036854775808, takes 20 characters, so to_chars cannot run
  // out of room in 24 and its error code need not be read. It writes no terminating zero, which is
  // why the append goes by result.ptr.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, result.ptr);
}

// Graphviz refuses a quoted string longer than 16384 bytes. A label is cut well below
// that: even if every byte of it were escaped (`\\xNN`, five bytes), it would fit, and a
// picture gains nothing from a label longer than a line or two.
constexpr size_t kDotLabelBytes = 240;

// A DOT string literal: quotes and backslashes escaped, the text made printable first,
// and cut with "..." at a character boundary when it is longer than a label may be.
void AppendDotString(std::string& out, std::string_view text) {
  if (text.size() <= kDotLabelBytes)
    AppendJsonString(out, text);
  else
    AppendJsonString(out, CutAtCharacter(text, kDotLabelBytes));
}

// `file` as the text and JSON forms start their lines with it, made once per report.
struct FileName {
  explicit FileName(const std::string& name) : text(Printable(name)), json(JsonString(name)) {}
  std::string text;
  std::string json;
};

void AppendDiagnostic(std::string& out, const FileName& file, const Diagnostic& d,
                      const OutputStyle& style) {
  const char* colour = d.level == CompileLogLevel::Error     ? "\033[1;31m"
                       : d.level == CompileLogLevel::Warning ? "\033[1;35m"
                                                             : "\033[1;36m";
  if (style.color) out += "\033[1m";
  out += file.text;
  out += ':';
  AppendNumber(out, d.row);
  out += ':';
  AppendNumber(out, d.pos);
  out += ':';
  if (style.color) {
    out += "\033[0m ";
    out += colour;
    out += LevelWord(d.level);
    out += ":\033[0m ";
  } else {
    out += ' ';
    out += LevelWord(d.level);
    out += ": ";
  }
  AppendNumber(out, d.code);
  out += ' ';
  AppendDiagnosticText(out, d);
  out += '\n';
}

void AppendJsonObject(std::string& out, const std::map<std::string, std::string>& keywords) {
  out += '{';
  bool first = true;
  for (const auto& [key, value] : keywords) {
    if (!first) out += ',';
    AppendJsonString(out, key);
    out += ':';
    AppendJsonString(out, value);
    first = false;
  }
  out += '}';
}

std::string JsonObject(const std::map<std::string, std::string>& keywords) {
  std::string out;
  AppendJsonObject(out, keywords);
  return out;
}

// One object per line, with row, pos and code as bare numbers. Strings get their quotes from
// AppendJsonString, and no raw line break can get into them, so the output can be split at line
// breaks.
void AppendJson(std::string& out, const FileName& file, const Diagnostic& d) {
  out += "{\"file\":";
  out += file.json;
  out += ",\"row\":";
  AppendNumber(out, d.row);
  out += ",\"pos\":";
  AppendNumber(out, d.pos);
  out += ",\"level\":";
  AppendJsonString(out, LevelWord(d.level));
  out += ",\"module\":";
  AppendJsonString(out, ModuleName(d.module));
  out += ",\"code\":";
  AppendNumber(out, d.code);
  out += ",\"message\":";
  AppendJsonString(out, d.message);
  out += ",\"keywords\":";
  AppendJsonObject(out, EnglishKeywords(d));
  out += ",\"library\":";
  // The keywords go out a second time under the keys the library gave them, because
  // EnglishKeywords can fold two of those into one name.
  AppendJsonObject(out, d.keywords);
  out += "}\n";
}

// A GitHub workflow command's value: its data escapes `%` and line breaks; a property
// also escapes the `:` and `,` that would end it.
void AppendWorkflowValue(std::string& out, std::string_view text, bool property) {
  for (char c : text) {
    switch (c) {
      case '%':
        out += "%25";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      case ':':
        out += property ? "%3A" : ":";
        break;
      case ',':
        out += property ? "%2C" : ",";
        break;
      default:
        out += c;
    }
  }
}

// `::error file=F,line=R,col=C,endColumn=E,title=T::MESSAGE`, one workflow command per
// diagnostic, which a GitHub job shows as an annotation at its place. Columns are in
// characters, the end column the one after the token, as SARIF's.
void AppendGithub(std::string& out, const FileName& file, const Diagnostic& d) {
  out += d.level == CompileLogLevel::Error     ? "::error file="
         : d.level == CompileLogLevel::Warning ? "::warning file="
                                               : "::notice file=";
  AppendWorkflowValue(out, file.text, true);
  out += ",line=";
  AppendNumber(out, std::max(d.row, 1));
  if (d.pos > 0) {
    out += ",col=";
    AppendNumber(out, d.pos);
  }
  if (d.endPos > d.pos && d.pos > 0) {
    out += ",endLine=";
    AppendNumber(out, std::max(d.row, 1));
    out += ",endColumn=";
    AppendNumber(out, d.endPos);
  }
  out += ",title=";
  std::string title = "langtool " + std::to_string(d.code);
  if (const CodeExplanation* entry = FindExplanation(d.code))
    title += std::string(": ") + entry->summary;
  AppendWorkflowValue(out, title, true);
  out += "::";
  std::string message = std::to_string(d.code) + " ";
  AppendDiagnosticText(message, d);
  AppendWorkflowValue(out, message, false);
  out += '\n';
}

// The name of node `index` of the statement in `row`, unique in the file's graph.
void AppendDotNode(std::string& out, int32_t row, size_t index) {
  // Row 12 with node 3 gives r12_3. Without the underscore, row 1 with node 23 would give the same
  // name.
  out += 'r';
  AppendNumber(out, row);
  out += '_';
  AppendNumber(out, static_cast<long long>(index));
}

void AppendExplainDot(std::string& out, const Explanation& e) {
  // Graphviz draws a box with a label around a subgraph when its name starts with "cluster".
  std::string text = "cluster_" + std::to_string(e.row);
  out += "  subgraph ";
  AppendDotString(out, text);
  out += " {\n    label=";
  text = std::to_string(e.row) + ": ";
  text += e.statement;
  AppendDotString(out, text);
  out += ";\n";
  if (!e.parsed) {
    out += "    r";
    AppendNumber(out, e.row);
    out += "_none [label=\"(not parsed)\", shape=plaintext];\n";
  }
  for (size_t i = 0; i < e.nodes.size(); ++i) {
    out += "    ";
    AppendDotNode(out, e.row, i);
    out += " [label=";
    AppendDotString(out, e.nodes[i]);
    out += "];\n";
  }
  // The graph sets ordering=out, so dot places a node's children left to right in the order their
  // edges are written; reordering this loop would swap operands in the picture.
  for (const auto& [parent, child] : e.edges) {
    out += "    ";
    AppendDotNode(out, e.row, parent);
    out += " -> ";
    AppendDotNode(out, e.row, child);
    out += ";\n";
  }
  out += "  }\n";
}

// Calls `line` for each line of `lines`; a last line break ends the last line rather than
// starting an empty one.
template <typename Line>
void ForEachLine(std::string_view lines, Line&& line) {
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string_view::npos) end = lines.size();
    line(lines.substr(start, end - start));
    // Without a last line break end is lines.size(), so start becomes one past it and the loop
    // ends.
    start = end + 1;
  }
}

void AppendIndented(std::string& out, std::string_view lines, std::string_view indent) {
  ForEachLine(lines, [&](std::string_view line) {
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    out += indent;
    AppendPrintable(out, line);
    out += '\n';
  });
}

// One line of the text form: the label, then the text made printable.
void AppendTextLine(std::string& out, std::string_view label, std::string_view text) {
  out += label;
  AppendPrintable(out, text);
  out += '\n';
}

void AppendExplainText(std::string& out, const FileName& file, const Explanation& e) {
  out += file.text;
  out += ':';
  AppendNumber(out, e.row);
  AppendTextLine(out, ": statement: ", e.statement);
  if (!e.parsed) {
    out += "  (not parsed)\n";
    return;
  }
  out += "  tree:\n";
  AppendIndented(out, e.tree, "    ");
  AppendTextLine(out, "  in order: ", e.inOrder);
  AppendTextLine(out, "  with ids: ", e.inOrderIds);
  AppendTextLine(out, "  parenthesised: ", e.parenthesised);
  out += "  span: ";
  AppendNumber(out, e.spanFirst);
  out += "..";
  AppendNumber(out, e.spanLast);
  out += '\n';
  if (!e.hasCondition) {
    out += "  condition: (none)\n";
    return;
  }
  AppendTextLine(out, "  condition: ", e.condition);
  if (!e.distributeNote.empty()) {
    out += "  distributed: (not distributed: ";
    out += e.distributeNote;
    out += ")\n";
    return;
  }
  AppendTextLine(out, "  distributed: ", e.distributed);
  for (size_t i = 0; i < e.parts.size(); ++i) {
    out += "  part ";
    AppendNumber(out, static_cast<long long>(i + 1));
    AppendTextLine(out, ": ", e.parts[i]);
  }
}

void AppendExplainJson(std::string& out, const FileName& file, const Explanation& e) {
  out += "{\"file\":";
  out += file.json;
  out += ",\"row\":";
  AppendNumber(out, e.row);
  out += ",\"explain\":{\"statement\":";
  AppendJsonString(out, e.statement);
  out += ",\"parsed\":";
  out += e.parsed ? "true" : "false";
  if (e.parsed) {
    out += ",\"tree\":[";
    bool first = true;
    ForEachLine(e.tree, [&](std::string_view line) {
      if (!first) out += ',';
      AppendJsonString(out, line);
      first = false;
    });
    out += "],\"inorder\":";
    AppendJsonString(out, e.inOrder);
    out += ",\"ids\":";
    AppendJsonString(out, e.inOrderIds);
    out += ",\"parenthesised\":";
    AppendJsonString(out, e.parenthesised);
    out += ",\"span\":[";
    AppendNumber(out, e.spanFirst);
    out += ',';
    AppendNumber(out, e.spanLast);
    out += ']';
    if (e.hasCondition) {
      out += ",\"condition\":";
      AppendJsonString(out, e.condition);
      if (e.distributeNote.empty()) {
        out += ",\"distributed\":";
        AppendJsonString(out, e.distributed);
        out += ",\"parts\":[";
        for (size_t i = 0; i < e.parts.size(); ++i) {
          if (i > 0) out += ',';
          AppendJsonString(out, e.parts[i]);
        }
        out += ']';
      } else {
        out += ",\"distributed\":null,\"note\":";
        AppendJsonString(out, e.distributeNote);
      }
    }
  }
  out += "}}\n";
}

using Flush = std::function<void(std::string&)>;

// The text and JSON forms: each explanation comes before the diagnostics of its row.
template <typename Explain, typename Line>
void AppendByRows(std::string& out, const CheckReport& report, const Flush& flush,
                  Explain&& explain, Line&& line) {
  size_t next = 0;
  const auto& blocks = report.explanations;
  auto explainUpTo = [&](int32_t row) {
    for (; next < blocks.size() && blocks[next].row <= row; ++next) {
      explain(blocks[next]);
      flush(out);
    }
  };
  for (const Diagnostic& diagnostic : report.diagnostics) {
    explainUpTo(diagnostic.row);
    line(diagnostic);
    flush(out);
  }
  explainUpTo(INT32_MAX);
}

void AppendTextReport(std::string& out, const std::string& fileName, const CheckReport& report,
                      const OutputStyle& style, const Flush& flush) {
  const FileName file(fileName);
  AppendByRows(
      out, report, flush, [&](const Explanation& e) { AppendExplainText(out, file, e); },
      [&](const Diagnostic& d) { AppendDiagnostic(out, file, d, style); });
}

void AppendJsonReport(std::string& out, const std::string& fileName, const CheckReport& report,
                      const OutputStyle&, const Flush& flush) {
  const FileName file(fileName);
  AppendByRows(
      out, report, flush, [&](const Explanation& e) { AppendExplainJson(out, file, e); },
      [&](const Diagnostic& d) { AppendJson(out, file, d); });
}

// Workflow commands have no place for explanations: the diagnostics only.
void AppendGithubReport(std::string& out, const std::string& fileName, const CheckReport& report,
                        const OutputStyle&, const Flush& flush) {
  const FileName file(fileName);
  for (const Diagnostic& d : report.diagnostics) {
    AppendGithub(out, file, d);
    flush(out);
  }
}

void AppendDotReport(std::string& out, const std::string& fileName, const CheckReport& report,
                     const OutputStyle&, const Flush& flush) {
  const FileName file(fileName);
  out += "digraph ";
  AppendDotString(out, fileName);
  out += " {\n  ordering=out;\n";
  for (const Explanation& explanation : report.explanations) {
    AppendExplainDot(out, explanation);
    flush(out);
  }
  // Diagnostics stay readable next to the picture, as comments dot skips.
  for (const Diagnostic& d : report.diagnostics) {
    out += "  // ";
    AppendDiagnostic(out, file, d, OutputStyle{});
    flush(out);
  }
  out += "}\n";
}

void AppendTextUnreadable(std::string& out, const std::string& fileName, const Diagnostic& d,
                          const OutputStyle& style) {
  AppendDiagnostic(out, FileName(fileName), d, style);
}

void AppendJsonUnreadable(std::string& out, const std::string& fileName, const Diagnostic& d,
                          const OutputStyle&) {
  AppendJson(out, FileName(fileName), d);
}

void AppendGithubUnreadable(std::string& out, const std::string& fileName, const Diagnostic& d,
                            const OutputStyle&) {
  AppendGithub(out, FileName(fileName), d);
}

// Outside any graph, so that the graphs before and after it still read as they are.
void AppendDotUnreadable(std::string& out, const std::string& fileName, const Diagnostic& d,
                         const OutputStyle&) {
  out += "// ";
  AppendDiagnostic(out, FileName(fileName), d, OutputStyle{});
}

// format, name, help, explanations, their forms, gathers, colours, report, unreadable file.
constexpr OutputFormat kFormats[] = {
    {Format::Text, "text", "FILE:ROW:POS: level: CODE ...", ExplainUse::Optional,
     ExplainForms::Renderings, false, true, AppendTextReport, AppendTextUnreadable},
    {Format::Json, "json", "one object per line", ExplainUse::Optional, ExplainForms::Renderings,
     false, false, AppendJsonReport, AppendJsonUnreadable},
    {Format::Sarif, "sarif", "one SARIF 2.1.0 log", ExplainUse::None, ExplainForms::Renderings,
     true, false, nullptr, nullptr},
    {Format::Github, "github", "workflow commands GitHub shows as annotations", ExplainUse::None,
     ExplainForms::Renderings, false, false, AppendGithubReport, AppendGithubUnreadable},
    {Format::Dot, "dot", "with --explain: the trees as Graphviz graphs", ExplainUse::Required,
     ExplainForms::Graph, false, false, AppendDotReport, AppendDotUnreadable},
};

// Row(format) indexes the table by the enum, and a format that does not gather must
// have both writers.
constexpr bool RowsAreInOrderWithTheirWriters() {
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    const OutputFormat& row = kFormats[i];
    if (static_cast<size_t>(row.id) != i) return false;
    if (row.gathers != (row.report == nullptr) || row.gathers != (row.unreadable == nullptr))
      return false;
  }
  return true;
}
static_assert(RowsAreInOrderWithTheirWriters());

const OutputFormat& Row(Format format) { return kFormats[static_cast<size_t>(format)]; }

}  // namespace

const OutputFormat* OutputFormats::begin() const { return std::begin(kFormats); }

const OutputFormat* OutputFormats::end() const { return std::end(kFormats); }

std::string FormatReport(const std::string& fileName, const CheckReport& report, Format format,
                         const OutputStyle& style) {
  std::string out;
  const OutputFormat& row = Row(format);
  if (row.report != nullptr) row.report(out, fileName, report, style, [](std::string&) {});
  return out;
}

void WriteReport(const std::string& fileName, const CheckReport& report, Format format,
                 const OutputStyle& style, const std::function<void(const std::string&)>& write) {
  const OutputFormat& row = Row(format);
  if (row.report == nullptr) return;
  std::string out;
  out.reserve(2 * kReportPiece);
  row.report(out, fileName, report, style, [&](std::string& text) {
    if (text.size() < kReportPiece) return;
    write(text);
    text.clear();
  });
  if (!out.empty()) write(out);
}

Diagnostic UnreadableFile(const std::string& reason) {
  Diagnostic d;
  d.row = 1;
  d.pos = 1;
  d.code = ToolCode::kFileUnreadable;
  d.message = ToolCodeMessage(ToolCode::kFileUnreadable);
  d.keywords = {{"reason", reason}};
  return d;
}

std::string FormatUnreadable(const std::string& fileName, const std::string& reason, Format format,
                             const OutputStyle& style) {
  std::string out;
  const OutputFormat& row = Row(format);
  if (row.unreadable != nullptr) row.unreadable(out, fileName, UnreadableFile(reason), style);
  return out;
}

// ---- SARIF -----------------------------------------------------------------------------

const char* const kInstalledRuleFilePage = LANGTOOL_RULE_FILE_PAGE;

namespace {

// A URI for a path: a file URI for an absolute path, a relative reference otherwise,
// every byte outside the unreserved characters and "/" percent-encoded.
std::string UriOf(const std::string& path) {
  std::string out = !path.empty() && path[0] == '/' ? "file://" : "";
  for (unsigned char c : path) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two hex digits and the terminating zero. The byte is unsigned,
      // so 0xE5 prints as %E5 and not as a sign-extended number.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}

// SARIF has no info or debug level, so both become note.
std::string SarifLevel(CompileLogLevel level) {
  return level == CompileLogLevel::Error     ? "error"
         : level == CompileLogLevel::Warning ? "warning"
                                             : "note";
}

}  // namespace

// The key of the fingerprint of a result's statement text; its version changes with the
// way the fingerprint is made.
constexpr const char* kSarifFingerprintKey = "langtoolStatementText/v1";

void SarifLog::Add(const std::string& fileName, const CheckReport& report) {
  for (const Diagnostic& d : report.diagnostics) {
    auto [rule, added] = ruleIndex_.emplace(d.code, rules_.size());
    if (added) rules_.push_back(d);
    std::string result =
        "{\"ruleId\":\"" + std::to_string(d.code) +
        "\",\"ruleIndex\":" + std::to_string(rule->second) + ",\"level\":\"" + SarifLevel(d.level) +
        "\",\"message\":{\"text\":" + JsonString(DiagnosticText(d)) +
        "},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":" +
        JsonString(UriOf(fileName)) +
        "},\"region\":{\"startLine\":" + std::to_string(std::max(d.row, 1)) +
        ",\"startColumn\":" + std::to_string(std::max(d.pos, 1)) +
        (d.endPos > d.pos && d.pos > 0 ? ",\"endColumn\":" + std::to_string(d.endPos) : "") +
        "}}}],\"properties\":{\"keywords\":" + JsonObject(EnglishKeywords(d)) + "}";
    // The statement's text, not its row: a result keeps its identity when lines move.
    if (!d.fingerprint.empty())
      result += ",\"partialFingerprints\":{\"" + std::string(kSarifFingerprintKey) +
                "\":" + JsonString(d.fingerprint) + "}";
    result += "}";
    results_.push_back(std::move(result));
  }
}

// An unreadable file has no results; it becomes a notification, and a single one makes Finish
// write executionSuccessful as false.
void SarifLog::AddUnreadable(const std::string& fileName, const std::string& reason) {
  notifications_.push_back(
      "{\"level\":\"error\",\"message\":{\"text\":" +
      JsonString("cannot read " + fileName + ": " + reason) +
      "},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":" +
      JsonString(UriOf(fileName)) + "}}}]}");
}

SarifLog::SarifLog(std::string helpPage) : helpPage_(std::move(helpPage)) {}

namespace {

// A JSON string of a text of several lines, its line breaks kept as `\n` (JsonString
// shows a diagnostic's control bytes, for a line of its own).
std::string JsonText(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A reporting descriptor: the code's name and its explanation in English (the library's
// message stays the results' text), a link to its section of the rule-file page.
void AppendSarifRule(std::string& out, const Diagnostic& d, const std::string& helpPage) {
  out += "{\"id\":\"" + std::to_string(d.code) + "\"";
  const CodeExplanation* entry = FindExplanation(d.code);
  if (entry != nullptr) {
    out += ",\"name\":" + JsonString(CodeName(d.code)) +
           ",\"shortDescription\":{\"text\":" + JsonString(entry->summary) +
           "},\"fullDescription\":{\"text\":" + JsonString(entry->meaning) +
           "},\"help\":{\"text\":" + JsonText(ExplanationHelp(*entry, HelpForm::Text)) +
           ",\"markdown\":" + JsonText(ExplanationHelp(*entry, HelpForm::Markdown)) +
           "},\"helpUri\":" + JsonString(helpPage + "#" + CodeAnchor(d.code));
  } else {
    // A code of a compiler stage's own range, which only its message describes.
    const std::string text = d.message.empty() ? "code " + std::to_string(d.code) : d.message;
    out += ",\"shortDescription\":{\"text\":" + JsonString(text) +
           "},\"fullDescription\":{\"text\":" + JsonString(text) +
           "},\"help\":{\"text\":" + JsonString(text) + "}";
  }
  out += ",\"defaultConfiguration\":{\"level\":\"" + SarifLevel(d.level) + "\"}}";
}

}  // namespace

std::string SarifLog::Finish(const std::string& toolVersion) const {
  std::string out =
      "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\","
      "\"runs\":[{\"tool\":{\"driver\":{\"name\":\"langtool\",\"version\":" +
      JsonString(toolVersion) + ",\"informationUri\":" + JsonString(helpPage_) + ",\"rules\":[";
  for (size_t i = 0; i < rules_.size(); ++i) {
    if (i > 0) out += ',';
    AppendSarifRule(out, rules_[i], helpPage_);
  }
  out +=
      "]}},\"automationDetails\":{\"id\":\"langtool/check/"
      "\"},\"invocations\":[{\"executionSuccessful\":";
  out += notifications_.empty() ? "true" : "false";
  out += ",\"toolExecutionNotifications\":[";
  for (size_t i = 0; i < notifications_.size(); ++i) out += (i ? "," : "") + notifications_[i];
  out += "]}],\"columnKind\":\"unicodeCodePoints\",\"results\":[";
  for (size_t i = 0; i < results_.size(); ++i) out += (i ? "," : "") + results_[i];
  return out + "]}]}\n";
}

}  // namespace langtool
