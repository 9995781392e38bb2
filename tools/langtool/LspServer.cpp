// The language server's message loop and life cycle, the table of the methods it serves
// with their dispatch, and the readers and writers of the messages' parts that every
// feature shares. The features are in the other Lsp*.cpp files.
#include "LspServer.h"

#include <cstdint>
#include <exception>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "LspLimits.h"
#include "LspServer_p.h"
#include "LspTransport.h"
#include "frontend/Document.h"
#include "frontend/Text.h"

namespace langtool {

namespace lsp {

// ---- reading parameters ----

const json& Member(const json& object, const char* key) {
  // A params value that is null or not an object ends up here too, so a request sent without
  // params fails as a missing parameter instead of reaching the at() below.
  if (!object.is_object() || !object.contains(key))
    throw RpcError{kInvalidParams, std::string("missing parameter ") + key};
  // The reference points into the message being handled and stays valid just as long as that
  // message does; a value kept longer must be copied out, as TextMember does.
  return object.at(key);
}

std::string TextMember(const json& object, const char* key) {
  const json& value = Member(object, key);
  if (!value.is_string()) throw RpcError{kInvalidParams, std::string(key) + " is not a string"};
  return value.get<std::string>();
}

// Accepts whole numbers only: 3 passes, 3.0 is a floating-point value in JSON terms here and is
// refused.
int64_t IntegerMember(const json& object, const char* key) {
  const json& value = Member(object, key);
  if (!value.is_number_integer() && !value.is_number_unsigned())
    throw RpcError{kInvalidParams, std::string(key) + " is not an integer"};
  // The parser stores large non-negative numbers as unsigned 64-bit values; converting one above
  // INT64_MAX would give a negative result, so it is refused before the conversion.
  if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t{INT64_MAX})
    throw RpcError{kInvalidParams, std::string(key) + " is out of range"};
  return value.get<int64_t>();
}

EditorPosition PositionMember(const json& object, const char* key) {
  const json& value = Member(object, key);
  EditorPosition position{IntegerMember(value, "line"), IntegerMember(value, "character")};
  if (position.line < 0 || position.character < 0)
    throw RpcError{kInvalidParams, std::string(key) + " is negative"};
  // The protocol's positions are unsigned integers below 2^31; a client's wider integer
  // beyond them names no place, and must not wrap to one.
  if (position.line > kMaxPosition || position.character > kMaxPosition)
    throw RpcError{kInvalidParams, std::string(key) + " is above 2^31-1"};
  return position;
}

std::string UriOf(const json& params) { return TextMember(Member(params, "textDocument"), "uri"); }

// ---- writing results ----

json PositionJson(EditorPosition position) {
  return {{"line", position.line}, {"character", position.character}};
}

json RangeJson(const DocumentText& text, int32_t row, int32_t pos, int32_t length) {
  PositionFinder finder(text);
  return RangeJson(finder, row, pos, length);
}

json RangeJson(PositionFinder& finder, int32_t row, int32_t pos, int32_t length) {
  return {{"start", PositionJson(finder.PositionOf(row, pos))},
          {"end", PositionJson(finder.PositionOf(row, pos + length))}};
}

// Wraps text as inline code for the markdown of hovers; error messages and quick fix titles use it
// as well.
std::string Code(const std::string& text) { return "`" + Printable(text) + "`"; }

std::string Signature(const Declaration& function) {
  return Printable(function.name) + "(" + Printable(function.parameters) + ") -> " +
         Printable(function.type);
}

// The analysis marks separators as operator tokens as well; this set tells them apart for the
// wording of the hover and for the punctuation colour in SemanticTokens.
bool IsSeparator(const std::string& spelling) {
  static const std::set<std::string> kSeparators = {";", ",", "?", ":", "@", "(", ")", "!"};
  return kSeparators.count(spelling) > 0;
}

// ---- the server ----

const std::vector<Server::Method>& Server::Methods() {
  static const std::vector<Method> kMethods = {
      {"initialize", &Server::Initialize, nullptr, nullptr, When::Always},
      {"shutdown", &Server::Shutdown},
      {"exit", &Server::Exit, nullptr, nullptr, When::Always},
      // Opening and closing are one capability, which both rows announce.
      {"textDocument/didOpen", &Server::Open, "/textDocumentSync/openClose", true},
      {"textDocument/didChange", &Server::Change, "/textDocumentSync/change", 2},  // incremental
      {"textDocument/didSave", &Server::Save, "/textDocumentSync/save",
       json::object({{"includeText", true}})},
      {"textDocument/didClose", &Server::Close, "/textDocumentSync/openClose", true},
      {"textDocument/hover", &Server::Hover, "/hoverProvider", true},
      {"textDocument/definition", &Server::Definition, "/definitionProvider", true},
      {"textDocument/references", &Server::References, "/referencesProvider", true},
      {"textDocument/documentHighlight", &Server::Highlight, "/documentHighlightProvider", true},
      {"textDocument/documentSymbol", &Server::Symbols, "/documentSymbolProvider", true},
      {"textDocument/completion", &Server::Completion, "/completionProvider",
       json::object({{"triggerCharacters", {"["}}})},
      {"textDocument/rename", &Server::Rename, "/renameProvider", true},
      {"textDocument/semanticTokens/full", &Server::SemanticTokens, "/semanticTokensProvider",
       json::object({{"legend", SemanticTokensLegend()}, {"full", true}})},
      {"textDocument/codeAction", &Server::CodeActions, "/codeActionProvider",
       json::object({{"codeActionKinds", {"quickfix", "source.fixAll.langtool"}}})},
      {"textDocument/formatting", &Server::Formatting, "/documentFormattingProvider", true},
      {"textDocument/rangeFormatting", &Server::RangeFormatting, "/documentRangeFormattingProvider",
       true},
  };
  return kMethods;
}

const Server::Method* Server::Find(const std::string& method, bool request) {
  for (const Method& row : Methods())
    if (row.name == method && std::holds_alternative<RequestHandler>(row.handler) == request)
      return &row;
  return nullptr;
}

void Server::Receive(FrameStatus status, const std::string& body) {
  if (status == FrameStatus::TooLarge) {
    Fail(nullptr, kInvalidRequest, "message above 64 MiB skipped");
    return;
  }
  if (status == FrameStatus::BadHeader) {
    Fail(nullptr, kParseError, "header without a valid Content-Length");
    return;
  }
  if (const JsonShape shape = ShapeOf(body); !shape.beyond.empty()) {
    Fail(shape.id, kInvalidRequest, "message refused: " + shape.beyond);
    return;
  }
  const json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    Fail(nullptr, kParseError, "the body is not JSON");
    return;
  }
  if (!message.is_object() || !message.contains("jsonrpc") || message["jsonrpc"] != "2.0") {
    Fail(nullptr, kInvalidRequest, "not a JSON-RPC 2.0 message");
    return;
  }
  // Parts of the message are read in place, never copied: a copy of a deeply nested
  // value would recurse as deep as the nesting goes.
  json id = nullptr;
  const bool hasId = message.contains("id");
  if (hasId) {
    const json& given = message["id"];
    if (!given.is_string() && !given.is_number_integer() && !given.is_number_unsigned()) {
      Fail(nullptr, kInvalidRequest, "the id is neither a number nor a string");
      return;
    }
    id = given;
  }
  if (!message.contains("method") || !message["method"].is_string()) {
    // A response to a request of ours; the server sends none, so there is nothing to match.
    if (hasId && (message.contains("result") || message.contains("error"))) return;
    Fail(id, kInvalidRequest, "a request without a method");
    return;
  }
  const std::string method = message["method"].get<std::string>();
  if (method != "textDocument/didChange") CatchUp();
  static const json kNoParams = nullptr;
  const json& params = message.contains("params") ? message["params"] : kNoParams;
  if (hasId)
    Request(id, method, params);
  else
    Notification(method, params);
}

