// The editor features of `langtool lsp` on one rule file, each asked as a request of a
// process: hover, definition, references, highlights, symbols, completion, rename,
// semantic tokens and quick fixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp_frames.h"
#include "run_tool.h"

namespace {

using json = nlohmann::json;
using langtool_test::Frame;
using langtool_test::Frames;
using langtool_test::Notification;
using langtool_test::Request;

// Runs `langtool lsp` as a process and compares its answers with places counted by hand in one
// small rule text. Ask opens the text, sends a batch of requests and returns the answers in order;
// Where and Wheres shorten ranges to strings, so that a whole answer is compared at once. The
// tests share the rule text, so a moved line or column shifts expectations in many of them. The
// last test instead compares an edited session with a freshly opened one.
const char kUri[] = "file:///features.rules";

// Lines from 0; the comments of the tests name lines by these numbers.
const std::string kRules =
    "# an alarm\n"                                  // 0
    "[variables]\n"                                 // 1
    "speed\tv_speed\tint32\t[0, 300]\n"             // 2
    "alarm\tv_alarm\tint8\t{off = 0, on = 1}\n"     // 3
    "[constants]\n"                                 // 4
    "LIMIT\tint32\t120\n"                           // 5
    "[functions]\n"                                 // 6
    "max\tf_max\tint32,int32\tint32\t\n"            // 7
    "max\tf_max3\tint32,int32,int32\tint32\t\n"     // 8
    "[statements]\n"                                // 9
    "speed > LIMIT ? alarm = on : alarm = off !\n"  // 10
    "speed = max(speed, 5) !\n"                     // 11
    "alarm = alarn !\n"                             // 12
    "speed = 1\n"                                   // 13
    "speed = max(1) !\n";                           // 14

// Positions count from 0 and stand between characters, so 10:24 is just before `on`. The keys of
// `extra` join the params at the top level, as `newName` does for a rename; a key already there
// would be replaced.
json Params(int line, int character, const json& extra = json::object()) {
  json params = {{"textDocument", {{"uri", kUri}}},
                 {"position", {{"line", line}, {"character", character}}}};
  params.update(extra);
  return params;
}

// Answers to the requests, in order, after opening kRules: each one's result, or its error.
std::vector<json> Ask(const std::vector<std::pair<std::string, json>>& requests,
                      const std::string& text = kRules) {
  std::string input =
      langtool_test::kInitialize +
      Frame(Notification("textDocument/didOpen",
                         {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", text}}}}));
  // Ids run from 11, clear of 1 for initialize and 99 for shutdown, which the loop below filters
  // out. One batch can therefore hold at most 88 requests.
  int id = 10;
  for (const auto& [method, params] : requests) input += Frame(Request(++id, method, params));
  std::vector<json> answers;
  for (const json& frame :
       Frames(langtool_test::RunTool({"lsp"}, input + langtool_test::kShutdownExit).out)) {
    // Notifications such as published diagnostics have no id and are dropped here too. Answers are
    // taken as they arrive, not matched by id.
    if (!frame.contains("id") || frame["id"] == 1 || frame["id"] == 99) continue;
    answers.push_back(frame.contains("error") ? frame["error"] : frame["result"]);
  }
  EXPECT_EQ(answers.size(), requests.size());
  // The count check does not stop the test, so missing answers are filled with null to keep the
  // callers' indexes in range.
  answers.resize(requests.size());
  return answers;
}

std::string Where(const json& location) {
  const json& range = location.contains("range") ? location["range"] : location;
  return std::to_string(range["start"]["line"].get<int>()) + ":" +
         std::to_string(range["start"]["character"].get<int>()) + "-" +
         std::to_string(range["end"]["line"].get<int>()) + ":" +
         std::to_string(range["end"]["character"].get<int>());
}

// Keeps the order of the answer, so the expected strings also fix the order in which the server
// lists places.
std::string Wheres(const json& locations) {
  std::string out;
  for (const json& location : locations) out += (out.empty() ? "" : " ") + Where(location);
  return out;
}

// Parts are searched as substrings, so other hover text may change freely. A call that fits one
// overload, such as max(speed, 5), still has to show both, and so does max(1), which fits neither.
TEST(LspFeatures, HoverTellsWhatStandsThere) {
  struct Case {
    int line, character;
    std::vector<std::string> parts;  // all in the hover text; none: no hover
  };
  const std::vector<Case> cases = {
      {10, 0, {"variable `speed`: int32", "identifier `v_speed`", "value description `[0, 300]`"}},
      {3, 2, {"variable `alarm`: int8", "`{off = 0, on = 1}`"}},
      {10, 8, {"constant `LIMIT`: int32 = `120`"}},
      {10, 24, {"alias `on` of `alarm`: value `1`"}},
      {10, 6, {"operator `>`: priority 9"}},
      {10, 14, {"separator `?`: priority 2"}},
      {11, 19, {"literal `5`", "narrowest type int8"}},
      {11, 8, {"`max(int32,int32) -> int32`", "`max(int32,int32,int32) -> int32`", "`f_max3`"}},
      {14, 8, {"`max(int32,int32) -> int32`", "`max(int32,int32,int32) -> int32`"}},  // unbound
      {12, 8, {}},                                                                    // undeclared
      {0, 3, {}},                                                                     // comment
  };
  std::vector<std::pair<std::string, json>> requests;
  for (const Case& c : cases)
    requests.push_back({"textDocument/hover", Params(c.line, c.character)});
  const std::vector<json> answers = Ask(requests);
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string where =
        std::to_string(cases[i].line) + ":" + std::to_string(cases[i].character);
    if (cases[i].parts.empty()) {
      EXPECT_TRUE(answers[i].is_null()) << where << " " << answers[i];
      continue;
    }
    const std::string text = answers[i]["contents"]["value"];
    for (const std::string& part : cases[i].parts)
      EXPECT_NE(text.find(part), std::string::npos) << where << ": " << text;
  }
}

TEST(LspFeatures, NavigationFindsDeclarationsAndUses) {
  const std::vector<json> answers = Ask({
      {"textDocument/definition", Params(11, 13)},  // speed inside the call
      {"textDocument/definition", Params(10, 25)},  // the alias on
      {"textDocument/definition", Params(11, 9)},   // max: both overloads
      {"textDocument/definition", Params(12, 9)},   // undeclared
      {"textDocument/references", Params(2, 1)},
      {"textDocument/references", Params(2, 1, {{"context", {{"includeDeclaration", false}}}})},
      {"textDocument/references", Params(10, 24)},
      {"textDocument/documentHighlight", Params(12, 0)},
  });
  EXPECT_EQ(Where(answers[0]), "2:0-2:5");
  EXPECT_EQ(Where(answers[1]), "3:29-3:31");  // in the value description
  EXPECT_EQ(Wheres(answers[2]), "7:0-7:3 8:0-8:3");
  EXPECT_TRUE(answers[3].is_null());
  // A statement that does not parse (line 13) has no uses.
  EXPECT_EQ(Wheres(answers[4]), "2:0-2:5 10:0-10:5 11:0-11:5 11:12-11:17 14:0-14:5");
  EXPECT_EQ(Wheres(answers[5]), "10:0-10:5 11:0-11:5 11:12-11:17 14:0-14:5");
  EXPECT_EQ(Wheres(answers[6]), "3:29-3:31 10:24-10:26");
  std::string highlights;
  for (const json& h : answers[7]) highlights += Where(h) + "/" + h["kind"].dump() + " ";
  EXPECT_EQ(highlights, "3:0-3:5/1 10:16-10:21/2 10:29-10:34/2 12:0-12:5/2 ");
}

// The outline of `text`: "NAME/KIND RANGE@SELECTION:" per table, then its rows.
std::string Outline(const std::string& text) {
  const json tables =
      Ask({{"textDocument/documentSymbol", {{"textDocument", {{"uri", kUri}}}}}}, text)[0];
  std::string outline;
  for (const json& table : tables) {
    outline += table["name"].get<std::string>() + "/" + table["kind"].dump() + " " +
               Where(table["range"]) + "@" + Where(table["selectionRange"]) + ":";
    for (const json& row : table["children"])
      outline += " " + row["name"].get<std::string>() + "/" + row["kind"].dump() + "/" +
                 row["detail"].get<std::string>() + "@" + Where(row["selectionRange"]);
    outline += "\n";
  }
  return outline;
}

TEST(LspFeatures, DocumentSymbolsAreTheTablesAndTheirRows) {
  EXPECT_EQ(Outline(kRules),
            "[variables]/3 1:0-3:36@1:0-1:11: speed/13/int32@2:0-2:5 alarm/13/int8@3:0-3:5\n"
            "[constants]/3 4:0-5:15@4:0-4:11: LIMIT/14/int32 = 120@5:0-5:5\n"
            "[functions]/3 6:0-8:35@6:0-6:11: max/12/max(int32,int32) -> int32@7:0-7:3 "
            "max/12/max(int32,int32,int32) -> int32@8:0-8:3\n");
  // A byte-order mark before the first header is no part of it: the reader skips it, and
  // so does the outline, which only moves that header's table and name one unit on.
  const std::string headed = kRules.substr(kRules.find('\n') + 1);
  std::string expected = Outline(headed);
  ASSERT_EQ(expected.rfind("[variables]/3 0:0-2:36@0:0-0:11:", 0), 0u) << expected;
  expected.replace(0, std::string("[variables]/3 0:0-2:36@0:0-0:11:").size(),
                   "[variables]/3 0:1-2:36@0:1-0:12:");
  EXPECT_EQ(Outline("\xEF\xBB\xBF" + headed), expected);
}

// The place decides the set: after `alarm = ` the aliases of alarm join the declared names; at the
// start of a statement the headers join them and the aliases are absent; after `[` or at a table
// row there are headers alone.
TEST(LspFeatures, CompletionOffersWhatFitsThePlace) {
  const std::vector<json> answers = Ask({
      {"textDocument/completion", Params(10, 24)},  // after `alarm = `
      {"textDocument/completion", Params(13, 0)},   // start of a statement line
      {"textDocument/completion", Params(9, 1)},    // after `[`
      {"textDocument/completion", Params(2, 0)},    // start of a table row
  });
  auto labels = [](const json& items) {
    std::vector<std::string> out;
    for (const json& item : items) out.push_back(item["label"]);
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::string> headers = {"[constants]", "[functions]", "[statements]",
                                            "[variables]"};
  EXPECT_EQ(labels(answers[0]),
            (std::vector<std::string>{"LIMIT", "alarm", "max", "off", "on", "speed"}));
  // A '0' sorts before a '1', which puts the fitting alias `on` ahead of a plain variable. The
  // overloads of max share one item, their signatures joined by a semicolon.
  for (const json& item : answers[0]) {
    const std::string sort = item["sortText"];
    if (item["label"] == "on") {
      EXPECT_EQ(sort[0], '0');
    } else if (item["label"] == "speed") {
      EXPECT_EQ(sort[0], '1');
    } else if (item["label"] == "max") {
      EXPECT_EQ(item["detail"], "max(int32,int32) -> int32; max(int32,int32,int32) -> int32");
    }
  }
  std::vector<std::string> both = headers;
  for (const char* name : {"LIMIT", "alarm", "max", "speed"}) both.push_back(name);
  // Byte order puts capitals before `[` and small letters after it, so LIMIT has to move in front
  // of the headers appended earlier.
  std::sort(both.begin(), both.end());
  EXPECT_EQ(labels(answers[1]), both);
  EXPECT_EQ(labels(answers[2]), headers);
  EXPECT_EQ(Where(answers[2][0]["textEdit"]), "9:0-9:1");  // replaces the `[` typed
  EXPECT_EQ(labels(answers[3]), headers);
}

TEST(LspFeatures, RenameEditsEveryOccurrenceOrIsRefused) {
  const std::vector<json> answers = Ask({
      {"textDocument/rename", Params(11, 13, {{"newName", "velocity"}})},
      {"textDocument/rename", Params(7, 1, {{"newName", "biggest"}})},
      {"textDocument/rename", Params(11, 13, {{"newName", "12"}})},
      {"textDocument/rename", Params(11, 13, {{"newName", "a+b"}})},
      {"textDocument/rename", Params(11, 13, {{"newName", "alarm"}})},
      {"textDocument/rename", Params(10, 6, {{"newName", "x"}})},
  });
  const json& edits = answers[0]["changes"][kUri];
  EXPECT_EQ(Wheres(edits), "2:0-2:5 10:0-10:5 11:0-11:5 11:12-11:17 14:0-14:5");
  for (const json& edit : edits) EXPECT_EQ(edit["newText"], "velocity");
  EXPECT_EQ(Wheres(answers[1]["changes"][kUri]), "7:0-7:3 8:0-8:3 11:8-11:11");
  for (size_t i = 2; i < answers.size(); ++i) EXPECT_EQ(answers[i]["code"], -32803) << answers[i];
  EXPECT_NE(answers[2]["message"].get<std::string>().find("naming rule"), std::string::npos);
}

// The semantic tokens of `text`, decoded: "LINE:CHARACTER+LENGTH TYPE.MODIFIER...".
std::vector<std::string> DecodedTokens(const std::string& text) {
  const std::vector<json> answers =
      Ask({{"textDocument/semanticTokens/full", {{"textDocument", {{"uri", kUri}}}}}}, text);
  // Token types and modifiers are indexes into a legend announced at initialize. Ask drops that
  // answer, so a second process is run just to read it from the first frame.
  const json legend = Frames(
      langtool_test::RunTool({"lsp"}, langtool_test::kInitialize + langtool_test::kShutdownExit)
          .out)[0]["result"]["capabilities"]["semanticTokensProvider"]["legend"];
  const json& data = answers[0]["data"];
  EXPECT_EQ(data.size() % 5, 0u);
  std::vector<std::string> tokens;
  int line = 0, character = 0;
  for (size_t i = 0; i + 5 <= data.size(); i += 5) {
    // A token is five numbers: line step, column step, length, type and modifier bits. The column
    // step counts from the previous token on the same line, but from column 0 on a new one. For
    // tokens at 3:0, 3:4 and 3:6 the last two have column steps 4 and 2.
    if (data[i] != 0) character = 0;
    line += data[i].get<int>();
    character += data[i + 1].get<int>();
    std::string token = std::to_string(line) + ":" + std::to_string(character) + "+" +
                        data[i + 2].dump() + " " +
                        legend["tokenTypes"][data[i + 3].get<size_t>()].get<std::string>();
    for (size_t bit = 0; bit < legend["tokenModifiers"].size(); ++bit)
      if ((data[i + 4].get<int>() >> bit) & 1)
        token += "." + legend["tokenModifiers"][bit].get<std::string>();
    tokens.push_back(token);
  }
  return tokens;
}

TEST(LspFeatures, SemanticTokensClassifyEveryPart) {
  const std::vector<std::string> tokens = DecodedTokens(kRules);
  for (const char* expected :
       {"0:0+10 comment", "1:0+11 keyword", "2:0+5 variable.declaration", "2:14+5 type",
        "3:29+2 enumMember.declaration", "5:0+5 variable.declaration.readonly",
        "7:0+3 function.declaration", "7:10+11 type", "10:6+1 operator", "10:8+5 variable.readonly",
        "10:14+1 punctuation", "10:24+2 enumMember", "11:8+3 function", "11:11+1 punctuation",
        "11:19+1 number"})
    EXPECT_NE(std::find(tokens.begin(), tokens.end(), expected), tokens.end()) << expected;
  // An undeclared name is no kind of name.
  for (const std::string& token : tokens) EXPECT_NE(token.rfind("12:8+", 0), 0u) << token;
  // A comment after blanks is one, from its `#`; a byte-order mark before a header is
  // not the header's.
  EXPECT_EQ(
      DecodedTokens("\xEF\xBB\xBF[variables]\nx\tv\tint32\t\n[statements]\n  # note\nx = 1 !\n"),
      (std::vector<std::string>{"0:1+11 keyword", "1:0+1 variable.declaration", "1:4+5 type",
                                "2:0+12 keyword", "3:2+6 comment", "4:0+1 variable",
                                "4:2+1 operator", "4:4+1 number", "4:6+1 punctuation"}));
  // Places and lengths count UTF-16 units: the emoji counts two.
  EXPECT_EQ(DecodedTokens("[variables]\n速🚗\tv\tint32\t\n[statements]\n速🚗 = 1 !\n"),
            (std::vector<std::string>{"0:0+11 keyword", "1:0+3 variable.declaration", "1:6+5 type",
                                      "2:0+12 keyword", "3:0+3 variable", "3:4+1 operator",
                                      "3:6+1 number", "3:8+1 punctuation"}));
}

// A published diagnostic covers the lexeme or cell it is about (the front end's extent);
// one that points at a place, such as the end of a statement missing its `!`, covers the
// character there, or nothing past the end of the line.
TEST(LspFeatures, DiagnosticsCoverTheTextTheyAreAbout) {
  std::string input =
      langtool_test::kInitialize +
      Frame(Notification("textDocument/didOpen",
                         {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", kRules}}}}));
  std::string ranges;
  for (const json& frame :
       Frames(langtool_test::RunTool({"lsp"}, input + langtool_test::kShutdownExit).out)) {
    if (frame.value("method", "") != "textDocument/publishDiagnostics") continue;
    ranges.clear();
    for (const json& d : frame["params"]["diagnostics"])
      ranges += d["code"].dump() + " @" + Where(d["range"]) + "\n";
  }
  EXPECT_EQ(ranges,
            "4100 @12:8-12:13\n"    // `alarn`
            "3800 @13:9-13:9\n"     // after `speed = 1`
            "4000 @14:8-14:11\n");  // `max`, which has no overload of one parameter
}

TEST(LspFeatures, QuickFixesWhereTheFixIsCertain) {
  const std::vector<json> answers = Ask({
      {"textDocument/codeAction",
       {{"textDocument", {{"uri", kUri}}},
        {"range",
         {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 14}, {"character", 0}}}}},
        {"context", {{"diagnostics", json::array()}}}}},
  });
  std::string fixes;
  for (const json& action : answers[0]) {
    if (action["kind"] != "quickfix") continue;  // the fix of them all, tested below
    const json& edit = action["edit"]["changes"][kUri][0];
    fixes += action["title"].get<std::string>() + " @" + Where(edit) + " " +
             edit["newText"].dump() + " for " + action["diagnostics"][0]["code"].dump() + "\n";
    EXPECT_EQ(action["kind"], "quickfix");
  }
  EXPECT_EQ(fixes,
            "Replace `alarn` by `alarm` @12:8-12:13 \"alarm\" for 4100\n"
            "Add the missing `!` @13:9-13:9 \" !\" for 3800\n");
}

// Each langtool warning can be silenced where it stands: the action puts the directive
// above its row, with the row's indent and line break, and the text then checks without it
// (and without a new directive that silences nothing). Errors and the faults of
// directives get no such action.
TEST(LspFeatures, QuickFixSilencesAWarningOnItsLine) {
  const std::string text =
      "[variables]\r\nx\tv_x\tint32\t[0, 100]\r\n[statements]\r\n  x + 1 !\r\nx = y !\r\n"
      "# langtool: disable 7004\r\n";  // 7053, on a directive line, which no action mends
  const json actions = Ask(
      {{"textDocument/codeAction",
        {{"textDocument", {{"uri", kUri}}},
         {"range",
          {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 5}, {"character", 0}}}}},
         {"context", {{"diagnostics", json::array()}}}}}},
      text)[0];
  std::vector<json> silencing;
  for (const json& action : actions)
    if (action["title"].get<std::string>().rfind("Silence ", 0) == 0) silencing.push_back(action);
  ASSERT_EQ(silencing.size(), 1u) << actions;
  EXPECT_EQ(silencing[0]["title"], "Silence 7003 on this line");
  EXPECT_EQ(silencing[0]["isPreferred"], false);
  const json& edit = silencing[0]["edit"]["changes"][kUri][0];
  EXPECT_EQ(Where(edit), "3:0-3:0");
  EXPECT_EQ(edit["newText"], "  # langtool: disable-next-line 7003\r\n");
  std::string edited = text;
  edited.insert(edited.find("  x + 1"), edit["newText"].get<std::string>());
  const auto checked = langtool_test::RunTool({"check", "-q", "--isolated", "-"}, edited);
  EXPECT_EQ(checked.out.find(" 7003 "), std::string::npos) << checked.out;
  EXPECT_EQ(checked.out.find(" 7053 (code: 7003)"), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find(" 7053 "), std::string::npos) << checked.out;
  EXPECT_NE(checked.out.find(" 4100 "), std::string::npos) << checked.out;
}

// The editor shows a file under the langtool.toml that check would read for it.
TEST(LspFeatures, DiagnosticsFollowTheFilesConfig) {
  const std::string dir = langtool_test::TempPath("lsp config");
  ASSERT_EQ(std::system(("mkdir -p '" + dir + "'").c_str()), 0);
  {
    std::ofstream config(dir + "/langtool.toml");
    config << "ignore = [\"7006\"]\n[severity]\n7003 = \"error\"\n";
  }
  const std::string text =
      "[variables]\nx\tv_x\tint32\t\nidle\tv_idle\tint32\t\n[statements]\nx + 1 !\n";
  std::string uri = "file://" + dir + "/a.rules";
  uri.replace(uri.find(' '), 1, "%20");
  const std::string input =
      langtool_test::kInitialize +
      Frame(Notification("textDocument/didOpen",
                         {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", text}}}}));
  std::string published;
  for (const json& frame :
       Frames(langtool_test::RunTool({"lsp"}, input + langtool_test::kShutdownExit).out))
    if (frame.value("method", "") == "textDocument/publishDiagnostics")
      for (const json& d : frame["params"]["diagnostics"])
        published += d["code"].dump() + " " + d["severity"].dump() + "\n";
  std::system(("rm -rf '" + dir + "'").c_str());
  EXPECT_EQ(published, "7003 1\n");
}

// The fix for an undeclared name is the name `check` suggests for it, never another, and
// there is none where `check` suggests none.
TEST(LspFeatures, QuickFixOffersTheNameCheckSuggests) {
  const std::string longName(61, 'a');
  const std::string head =
      "[variables]\ncat\tv_cat\tint8\t\ncut\tv_cut\tint8\t\n"
      "abcd\tv_abcd\tint8\t\nmode\tv_m\tint8\t{idle = 0, drive = 1}\n" +
      longName +
      "b\tv_long\tint8\t\n[functions]\nclamp\tf_c\tint8\tint8\t\n"
      "[statements]\n";
  struct Case {
    std::string statement;
    std::string name;       // the undeclared one
    std::string suggested;  // by check; empty: none
    std::string fix;        // empty: none
  };
  const std::vector<Case> cases = {
      {"cat = cbt !", "cbt", "cat", "cat"},           // of two as near, the first by name
      {"cat = abxy !", "abxy", "", ""},               // two edits in four letters are too many
      {"mode = drve !", "drve", "drive", "drive"},    // an alias
      {"cat = clap(1) !", "clap", "clamp", "clamp"},  // a function
      // The message cuts a long suggestion, which then names nothing to put in its place.
      {"cat = " + longName + "c !", longName + "c", longName.substr(0, 60) + "...", ""},
  };
  std::string text = head;
  for (const Case& c : cases) text += c.statement + "\n";
  const int firstRow = static_cast<int>(std::count(head.begin(), head.end(), '\n')) + 1;
  std::map<int, std::string> suggested;
  for (const std::string& line :
       langtool_test::Lines(langtool_test::RunTool({"check", "--format", "json", "-"}, text).out)) {
    const json d = json::parse(line);
    if (d["code"] == 4100) suggested[d["row"]] = d["keywords"].value("did you mean", "");
  }
  const json actions = Ask({{"textDocument/codeAction",
                             {{"textDocument", {{"uri", kUri}}},
                              {"range",
                               {{"start", {{"line", 0}, {"character", 0}}},
                                {"end", {{"line", firstRow + 10}, {"character", 0}}}}},
                              {"context", {{"diagnostics", json::array()}}}}}},
                           text)[0];
  std::map<int, json> fixes;
  for (const json& action : actions)
    if (action["kind"] == "quickfix")
      fixes[action["diagnostics"][0]["range"]["start"]["line"].get<int>() + 1] = action;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.statement);
    const int row = firstRow + static_cast<int>(i);
    ASSERT_EQ(suggested.count(row), 1u);
    EXPECT_EQ(suggested[row], c.suggested);
    if (c.fix.empty()) {
      EXPECT_EQ(fixes.count(row), 0u) << fixes[row];
      continue;
    }
    ASSERT_EQ(fixes.count(row), 1u);
    const json& edit = fixes[row]["edit"]["changes"][kUri][0];
    EXPECT_EQ(edit["newText"], c.fix);
    // The edit replaces the undeclared name, all of it.
    const int from = edit["range"]["start"]["character"];
    const int to = edit["range"]["end"]["character"];
    EXPECT_EQ(c.statement.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)),
              c.name);
  }
}

