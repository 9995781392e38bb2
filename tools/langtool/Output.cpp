// The printed forms of a check: one diagnostic per line, as text or as JSON.
#include <climits>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>

#include "CommonMethod.h"
#include "Frontend.h"
#include "TextHelpers.h"

namespace langtool {

namespace {

using LanugageV4::CompileLogLevel;
using LanugageV4::CompileModule;

std::string Diagnostics(const std::string& file, const Diagnostic& d) {
  std::string line = Printable(file) + ":" + std::to_string(d.row) + ":" + std::to_string(d.pos) +
                     ": " + LevelWord(d.level) + ": " + std::to_string(d.code) + " " +
                     Printable(d.message);
  if (!d.keywords.empty()) {
    line += " (";
    bool first = true;
    for (const auto& [key, value] : d.keywords) {
      line += (first ? "" : ", ") + Printable(key) + ": " + Printable(value);
      first = false;
    }
    line += ")";
  }
  return line + "\n";
}

std::string Json(const std::string& file, const Diagnostic& d) {
  std::string line =
      "{\"file\":" + JsonString(file) + ",\"row\":" + std::to_string(d.row) +
      ",\"pos\":" + std::to_string(d.pos) + ",\"level\":" + JsonString(LevelWord(d.level)) +
      ",\"module\":" + JsonString(ModuleName(d.module)) + ",\"code\":" + std::to_string(d.code) +
      ",\"message\":" + JsonString(d.message) + ",\"keywords\":{";
  bool first = true;
  for (const auto& [key, value] : d.keywords) {
    line += (first ? "" : ",") + JsonString(key) + ":" + JsonString(value);
    first = false;
  }
  return line + "}}\n";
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

std::string FormatReport(const std::string& fileName, const CheckReport& report, Format format) {
  std::string out;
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
    out += format == Format::Json ? Json(fileName, diagnostic) : Diagnostics(fileName, diagnostic);
  }
  flush(INT32_MAX);
  return out;
}

}  // namespace langtool
