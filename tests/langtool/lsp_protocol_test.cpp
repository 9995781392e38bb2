// `langtool lsp` as a process, frame by frame: the framing, the life cycle and the
// answers to malformed or misplaced messages, then the diagnostics of open documents
// against `check` of the same text, with positions in UTF-16 units.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp_frames.h"
#include "run_tool.h"

namespace {

using json = nlohmann::json;
using langtool_test::Frame;
using langtool_test::Frames;
using langtool_test::kInitialize;
using langtool_test::kShutdownExit;
using langtool_test::Notification;
using langtool_test::Request;
using langtool_test::RunTool;

// One word per frame: "ID:ok" for a result, "ID:CODE" for an error, the method's name for
// a notification.
std::string Summary(const std::vector<json>& frames) {
  // The method is looked for first, so a frame that carries one is never read as an answer. The id
  // goes through dump(), which keeps its JSON form: 3 gives "3:ok", a null id gives "null:-32700",
  // and a string id keeps its quotes and escapes.
  std::string out;
  for (const json& frame : frames) {
    if (!out.empty()) out += " ";
    if (frame.contains("method"))
      out += frame["method"].get<std::string>();
    else
      out += frame["id"].dump() + ":" +
             (frame.contains("error") ? std::to_string(frame["error"]["code"].get<int>()) : "ok");
  }
  return out;
}

// Doubles as a probe for whether the server holds a document: for a uri that is not open, the
// tests expect error -32803 instead of a result.
json Hover(int id, const std::string& uri) {
  return Request(id, "textDocument/hover",
                 {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 0}, {"character", 0}}}});
}

// A request of an unknown method whose parameters are a list of `count` zeros.
std::string ManyValues(int id, size_t count) {
  // The first zero is part of this prefix and the loop adds the rest, so a count of 3 gives
  // [0,0,0] and a count of 0 still gives one zero. The message has some further values around the
  // list, which is why the tests stay 100 below the limit for the served case.
  std::string body =
      "{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) + ",\"method\":\"x\",\"params\":[0";
  for (size_t i = 1; i < count; ++i) body += ",0";
  return body + "]}";
}

// One run of the server: the raw bytes for its standard input, the answers in order, and the exit
// status. An empty expected string means that no frame at all may come back.
struct FramedCase {
  const char* name;
  std::string input;
  const char* expected;  // Summary of the answers
  int status;
};

