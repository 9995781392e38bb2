// The editor's diagnostics against `check --format json` over every rule file the project
// keeps: the example rule files and the rule checker's fuzz corpus, each as it is and as
// the fuzz target reads it. One server opens them all and one check reads them all; each
// file's published diagnostics must be check's, field by field, at the places a client
// shows them. And the editor's formatting edits, applied, must give fmt's text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/Format.h"
#include "lsp_frames.h"
#include "rule_checker_input.h"
#include "run_tool.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using langtool_test::Frame;
using langtool_test::Frames;
using langtool_test::Notification;
using langtool_test::RunTool;

struct Case {
  std::string name;  // where the text comes from
  std::string text;  // as the client sends it
  std::string path;  // what check reads: the source file, or a copy of the text
};

// A client sends well-formed UTF-8 only: it shows a file that is not with each ill-formed
// sequence replaced by U+FFFD, and check then reads that text too.
std::string AsSent(const std::string& text) {
  return json::parse(json(text).dump(-1, ' ', false, json::error_handler_t::replace))
      .get<std::string>();
}

std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& extension = "") {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The cases, with the copies check reads kept in a folder of their own for the test's
// lifetime.
class Corpus {
 public:
  Corpus() : dir_(langtool_test::TempPath("corpus")) {
    fs::create_directories(dir_);
    const fs::path source = LANGTOOL_SOURCE_DIR;
    for (const fs::path& file : FilesIn(source / "examples/rules", ".rules"))
      Add(fs::relative(file, source).string(), langtool_test::Slurp(file.string()), file.string());
    for (const fs::path& file : FilesIn(source / "fuzz/corpus/fuzz_rule_checker")) {
      const std::string name = fs::relative(file, source).string();
      const std::string bytes = langtool_test::Slurp(file.string());
      Add(name, bytes, file.string());
      if (bytes.empty()) continue;
      Add(name + " as the fuzz target reads it", fuzz::RuleCheckerText(bytes), "");
    }
  }
  ~Corpus() {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  Corpus(const Corpus&) = delete;
  Corpus& operator=(const Corpus&) = delete;

  std::vector<Case> cases;

 private:
  void Add(std::string name, const std::string& text, const std::string& source) {
    Case c{std::move(name), AsSent(text), source};
    if (c.text != text) c.name += " (ill-formed UTF-8 replaced)";
    if (c.text != text || source.empty()) {
      c.path = dir_ + "/" + std::to_string(cases.size()) + ".rules";
      std::ofstream(c.path, std::ios::binary) << c.text;
    }
    cases.push_back(std::move(c));
  }

  std::string dir_;
};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Where a client shows the front end's place (row from 1, column in characters from 1)
// of `text`: the protocol ends a line at \n, \r\n or a lone \r and counts columns in
// UTF-16 units, and the client keeps the byte-order mark that the reader drops before row
// 1. A place without a row or column (0) stands at the start of the text or the row; a
// column past the row's end counts one unit per missing character, as the server does.
std::string ClientPosition(const std::string& text, int row, int pos) {
  size_t at = 0;
  for (int r = 1; r < row && at <= text.size(); ++r) {
    const size_t next = text.find('\n', at);
    at = next == std::string::npos ? text.size() + 1 : next + 1;
  }
  at = std::min(at, text.size());
  int64_t line = 0;
  for (size_t i = 0; i < at; ++i)
    line += text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
  size_t end = std::min(text.find('\n', at), text.size());
  if (end > at && text[end - 1] == '\r') --end;
  int64_t character = 0;
  if (row <= 1 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3, character = 1;
  for (int column = 1; column < pos; ++column) {
    if (at >= end) {
      ++character;
      continue;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t next = at + 1;
    while (next < end && IsContinuation(static_cast<unsigned char>(text[next]))) ++next;
    if (lead == '\r') {
      ++line;
      character = 0;
    } else {
      character += next - at == 4 ? 2 : 1;
    }
    at = next;
  }
  return std::to_string(line) + ":" + std::to_string(character);
}

// One diagnostic as the editor shows it: place, severity, code and the message with its
// keywords.
std::string Shown(const std::string& place, int severity, int code, const std::string& message) {
  return place + " " + std::to_string(severity) + " " + std::to_string(code) + " " + message;
}

// check's diagnostics of each file, shown as the editor should show them.
std::map<std::string, std::vector<std::string>> Checked(const std::vector<Case>& cases) {
  std::vector<std::string> args = {"check", "--format", "json"};
  std::map<std::string, const Case*> byPath;
  for (const Case& c : cases) {
    args.push_back(c.path);
    byPath[c.path] = &c;
  }
  const langtool_test::Outcome outcome = RunTool(args);
  EXPECT_TRUE(outcome.status == 0 || outcome.status == 1) << outcome.status << outcome.err;
  std::map<std::string, std::vector<std::string>> out;
  for (const std::string& line : langtool_test::Lines(outcome.out)) {
    const json d = json::parse(line);
    const auto it = byPath.find(d["file"].get<std::string>());
    if (it == byPath.end()) {
      ADD_FAILURE() << "a diagnostic of no file checked: " << line;
      continue;
    }
    std::string message = d["message"];
    std::string list;
    for (const auto& [key, value] : d["keywords"].items())
      list += (list.empty() ? "" : ", ") + key + ": " + value.get<std::string>();
    if (!list.empty()) message += " (" + list + ")";
    const std::string level = d["level"];
    const int severity = level == "error" ? 1 : level == "warning" ? 2 : level == "info" ? 3 : 4;
    out[it->first].push_back(
        Shown(ClientPosition(it->second->text, d["row"], d["pos"]), severity, d["code"], message));
  }
  return out;
}

std::string Uri(size_t index) { return "file:///corpus/" + std::to_string(index) + ".rules"; }

// Each document's last published diagnostics, by URI.
std::map<std::string, std::vector<std::string>> Published(const std::vector<Case>& cases) {
  std::string input = langtool_test::kInitialize;
  for (size_t i = 0; i < cases.size(); ++i)
    input += Frame(Notification(
        "textDocument/didOpen",
        {{"textDocument", {{"uri", Uri(i)}, {"version", 1}, {"text", cases[i].text}}}}));
  const langtool_test::Outcome outcome = RunTool({"lsp"}, input + langtool_test::kShutdownExit);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  std::map<std::string, std::vector<std::string>> out;
  for (const json& frame : Frames(outcome.out)) {
    if (frame.value("method", "") != "textDocument/publishDiagnostics") continue;
    std::vector<std::string>& shown = out[frame["params"]["uri"].get<std::string>()];
    shown.clear();
    for (const json& d : frame["params"]["diagnostics"]) {
      const json& start = d["range"]["start"];
      shown.push_back(Shown(std::to_string(start["line"].get<int64_t>()) + ":" +
                                std::to_string(start["character"].get<int64_t>()),
                            d["severity"], d["code"], d["message"]));
    }
  }
  return out;
}

// A lone \r is a character of its row to the reader but ends a line for the client, so
// the rows after one are shown on other lines than the server means: such texts are
// compared apart (LspCorpus.LoneCarriageReturnEndsALineForTheClient).
bool HasLoneCarriageReturn(const std::string& text) {
  for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at + 1))
    if (at + 1 == text.size() || text[at + 1] != '\n') return true;
  return false;
}

// Opens every case whose text `select` takes in one server and checks them in one run,
// and expects the published diagnostics of each to be check's.
void ExpectEachShowsCheck(const Corpus& corpus, bool (*select)(const Case&)) {
  std::vector<Case> cases;
  for (const Case& c : corpus.cases)
    if (select(c)) cases.push_back(c);
  ASSERT_FALSE(cases.empty());
  const auto checked = Checked(cases);
  const auto published = Published(cases);
  for (size_t i = 0; i < cases.size(); ++i) {
    const auto shown = published.find(Uri(i));
    ASSERT_NE(shown, published.end()) << cases[i].name << ": nothing published";
    const auto expected = checked.find(cases[i].path);
    EXPECT_EQ(shown->second,
              expected != checked.end() ? expected->second : std::vector<std::string>())
        << cases[i].name;
  }
}

TEST(LspCorpus, EveryRuleFileShowsTheDiagnosticsOfCheck) {
  ExpectEachShowsCheck(Corpus(), [](const Case& c) { return !HasLoneCarriageReturn(c.text); });
}

// A lone \r ends the client's line but not the reader's row, so a diagnostic after one
// stands on a later line than its row says, and at another column when the \r stands in
// its own row ("#\ra\n[x]\n": 3500 on row 2, column 1, is the client's line 2).
TEST(LspCorpus, LoneCarriageReturnEndsALineForTheClient) {
  ExpectEachShowsCheck(Corpus(), [](const Case& c) { return HasLoneCarriageReturn(c.text); });
}

// Lone carriage returns, wide characters, byte-order marks and lines left as written
// all stand somewhere in the corpus: the edits must land where the client counts.
TEST(LspCorpus, FormattingEditsGiveWhatFmtGives) {
  const Corpus corpus;
  std::string input = langtool_test::kInitialize;
  for (size_t i = 0; i < corpus.cases.size(); ++i) {
    const json document = {{"uri", Uri(i)}, {"version", 1}, {"text", corpus.cases[i].text}};
    input += Frame(Notification("textDocument/didOpen", {{"textDocument", document}}));
    input +=
        Frame(langtool_test::Request(static_cast<int>(1000 + i), "textDocument/formatting",
                                     {{"textDocument", {{"uri", Uri(i)}}},
                                      {"options", {{"tabSize", 8}, {"insertSpaces", false}}}}));
  }
  const langtool_test::Outcome outcome = RunTool({"lsp"}, input + langtool_test::kShutdownExit);
  size_t answered = 0;
  for (const json& frame : Frames(outcome.out)) {
    if (!frame.contains("id") || !frame["id"].is_number() || frame["id"].get<int>() < 1000)
      continue;
    const Case& c = corpus.cases[frame["id"].get<size_t>() - 1000];
    ++answered;
    ASSERT_TRUE(frame.contains("result")) << c.name << ": " << frame.dump();
    EXPECT_EQ(langtool_test::ApplyTextEdits(c.text, frame["result"]),
              LanguageFrontend::FormatRules(c.text).text)
        << c.name;
  }
  EXPECT_EQ(answered, corpus.cases.size());
}

}  // namespace
