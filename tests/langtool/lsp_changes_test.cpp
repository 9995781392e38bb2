// The language server's changes of open documents, served in this process so that the
// statements it checks can be counted: changes that arrive together are re-checked once,
// a batch of edits once, and what the features answer afterwards is what a fresh open of
// the same text gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "LspServer.h"
#include "frontend/Document.h"
#include "lsp_frames.h"

namespace {

using json = nlohmann::json;
using langtool_test::Frame;
using langtool_test::Frames;
using langtool_test::kInitialize;
using langtool_test::kShutdownExit;
using langtool_test::Notification;
using langtool_test::Request;

const char kUri[] = "file:///changes.rules";

json Open(const std::string& text) {
  return Notification("textDocument/didOpen",
                      {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", text}}}});
}

json Position(int64_t line, int64_t character) {
  return {{"line", line}, {"character", character}};
}

json Edit(int64_t line, int64_t from, int64_t to, const std::string& text) {
  return {{"range", {{"start", Position(line, from)}, {"end", Position(line, to)}}},
          {"text", text}};
}

json Change(int version, const json& edits) {
  return Notification(
      "textDocument/didChange",
      {{"textDocument", {{"uri", kUri}, {"version", version}}}, {"contentChanges", edits}});
}

struct Served {
  std::vector<json> frames;
  uint64_t checked = 0;  // statements the server checked
};

// Serves `input` in this process, all of it waiting at once, as a client's burst does.
Served Serve(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  const uint64_t before = LanguageFrontend::StatementsChecked();
  langtool::ServeLanguageProtocol(in, out);
  return {Frames(out.str()), LanguageFrontend::StatementsChecked() - before};
}

std::vector<json> Publications(const std::vector<json>& frames) {
  std::vector<json> out;
  for (const json& frame : frames)
    if (frame.value("method", "") == "textDocument/publishDiagnostics") out.push_back(frame);
  return out;
}

const std::string kHead =
    "[variables]\n"                              // 0
    "speed\tv_speed\tint32\t[0, 300]\n"          // 1
    "alarm\tv_alarm\tint8\t{off = 0, on = 1}\n"  // 2
    "[statements]\n";                            // 3, statements from line 4

std::string Statements(int count) {
  std::string text = kHead;
  for (int i = 0; i < count; ++i) text += "speed = " + std::to_string(i % 10) + " !\n";
  return text;
}

TEST(LspChanges, ThatArriveTogetherAreReCheckedOnceAfterTheNewest) {
  constexpr int kStatements = 300;
  const std::string text = Statements(kStatements);
  struct Case {
    const char* name;
    std::vector<json> changes;
    std::string after;  // the text they leave
    uint64_t checked;   // statements checked after the open
  };
  // 40 messages that each retype the declaration's first letter (the whole text each
  // time, were each re-checked); one message of 100 edits in 100 statements.
  std::vector<json> typed;
  for (int i = 0; i < 40; ++i)
    typed.push_back(json::array({Edit(1, 0, 1, i % 2 == 0 ? "t" : "s")}));
  json batch = json::array();
  std::string digits = kHead;
  for (int i = 0; i < kStatements; ++i) {
    const bool edited = i % 2 == 0 && i < 200;
    if (edited) batch.push_back(Edit(4 + i, 8, 9, "7"));
    digits += "speed = " + std::to_string(edited ? 7 : i % 10) + " !\n";
  }
  const std::vector<Case> cases = {
      {"40 changes of a declaration", typed, text, kStatements},
      {"one change of 100 edits", {batch}, digits, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string input = kInitialize + Frame(Open(text));
    int version = 1;
    for (const json& edits : c.changes) input += Frame(Change(++version, edits));
    const Served opened = Serve(kInitialize + Frame(Open(text)) + kShutdownExit);
    const Served changed = Serve(input + kShutdownExit);
    EXPECT_EQ(changed.checked - opened.checked, c.checked);
    const std::vector<json> published = Publications(changed.frames);
    ASSERT_EQ(published.size(), 2u);  // the open's and one for all the changes
    EXPECT_EQ(published[1]["params"]["version"], version);
    const std::vector<json> fresh =
        Publications(Serve(kInitialize + Frame(Open(c.after)) + kShutdownExit).frames);
    EXPECT_EQ(published[1]["params"]["diagnostics"], fresh[0]["params"]["diagnostics"]);
  }
}

// Each request is answered on the text as every change before it left it.
TEST(LspChanges, AreReCheckedBeforeTheNextRequest) {
  const json hover = Request(5, "textDocument/hover",
                             {{"textDocument", {{"uri", kUri}}}, {"position", Position(4, 0)}});
  const Served served =
      Serve(kInitialize + Frame(Open(Statements(2))) +
            Frame(Change(2, json::array({Edit(4, 0, 5, "alarm")}))) + Frame(hover) + kShutdownExit);
  std::string order;
  for (const json& frame : served.frames)
    order += frame.contains("method") ? "publish " : frame["id"].dump() + " ";
  EXPECT_EQ(order, "1 publish publish 5 99 ");
  for (const json& frame : served.frames)
    if (frame.value("id", 0) == 5) {
      EXPECT_NE(frame["result"]["contents"]["value"].get<std::string>().find("alarm"),
                std::string::npos);
    }
}

// The references of an alias renamed in its value description by an edit: the uses of
// the old name are gone (they are undeclared now), those of the new one are found.
TEST(LspChanges, ReferencesFollowAnAliasRenamedByAnEdit) {
  const std::string text = kHead + "alarm = on !\nalarm = off !\n";
  auto references = [](int id, int64_t line, int64_t character) {
    return Frame(
        Request(id, "textDocument/references",
                {{"textDocument", {{"uri", kUri}}}, {"position", Position(line, character)}}));
  };
  const Served served = Serve(kInitialize + Frame(Open(text)) + references(5, 4, 8) +
                              Frame(Change(2, json::array({Edit(2, 29, 31, "up")}))) +
                              references(6, 4, 8) + references(7, 2, 29) + kShutdownExit);
  std::map<int, size_t> found;
  for (const json& frame : served.frames)
    if (frame.contains("id") && frame["result"].is_array())
      found[frame["id"].get<int>()] = frame["result"].size();
  EXPECT_EQ(found[5], 2u);  // on: its declaration and its use
  EXPECT_EQ(found[6], 0u);  // the old use names nothing now
  EXPECT_EQ(found[7], 1u);  // up: declared, not used
}

// The quick fixes of a range are those of every line from its first to its last, the
// last included even where the range ends at its first character.
TEST(LspChanges, CodeActionsCoverTheRangesLastLine) {
  const std::string text = kHead + "speed = 1 !\nalarm = spede !\nspeed = 2 !\n";  // fix on 5
  struct Case {
    int64_t first, last;
    size_t actions;
  };
  const std::vector<Case> cases = {{4, 5, 1}, {5, 5, 1}, {3, 4, 0}, {6, 6, 0}, {0, 9, 1}};
  std::string input = kInitialize + Frame(Open(text));
  for (size_t i = 0; i < cases.size(); ++i)
    input += Frame(Request(
        static_cast<int>(10 + i), "textDocument/codeAction",
        {{"textDocument", {{"uri", kUri}}},
         {"range", {{"start", Position(cases[i].first, 0)}, {"end", Position(cases[i].last, 0)}}},
         {"context", {{"diagnostics", json::array()}}}}));
  std::map<int, json> answers;
  for (const json& frame : Serve(input + kShutdownExit).frames)
    if (frame.contains("id")) answers[frame["id"].get<int>()] = frame["result"];
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(answers[static_cast<int>(10 + i)].size(), cases[i].actions)
        << cases[i].first << "-" << cases[i].last;
}

}  // namespace