// In the expected strings, id 1 is the answer to kInitialize and id 99 the one to the shutdown in
// kShutdownExit. A final 99:ok after a bad message therefore shows that the server went on
// reading. The status is 0 only where a served shutdown comes before exit; an exit without it, or
// the end of input, gives 1.
TEST(LspProtocol, AnswersEveryFrameAsTheProtocolSays) {
  // A valid request without a header, for the two cases that put a wrong Content-Length before it.
  // With 10, the first ten bytes are no complete JSON and the rest of the body runs into the next
  // header, yet shutdown must still be answered. With 1000, the input ends before the body is
  // full, so nothing is answered. Id 5 appears in neither expectation.
  const std::string body = Request(5, "shutdown").dump();
  // The limits are tried on both sides. The message object is itself one level, so 63 brackets in
  // params make a depth of 64, which is served, and 64 brackets make 65, which is refused. The
  // list of 2^20 + 1 zeros is over the limit on values by itself, and the body of blanks is one
  // byte over 64 MiB. A refusal carries the id only if the id could be read before the limit was
  // hit, otherwise null.
  const std::vector<FramedCase> cases = {
      {"orderly life cycle", kInitialize + Frame(Notification("initialized")) + kShutdownExit,
       "1:ok 99:ok", 0},
      {"exit without shutdown", kInitialize + Frame(Notification("exit")), "1:ok", 1},
      {"input closed without exit", kInitialize, "1:ok", 1},
      {"nothing after exit is read", kInitialize + kShutdownExit + Frame(Request(7, "shutdown")),
       "1:ok 99:ok", 0},
      {"malformed JSON, then a request",
       kInitialize + Frame(std::string("{\"jsonrpc\":")) + kShutdownExit, "1:ok null:-32700 99:ok",
       0},
      {"a batch is not a request", kInitialize + Frame(std::string("[]")) + kShutdownExit,
       "1:ok null:-32600 99:ok", 0},
      {"not JSON-RPC 2.0",
       kInitialize + Frame(json{{"id", 3}, {"method", "shutdown"}}) + kShutdownExit,
       "1:ok null:-32600 99:ok", 0},
      {"id without method",
       kInitialize + Frame(json{{"jsonrpc", "2.0"}, {"id", 3}}) + kShutdownExit,
       "1:ok 3:-32600 99:ok", 0},
      {"an object is no id",
       kInitialize + Frame(json{{"jsonrpc", "2.0"}, {"id", json::object()}, {"method", "x"}}) +
           kShutdownExit,
       "1:ok null:-32600 99:ok", 0},
      {"neither method nor id",
       kInitialize + Frame(json{{"jsonrpc", "2.0"}, {"params", 1}}) + kShutdownExit,
       "1:ok null:-32600 99:ok", 0},
      {"a client's response is taken silently",
       kInitialize + Frame(json{{"jsonrpc", "2.0"}, {"id", 4}, {"result", nullptr}}) +
           kShutdownExit,
       "1:ok 99:ok", 0},
      {"unknown request and unknown notification",
       kInitialize + Frame(Request(3, "workspace/nothing")) + Frame(Notification("$/nothing")) +
           kShutdownExit,
       "1:ok 3:-32601 99:ok", 0},
      {"a notification's method sent as a request is unknown",
       kInitialize + Frame(Request(3, "exit")) + Frame(Request(4, "textDocument/didClose")) +
           kShutdownExit,
       "1:ok 3:-32601 4:-32601 99:ok", 0},
      {"a request's method sent as a notification is not served",
       kInitialize + Frame(Notification("shutdown")) + Frame(Notification("initialize")) +
           Frame(Request(3, "workspace/nothing")) + kShutdownExit,
       "1:ok 3:-32601 99:ok", 0},
      {"an unknown request before initialize and after shutdown",
       Frame(Request(2, "workspace/nothing")) + kInitialize + Frame(Request(3, "shutdown")) +
           Frame(Request(4, "workspace/nothing")) + Frame(Notification("exit")),
       "2:-32002 1:ok 3:ok 4:-32600", 0},
      {"exit before initialize", Frame(Notification("exit")) + kInitialize, "", 1},
      {"wrong params",
       kInitialize +
           Frame(Request(3, "textDocument/hover", {{"textDocument", {{"uri", "file:///a"}}}})) +
           Frame(Request(
               4, "textDocument/hover",
               {{"textDocument", {{"uri", 7}}}, {"position", {{"line", 0}, {"character", 0}}}})) +
           Frame(Request(5, "textDocument/hover", json::array())) +
           Frame(Request(6, "initialize", json::array())) + kShutdownExit,
       "1:ok 3:-32602 4:-32602 5:-32602 6:-32600 99:ok", 0},
      {"params of initialize", Frame(Request(1, "initialize", json::array())) + kInitialize,
       "1:-32602 1:ok", 1},
      {"requests before initialize",
       Frame(Request(2, "textDocument/hover")) + Frame(Request(3, "shutdown")) + kInitialize +
           kShutdownExit,
       "2:-32002 3:-32002 1:ok 99:ok", 0},
      {"initialize twice", kInitialize + kInitialize + kShutdownExit, "1:ok 1:-32600 99:ok", 0},
      {"requests after shutdown",
       kInitialize + Frame(Request(2, "shutdown")) + Frame(Request(3, "textDocument/hover")) +
           Frame(Notification("exit")),
       "1:ok 2:ok 3:-32600", 0},
      {"a document opened before initialize is not kept",
       Frame(Notification(
           "textDocument/didOpen",
           {{"textDocument", {{"uri", "file:///a"}, {"version", 1}, {"text", "[variables]\n"}}}})) +
           kInitialize + Frame(Hover(2, "file:///a")) + kShutdownExit,
       "1:ok 2:-32803 99:ok", 0},
      {"notifications for documents never opened",
       kInitialize +
           Frame(Notification("textDocument/didChange",
                              {{"textDocument", {{"uri", "file:///b"}, {"version", 2}}},
                               {"contentChanges", {{{"text", "x"}}}}})) +
           Frame(Notification("textDocument/didSave", {{"textDocument", {{"uri", "file:///b"}}}})) +
           Frame(
               Notification("textDocument/didClose", {{"textDocument", {{"uri", "file:///b"}}}})) +
           Frame(Notification("textDocument/didOpen", {{"textDocument", 3}})) +
           Frame(Hover(2, "file:///b")) + kShutdownExit,
       "1:ok 2:-32803 99:ok", 0},
      {"Content-Length shorter than the body",
       kInitialize + "Content-Length: 10\r\n\r\n" + body + kShutdownExit, "1:ok null:-32700 99:ok",
       0},
      {"Content-Length longer than what is left",
       kInitialize + "Content-Length: 1000\r\n\r\n" + body, "1:ok", 1},
      {"a header without its body", kInitialize + "Content-Length: 20\r\n\r\n", "1:ok", 1},
      {"a header block without Content-Length",
       kInitialize + "Content-Type: application/json\r\n\r\n" + kShutdownExit,
       "1:ok null:-32700 99:ok", 0},
      {"a Content-Length without a value",
       kInitialize + "Content-Length:\r\n\r\n" + Frame(Request(2, "workspace/nothing")) +
           "Content-Length: \t\r\n\r\n" + kShutdownExit,
       "1:ok null:-32700 2:-32601 null:-32700 99:ok", 0},
      {"a Content-Length that is no number",
       kInitialize + "Content-Length: 1x\r\n\r\n" + kShutdownExit, "1:ok null:-32700 99:ok", 0},
      {"a header cut by the end of input", kInitialize + "Content-Len", "1:ok", 1},
      // Refused before they are parsed, with the id where it comes before the depth.
      {"values nested a million deep",
       kInitialize +
           Frame("{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"textDocument/hover\",\"params\":" +
                 std::string(1000000, '[') + std::string(1000000, ']') + "}") +
           Frame("{\"jsonrpc\":\"2.0\",\"method\":\"x\",\"id\":" + std::string(1000000, '[') +
                 std::string(1000000, ']') + "}") +
           Frame(std::string(1000000, '[')) + kShutdownExit,
       "1:ok 2:-32600 null:-32600 null:-32600 99:ok", 0},
      {"values nested 64 deep are served, 65 deep refused",
       kInitialize +
           Frame("{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"x\",\"params\":" +
                 std::string(63, '[') + std::string(63, ']') + "}") +
           Frame("{\"jsonrpc\":\"2.0\",\"id\":\"a,}\\\"\",\"method\":\"x\",\"params\":" +
                 std::string(64, '[') + std::string(64, ']') + "}") +
           kShutdownExit,
       "1:ok 2:-32601 \"a,}\\\"\":-32600 99:ok", 0},
      {"2^20 values are refused, fewer served",
       kInitialize + Frame(ManyValues(2, (size_t{1} << 20) - 100)) +
           Frame(ManyValues(3, (size_t{1} << 20) + 1)) + kShutdownExit,
       "1:ok 2:-32601 3:-32600 99:ok", 0},
      {"a message above 64 MiB is skipped",
       kInitialize + Frame(std::string((size_t{64} << 20) + 1, ' ')) + kShutdownExit,
       "1:ok null:-32600 99:ok", 0},
  };
  for (const FramedCase& c : cases) {
    // A new process for each case, so that no document, life cycle state or exit status carries
    // over from the one before.
    const langtool_test::Outcome outcome = RunTool({"lsp"}, c.input);
    // Expectations that do not stop the test: the cases after a failed one still run, and the name
    // tells which one failed.
    EXPECT_EQ(Summary(Frames(outcome.out)), c.expected) << c.name;
    EXPECT_EQ(outcome.status, c.status) << c.name;
  }
}

