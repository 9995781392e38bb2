// The language server's message loop, its life cycle and the editor features, all served
// from the analysis of the open documents (frontend/Document.h).
#include "LspServer.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "Langtool.h"
#include "LspTransport.h"
#include "frontend/Document.h"
#include "frontend/Text.h"

namespace langtool {

namespace {

using json = nlohmann::json;

// JSON-RPC and protocol error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestFailed = -32803;

struct RpcError {
  int code;
  std::string message;
};

// The semantic token legend; the indexes are the values sent.
enum TokenType {
  kKeyword,
  kVariable,
  kEnumMember,
  kFunction,
  kNumber,
  kString,
  kOperator,
  kComment,
  kType,
  kPunctuation
};
const char* const kTokenTypes[] = {"keyword", "variable", "enumMember", "function", "number",
                                   "string",  "operator", "comment",    "type",     "punctuation"};
constexpr int kDeclarationModifier = 1;
constexpr int kReadonlyModifier = 2;
const char* const kTokenModifiers[] = {"declaration", "readonly"};

json SemanticTokensLegend() {
  json legend = {{"tokenTypes", json::array()}, {"tokenModifiers", json::array()}};
  for (const char* type : kTokenTypes) legend["tokenTypes"].push_back(type);
  for (const char* modifier : kTokenModifiers) legend["tokenModifiers"].push_back(modifier);
  return legend;
}

const char* const kSectionHeaders[] = {"[variables]", "[constants]", "[functions]", "[statements]"};

struct OpenDocument {
  DocumentText text;
  int64_t version = 0;
  Analysis analysis;
};

// ---- reading parameters ----

const json& Member(const json& object, const char* key) {
  if (!object.is_object() || !object.contains(key))
    throw RpcError{kInvalidParams, std::string("missing parameter ") + key};
  return object.at(key);
}

std::string TextMember(const json& object, const char* key) {
  const json& value = Member(object, key);
  if (!value.is_string()) throw RpcError{kInvalidParams, std::string(key) + " is not a string"};
  return value.get<std::string>();
}

int64_t IntegerMember(const json& object, const char* key) {
  const json& value = Member(object, key);
  if (!value.is_number_integer() && !value.is_number_unsigned())
    throw RpcError{kInvalidParams, std::string(key) + " is not an integer"};
  if (value.is_number_unsigned() && value.get<uint64_t>() > uint64_t{INT64_MAX})
    throw RpcError{kInvalidParams, std::string(key) + " is out of range"};
  return value.get<int64_t>();
}

EditorPosition PositionMember(const json& object, const char* key) {
  const json& value = Member(object, key);
  EditorPosition position{IntegerMember(value, "line"), IntegerMember(value, "character")};
  if (position.line < 0 || position.character < 0)
    throw RpcError{kInvalidParams, std::string(key) + " is negative"};
  return position;
}

std::string UriOf(const json& params) { return TextMember(Member(params, "textDocument"), "uri"); }

// ---- writing results ----

json PositionJson(EditorPosition position) {
  return {{"line", position.line}, {"character", position.character}};
}

json RangeJson(const DocumentText& text, int32_t row, int32_t pos, int32_t length) {
  return {{"start", PositionJson(text.PositionOf(row, pos))},
          {"end", PositionJson(text.PositionOf(row, pos + length))}};
}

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

json DiagnosticJson(const DocumentText& text, const Diagnostic& diagnostic) {
  // The front end gives a place, not an extent: the range covers the character there.
  const int32_t length = diagnostic.pos <= static_cast<int32_t>(CharacterCount(
                                               text.Line(static_cast<size_t>(diagnostic.row - 1))))
                             ? 1
                             : 0;
  return {{"range", RangeJson(text, diagnostic.row, diagnostic.pos, length)},
          {"severity", Severity(diagnostic.level)},
          {"code", diagnostic.code},
          {"source", "langtool"},
          {"message", DiagnosticText(diagnostic)}};
}

bool SameSymbol(const Occurrence& a, const Occurrence& b) {
  if (a.name != b.name) return false;
  if (a.kind == NameKind::Alias || b.kind == NameKind::Alias)
    return a.kind == b.kind && a.variable == b.variable;
  return (a.kind == NameKind::Function) == (b.kind == NameKind::Function);
}

std::string Code(const std::string& text) { return "`" + Printable(text) + "`"; }

std::string Signature(const Declaration& function) {
  return Printable(function.name) + "(" + Printable(function.parameters) + ") -> " +
         Printable(function.type);
}

std::string FunctionHover(const Analysis& analysis, const std::string& name) {
  std::string out = "function " + Code(name);
  bool any = false;
  for (const Declaration& declaration : analysis.declarations) {
    if (declaration.kind != NameKind::Function || declaration.name != name) continue;
    out += "\n\n- `" + Signature(declaration) + "`, identifier " + Code(declaration.id);
    if (!declaration.description.empty()) out += ", description " + Code(declaration.description);
    any = true;
  }
  return any ? out : "no function " + Code(name) + " is declared";
}

std::string NameHover(const Analysis& analysis, const Occurrence& occurrence) {
  if (occurrence.kind == NameKind::Function) return FunctionHover(analysis, occurrence.name);
  for (const Declaration& declaration : analysis.declarations) {
    if (declaration.kind != occurrence.kind || declaration.name != occurrence.name) continue;
    switch (declaration.kind) {
      case NameKind::Variable:
        return "variable " + Code(declaration.name) + ": " + declaration.type + "\n\nidentifier " +
               Code(declaration.id) + "\n\nvalue description " +
               (declaration.description.empty() ? std::string("(none)")
                                                : Code(declaration.description));
      case NameKind::Constant:
        return "constant " + Code(declaration.name) + ": " + declaration.type + " = " +
               Code(declaration.description);
      case NameKind::Alias:
        if (declaration.variable != occurrence.variable) continue;
        return "alias " + Code(declaration.name) + " of " + Code(declaration.variable) +
               ": value " + Code(declaration.value);
      case NameKind::Function:
        break;
    }
  }
  return "";
}

std::string LiteralHover(const std::string& literal) {
  using LanugageV4::CCommonMethod;
  using LanugageV4::DataType;
  const DataType narrowest = CCommonMethod::dataRangeToType(literal);
  DataType type = DataType::Unknow;
  const std::unique_ptr<LanugageV4::CBasicData> value(
      CCommonMethod::ConvertToConstValue(literal, &type));
  std::string out = "literal " + Code(literal) + "\n\nnarrowest type " +
                    CCommonMethod::dataTypeToString(narrowest) +
                    "\n\nconverted: " + CCommonMethod::dataTypeToString(type);
  if (value != nullptr && value->IsVaild()) out += " " + Code(value->ToString());
  return out;
}

// The part of a comment or header line from its first `mark` (`#`, `[`), trimmed, and
// the column where it starts: blanks, or the first line's byte-order mark, may stand
// before it.
struct Marked {
  int32_t pos = 1;
  std::string text;
};
Marked MarkedIn(const std::string& line, char mark) {
  const size_t first = std::min(line.find(mark), line.size());
  return {ColumnOf(line, first), Trimmed(std::string_view(line).substr(first))};
}

bool IsDeclared(const Analysis& analysis, const std::string& name) {
  return std::any_of(analysis.declarations.begin(), analysis.declarations.end(),
                     [&](const Declaration& declaration) { return declaration.name == name; });
}

bool IsSeparator(const std::string& spelling) {
  static const std::set<std::string> kSeparators = {";", ",", "?", ":", "@", "(", ")", "!"};
  return kSeparators.count(spelling) > 0;
}

class Server {
 public:
  explicit Server(std::ostream& out) : out_(out) {}

