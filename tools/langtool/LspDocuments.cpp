// The language server's open documents: their opening, changes, saving and closing,
// each followed by the publication of the document's diagnostics.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "Config.h"
#include "LogInfo.h"
#include "LspServer_p.h"
#include "frontend/Diagnostic.h"
#include "frontend/Document.h"
#include "frontend/Text.h"

namespace langtool::lsp {

namespace {

int Severity(LanugageV4::CompileLogLevel level) {
  switch (level) {
    case LanugageV4::CompileLogLevel::Error:
      return 1;
    case LanugageV4::CompileLogLevel::Warning:
      return 2;
    case LanugageV4::CompileLogLevel::Info:
      return 3;
    default:
      return 4;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The settings check would apply to the file of a `file:` URI, so that the editor shows what
// check reports; a document of another scheme, or whose config cannot be read, is shown
// under none (check would refuse to run under a bad config, and says why).
CodeSelection SelectionOf(const std::string& uri) {
  const std::string scheme = "file://";
  if (uri.rfind(scheme, 0) != 0) return {};
  std::string path;
  for (size_t i = scheme.size(); i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() && HexDigit(uri[i + 1]) >= 0 &&
        HexDigit(uri[i + 2]) >= 0) {
      path += static_cast<char>(HexDigit(uri[i + 1]) * 16 + HexDigit(uri[i + 2]));
      i += 2;
    } else {
      path += uri[i];
    }
  }
  ConfigSet configs{CommandLineSettings{}};
  FileSettings settings;
  std::string error;
  return configs.SettingsFor(path, settings, error) ? settings.selection : CodeSelection{};
}

}  // namespace

json DiagnosticJson(const DocumentText& text, const Diagnostic& diagnostic) {
  PositionFinder finder(text);
  return DiagnosticJson(finder, diagnostic);
}

json DiagnosticJson(PositionFinder& finder, const Diagnostic& diagnostic) {
  // The range covers the lexeme or cell the fault is about; a fault that points at a
  // place covers the character there.
  int32_t length = diagnostic.endPos - diagnostic.pos;
  if (length <= 0) length = finder.HasCharacterAt(diagnostic.row, diagnostic.pos) ? 1 : 0;
  return {{"range", RangeJson(finder, diagnostic.row, diagnostic.pos, length)},
          {"severity", Severity(diagnostic.level)},
          {"code", diagnostic.code},
          {"source", "langtool"},
          {"message", DiagnosticText(diagnostic)}};
}

void Server::Publish(const std::string& uri) {
  json diagnostics = json::array();
  json params = {{"uri", uri}};
  if (auto it = documents_.find(uri); it != documents_.end()) {
    PositionFinder finder(it->second.text);
    for (const Diagnostic& diagnostic : it->second.analysis.report.diagnostics)
      diagnostics.push_back(DiagnosticJson(finder, diagnostic));
    params["version"] = it->second.version;
  }
  params["diagnostics"] = diagnostics;
  Send({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", params}});
}

void Server::Reanalyse(const std::string& uri) {
  OpenDocument& document = documents_.at(uri);
  document.analysis = Analyse(document.text.Text(), document.selection);
  Publish(uri);
}

void Server::Open(const json& params) {
  const json& item = Member(params, "textDocument");
  const std::string uri = TextMember(item, "uri");
  OpenDocument document;
  document.text = DocumentText(TextMember(item, "text"));
  document.version = IntegerMember(item, "version");
  const auto reopened = documents_.find(uri);
  if (reopened == documents_.end() && documents_.size() >= limits_.documents)
    return Refuse(uri, "more than " + std::to_string(limits_.documents) + " documents are open");
  const size_t others =
      OpenTextBytes() - (reopened != documents_.end() ? reopened->second.text.Text().size() : 0);
  if (others + document.text.Text().size() > limits_.textBytes)
    return Refuse(uri, "the open documents would hold more than " +
                           std::to_string(limits_.textBytes) + " bytes of text");
  document.selection = SelectionOf(uri);
  documents_[uri] = std::move(document);
  behind_.erase(uri);
  Reanalyse(uri);
}

void Server::Refuse(const std::string& uri, const std::string& why) {
  Send({{"jsonrpc", "2.0"},
        {"method", "window/showMessage"},
        {"params", {{"type", 1}, {"message", "langtool does not serve " + uri + ": " + why}}}});
}

size_t Server::OpenTextBytes() const {
  size_t bytes = 0;
  for (const auto& entry : documents_) bytes += entry.second.text.Text().size();
  return bytes;
}

void Server::Change(const json& params) {
  const std::string uri = UriOf(params);
  const auto it = documents_.find(uri);
  if (it == documents_.end()) return;  // never opened: nothing to change
  const json& changes = Member(params, "contentChanges");
  if (!changes.is_array()) throw RpcError{kInvalidParams, "contentChanges is not an array"};
  // All read before any is applied, so a malformed one leaves the document as it was:
  // the runs of ranged edits, each after the whole text that starts it (but the first).
  std::vector<std::vector<TextEdit>> runs(1);
  std::vector<std::string> wholes;  // the whole text before run i + 1
  for (const json& change : changes) {
    std::string text = TextMember(change, "text");
    if (!change.contains("range")) {
      wholes.push_back(std::move(text));
      runs.emplace_back();
      continue;
    }
    const json& range = Member(change, "range");
    runs.back().push_back(
        {PositionMember(range, "start"), PositionMember(range, "end"), std::move(text)});
  }
  OpenDocument& document = it->second;
  for (size_t run = 0; run < runs.size(); ++run) {
    if (run > 0) {
      document.text = DocumentText(std::move(wholes[run - 1]));
      document.pending.whole = true;
    }
    ApplyEdits(document.text, document.analysis, document.pending, runs[run]);
  }
  const json& item = Member(params, "textDocument");
  if (item.contains("version") && item["version"].is_number_integer())
    document.version = item["version"].get<int64_t>();
  if (OpenTextBytes() > limits_.textBytes) {
    // Grown past what the server holds: no longer served, rather than served wrong.
    documents_.erase(it);
    behind_.erase(uri);
    Refuse(uri, "the open documents hold more than " + std::to_string(limits_.textBytes) +
                    " bytes of text");
    return Publish(uri);
  }
  // Re-checked by CatchUp, once for this change and any newer one that already waits.
  behind_.insert(uri);
}

void Server::CatchUp() {
  for (const std::string& uri : behind_) {
    const auto it = documents_.find(uri);
    if (it == documents_.end()) continue;
    Recheck(it->second.text, it->second.analysis, it->second.pending);
    Publish(uri);
  }
  behind_.clear();
}

void Server::Save(const json& params) {
  const std::string uri = UriOf(params);
  const auto it = documents_.find(uri);
  if (it == documents_.end()) return;
  if (params.contains("text") && params["text"].is_string())
    it->second.text = DocumentText(params["text"].get<std::string>());
  Reanalyse(uri);
}

void Server::Close(const json& params) {
  const std::string uri = UriOf(params);
  if (documents_.erase(uri) == 0) return;
  Publish(uri);  // no document left: its diagnostics are cleared
}

OpenDocument& Server::Document(const json& params) {
  const auto it = documents_.find(UriOf(params));
  if (it == documents_.end()) throw RpcError{kRequestFailed, "the document is not open"};
  return it->second;
}

std::pair<OpenDocument*, SourcePlace> Server::At(const json& params) {
  const EditorPosition position = PositionMember(params, "position");  // params first
  OpenDocument& document = Document(params);
  return {&document, document.text.PlaceOf(position)};
}

}  // namespace langtool::lsp