TEST(LspProtocol, AnnouncesTheCapabilitiesItServes) {
  const std::vector<json> frames = Frames(RunTool({"lsp"}, kInitialize + kShutdownExit).out);
  // Stops here if an answer is lacking, since the next line reads the first frame by index.
  ASSERT_EQ(frames.size(), 2u);
  const json& capabilities = frames[0]["result"]["capabilities"];
  std::vector<std::string> keys;
  // A json object hands out its keys in sorted order, so the list below has to be alphabetical. It
  // is compared as a whole: a capability added to the server fails here until it is listed, and
  // then also needs a row in ServedCapabilities.
  for (const auto& item : capabilities.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "codeActionProvider", "completionProvider", "definitionProvider",
                      "documentFormattingProvider", "documentHighlightProvider",
                      "documentRangeFormattingProvider", "documentSymbolProvider", "hoverProvider",
                      "positionEncoding", "referencesProvider", "renameProvider",
                      "semanticTokensProvider", "textDocumentSync"}));
  EXPECT_EQ(capabilities["textDocumentSync"]["change"], 2);  // incremental
  // The columns that the diagnostics tests below expect are counted in this unit.
  EXPECT_EQ(capabilities["positionEncoding"], "utf-16");
}

// Each capability the server may announce, with the method that the protocol ties to it
// and parameters that it serves on kServed. A request is served when it is answered with
// a result, a notification when it publishes the document's diagnostics again.
struct Served {
  const char* capability;  // a JSON pointer into the capabilities
  const char* method;      // null: a fact of the server, no method of its own
  // Selects how the message is framed and which answer is expected: a notification has no id and
  // so no result to wait for.
  bool notification;
  // Sent as they are. Null in the row that has no method, where nothing is sent.
  json params;
};

