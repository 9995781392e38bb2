// Not part of the tool's interface: what the sources of the language server share, the
// server itself with its table of methods, and the readers and writers of messages.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Langtool.h"
#include "LspLimits.h"
#include "LspTransport.h"
#include "frontend/Document.h"

namespace langtool::lsp {

using json = nlohmann::json;

// JSON-RPC and protocol error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestFailed = -32803;

// The largest line or character a position may give: the protocol's `uinteger`.
constexpr int64_t kMaxPosition = 2147483647;

// Thrown by a handler: a request is answered with it, a notification is dropped.
struct RpcError {
  int code;
  std::string message;
};

struct OpenDocument {
  DocumentText text;
  int64_t version = 0;
  Analysis analysis;
  CodeSelection selection;  // the settings check would apply to the file, as it opened
  // The "fix all" action (LspEdits.cpp; null: none) and the text it was made of: clients
  // ask for actions at every move of the cursor, and it costs checks of the whole text.
  std::string fixAllOf;
  json fixAll;
  // What the changes since the last re-check ask of the analysis; empty: it is current.
  PendingChecks pending;
};

// ---- reading parameters (each throws RpcError with kInvalidParams) ----

const json& Member(const json& object, const char* key);
std::string TextMember(const json& object, const char* key);
int64_t IntegerMember(const json& object, const char* key);
EditorPosition PositionMember(const json& object, const char* key);
std::string UriOf(const json& params);

// ---- writing results ----

json PositionJson(EditorPosition position);
json RangeJson(const DocumentText& text, int32_t row, int32_t pos, int32_t length);
// The same through a finder, for a series of ranges: those in order of place cost one walk
// over each row, however many of them a row holds.
json RangeJson(PositionFinder& finder, int32_t row, int32_t pos, int32_t length);
// A diagnostic as the protocol sends it (LspDocuments.cpp, next to its publication).
json DiagnosticJson(const DocumentText& text, const Diagnostic& diagnostic);
json DiagnosticJson(PositionFinder& finder, const Diagnostic& diagnostic);
// `text` as inline code of a Markdown text or a message.
std::string Code(const std::string& text);
// A function's declaration as `name(parameters) -> type`.
std::string Signature(const Declaration& function);
// Whether an operator lexeme only separates (`;`, `?`, `(`, ...) and computes nothing.
bool IsSeparator(const std::string& spelling);
// The semantic token legend announced, whose indexes are the values the tokens send
// (LspSymbols.cpp).
json SemanticTokensLegend();

class Server {
 public:
  explicit Server(std::ostream& out, DocumentLimits limits = {}) : out_(out), limits_(limits) {}

  void Receive(FrameStatus status, const std::string& body);
  // Re-checks and publishes the documents changed since their last re-check. The loop
  // calls it when no more input waits; any message but a change does first, so that a
  // series of changes that arrive together is re-checked once, after the newest.
  void CatchUp();
  [[nodiscard]] bool Behind() const { return !behind_.empty(); }

  [[nodiscard]] bool Exited() const { return exited_; }
  [[nodiscard]] int ExitStatus() const { return shutdown_ ? 0 : 1; }

 private:
  using RequestHandler = json (Server::*)(const json& params);
  using NotificationHandler = void (Server::*)(const json& params);

  // When in the life cycle a method is served.
  enum class When {
    Running,  // between initialize and shutdown
    Always,   // the life cycle's own methods, which check the state themselves
  };

  // A method the server serves. Dispatch finds its row by name and kind, and `initialize`
  // announces what the rows hold, so a method is served and announced by its row alone.
  struct Method {
    const char* name;
    std::variant<RequestHandler, NotificationHandler> handler;  // and so its kind
    const char* capability = nullptr;  // a JSON pointer into the capabilities; null: none
    json announced = nullptr;          // the value announced there
    When when = When::Running;
  };
  // Each method once per kind.
  static const std::vector<Method>& Methods();
  // The row of `method` of that kind, or null.
  static const Method* Find(const std::string& method, bool request);

  void Send(const json& message);
  void Fail(const json& id, int code, const std::string& message);
  void Request(const json& id, const std::string& method, const json& params);
  void Notification(const std::string& method, const json& params);

  // ---- life cycle (LspServer.cpp) ----
  json Initialize(const json& params);
  json Shutdown(const json& params);
  void Exit(const json& params);

  // ---- documents (LspDocuments.cpp) ----
  void Publish(const std::string& uri);
  void Reanalyse(const std::string& uri);
  void Open(const json& params);
  void Change(const json& params);
  void Save(const json& params);
  void Close(const json& params);
  // Tells the client, as an error message to show, that `uri` is not served and why.
  void Refuse(const std::string& uri, const std::string& why);
  // The bytes of text of every open document.
  [[nodiscard]] size_t OpenTextBytes() const;
  // The open document of params.textDocument; throws RpcError when there is none.
  OpenDocument& Document(const json& params);
  // The document and the front-end place of params.position.
  std::pair<OpenDocument*, SourcePlace> At(const json& params);

  // ---- navigation (LspNavigation.cpp) ----
  json Hover(const json& params);
  // Every occurrence of the symbol at `place`, declarations included.
  std::vector<const Occurrence*> Related(const OpenDocument& document, SourcePlace place);
  json Definition(const json& params);
  json References(const json& params);
  json Highlight(const json& params);

  // ---- symbols and semantic tokens (LspSymbols.cpp) ----
  json Symbols(const json& params);
  json SemanticTokens(const json& params);

  // ---- completion, rename and quick fixes (LspEdits.cpp) ----
  json Completion(const json& params);
  json Rename(const json& params);
  json CodeActions(const json& params);

  // ---- formatting (LspFormatting.cpp) ----
  json Formatting(const json& params);
  json RangeFormatting(const json& params);

  std::ostream& out_;
  DocumentLimits limits_;
  std::map<std::string, OpenDocument> documents_;
  std::set<std::string> behind_;  // the documents with changes not yet re-checked
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};

}  // namespace langtool::lsp