void Server::Send(const json& message) {
  WriteFrame(out_, message.dump(-1, ' ', false, json::error_handler_t::replace));
}

void Server::Fail(const json& id, int code, const std::string& message) {
  Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void Server::Request(const json& id, const std::string& method, const json& params) {
  const Method* row = Find(method, true);
  // Outside the life cycle's own methods, an unknown method is refused for the state
  // first, as a known one is.
  if (row == nullptr || row->when == When::Running) {
    if (!initialized_) return Fail(id, kServerNotInitialized, "initialize first");
    if (shutdown_) return Fail(id, kInvalidRequest, "the server is shut down");
  }
  if (row == nullptr) return Fail(id, kMethodNotFound, "unknown method " + method);
  try {
    const json result = (this->*std::get<RequestHandler>(row->handler))(params);
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
  } catch (const RpcError& error) {
    Fail(id, error.code, error.message);
  } catch (const json::exception& error) {
    Fail(id, kInvalidParams, error.what());
  } catch (const std::exception& error) {
    Fail(id, kInternalError, error.what());
  }
}

void Server::Notification(const std::string& method, const json& params) {
  // Others ($/cancelRequest, initialized, ...) need nothing from this server.
  const Method* row = Find(method, false);
  if (row == nullptr) return;
  if (row->when == When::Running && (!initialized_ || shutdown_)) return;
  try {
    (this->*std::get<NotificationHandler>(row->handler))(params);
  } catch (const RpcError&) {
    // A notification has no answer: one with wrong parameters is dropped.
  } catch (const json::exception&) {
  }
}

// ---- life cycle ----

json Server::Initialize(const json& params) {
  if (initialized_) throw RpcError{kInvalidRequest, "initialize was sent before"};
  if (!params.is_object()) throw RpcError{kInvalidParams, "initialize takes an object"};
  initialized_ = true;
  json capabilities = {{"positionEncoding", "utf-16"}};
  for (const Method& row : Methods())
    if (row.capability != nullptr) capabilities[json::json_pointer(row.capability)] = row.announced;
  return {{"capabilities", capabilities},
          {"serverInfo", {{"name", "langtool"}, {"version", "1.0"}}}};
}

json Server::Shutdown(const json& /*params*/) {
  shutdown_ = true;
  return nullptr;
}

void Server::Exit(const json& /*params*/) { exited_ = true; }

}  // namespace lsp

int ServeLanguageProtocol(std::istream& in, std::ostream& out) {
  lsp::Server server(out);
  std::string body;
  while (!server.Exited()) {
    uint64_t oversized = 0;
    const FrameStatus status = ReadFrame(in, body, oversized);
    if (status == FrameStatus::End) break;
    try {
      // An oversized body is refused as soon as its header is read: the client may be
      // waiting for the answer before it sends the rest.
      server.Receive(status, body);
      if (status == FrameStatus::TooLarge && !SkipBody(in, oversized)) break;
      // Changes that arrived together are re-checked once the input holds no newer one.
      if (server.Behind() && in.rdbuf()->in_avail() <= 0) server.CatchUp();
    } catch (const std::exception&) {
      // Out of memory or a stream that cannot be written: nothing can be answered.
      return 1;
    }
  }
  return server.Exited() ? server.ExitStatus() : 1;
}

}  // namespace langtool