const char kServed[] = "[variables]\nspeed\tv_speed\tint32\t\n[statements]\nspeed = 1 !\n";

// Builds the parameters from a few shared shapes, each copied before it is extended, so that a
// change to one row's parameters leaves the others alone. A capability may have several rows, as
// openClose has for didOpen and didClose, and each of them is tried.
std::vector<Served> ServedCapabilities() {
  const json document = {{"uri", "file:///served.rules"}};
  const json whole = {{"textDocument", document}};
  // The first character of the statement "speed = 1 !", so the requests about a name land on a
  // variable that is declared in the same text.
  const json at = {{"textDocument", document}, {"position", {{"line", 3}, {"character", 0}}}};
  json renamed = at;
  renamed["newName"] = "velocity";
  json opened = whole;
  // The test has already opened the document as version 1, so this is a second didOpen for the
  // same uri, with a higher version.
  opened["textDocument"]["version"] = 2;
  opened["textDocument"]["text"] = kServed;
  // A change without a range replaces the whole text. The document entry is copied from the
  // didOpen parameters for its uri and version.
  json changed = {{"textDocument", opened["textDocument"]},
                  {"contentChanges", {{{"text", "[statements]\n"}}}}};
  // The copied entry still holds the full text, which belongs to didOpen and not to the identifier
  // of a changed document.
  changed["textDocument"].erase("text");
  json lines = whole;
  lines["range"] = {{"start", {{"line", 0}, {"character", 0}}},
                    {"end", {{"line", 4}, {"character", 0}}}};
  // The context is for codeAction; rangeFormatting is sent the same object.
  lines["context"] = {{"diagnostics", json::array()}};
  return {
      {"/positionEncoding", nullptr, false, nullptr},
      {"/textDocumentSync/openClose", "textDocument/didOpen", true, opened},
      {"/textDocumentSync/openClose", "textDocument/didClose", true, whole},
      {"/textDocumentSync/change", "textDocument/didChange", true, changed},
      {"/textDocumentSync/save", "textDocument/didSave", true, whole},
      {"/hoverProvider", "textDocument/hover", false, at},
      {"/definitionProvider", "textDocument/definition", false, at},
      {"/referencesProvider", "textDocument/references", false, at},
      {"/documentHighlightProvider", "textDocument/documentHighlight", false, at},
      {"/documentSymbolProvider", "textDocument/documentSymbol", false, whole},
      {"/completionProvider", "textDocument/completion", false, at},
      {"/renameProvider", "textDocument/rename", false, renamed},
      {"/semanticTokensProvider", "textDocument/semanticTokens/full", false, whole},
      {"/codeActionProvider", "textDocument/codeAction", false, lines},
      {"/documentFormattingProvider", "textDocument/formatting", false, whole},
      {"/documentRangeFormattingProvider", "textDocument/rangeFormatting", false, lines},
  };
}

