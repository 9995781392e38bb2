// The printed forms of a check: one diagnostic per line, as text or as JSON.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>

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

std::string Location(const std::string& file, const Diagnostic& d) {
  return Printable(file) + ":" + std::to_string(d.row) + ":" + std::to_string(d.pos) + ":";
}

std::string KeywordList(const std::map<std::string, std::string>& keywords) {
  if (keywords.empty()) return "";
  std::string out = " (";
  bool first = true;
  for (const auto& [key, value] : keywords) {
    out += (first ? "" : ", ") + Printable(key) + ": " + Printable(value);
    first = false;
  }
  return out + ")";
}

std::string Diagnostics(const std::string& file, const Diagnostic& d, const OutputStyle& style) {
  const char* colour = d.level == CompileLogLevel::Error     ? "\033[1;31m"
                       : d.level == CompileLogLevel::Warning ? "\033[1;35m"
                                                             : "\033[1;36m";
  std::string line = style.color ? "\033[1m" + Location(file, d) + "\033[0m " + colour +
                                       LevelWord(d.level) + ":\033[0m "
                                 : Location(file, d) + " " + LevelWord(d.level) + ": ";
  return line + std::to_string(d.code) + " " + Printable(d.message) +
         KeywordList(EnglishKeywords(d)) + "\n";
}

std::string JsonObject(const std::map<std::string, std::string>& keywords) {
  std::string out = "{";
  bool first = true;
  for (const auto& [key, value] : keywords) {
    out += (first ? "" : ",") + JsonString(key) + ":" + JsonString(value);
    first = false;
  }
  return out + "}";
}

std::string Json(const std::string& file, const Diagnostic& d) {
  return "{\"file\":" + JsonString(file) + ",\"row\":" + std::to_string(d.row) +
         ",\"pos\":" + std::to_string(d.pos) + ",\"level\":" + JsonString(LevelWord(d.level)) +
         ",\"module\":" + JsonString(ModuleName(d.module)) + ",\"code\":" + std::to_string(d.code) +
         ",\"message\":" + JsonString(d.message) +
         ",\"keywords\":" + JsonObject(EnglishKeywords(d)) +
         ",\"library\":" + JsonObject(d.keywords) + "}\n";
}

// A DOT string literal: quotes and backslashes escaped, the text made printable first.
std::string DotString(const std::string& text) { return JsonString(text); }

std::string ExplainDot(const Explanation& e) {
  const std::string prefix = "r" + std::to_string(e.row) + "_";
  std::string out = "  subgraph " + DotString("cluster_" + std::to_string(e.row)) +
                    " {\n    label=" + DotString(std::to_string(e.row) + ": " + e.statement) +
                    ";\n";
  if (!e.parsed) out += "    " + prefix + "none [label=\"(not parsed)\", shape=plaintext];\n";
  for (size_t i = 0; i < e.nodes.size(); ++i)
    out += "    " + prefix + std::to_string(i) + " [label=" + DotString(e.nodes[i]) + "];\n";
  for (const auto& [parent, child] : e.edges)
    out +=
        "    " + prefix + std::to_string(parent) + " -> " + prefix + std::to_string(child) + ";\n";
  return out + "  }\n";
}

std::string Indented(const std::string& lines, const std::string& indent) {
  std::string out;
  size_t start = 0;
  while (start < lines.size()) {
    size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    std::string line = lines.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += indent + Printable(line) + "\n";
    start = end + 1;
  }
  return out;
}

std::string ExplainText(const std::string& file, const Explanation& e) {
  std::string out = Printable(file) + ":" + std::to_string(e.row) +
                    ": statement: " + Printable(e.statement) + "\n";
  if (!e.parsed) return out + "  (not parsed)\n";
  out += "  tree:\n" + Indented(e.tree, "    ");
  out += "  in order: " + Printable(e.inOrder) + "\n";
  out += "  with ids: " + Printable(e.inOrderIds) + "\n";
  out += "  span: " + std::to_string(e.spanFirst) + ".." + std::to_string(e.spanLast) + "\n";
  if (!e.hasCondition) return out + "  condition: (none)\n";
  out += "  condition: " + Printable(e.condition) + "\n";
  if (!e.distributeNote.empty())
    return out + "  distributed: (not distributed: " + e.distributeNote + ")\n";
  out += "  distributed: " + Printable(e.distributed) + "\n";
  for (size_t i = 0; i < e.parts.size(); ++i)
    out += "  part " + std::to_string(i + 1) + ": " + Printable(e.parts[i]) + "\n";
  return out;
}

std::string ExplainJson(const std::string& file, const Explanation& e) {
  std::string out = "{\"file\":" + JsonString(file) + ",\"row\":" + std::to_string(e.row) +
                    ",\"explain\":{\"statement\":" + JsonString(e.statement) +
                    ",\"parsed\":" + (e.parsed ? "true" : "false");
  if (e.parsed) {
    out += ",\"tree\":[";
    size_t start = 0;
    bool first = true;
    while (start < e.tree.size()) {
      size_t end = e.tree.find('\n', start);
      if (end == std::string::npos) end = e.tree.size();
      out += (first ? "" : ",") + JsonString(e.tree.substr(start, end - start));
      first = false;
      start = end + 1;
    }
    out += "],\"inorder\":" + JsonString(e.inOrder) + ",\"ids\":" + JsonString(e.inOrderIds) +
           ",\"span\":[" + std::to_string(e.spanFirst) + "," + std::to_string(e.spanLast) + "]";
    if (e.hasCondition) {
      out += ",\"condition\":" + JsonString(e.condition);
      if (e.distributeNote.empty()) {
        out += ",\"distributed\":" + JsonString(e.distributed) + ",\"parts\":[";
        for (size_t i = 0; i < e.parts.size(); ++i) out += (i ? "," : "") + JsonString(e.parts[i]);
        out += "]";
      } else {
        out += ",\"distributed\":null,\"note\":" + JsonString(e.distributeNote);
      }
    }
  }
  return out + "}}\n";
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

std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0 || c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
      ++i;
    } else {
      out.append(text, i, length);
      i += length;
    }
  }
  return out;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : Printable(text)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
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

std::string FormatReport(const std::string& fileName, const CheckReport& report, Format format,
                         const OutputStyle& style) {
  std::string out;
  if (format == Format::Dot) {
    out = "digraph " + DotString(fileName) + " {\n  ordering=out;\n";
    for (const Explanation& explanation : report.explanations) out += ExplainDot(explanation);
    // Diagnostics stay readable next to the picture, as comments dot skips.
    for (const Diagnostic& d : report.diagnostics)
      out += "  // " + Diagnostics(fileName, d, OutputStyle{});
    return out + "}\n";
  }
  size_t next = 0;
  const auto& blocks = report.explanations;
  auto flush = [&](int32_t row) {
    while (next < blocks.size() && blocks[next].row <= row) {
      out += format == Format::Json ? ExplainJson(fileName, blocks[next])
                                    : ExplainText(fileName, blocks[next]);
      ++next;
    }
  };
  for (const Diagnostic& diagnostic : report.diagnostics) {
    flush(diagnostic.row);
    out += format == Format::Json ? Json(fileName, diagnostic)
                                  : Diagnostics(fileName, diagnostic, style);
  }
  flush(INT32_MAX);
  return out;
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
  if (format == Format::Json) return Json(fileName, d);
  if (format == Format::Dot) return "// " + Diagnostics(fileName, d, OutputStyle{});
  return Diagnostics(fileName, d, style);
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
        "\",\"message\":{\"text\":" + JsonString(d.message + KeywordList(EnglishKeywords(d))) +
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
