// The language server against hostile clients: positions no document has, lines of many
// thousands of tokens, and a message too large to keep, with the server run in this
// process so that its work can be counted and its answers watched as the input arrives.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "LspServer.h"
#include "LspServer_p.h"
#include "frontend/Document.h"
#include "lsp_frames.h"
#include "run_tool.h"
#include "support/allocation_hook.h"

namespace {

using json = nlohmann::json;
using langtool_test::Frame;
using langtool_test::Frames;
using langtool_test::kInitialize;
using langtool_test::kShutdownExit;
using langtool_test::Notification;
using langtool_test::Request;

const char kUri[] = "file:///hostile.rules";

json Open(const std::string& text) {
  return Notification("textDocument/didOpen",
                      {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", text}}}});
}

// The frames the server writes for `input`, served in this process.
std::vector<json> Serve(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  langtool::ServeLanguageProtocol(in, out);
  return Frames(out.str());
}

// Each request's answer by id: its result, or its error.
std::map<int, json> Answers(const std::vector<json>& frames) {
  std::map<int, json> answers;
  for (const json& frame : frames)
    if (frame.contains("id") && frame["id"].is_number_integer())
      answers[frame["id"].get<int>()] = frame.contains("error") ? frame["error"] : frame["result"];
  return answers;
}

const std::string kRules =
    "[variables]\n"                      // 0
    "speed\tv_speed\tint32\t[0, 300]\n"  // 1
    "[statements]\n"                     // 2
    "speed = speed + 1 !\n"              // 3
    "speed = sped !\n";                  // 4

// Every request that takes a position, asked with a line or a character that a client
// holds in a wider integer than the protocol's: a value up to 2^31-1 is clamped to the
// text (so nothing stands there), any other is refused, never wrapped to a line that
// exists (2^32+1 to line 1, say, where rename would find real edits).
TEST(LspHostilePositions, AreClampedOrRefusedInEveryRequest) {
  const std::vector<int64_t> refused = {int64_t{1} << 31,
                                        int64_t{1} << 32,
                                        (int64_t{1} << 32) + 1,
                                        (int64_t{1} << 32) + 3,
                                        int64_t{1} << 53,
                                        INT64_MAX,
                                        -1,
                                        -(int64_t{1} << 31),
                                        INT64_MIN};
  const int64_t clamped = 2147483647;
  // The answers at the end of line 4 and at the end of the text, as Verdict gives them;
  // "list": any list, the place being a real one.
  struct Method {
    const char* name;
    const char* atLineEnd;
    const char* atTextEnd;
  };
  const std::vector<Method> methods = {
      {"textDocument/hover", "null", "null"},
      {"textDocument/definition", "null", "null"},
      {"textDocument/references", "0 items", "0 items"},
      {"textDocument/documentHighlight", "0 items", "0 items"},
      {"textDocument/completion", "list", "list"},
      {"textDocument/rename", "error -32803", "error -32803"},
      {"textDocument/codeAction", "1 items", "0 items"},  // line 4's fix of `sped`
  };
  auto params = [](const Method& method, json position) {
    json p = {{"textDocument", {{"uri", kUri}}}, {"position", position}};
    if (std::string(method.name) == "textDocument/rename") p["newName"] = "velocity";
    if (std::string(method.name) == "textDocument/codeAction") {
      p.erase("position");
      p["range"] = {{"start", position}, {"end", position}};
      p["context"] = {{"diagnostics", json::array()}};
    }
    return p;
  };
  struct Asked {
    std::string what;
    std::string expected;
  };
  std::map<int, Asked> asked;
  std::string input = kInitialize + Frame(Open(kRules));
  int id = 100;
  for (const Method& method : methods) {
    std::vector<std::pair<int64_t, bool>> values = {{clamped, false}};
    for (int64_t value : refused) values.push_back({value, true});
    for (const auto& [value, isRefused] : values) {
      // On line 4 a character past its end; a line past the text's end.
      const json inLine = {{"line", 4}, {"character", value}};
      const json pastText = {{"line", value}, {"character", 0}};
      for (const auto& [position, atEnd] :
           {std::pair(inLine, method.atLineEnd), std::pair(pastText, method.atTextEnd)}) {
        input += Frame(Request(++id, method.name, params(method, position)));
        asked[id] = {std::string(method.name) + " at " + position.dump(),
                     isRefused ? "error -32602" : atEnd};
      }
    }
  }
  auto verdict = [](const json& answer) {
    if (answer.is_null()) return std::string("null");
    if (answer.is_array()) return std::to_string(answer.size()) + " items";
    if (answer.contains("code")) return "error " + answer["code"].dump();
    return answer.dump();
  };
  const std::map<int, json> answers = Answers(Serve(input + kShutdownExit));
  for (const auto& [requestId, request] : asked) {
    SCOPED_TRACE(request.what);
    ASSERT_EQ(answers.count(requestId), 1u);
    const json& answer = answers.at(requestId);
    if (request.expected == "list")
      EXPECT_TRUE(answer.is_array()) << answer;
    else
      EXPECT_EQ(verdict(answer), request.expected) << answer;
  }
}

// An edit's range is a position too: past the text it appends at the end; beyond the
// protocol's integers the change is dropped and the document stays as it was.
TEST(LspHostilePositions, InAnEditAppendOrAreDropped) {
  struct Case {
    int64_t line;
    std::string text;  // the document after the change
  };
  const std::vector<Case> cases = {
      {2147483647, kRules + "speed = 2 !\n"},
      {int64_t{1} << 32, kRules},
      {(int64_t{1} << 32) + 1, kRules},
      {int64_t{1} << 53, kRules},
      {INT64_MAX, kRules},
      {-1, kRules},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const json position = {{"line", c.line}, {"character", 0}};
    const json change = Notification(
        "textDocument/didChange",
        {{"textDocument", {{"uri", kUri}, {"version", 2}}},
         {"contentChanges",
          {{{"range", {{"start", position}, {"end", position}}}, {"text", "speed = 2 !\n"}}}}});
    // The hover on line 5 tells whether the statement arrived there.
    const json hover =
        Request(7, "textDocument/hover",
                {{"textDocument", {{"uri", kUri}}}, {"position", {{"line", 5}, {"character", 0}}}});
    const std::map<int, json> answers = Answers(
        Serve(kInitialize + Frame(Open(kRules)) + Frame(change) + Frame(hover) + kShutdownExit));
    EXPECT_EQ(!answers.at(7).is_null(), c.text != kRules) << answers.at(7);
  }
}

// ---- long lines ----

std::string Where(const json& range) {
  return range["start"]["line"].dump() + ":" + range["start"]["character"].dump() + "-" +
         range["end"]["line"].dump() + ":" + range["end"]["character"].dump();
}

// A statement line of `uses` uses of a declared name, and one of as many undeclared
// names, each of which gets a diagnostic with a quick fix.
std::string LongLines(int uses) {
  std::string declared = "x = x", undeclared = "x = y";
  for (int i = 1; i < uses; ++i) declared += " + x", undeclared += " + y";
  return "[variables]\nx\tv_x\tint32\t\n[statements]\n" + declared + " !\n" + undeclared + " !\n";
}

// Every request over a long line costs work in proportion to the text: the characters
// the position conversions step over stay within a small multiple of the text's size,
// where finding each place by a walk from its row's start would step over the row once
// per token (10^8 characters here).
TEST(LspLongLines, EveryRequestIsLinearInTheText) {
  const json at = {{"textDocument", {{"uri", kUri}}},
                   {"position", {{"line", 3}, {"character", 8}}}};
  json renamed = at;
  renamed["newName"] = "z";
  const json whole = {{"textDocument", {{"uri", kUri}}}};
  json lines = whole;
  lines["range"] = {{"start", {{"line", 0}, {"character", 0}}},
                    {"end", {{"line", 9}, {"character", 0}}}};
  lines["context"] = {{"diagnostics", json::array()}};
  const std::vector<std::pair<const char*, json>> requests = {
      {"textDocument/references", at},    {"textDocument/documentHighlight", at},
      {"textDocument/rename", renamed},   {"textDocument/semanticTokens/full", whole},
      {"textDocument/codeAction", lines}, {"textDocument/hover", at},
      {"textDocument/definition", at},    {"textDocument/completion", at},
  };
  for (int uses : {1000, 4000}) {
    const std::string text = LongLines(uses);
    const std::string opened = kInitialize + Frame(Open(text));
    uint64_t before = LanguageFrontend::CharactersStepped();
    const std::vector<json> published = Serve(opened + kShutdownExit);
    const uint64_t openSteps = LanguageFrontend::CharactersStepped() - before;
    ASSERT_EQ(published.size(), 3u);
    EXPECT_EQ(published[1]["params"]["diagnostics"].size(), static_cast<size_t>(uses));
    EXPECT_LE(openSteps, 4 * text.size()) << "publishing the diagnostics, " << uses << " uses";
    for (const auto& [method, params] : requests) {
      SCOPED_TRACE(std::string(method) + ", " + std::to_string(uses) + " uses");
      before = LanguageFrontend::CharactersStepped();
      const std::map<int, json> answers =
          Answers(Serve(opened + Frame(Request(2, method, params)) + kShutdownExit));
      const uint64_t steps = LanguageFrontend::CharactersStepped() - before - openSteps;
      ASSERT_EQ(answers.count(2), 1u);
      EXPECT_FALSE(answers.at(2).contains("code")) << answers.at(2);
      EXPECT_LE(steps, 4 * text.size());
    }
    // The answers are right too: every use of x, in order.
    const std::map<int, json> references =
        Answers(Serve(opened + Frame(Request(2, "textDocument/references", at)) + kShutdownExit));
    const json& found = references.at(2);
    // The declaration, the assigned x and `uses` more on line 3, the assigned one of line 4.
    ASSERT_EQ(found.size(), static_cast<size_t>(uses) + 3);
    const json& last = found[static_cast<size_t>(uses) + 1]["range"];
    EXPECT_EQ(Where(last), "3:" + std::to_string(4 * uses) + "-3:" + std::to_string(4 * uses + 1));
  }
}

// ---- open documents ----

// One word per frame the server wrote: "ID:ok", "ID:CODE", "shown" for a message to
// show, "published" for a publication of diagnostics, "cleared" for one of none.
std::string Summary(const std::string& written) {
  std::string out;
  for (const json& frame : Frames(written)) {
    if (!out.empty()) out += " ";
    if (frame.value("method", "") == "window/showMessage")
      out += "shown";
    else if (frame.contains("method"))
      out += frame["params"]["diagnostics"].empty() ? "cleared" : "published";
    else
      out += frame["id"].dump() + ":" +
             (frame.contains("error") ? frame["error"]["code"].dump() : std::string("ok"));
  }
  return out;
}

json OpenAs(const std::string& uri, const std::string& text) {
  return Notification("textDocument/didOpen",
                      {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", text}}}});
}

json HoverOn(int id, const std::string& uri) {
  return Request(id, "textDocument/hover",
                 {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 0}, {"character", 0}}}});
}

// Past the bounds of the documents it keeps, the server refuses to open one more (and
// tells the client why), and closes one that a change grows past them; a document
// opened again in place of itself, or after another was closed, is served.
TEST(LspDocumentLimits, RefuseDocumentsPastThem) {
  const std::string small = "[statements]\nx = 1 !\n";  // x is undeclared
  const std::string large(600, '#');
  struct Case {
    const char* name;
    std::vector<json> messages;
    const char* expected;
  };
  const json start = {{"line", 0}, {"character", 0}};
  const json edit = {{"range", {{"start", start}, {"end", start}}}, {"text", large}};
  const json grow = Notification("textDocument/didChange",
                                 {{"textDocument", {{"uri", "file:///a"}, {"version", 2}}},
                                  {"contentChanges", json::array({edit})}});
  const std::vector<Case> cases = {
      {"a third document",
       {OpenAs("file:///a", small), OpenAs("file:///b", small), OpenAs("file:///c", small),
        HoverOn(5, "file:///c")},
       "published published shown 5:-32803"},
      {"a document opened again, and one after a close",
       {OpenAs("file:///a", small), OpenAs("file:///b", small), OpenAs("file:///a", small),
        Notification("textDocument/didClose", {{"textDocument", {{"uri", "file:///b"}}}}),
        OpenAs("file:///c", small), HoverOn(5, "file:///c")},
       "published published published cleared published 5:ok"},
      {"more text than the bound",
       {OpenAs("file:///a", large), OpenAs("file:///b", large), HoverOn(5, "file:///b")},
       "published shown 5:-32803"},
      {"a document grown past the bound",
       {OpenAs("file:///a", large), grow, HoverOn(5, "file:///a")},
       "published shown cleared 5:-32803"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    langtool::lsp::Server server(out, langtool::DocumentLimits{2, 1000});
    server.Receive(langtool::FrameStatus::Message,
                   Request(1, "initialize", {{"capabilities", json::object()}}).dump());
    const size_t initialized = out.str().size();
    for (const json& message : c.messages) {
      server.Receive(langtool::FrameStatus::Message, message.dump());
      if (server.Behind()) server.CatchUp();
    }
    EXPECT_EQ(Summary(out.str().substr(initialized)), c.expected) << c.name;
  }
}

// The bound the server is built with: a thousand documents open at once.
TEST(LspDocumentLimits, AreAThousandDocuments) {
  std::string input = kInitialize;
  for (int i = 0; i <= 1000; ++i)
    input += Frame(OpenAs("file:///" + std::to_string(i), "# " + std::to_string(i) + "\n"));
  input += Frame(HoverOn(5, "file:///999")) + Frame(HoverOn(6, "file:///1000")) + kShutdownExit;
  const std::map<int, json> answers = Answers(Serve(input));
  EXPECT_FALSE(answers.at(5).contains("code")) << answers.at(5);
  EXPECT_EQ(answers.at(6).value("code", 0), -32803);
}

// ---- the memory a message takes ----

// A request of an unknown method whose parameters are `params`.
std::string Unknown(int id, const std::string& params) {
  return Frame("{\"jsonrpc\":\"2.0\",\"id\":" + std::to_string(id) +
               ",\"method\":\"x\",\"params\":" + params + "}");
}

// The bytes allocated while the server reads and answers one message stay within three
// times the stream (the stream's copy, the body, the parsed strings) and a bound per value
// parsed: values nested too deep or too many are refused unparsed, where parsing them
// took about 38 times their text.
TEST(LspMessageMemory, StaysWithinAMultipleOfTheMessage) {
  const size_t many = size_t{1} << 20;
  std::string zeros = "[0", nested;
  for (size_t i = 1; i < many - 100; ++i) zeros += ",0";
  zeros += "]";
  nested = std::string(1000000, '[') + std::string(1000000, ']');
  std::string more;
  for (int i = 0; i < 200; ++i) more += ",0";
  struct Case {
    const char* name;
    std::string message;
    int64_t code;
    size_t parsed;  // values parsed
  };
  const std::vector<Case> cases = {
      {"nested a million deep", Unknown(2, nested), -32600, 0},
      {"2^20 values", Unknown(2, zeros.substr(0, zeros.size() - 1) + more + "]"), -32600, 0},
      {"2^20 - 100 values", Unknown(2, zeros), -32601, many},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string input = kInitialize + c.message + kShutdownExit;
    const uint64_t before = testsupport::AllocatedBytes();
    const std::map<int, json> answers = Answers(Serve(input));
    const uint64_t allocated = testsupport::AllocatedBytes() - before;
    EXPECT_EQ(answers.at(2).value("code", 0), c.code);
    // Serve's own copy of the output and its parse of the answers are small.
    EXPECT_LE(allocated, 3 * input.size() + 64 * c.parsed + (size_t{1} << 20));
  }
}

// ---- oversized messages ----

// Hands out `before`, then `length` blanks made as they are read, then `after`; notes
// whether `out` already held `awaited` when the first blank was asked for.
class ArrivingInput : public std::streambuf {
 public:
  ArrivingInput(std::string before, uint64_t length, std::string after,
                const std::ostringstream& out, std::string awaited)
      : before_(std::move(before)),
        left_(length),
        after_(std::move(after)),
        out_(out),
        awaited_(std::move(awaited)) {}

  bool awaitedBeforeTheBody = false;

 protected:
  int_type underflow() override {
    if (phase_ == 0) {
      phase_ = 1;
      return Hand(before_);
    }
    if (phase_ == 1 && left_ > 0) {
      if (!asked_) awaitedBeforeTheBody = out_.str().find(awaited_) != std::string::npos;
      asked_ = true;
      piece_.assign(left_ < (1u << 16) ? static_cast<size_t>(left_) : size_t{1} << 16, ' ');
      left_ -= piece_.size();
      return Hand(piece_);
    }
    if (phase_ == 1) {
      phase_ = 2;
      return Hand(after_);
    }
    return traits_type::eof();
  }

 private:
  int_type Hand(std::string& bytes) {
    if (bytes.empty()) return underflow();
    setg(bytes.data(), bytes.data(), bytes.data() + bytes.size());
    return traits_type::to_int_type(bytes[0]);
  }
  std::string before_;
  uint64_t left_;
  std::string after_;
  std::string piece_;
  const std::ostringstream& out_;
  std::string awaited_;
  int phase_ = 0;
  bool asked_ = false;
};

TEST(LspOversizedMessage, IsRefusedBeforeItsBodyArrives) {
  const uint64_t length = (uint64_t{64} << 20) + 1;
  std::ostringstream out;
  ArrivingInput arriving(kInitialize + "Content-Length: " + std::to_string(length) + "\r\n\r\n",
                         length, kShutdownExit, out, "-32600");
  std::istream in(&arriving);
  EXPECT_EQ(langtool::ServeLanguageProtocol(in, out), 0);
  EXPECT_TRUE(arriving.awaitedBeforeTheBody);
  const std::vector<json> frames = Frames(out.str());
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1]["error"]["code"], -32600);
  EXPECT_EQ(frames[2]["id"], 99);  // the body skipped, the next message served
}

}  // namespace