// The capabilities as JSON pointers: a member that the table above covers as a whole is
// one, any other object is taken member by member.
std::vector<std::string> AnnouncedPointers(const json& value, const std::string& at,
                                           const std::vector<Served>& served) {
  // Compares the full path so far with the table. "/completionProvider" has a row and is taken
  // whole whatever it holds, while "/textDocumentSync" has none and is opened up into
  // "/textDocumentSync/openClose", "/textDocumentSync/change" and so on.
  const bool covered = std::any_of(served.begin(), served.end(),
                                   [&](const Served& row) { return at == row.capability; });
  // The root has an empty path and is always opened up. A plain value without a row is returned
  // too, and must be: this is how the caller learns of a capability that the table lacks.
  if (!at.empty() && (covered || !value.is_object())) return {at};
  std::vector<std::string> out;
  for (const auto& item : value.items())
    for (const std::string& pointer :
         AnnouncedPointers(item.value(), at + "/" + item.key(), served))
      out.push_back(pointer);
  return out;
}

// Works from what the server announces towards the table, so an announced capability without a row
// fails, while a row whose capability is not announced is simply not tried.
TEST(LspProtocol, ServesEveryCapabilityItAnnounces) {
  const std::vector<json> frames = Frames(RunTool({"lsp"}, kInitialize + kShutdownExit).out);
  ASSERT_EQ(frames.size(), 2u);
  const std::vector<Served> served = ServedCapabilities();
  const json document = {{"uri", "file:///served.rules"}, {"version", 1}, {"text", kServed}};
  // Sent before each row's message, because the requests need an open document. It accounts for
  // the first publishDiagnostics in both expected strings.
  const std::string opened =
      Frame(Notification("textDocument/didOpen", {{"textDocument", document}}));
  for (const std::string& pointer :
       AnnouncedPointers(frames[0]["result"]["capabilities"], "", served)) {
    SCOPED_TRACE(pointer);
    // Set by a matching row even when that row has no method to try, so positionEncoding counts as
    // known without any message.
    bool known = false;
    for (const Served& row : served) {
      // No break after a match: every row of the pointer has to run, not just the first.
      if (pointer != row.capability) continue;
      known = true;
      if (row.method == nullptr) continue;
      SCOPED_TRACE(row.method);
      const std::string asked = row.notification ? Frame(Notification(row.method, row.params))
                                                 : Frame(Request(2, row.method, row.params));
      // A process of its own for each row, so a didClose or didChange tried for one row cannot
      // affect the next. A request that fails would show as "2:" with its error code in place of
      // "2:ok", and a notification that is ignored would leave only one publication.
      EXPECT_EQ(Summary(Frames(RunTool({"lsp"}, kInitialize + opened + asked + kShutdownExit).out)),
                row.notification ? "1:ok textDocument/publishDiagnostics "
                                   "textDocument/publishDiagnostics 99:ok"
                                 : "1:ok textDocument/publishDiagnostics 2:ok 99:ok");
    }
    EXPECT_TRUE(known) << "announced, but no method here serves it";
  }
}

// ---- diagnostics ----

const char kUri[] = "file:///rules/test.rules";