  void Receive(FrameStatus status, const std::string& body) {
    if (status == FrameStatus::TooLarge) {
      Fail(nullptr, kInvalidRequest, "message above 64 MiB skipped");
      return;
    }
    if (status == FrameStatus::BadHeader) {
      Fail(nullptr, kParseError, "header without a valid Content-Length");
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
    static const json kNoParams = nullptr;
    const json& params = message.contains("params") ? message["params"] : kNoParams;
    if (hasId)
      Request(id, method, params);
    else
      Notification(method, params);
  }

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

  static const std::vector<Method>& Methods() {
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
         json::object({{"codeActionKinds", {"quickfix"}}})},
    };
    return kMethods;
  }

  static const Method* Find(const std::string& method, bool request) {
    for (const Method& row : Methods())
      if (row.name == method && std::holds_alternative<RequestHandler>(row.handler) == request)
        return &row;
    return nullptr;
  }

  void Send(const json& message) {
    WriteFrame(out_, message.dump(-1, ' ', false, json::error_handler_t::replace));
  }
  void Fail(const json& id, int code, const std::string& message) {
    Send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
  }

  void Request(const json& id, const std::string& method, const json& params) {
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

  void Notification(const std::string& method, const json& params) {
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

  json Initialize(const json& params) {
    if (initialized_) throw RpcError{kInvalidRequest, "initialize was sent before"};
    if (!params.is_object()) throw RpcError{kInvalidParams, "initialize takes an object"};
    initialized_ = true;
    json capabilities = {{"positionEncoding", "utf-16"}};
    for (const Method& row : Methods())
      if (row.capability != nullptr)
        capabilities[json::json_pointer(row.capability)] = row.announced;
    return {{"capabilities", capabilities},
            {"serverInfo", {{"name", "langtool"}, {"version", "1.0"}}}};
  }

  json Shutdown(const json& /*params*/) {
    shutdown_ = true;
    return nullptr;
  }

  void Exit(const json& /*params*/) { exited_ = true; }

  // ---- documents ----

  void Publish(const std::string& uri) {
    json diagnostics = json::array();
    json params = {{"uri", uri}};
    if (auto it = documents_.find(uri); it != documents_.end()) {
      for (const Diagnostic& diagnostic : it->second.analysis.report.diagnostics)
        diagnostics.push_back(DiagnosticJson(it->second.text, diagnostic));
      params["version"] = it->second.version;
    }
    params["diagnostics"] = diagnostics;
    Send({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", params}});
  }

  void Reanalyse(const std::string& uri) {
    OpenDocument& document = documents_.at(uri);
    document.analysis = Analyse(document.text.Text());
    Publish(uri);
  }

  void Open(const json& params) {
    const json& item = Member(params, "textDocument");
    const std::string uri = TextMember(item, "uri");
    OpenDocument document;
    document.text = DocumentText(TextMember(item, "text"));
    document.version = IntegerMember(item, "version");
    documents_[uri] = std::move(document);
    Reanalyse(uri);
  }

  void Change(const json& params) {
    const std::string uri = UriOf(params);
    const auto it = documents_.find(uri);
    if (it == documents_.end()) return;  // never opened: nothing to change
    const json& changes = Member(params, "contentChanges");
    if (!changes.is_array()) throw RpcError{kInvalidParams, "contentChanges is not an array"};
    // All read before any is applied, so a malformed one leaves the document as it was.
    struct Edit {
      bool whole;
      EditorPosition start, end;
      std::string text;
    };
    std::vector<Edit> edits;
    for (const json& change : changes) {
      Edit edit{!change.contains("range"), {}, {}, TextMember(change, "text")};
      if (!edit.whole) {
        const json& range = Member(change, "range");
        edit.start = PositionMember(range, "start");
        edit.end = PositionMember(range, "end");
      }
      edits.push_back(std::move(edit));
    }
    OpenDocument& document = it->second;
    bool whole = false;
    for (const Edit& edit : edits) {
      if (edit.whole) {
        document.text = DocumentText(edit.text);
        whole = true;
        continue;
      }
      document.text.Replace(edit.start, edit.end, edit.text);
      // An edit inside one line re-checks that line alone when it is and stays a
      // statement; any other edit has the whole text checked again.
      const bool oneLine = edit.start.line == edit.end.line &&
                           edit.text.find_first_of("\r\n") == std::string::npos &&
                           static_cast<size_t>(edit.start.line) < document.text.LineCount();
      whole = whole || !oneLine ||
              !document.analysis.UpdateStatement(
                  static_cast<int32_t>(edit.start.line + 1),
                  document.text.LineAsRead(static_cast<size_t>(edit.start.line)));
    }
    const json& item = Member(params, "textDocument");
    if (item.contains("version") && item["version"].is_number_integer())
      document.version = item["version"].get<int64_t>();
    if (whole) document.analysis = Analyse(document.text.Text());
    Publish(uri);
  }

  void Save(const json& params) {
    const std::string uri = UriOf(params);
    const auto it = documents_.find(uri);
    if (it == documents_.end()) return;
    if (params.contains("text") && params["text"].is_string())
      it->second.text = DocumentText(params["text"].get<std::string>());
    Reanalyse(uri);
  }

  void Close(const json& params) {
    const std::string uri = UriOf(params);
    if (documents_.erase(uri) == 0) return;
    Publish(uri);  // no document left: its diagnostics are cleared
  }

  OpenDocument& Document(const json& params) {
    const auto it = documents_.find(UriOf(params));
    if (it == documents_.end()) throw RpcError{kRequestFailed, "the document is not open"};
    return it->second;
  }

  // The document and the front-end place of params.position.
  std::pair<OpenDocument*, SourcePlace> At(const json& params) {
    const EditorPosition position = PositionMember(params, "position");  // params first
    OpenDocument& document = Document(params);
    return {&document, document.text.PlaceOf(position)};
  }

  // ---- navigation ----

  json Hover(const json& params) {
    auto [document, place] = At(params);
    const Analysis& analysis = document->analysis;
    std::string text;
    int32_t pos = 0, length = 0;
    if (const Occurrence* occurrence = analysis.OccurrenceAt(place.row, place.pos)) {
      text = NameHover(analysis, *occurrence);
      pos = occurrence->pos;
      length = occurrence->length;
    } else if (const StatementToken* token = analysis.TokenAt(place.row, place.pos)) {
      pos = token->pos;
      length = token->length;
      const StatementToken* next = token + 1;
      const bool call = next != analysis.tokens.data() + analysis.tokens.size() &&
                        next->row == token->row && next->text == "(";
      switch (token->kind) {
        case StatementToken::Kind::Name:
          if (call) text = FunctionHover(analysis, token->text);
          break;
        case StatementToken::Kind::Literal:
        case StatementToken::Kind::String:
          text = LiteralHover(token->text);
          break;
        case StatementToken::Kind::Operator:
          text = (IsSeparator(token->text) ? "separator " : "operator ") + Code(token->text) +
                 ": priority " + std::to_string(token->priority);
          break;
      }
    }
    if (text.empty()) return nullptr;
    return {{"contents", {{"kind", "markdown"}, {"value", text}}},
            {"range", RangeJson(document->text, place.row, pos, length)}};
  }

  json Location(const std::string& uri, const OpenDocument& document, const Occurrence& at) {
    return {{"uri", uri}, {"range", RangeJson(document.text, at.row, at.pos, at.length)}};
  }

  // Every occurrence of the symbol at params.position, declarations included.
  std::vector<const Occurrence*> Related(const OpenDocument& document, SourcePlace place) {
    std::vector<const Occurrence*> out;
    const Occurrence* at = document.analysis.OccurrenceAt(place.row, place.pos);
    if (at == nullptr) return out;
    for (const Occurrence& occurrence : document.analysis.occurrences)
      if (SameSymbol(occurrence, *at)) out.push_back(&occurrence);
    return out;
  }

  json Definition(const json& params) {
    auto [document, place] = At(params);
    const std::string uri = UriOf(params);
    json locations = json::array();
    const Occurrence* at = document->analysis.OccurrenceAt(place.row, place.pos);
    const StatementToken* token = document->analysis.TokenAt(place.row, place.pos);
    for (const Occurrence& occurrence : document->analysis.occurrences) {
      if (!occurrence.declaration) continue;
      // An unbound call still leads to the overloads of its name.
      const bool match = at != nullptr
                             ? SameSymbol(occurrence, *at)
                             : token != nullptr && token->kind == StatementToken::Kind::Name &&
                                   occurrence.kind == NameKind::Function &&
                                   occurrence.name == token->text;
      if (match) locations.push_back(Location(uri, *document, occurrence));
    }
    if (locations.empty()) return nullptr;
    return locations.size() == 1 ? locations[0] : locations;
  }

  json References(const json& params) {
    auto [document, place] = At(params);
    const std::string uri = UriOf(params);
    bool declarations = true;
    if (params.contains("context") && params["context"].is_object() &&
        params["context"].contains("includeDeclaration"))
      declarations = params["context"]["includeDeclaration"].get<bool>();
    json locations = json::array();
    for (const Occurrence* occurrence : Related(*document, place))
      if (declarations || !occurrence->declaration)
        locations.push_back(Location(uri, *document, *occurrence));
    return locations;
  }

  json Highlight(const json& params) {
    auto [document, place] = At(params);
    json highlights = json::array();
    for (const Occurrence* occurrence : Related(*document, place))
      highlights.push_back({{"range", RangeJson(document->text, occurrence->row, occurrence->pos,
                                                occurrence->length)},
                            {"kind", occurrence->declaration ? 1 : 2}});
    return highlights;
  }

  json Symbols(const json& params) {
    const OpenDocument& document = Document(params);
    const Analysis& analysis = document.analysis;
    json tables = json::array();
    for (size_t h = 0; h < analysis.headers.size(); ++h) {
      const SectionHeader& header = analysis.headers[h];
      if (header.section != Section::Variables && header.section != Section::Constants &&
          header.section != Section::Functions)
        continue;
      const int32_t last = h + 1 < analysis.headers.size()
                               ? analysis.headers[h + 1].row - 1
                               : static_cast<int32_t>(document.text.LineCount());
      json children = json::array();
      for (const Declaration& declaration : analysis.declarations) {
        if (declaration.kind == NameKind::Alias || declaration.row <= header.row ||
            declaration.row > last)
          continue;
        std::string detail = declaration.type;
        int kind = 13;
        if (declaration.kind == NameKind::Constant) {
          kind = 14;
          detail += " = " + declaration.description;
        } else if (declaration.kind == NameKind::Function) {
          kind = 12;
          detail = Signature(declaration);
        }
        const auto length = static_cast<int32_t>(CharacterCount(declaration.name));
        const std::string line = document.text.Line(static_cast<size_t>(declaration.row - 1));
        children.push_back({{"name", declaration.name},
                            {"detail", detail},
                            {"kind", kind},
                            {"range", RangeJson(document.text, declaration.row, 1,
                                                static_cast<int32_t>(CharacterCount(line)))},
                            {"selectionRange",
                             RangeJson(document.text, declaration.row, declaration.pos, length)}});
      }
      const Marked title = MarkedIn(document.text.Line(static_cast<size_t>(header.row - 1)), '[');
      const std::string lastLine = document.text.Line(static_cast<size_t>(last - 1));
      json range = {{"start", PositionJson(document.text.PositionOf(header.row, 1))},
                    {"end", PositionJson(document.text.PositionOf(
                                last, static_cast<int32_t>(CharacterCount(lastLine)) + 1))}};
      tables.push_back(
          {{"name", title.text},
           {"kind", 3},
           {"range", range},
           {"selectionRange", RangeJson(document.text, header.row, title.pos,
                                        static_cast<int32_t>(CharacterCount(title.text)))},
           {"children", children}});
    }
    return tables;
  }

  // ---- completion ----

  json Completion(const json& params) {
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
        items.push_back(
            {{"label", header},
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

  // The variable that the text before the cursor compares or assigns: `alarm = o|` and
  // `alarm == |` name alarm.
  static std::string ComparedVariable(const Analysis& analysis, SourcePlace place) {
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

  // ---- rename ----

  json Rename(const json& params) {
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
    for (const Occurrence* occurrence : Related(*document, place))
      edits.push_back({{"range", RangeJson(document->text, occurrence->row, occurrence->pos,
                                           occurrence->length)},
                       {"newText", newName}});
    return {{"changes", {{UriOf(params), edits}}}};
  }

  // ---- semantic tokens ----

  json SemanticTokens(const json& params) {
    const OpenDocument& document = Document(params);
    const Analysis& analysis = document.analysis;
    struct Token {
      int32_t row, pos, length;
      int type, modifiers;
    };
    std::vector<Token> tokens;
    for (int32_t row : analysis.commentRows) {
      const Marked comment = MarkedIn(document.text.Line(static_cast<size_t>(row - 1)), '#');
      tokens.push_back(
          {row, comment.pos, static_cast<int32_t>(CharacterCount(comment.text)), kComment, 0});
    }
    for (const SectionHeader& header : analysis.headers) {
      const Marked title = MarkedIn(document.text.Line(static_cast<size_t>(header.row - 1)), '[');
      tokens.push_back(
          {header.row, title.pos, static_cast<int32_t>(CharacterCount(title.text)), kKeyword, 0});
    }
    auto nameType = [](const Occurrence& occurrence, int& modifiers) {
      modifiers = occurrence.declaration ? kDeclarationModifier : 0;
      switch (occurrence.kind) {
        case NameKind::Constant:
          modifiers |= kReadonlyModifier;
          return kVariable;
        case NameKind::Function:
          return kFunction;
        case NameKind::Alias:
          return kEnumMember;
        default:
          return kVariable;
      }
    };
    for (const Occurrence& occurrence : analysis.occurrences) {
      int modifiers = 0;
      const int type = nameType(occurrence, modifiers);
      tokens.push_back({occurrence.row, occurrence.pos, occurrence.length, type, modifiers});
    }
    for (const TableRow& row : analysis.tableRows) {
      std::vector<size_t> typeCells;
      if (row.section == Section::Variables) typeCells = {2};
      if (row.section == Section::Constants) typeCells = {1};
      if (row.section == Section::Functions) typeCells = {2, 3};
      for (size_t index : typeCells)
        if (index < row.cells.size() && !row.cells[index].text.empty())
          tokens.push_back({row.row, row.cells[index].pos,
                            static_cast<int32_t>(CharacterCount(row.cells[index].text)), kType, 0});
    }
    for (const StatementToken& token : analysis.tokens) {
      if (token.kind == StatementToken::Kind::Name) continue;  // the occurrences hold them
      int type = kNumber;
      if (token.kind == StatementToken::Kind::String) type = kString;
      if (token.kind == StatementToken::Kind::Operator)
        type = IsSeparator(token.text) ? kPunctuation : kOperator;
      tokens.push_back({token.row, token.pos, token.length, type, 0});
    }
    std::sort(tokens.begin(), tokens.end(), [](const Token& a, const Token& b) {
      return a.row != b.row ? a.row < b.row : a.pos < b.pos;
    });
    json data = json::array();
    EditorPosition previous;
    int32_t lastRow = 0, lastEnd = 0;
    for (const Token& token : tokens) {
      if (token.length <= 0) continue;
      if (token.row == lastRow && token.pos < lastEnd) continue;  // tokens may not overlap
      const EditorPosition start = document.text.PositionOf(token.row, token.pos);
      const EditorPosition end = document.text.PositionOf(token.row, token.pos + token.length);
      const int64_t deltaLine = start.line - previous.line;
      data.push_back(deltaLine);
      data.push_back(deltaLine == 0 ? start.character - previous.character : start.character);
      data.push_back(end.character - start.character);
      data.push_back(token.type);
      data.push_back(token.modifiers);
      previous = start;
      lastRow = token.row;
      lastEnd = token.pos + token.length;
    }
    return {{"data", data}};
  }

  // ---- quick fixes ----

  json CodeActions(const json& params) {
    OpenDocument& document = Document(params);
    const json& range = Member(params, "range");
    const int64_t first = PositionMember(range, "start").line + 1;
    const int64_t last = PositionMember(range, "end").line + 1;
    const std::string uri = UriOf(params);
    json actions = json::array();
    for (const Diagnostic& diagnostic : document.analysis.report.diagnostics) {
      if (diagnostic.row < first || diagnostic.row > last) continue;
      json edit;
      std::string title;
      if (diagnostic.code == LanugageV4::ErrorCode::kUndeclaredIdentifier) {
        // The fix is the name the message suggests, so that it and `check` never differ.
        // The message cuts long names: the token gives the whole name's extent, and a cut
        // suggestion names no declaration, so none is offered.
        const auto suggested = diagnostic.keywords.find("did you mean");
        const StatementToken* token = document.analysis.TokenAt(diagnostic.row, diagnostic.pos);
        if (suggested == diagnostic.keywords.end() || token == nullptr ||
            token->pos != diagnostic.pos || !IsDeclared(document.analysis, suggested->second))
          continue;
        title = "Replace " + Code(token->text) + " by " + Code(suggested->second);
        edit = {{"range", RangeJson(document.text, token->row, token->pos, token->length)},
                {"newText", suggested->second}};
      } else if (diagnostic.code == LanugageV4::ErrorCode::kTerminatorExpected) {
        const std::string line = document.text.Line(static_cast<size_t>(diagnostic.row - 1));
        const auto end = static_cast<int32_t>(CharacterCount(line)) + 1;
        const bool blank = !line.empty() && (line.back() == ' ' || line.back() == '\t');
        title = "Add the missing `!`";
        edit = {{"range", RangeJson(document.text, diagnostic.row, end, 0)},
                {"newText", blank ? "!" : " !"}};
      } else {
        continue;
      }
      actions.push_back({{"title", title},
                         {"kind", "quickfix"},
                         {"isPreferred", true},
                         {"diagnostics", {DiagnosticJson(document.text, diagnostic)}},
                         {"edit", {{"changes", {{uri, {edit}}}}}}});
    }
    return actions;
  }

  std::ostream& out_;
  std::map<std::string, OpenDocument> documents_;
  bool initialized_ = false;
  bool shutdown_ = false;
  bool exited_ = false;
};

}  // namespace

int ServeLanguageProtocol(std::istream& in, std::ostream& out) {
  Server server(out);
  std::string body;
  while (!server.Exited()) {
    const FrameStatus status = ReadFrame(in, body);
    if (status == FrameStatus::End) break;
    try {
      server.Receive(status, body);
    } catch (const std::exception& error) {
      // Out of memory or a stream that cannot be written: nothing can be answered.
      return 1;
    }
  }
  return server.Exited() ? server.ExitStatus() : 1;
}

}  // namespace langtool
