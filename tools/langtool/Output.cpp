// The printed forms of a check: one diagnostic per line, as text or as JSON.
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
#include <string>
#include <string_view>

#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "Frontend.h"
#include "TextHelpers.h"
#include "ToolCodes.h"

namespace langtool {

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

// A report is handed on in pieces of about this size, so it never has to sit whole in
// memory next to the explanations it is made from.
constexpr size_t kReportPiece = 1 << 16;

// True for the bytes that go over as they are: printable ASCII, and in a JSON string
// neither quote nor backslash.
bool IsPlainByte(unsigned char c, bool json) {
  return c >= 0x20 && c < 0x7F && !(json && (c == '"' || c == '\\'));
}

// Printable, and with `json` JsonString without its quotes, in one pass: a JSON string
// escapes the backslash of a \xNN escape as well.
void AppendEscaped(std::string& out, std::string_view text, bool json) {
  static const char kHex[] = "0123456789ABCDEF";
  size_t i = 0;
  while (i < text.size()) {
    // Runs of plain bytes, nearly all of any report, go over in one append.
    const size_t start = i;
    while (i < text.size() && IsPlainByte(static_cast<unsigned char>(text[i]), json)) ++i;
    out.append(text, start, i - start);
    if (i == text.size()) return;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = c < 0x80 ? 0 : Utf8SequenceLength(text, i);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (length == 0) {
      out += json ? "\\\\x" : "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
}

void AppendNumber(std::string& out, long long number) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, result.ptr);
}

// A DOT string literal: quotes and backslashes escaped, the text made printable first.
void AppendDotString(std::string& out, std::string_view text) { AppendJsonString(out, text); }

// `file` as the text and JSON forms start their lines with it, made once per report.
struct FileName {
  explicit FileName(const std::string& name) : text(Printable(name)), json(JsonString(name)) {}
  std::string text;
  std::string json;
};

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

void AppendDiagnosticText(std::string& out, const Diagnostic& d) {
  AppendPrintable(out, d.message);
  AppendKeywordList(out, EnglishKeywords(d));
}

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
  AppendJsonObject(out, d.keywords);
  out += "}\n";
}

// The name of node `index` of the statement in `row`, unique in the file's graph.
void AppendDotNode(std::string& out, int32_t row, size_t index) {
  out += 'r';
  AppendNumber(out, row);
  out += '_';
  AppendNumber(out, static_cast<long long>(index));
}

void AppendExplainDot(std::string& out, const Explanation& e) {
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

// The report in pieces: `flush` is offered the text after each explanation and
// diagnostic, and may take it away (WriteReport) or leave it to grow (FormatReport).
template <typename Flush>
void AppendReport(std::string& out, const std::string& fileName, const CheckReport& report,
                  Format format, const OutputStyle& style, Flush&& flush) {
  const FileName file(fileName);
  if (format == Format::Dot) {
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
    return;
  }
  size_t next = 0;
  const auto& blocks = report.explanations;
  auto explainUpTo = [&](int32_t row) {
    for (; next < blocks.size() && blocks[next].row <= row; ++next) {
      if (format == Format::Json)
        AppendExplainJson(out, file, blocks[next]);
      else
        AppendExplainText(out, file, blocks[next]);
      flush(out);
    }
  };
  for (const Diagnostic& diagnostic : report.diagnostics) {
    explainUpTo(diagnostic.row);
    if (format == Format::Json)
      AppendJson(out, file, diagnostic);
    else
      AppendDiagnostic(out, file, diagnostic, style);
    flush(out);
  }
  explainUpTo(INT32_MAX);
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

void AppendPrintable(std::string& out, std::string_view text) { AppendEscaped(out, text, false); }

void AppendJsonString(std::string& out, std::string_view text) {
  out += '"';
  AppendEscaped(out, text, true);
  out += '"';
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendPrintable(out, text);
  return out;
}

std::string JsonString(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  AppendJsonString(out, text);
  return out;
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

std::string DiagnosticText(const Diagnostic& d) {
  std::string out;
  AppendDiagnosticText(out, d);
  return out;
}

std::string FormatReport(const std::string& fileName, const CheckReport& report, Format format,
                         const OutputStyle& style) {
  std::string out;
  AppendReport(out, fileName, report, format, style, [](std::string&) {});
  return out;
}

void WriteReport(const std::string& fileName, const CheckReport& report, Format format,
                 const OutputStyle& style, const std::function<void(const std::string&)>& write) {
  std::string out;
  out.reserve(2 * kReportPiece);
  AppendReport(out, fileName, report, format, style, [&](std::string& text) {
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
  const Diagnostic d = UnreadableFile(reason);
  const FileName file(fileName);
  std::string out;
  if (format == Format::Json) {
    AppendJson(out, file, d);
  } else if (format == Format::Dot) {
    out += "// ";
    AppendDiagnostic(out, file, d, OutputStyle{});
  } else {
    AppendDiagnostic(out, file, d, style);
  }
  return out;
}

// ---- SARIF -----------------------------------------------------------------------------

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
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}

std::string SarifLevel(CompileLogLevel level) {
  return level == CompileLogLevel::Error     ? "error"
         : level == CompileLogLevel::Warning ? "warning"
                                             : "note";
}

}  // namespace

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
        "}}}],\"properties\":{\"keywords\":" + JsonObject(EnglishKeywords(d)) + "}}";
    results_.push_back(std::move(result));
  }
}

void SarifLog::AddUnreadable(const std::string& fileName, const std::string& reason) {
  notifications_.push_back(
      "{\"level\":\"error\",\"message\":{\"text\":" +
      JsonString("cannot read " + fileName + ": " + reason) +
      "},\"locations\":[{\"physicalLocation\":{\"artifactLocation\":{\"uri\":" +
      JsonString(UriOf(fileName)) + "}}}]}");
}

std::string SarifLog::Finish(const std::string& toolVersion) const {
  std::string out =
      "{\"$schema\":\"https://json.schemastore.org/sarif-2.1.0.json\",\"version\":\"2.1.0\","
      "\"runs\":[{\"tool\":{\"driver\":{\"name\":\"langtool\",\"version\":" +
      JsonString(toolVersion) + ",\"rules\":[";
  for (size_t i = 0; i < rules_.size(); ++i) {
    const Diagnostic& d = rules_[i];
    std::string text = LanugageV4::CCommonMethod::errorString(d.code);
    if (text.empty()) text = d.message;
    out += (i ? "," : "") + std::string("{\"id\":\"") + std::to_string(d.code) +
           "\",\"shortDescription\":{\"text\":" + JsonString(text) +
           "},\"defaultConfiguration\":{\"level\":\"" + SarifLevel(d.level) + "\"}}";
  }
  out += "]}},\"invocations\":[{\"executionSuccessful\":";
  out += notifications_.empty() ? "true" : "false";
  out += ",\"toolExecutionNotifications\":[";
  for (size_t i = 0; i < notifications_.size(); ++i) out += (i ? "," : "") + notifications_[i];
  out += "]}],\"columnKind\":\"unicodeCodePoints\",\"results\":[";
  for (size_t i = 0; i < results_.size(); ++i) out += (i ? "," : "") + results_[i];
  return out + "]}]}\n";
}

}  // namespace langtool