// Opens kUri as version 1; changes sent after it start from version 2.
json Open(const std::string& text) {
  return Notification("textDocument/didOpen",
                      {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", text}}}});
}

// The changes must be an array even when there is only one, since the server applies them in
// order.
json Change(int version, const json& changes) {
  return Notification(
      "textDocument/didChange",
      {{"textDocument", {{"uri", kUri}, {"version", version}}}, {"contentChanges", changes}});
}

// Lines and characters count from 0 and the end is exclusive, so Range(4, 11, 4, 13) covers units
// 11 and 12 of the fifth line.
json Range(int line, int from, int toLine, int to) {
  return {{"start", {{"line", line}, {"character", from}}},
          {"end", {{"line", toLine}, {"character", to}}}};
}

// The diagnostics of the last publication, as "LINE:CHARACTER severity code message".
std::vector<std::string> Published(const std::vector<json>& frames) {
  // An empty result means either that the last publication had no diagnostics or that there was
  // none at all. A test that expects an empty list has to tell the two apart by other means.
  std::vector<std::string> out;
  for (const json& frame : frames) {
    // Answers to requests have no method and fall back to the empty string, so they are passed
    // over.
    if (frame.value("method", "") != "textDocument/publishDiagnostics") continue;
    // Each publication replaces the one before it, as it does in an editor. The uri is not
    // compared, so this suits runs with a single document.
    out.clear();
    for (const json& d : frame["params"]["diagnostics"])
      out.push_back(std::to_string(d["range"]["start"]["line"].get<int>()) + ":" +
                    std::to_string(d["range"]["start"]["character"].get<int>()) + " " +
                    std::to_string(d["severity"].get<int>()) + " " +
                    std::to_string(d["code"].get<int>()) + " " + d["message"].get<std::string>());
  }
  return out;
}

// `check --format json` of the same text, converted by hand: the row and column of each
// diagnostic become a line from 0 and a column in UTF-16 units of that line.
std::vector<std::string> Checked(const std::string& text) {
  // Splits the text so that a row number can be used as an index. The condition allows start to
  // equal the size, so a text that ends in a line break gets a last empty line: "a\n" gives "a"
  // and "". A diagnostic placed after the final line break thus still has a line to refer to.
  std::vector<std::string> lines;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> out;
  for (const std::string& line :
       langtool_test::Lines(RunTool({"check", "--format", "json", "-"}, text).out)) {
    const json d = json::parse(line);
    // Both count from 1, and pos counts whole characters rather than bytes or UTF-16 units.
    const int row = d["row"];
    const int pos = d["pos"];
    // Zero units precede character 1, so a pos of 1 gives column 0 without entering the loop.
    int units = 0, characters = 1;
    const std::string& source = lines[static_cast<size_t>(row - 1)];
    for (size_t i = 0; i < source.size() && characters < pos; ++characters) {
      const auto lead = static_cast<unsigned char>(source[i]);
      // The lead byte of a UTF-8 sequence gives its length: below 0x80 one byte, below 0xE0 two,
      // below 0xF0 three, otherwise four.
      const size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      // A four-byte sequence encodes a character above U+FFFF, which UTF-16 writes as a surrogate
      // pair. For character 11 with one emoji among the ten before it, the column is 9 + 2 = 11.
      units += bytes == 4 ? 2 : 1;
      i += bytes;
    }
    // Adds nothing when the loop reached pos. When the line ended first, each missing character
    // counts as one unit: for "ab" and pos 5, the loop stops at character 3 with 2 units, and 2
    // more make 4.
    units += pos - characters;
    std::string message = d["message"];
    // Appends the keywords in the form " (key: value, key: value)", in the sorted order of the
    // json object. Without keywords the message stays as it is, with no empty brackets.
    if (!d["keywords"].empty()) {
      message += " (";
      bool first = true;
      for (const auto& item : d["keywords"].items())
        message += (first ? "" : ", ") + item.key() + ": " + item.value().get<std::string>(),
            first = false;
      message += ")";
    }
    // Mapped to the severity numbers of the protocol: 1 is an error, 2 a warning, and any other
    // level becomes 3, information.
    const std::string level = d["level"];
    out.push_back(std::to_string(row - 1) + ":" + std::to_string(units) + " " +
                  (level == "error"     ? "1"
                   : level == "warning" ? "2"
                                        : "3") +
                  " " + std::to_string(d["code"].get<int>()) + " " + message);
  }
  return out;
}

// The macro stands directly before the path and is joined to it by the compiler, so the build has
// to define it as a quoted string literal.
std::string Sample() {
  return langtool_test::Slurp(LANGTOOL_SOURCE_DIR "/examples/rules/sample.rules");
}

// Names of CJK characters and of an emoji (two UTF-16 units each) before every fault.
const std::string kWide =
    "[variables]\n"
    "速度\tv_speed\tint32\t[0, 10]\n"
    "🚗灯\tv_lamp\tint8\t{off = 0, on = 1}\n"
    "[statements]\n"
    "🚗灯 = 速度 + 🚗 !\n"
    "速度 = 99 !\n"
    "🚗灯 = on ; 速度 = gear !\n";

TEST(LspDiagnostics, AreThoseOfCheckAtUtf16Positions) {
  const std::vector<std::string> wide =
      Published(Frames(RunTool({"lsp"}, kInitialize + Frame(Open(kWide)) + kShutdownExit).out));
  EXPECT_EQ(wide, Checked(kWide));
  // Written out once, so that the conversion in the test cannot share a fault with the
  // server's.
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_EQ(wide[0].substr(0, 5), "4:11 ");
  // 速度 and " = " take five units, so 99 starts at column 5. The characters here have one unit
  // each, though three bytes in the case of 速度.
  EXPECT_EQ(wide[1].substr(0, 4), "5:5 ");
  // The name gear starts at 16: three units for 🚗灯, eight for " = on ; ", two for 速度 and three for
  // " = ".
  EXPECT_EQ(wide[2].substr(0, 5), "6:16 ");
  const std::string sample = Sample();
  EXPECT_EQ(
      Published(Frames(RunTool({"lsp"}, kInitialize + Frame(Open(sample)) + kShutdownExit).out)),
      Checked(sample));
}

// The faults of value and function descriptions, whose keywords the library names in its
// own words: the editor shows them under the English keys that `check` prints, and finds
// a repeated name wherever in the tables it is declared.
TEST(LspDiagnostics, OfDescriptionsAreThoseOfCheck) {
  // Uses ok, the variable that each text below declares, so a warning about it being unused does
  // not mix with the fault under test.
  const std::string statements = "[statements]\nok = 1 !\n";
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"alias twice", "[variables]\nok\tv_ok\tint8\t{p = 1, p = 2}\n" + statements},
      {"item outside the type", "[variables]\nok\tv_ok\tint8\t[0, 300]\n" + statements},
      {"description of no form", "[variables]\nok\tv_ok\tint8\t0..100\n" + statements},
      {"range the wrong way round", "[variables]\nok\tv_ok\tint32\t[5, 1]\n" + statements},
      {"too few parameter descriptions",
       "[variables]\nok\tv_ok\tint8\t\n[functions]\ng\tf_g\tint8,int8\tint8\t{1, 2}\n" +
           statements},
      {"alias of a variable declared later",
       "[variables]\nok\tv_ok\tint8\t{on = 1}\non\tv_on\tint8\t\n" + statements},
      {"alias of a constant in a later table",
       "[variables]\nok\tv_ok\tint8\t{on = 1}\n" + statements + "[constants]\non\tint8\t1\n"},
  };
  for (const auto& [name, text] : cases) {
    const std::vector<std::string> published =
        Published(Frames(RunTool({"lsp"}, kInitialize + Frame(Open(text)) + kShutdownExit).out));
    EXPECT_EQ(published, Checked(text)) << name;
    // Two empty lists would also be equal, so the comparison alone would pass if neither side
    // found the fault.
    EXPECT_FALSE(published.empty()) << name;
  }
  // Written out once, so that the conversion in the test cannot share a fault with the
  // server's.
  const std::vector<std::string> reversed = Published(
      Frames(RunTool({"lsp"}, kInitialize + Frame(Open(cases[3].second)) + kShutdownExit).out));
  ASSERT_EQ(reversed.size(), 1u);
  // In the row "ok, v_ok, int32, [5, 1]" with tabs between the cells, the cells and tabs before
  // the bracket take 2+1+4+1+5+1 = 14 units. Then follow severity 1 and the code.
  EXPECT_EQ(reversed[0].substr(0, 12), "1:14 1 3044 ");
  EXPECT_NE(reversed[0].find(" (description: [5, 1])"), std::string::npos) << reversed[0];
}