// The client's text once it has made an action's edits, each replacing whole rows of an
// ASCII text from their first column.
std::string EditedRows(const std::string& text, const json& edits) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  for (const json& edit : edits) {
    std::string& line = lines.at(edit["range"]["start"]["line"].get<size_t>());
    EXPECT_EQ(edit["range"]["start"]["character"], 0);
    const size_t to = edit["range"]["end"]["character"].get<size_t>();
    line = edit["newText"].get<std::string>() + line.substr(to);
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i == 0 ? "" : "\n") + lines[i];
  return out;
}

// "Fix all" makes in the editor what check --fix makes of the same text: every round of
// fixes, none in a row that would read worse, line breaks kept.
TEST(LspFeatures, FixAllMakesWhatCheckFixMakes) {
  const std::string text =
      "[variables]\r\n"
      "speed\tv_speed\tint32\t[0, 300]\r\n"
      "[statements]\r\n"
      "speed = sped\r\n"  // two rounds: the `!`, then the name
      "speed = 1 !\r\n"
      "speed > 1\r\n"  // held: given its `!`, it has no effect
      "speed = spede !\r\n";
  auto ask = [&](const json& only) {
    json params = {
        {"textDocument", {{"uri", kUri}}},
        {"range",
         {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 0}}}}},
        {"context", {{"diagnostics", json::array()}}}};
    if (!only.is_null()) params["context"]["only"] = only;
    return params;
  };
  const std::vector<json> answers = Ask({{"textDocument/codeAction", ask(nullptr)},
                                         {"textDocument/codeAction", ask({"source.fixAll"})},
                                         {"textDocument/codeAction", ask({"quickfix"})}},
                                        text);
  // Beside the quick fixes of the range (none on its line 0), and alone when asked for.
  ASSERT_EQ(answers[0].size(), 1u);
  EXPECT_EQ(answers[0][0]["kind"], "source.fixAll.langtool");
  EXPECT_EQ(answers[1], answers[0]);
  EXPECT_EQ(answers[2], json::array());
  const std::string fixed = langtool_test::RunTool({"check", "--fix", "-"}, text).out;
  EXPECT_EQ(fixed,
            "[variables]\r\n"
            "speed\tv_speed\tint32\t[0, 300]\r\n"
            "[statements]\r\n"
            "speed = speed !\r\n"
            "speed = 1 !\r\n"
            "speed > 1\r\n"
            "speed = speed !\r\n");
  EXPECT_EQ(EditedRows(text, answers[0][0]["edit"]["changes"][kUri]), fixed);

  // Asked again after an edit, it is made of the text as it now stands.
  const std::string edited = "[variables]\nspeed\tv_speed\tint32\t\n[statements]\nspeed = spedd\n";
  const std::string input =
      langtool_test::kInitialize +
      Frame(Notification("textDocument/didOpen",
                         {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", text}}}})) +
      Frame(Request(11, "textDocument/codeAction", ask({"source.fixAll"}))) +
      Frame(
          Notification("textDocument/didChange", {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                                                  {"contentChanges", {{{"text", edited}}}}})) +
      Frame(Request(12, "textDocument/codeAction", ask({"source.fixAll"})));
  json second;
  for (const json& frame :
       Frames(langtool_test::RunTool({"lsp"}, input + langtool_test::kShutdownExit).out))
    if (frame.value("id", 0) == 12) second = frame["result"];
  ASSERT_EQ(second.size(), 1u) << second;
  EXPECT_EQ(EditedRows(edited, second[0]["edit"]["changes"][kUri]),
            langtool_test::RunTool({"check", "--fix", "-"}, edited).out);
}

// After each edit, what the server answers equals what it answers for the same text
// opened fresh: diagnostics, references, highlights and semantic tokens. Edits inside one
// statement take the short way (one statement re-checked); the others make the whole text
// checked again, and both must agree with a fresh start.
TEST(LspFeatures, EditsAnswerAsAFreshStartWould) {
  struct Edit {
    const char* name;
    int line, from, to;
    const char* text;
  };
  const std::vector<Edit> edits = {
      {"a use renamed", 11, 12, 17, "alarm"},      // speed -> alarm inside max(...)
      {"a use removed", 10, 0, 5, "LIMIT"},        // assignment to a constant
      {"a statement broken", 14, 15, 16, ""},      // the `!` removed
      {"a statement mended", 13, 9, 9, " !"},      // the missing `!` added
      {"a statement emptied", 12, 0, 15, ""},      // the line becomes blank
      {"a statement commented", 11, 0, 0, "#"},    // the line becomes a comment
      {"an indented comment", 10, 0, 0, "  # "},   // blanks, then a comment
      {"a declaration changed", 2, 0, 5, "sped"},  // speed's uses become undeclared
      {"a header in statements", 13, 0, 11, "[x]"},
  };
  const std::vector<std::pair<std::string, json>> probes = {
      {"textDocument/references", Params(2, 0)},
      {"textDocument/references", Params(3, 0)},
      {"textDocument/documentHighlight", Params(5, 0)},
      {"textDocument/semanticTokens/full", {{"textDocument", {{"uri", kUri}}}}},
  };
  auto session = [&](const std::string& opened, const std::string& changes) {
    std::string input =
        langtool_test::kInitialize +
        Frame(Notification("textDocument/didOpen",
                           {{"textDocument", {{"uri", kUri}, {"version", 1}, {"text", opened}}}})) +
        changes;
    int id = 10;
    for (const auto& [method, params] : probes) input += Frame(Request(++id, method, params));
    std::vector<json> frames =
        Frames(langtool_test::RunTool({"lsp"}, input + langtool_test::kShutdownExit).out);
    std::vector<json> out;
    for (json& frame : frames) {
      if (frame.contains("method")) {
        out.clear();  // only the last publication counts
        frame["params"].erase("version");
      }
      out.push_back(frame);
    }
    return out;
  };
  std::vector<std::string> lines;
  for (size_t start = 0; start < kRules.size();) {
    const size_t end = kRules.find('\n', start);
    lines.push_back(kRules.substr(start, end - start));
    start = end + 1;
  }
  std::string changes;
  int version = 1;
  for (const Edit& edit : edits) {
    std::string& line = lines[static_cast<size_t>(edit.line)];
    line.replace(static_cast<size_t>(edit.from), static_cast<size_t>(edit.to - edit.from),
                 edit.text);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    json range = {{"start", {{"line", edit.line}, {"character", edit.from}}},
                  {"end", {{"line", edit.line}, {"character", edit.to}}}};
    json change = {{"range", range}, {"text", edit.text}};
    json params = {{"textDocument", {{"uri", kUri}, {"version", ++version}}},
                   {"contentChanges", json::array({change})}};
    changes += Frame(Notification("textDocument/didChange", params));
    EXPECT_EQ(session(kRules, changes), session(text, "")) << edit.name;
  }
}

}  // namespace