TEST(LspDiagnostics, FollowFullAndIncrementalChanges) {
  // Each step: the change sent and the text it must leave.
  struct Step {
    const char* name;
    // The outer braces make the array of changes and the next ones an object each; a list becomes
    // an object only if all its elements are pairs that start with a string.
    json changes;
    std::string text;
  };
  // Kept in step with the server's document: each step edits this copy by bytes and sends the same
  // edit as a range in UTF-16 units.
  std::string text = kWide;
  std::vector<Step> steps;
  // Replace the emoji name of line 4 (columns 11-13 in UTF-16 units) by a declared one.
  text.replace(text.find("+ 🚗 !") + 2, 4, "速度");
  // The same emoji is four bytes in the copy but only the two units 11 and 12 in the range.
  steps.push_back({"after an emoji", {{{"range", Range(4, 11, 4, 13)}, {"text", "速度"}}}, text});
  // Two changes in one message, applied in order: a line joined to the next, then text
  // inserted at the start.
  {
    // Index of the line break itself, four bytes after the start of "99 !". In the message this is
    // the range from 5:9, the end of that line, to 6:0.
    const size_t joined = text.find("99 !\n") + 4;
    text.erase(joined, 1);
    text.insert(0, "# new\n");
  }
  steps.push_back({"two changes in order",
                   {{{"range", Range(5, 9, 6, 0)}, {"text", ""}},
                    {{"range", Range(0, 0, 0, 0)}, {"text", "# new\n"}}},
                   text});
  text = Sample();
  // Without a range the change replaces everything, so the edits of the earlier steps are gone and
  // the next step builds on the sample.
  steps.push_back({"the whole text", {{{"text", text}}}, text});
  // A range ending past the line's end stops at the line's end.
  text.replace(text.find("door = 7 !"), 10, "door = 1 !");
  // Character 400 lies far beyond the line. Were it not cut off at the line's end, the edit could
  // swallow the line break and text of later lines, and the result would differ from the copy.
  steps.push_back({"past the end of a line",
                   {{{"range", Range(27, 0, 27, 400)}, {"text", "door = 1 !"}}},
                   text});
  // Grows by one message per step and is never reset, so each run replays all earlier changes in a
  // new process. The shutdown is added only to the copy that is sent, as nothing after it would be
  // served.
  std::string input = kInitialize + Frame(Open(kWide));
  int version = 1;
  for (const Step& step : steps) {
    input += Frame(Change(++version, step.changes));
    const std::vector<json> frames = Frames(RunTool({"lsp"}, input + kShutdownExit).out);
    EXPECT_EQ(Published(frames), Checked(step.text)) << step.name;
    // The last frame is the answer to shutdown, so the one before it is the publication for the
    // newest change. It has to name that change's version, which shows that the diagnostics are
    // not those of an older text.
    EXPECT_EQ(frames[frames.size() - 2]["params"]["version"], version) << step.name;
  }
}

// Whether a declaration is used depends on every statement, so an edit inside one
// statement can make another row's warning appear or go.
TEST(LspDiagnostics, WarnOfUnusedDeclarationsAsCheckDoes) {
  const std::string before =
      "[variables]\nspeed\tv_speed\tint32\t\nlamp\tv_lamp\tint8\t\n[statements]\nlamp = 1 !\n";
  std::string after = before;
  after.replace(after.find("lamp = 1"), 4, "speed");
  const std::string input = kInitialize + Frame(Open(before));
  const std::vector<std::string> opened =
      Published(Frames(RunTool({"lsp"}, input + kShutdownExit).out));
  EXPECT_EQ(opened, Checked(before));
  ASSERT_EQ(opened.size(), 1u);
  // Only speed is unused at first, so this one diagnostic is the warning about it.
  EXPECT_NE(opened[0].find(" 7006 "), std::string::npos) << opened[0];
  const std::vector<std::string> edited = Published(
      Frames(RunTool({"lsp"},
                     input + Frame(Change(2, {{{"range", Range(4, 0, 4, 4)}, {"text", "speed"}}})) +
                         kShutdownExit)
                 .out));
  EXPECT_EQ(edited, Checked(after));
  ASSERT_EQ(edited.size(), 1u);
  EXPECT_NE(edited[0].find("name: lamp"), std::string::npos) << edited[0];
}

TEST(LspDiagnostics, AreClearedWhenTheDocumentCloses) {
  const std::vector<json> frames = Frames(
      RunTool(
          {"lsp"},
          kInitialize + Frame(Open(kWide)) +
              Frame(Notification("textDocument/didSave", {{"textDocument", {{"uri", kUri}}}})) +
              Frame(Notification("textDocument/didClose", {{"textDocument", {{"uri", kUri}}}})) +
              Frame(Hover(2, kUri)) + kShutdownExit)
          .out);
  // One publication each for open, save and close, in that order after the answer to initialize.
  // The hover that follows is refused because the document is no longer held.
  EXPECT_EQ(Summary(frames),
            "1:ok textDocument/publishDiagnostics textDocument/publishDiagnostics "
            "textDocument/publishDiagnostics 2:-32803 99:ok");
  // Frame 2 belongs to the save: saving publishes the three faults of kWide again, so the empty
  // list in frame 3 comes from the close alone.
  EXPECT_EQ(frames[2]["params"]["diagnostics"].size(), 3u);
  EXPECT_EQ(frames[3]["params"]["uri"], kUri);
  EXPECT_TRUE(frames[3]["params"]["diagnostics"].empty());
}

}  // namespace
