// check --fix and --diff as a user runs them: the fixes made in the file (its line breaks
// and mode kept) and reported, shown as a diff without writing, made in standard input's
// text, held back where they would make a row read worse; and over every rule file the
// project keeps, a fixed file is never read worse and fixing it again changes nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "rule_checker_input.h"
#include "run_tool.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using langtool_test::RunTool;
using langtool_test::Slurp;

const std::string kHead =
    "[variables]\n"
    "alarm\tv_alarm\tint32\t[0, 10]\n"
    "[functions]\n"
    "clamp\tf_clamp\tint32\tint32\t[0, 100]\n"
    "[statements]\n";

class FixTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_); }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  const std::string dir_ = langtool_test::TempPath("fix");
};

TEST_F(FixTest, FixesAreMadeInTheFileAndReported) {
  struct Case {
    const char* name;
    std::string statements;  // after the head
    std::string fixed;
    std::vector<std::string> notes;  // on standard error, before the summary
    int status;
    std::string head = kHead;  // before the statements
  };
  const std::vector<Case> cases = {
      {"a misspelt name, a misspelt call and a missing `!`",
       "alarm = clamq(1) !\nalarn = 1 !\nalarm = 2\n",
       "alarm = clamp(1) !\nalarm = 1 !\nalarm = 2 !\n",
       {"6:9: fixed: Replace `clamq` by `clamp`", "7:1: fixed: Replace `alarn` by `alarm`",
        "8:10: fixed: Add the missing `!`"},
       0},
      // The misspelt name is read only once the statement has its `!`.
      {"a fix that another reveals",
       "alarm = alarn\n",
       "alarm = alarm !\n",
       {"6:14: fixed: Add the missing `!`", "6:9: fixed: Replace `alarn` by `alarm`"},
       0},
      {"CRLF breaks kept, and a last line without one",
       "alarm = 1 \r\nalarn = 2 !",
       "alarm = 1 !\r\nalarm = 2 !",
       {"6:11: fixed: Add the missing `!`", "7:1: fixed: Replace `alarn` by `alarm`"},
       0},
      {"a number written as the library reads it",
       "big = big - -5000000000 !\n",
       "big = big - (0 - 5000000000) !\n",
       {"4:13: fixed: Write `-5000000000` as `(0 - 5000000000)`"},
       0,
       "[variables]\nbig\tv_big\tint64\t\n[statements]\n"},
      {"a fault without a certain fix stays", "alarm = gear !\n", "alarm = gear !\n", {}, 1},
      // Given its `!`, the statement compares and assigns nothing: a warning it did not
      // have, so the row keeps its text and its error.
      {"a row held back",
       "alarm > 1\n",
       "alarm > 1\n",
       {"6: fix held back: the row reads worse with it"},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Write("a.rules", c.head + c.statements);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const langtool_test::Outcome outcome = RunTool({"check", "--fix", path});
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    EXPECT_EQ(Slurp(path), c.head + c.fixed);
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    std::vector<std::string> notes = langtool_test::Lines(outcome.err);
    ASSERT_FALSE(notes.empty());
    const auto made = std::count_if(c.notes.begin(), c.notes.end(), [](const std::string& note) {
      return note.find(": fixed: ") != std::string::npos;
    });
    // The summary ends with the count of the fixes made.
    const std::string count =
        made == 1 ? ", 1 fix made" : ", " + std::to_string(made) + " fixes made";
    EXPECT_EQ(
        notes.back().compare(notes.back().size() - std::min(notes.back().size(), count.size()),
                             std::string::npos, count),
        0)
        << notes.back();
    notes.pop_back();
    std::vector<std::string> expected;
    for (const std::string& note : c.notes) expected.push_back(path + ":" + note);
    EXPECT_EQ(notes, expected);
    // The report is the check of the fixed file.
    EXPECT_EQ(outcome.out, RunTool({"check", path}).out);
  }
}

TEST_F(FixTest, DiffShowsTheFixesAndWritesNothing) {
  const std::string text = kHead + "alarm = 1\nalarm = 2 !\nalarm = alarn !\n";
  const std::string path = Write("a.rules", text);
  const langtool_test::Outcome diff = RunTool({"check", "--diff", path});
  EXPECT_EQ(diff.status, 1);  // there is something to fix
  EXPECT_EQ(Slurp(path), text);
  EXPECT_EQ(diff.out, "--- a/" + path + "\n+++ b/" + path +
                          "\n"
                          "@@ -3,6 +3,6 @@\n"
                          " [functions]\n"
                          " clamp\tf_clamp\tint32\tint32\t[0, 100]\n"
                          " [statements]\n"
                          "-alarm = 1\n"
                          "+alarm = 1 !\n"
                          " alarm = 2 !\n"
                          "-alarm = alarn !\n"
                          "+alarm = alarm !\n");
  EXPECT_NE(diff.err.find(path + ":6:10: would fix: Add the missing `!`"), std::string::npos)
      << diff.err;
  // What --diff shows is what --fix then writes.
  EXPECT_EQ(RunTool({"check", "--fix", path}).status, 0);
  EXPECT_EQ(Slurp(path), kHead + "alarm = 1 !\nalarm = 2 !\nalarm = alarm !\n");
  const langtool_test::Outcome clean = RunTool({"check", "--diff", path});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");
}

TEST_F(FixTest, StandardInputFixedToStandardOutput) {
  const langtool_test::Outcome outcome =
      RunTool({"check", "--fix", "-"}, kHead + "alarm = alarn !\nalarm = gear !\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, kHead + "alarm = alarm !\nalarm = gear !\n");
  // The report, of the fixed text, goes to standard error with the fixes.
  EXPECT_NE(outcome.err.find("<stdin>:6:9: fixed: Replace `alarn` by `alarm`"), std::string::npos);
  EXPECT_NE(outcome.err.find("<stdin>:7:9: error: 4100"), std::string::npos) << outcome.err;
  EXPECT_EQ(outcome.err.find("<stdin>:6:9: error"), std::string::npos) << outcome.err;
}

// A file that cannot be replaced (here a pipe, which can be read but is no regular file)
// keeps its text, is said so, and makes the status 2; the report is of the text as read.
TEST_F(FixTest, AFileThatCannotBeReplacedIsReported) {
  const std::string pipe = dir_ + "/pipe.rules";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << kHead + "alarm = alarn !\n"; });
  const langtool_test::Outcome outcome = RunTool({"check", "--fix", pipe});
  // Should the tool not have opened the pipe, this lets the writer's open return.
  const int unblock = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  writer.join();
  if (unblock >= 0) close(unblock);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("langtool: cannot write " + pipe + ": not a regular file"),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(outcome.err.find("fixed:"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.out.find(pipe + ":6:9: error: 4100"), std::string::npos) << outcome.out;
}

TEST_F(FixTest, UsageErrors) {
  const std::string path = Write("a.rules", kHead + "alarm = 1\n");
  const std::vector<std::vector<std::string>> cases = {
      {"check", "--diff", "--format", "json", path},
      {"check", "--diff", "--explain", path},
      {"check", "--fix", "-", path},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args[1] + " " + args[2]);
    const langtool_test::Outcome outcome = RunTool(args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(Slurp(path), kHead + "alarm = 1\n");
  }
}

// Each file's diagnostics by the codes reported and the number of errors. The warning of
// unused declarations is left out: check withholds it while a statement it cannot read
// may hide uses, so mending such a statement may rightly show it.
struct Verdict {
  std::set<int> codes;
  int errors = 0;
};

std::map<std::string, Verdict> Verdicts(const std::string& dir) {
  const langtool_test::Outcome outcome =
      RunTool({"check", "-j", "2", "--no-unused", "--format", "json", dir});
  std::map<std::string, Verdict> verdicts;
  for (const std::string& line : langtool_test::Lines(outcome.out)) {
    const json d = json::parse(line);
    Verdict& verdict = verdicts[d["file"].get<std::string>()];
    verdict.codes.insert(d["code"].get<int>());
    verdict.errors += d["level"] == "error";
  }
  return verdicts;
}

std::map<std::string, std::string> Texts(const std::string& dir) {
  std::map<std::string, std::string> texts;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    texts[entry.path().string()] = Slurp(entry.path().string());
  return texts;
}

TEST_F(FixTest, CorporaFixedNeverReadWorseAndStayFixed) {
  const fs::path source = LANGTOOL_SOURCE_DIR;
  size_t index = 0;
  auto add = [&](const std::string& text) { Write(std::to_string(index++) + ".rules", text); };
  for (const fs::directory_entry& entry : fs::directory_iterator(source / "examples/rules"))
    if (entry.path().extension() == ".rules") add(Slurp(entry.path().string()));
  for (const fs::directory_entry& entry :
       fs::directory_iterator(source / "fuzz/corpus/fuzz_rule_checker")) {
    const std::string bytes = Slurp(entry.path().string());
    add(bytes);
    if (!bytes.empty()) add(fuzz::RuleCheckerText(bytes));
  }
  const std::map<std::string, Verdict> before = Verdicts(dir_);
  const langtool_test::Outcome fixed = RunTool({"check", "-j", "2", "--fix", dir_});
  ASSERT_TRUE(fixed.status == 0 || fixed.status == 1) << fixed.err;
  const std::map<std::string, std::string> once = Texts(dir_);
  const std::map<std::string, Verdict> after = Verdicts(dir_);
  for (const auto& [file, verdict] : after) {
    SCOPED_TRACE(file);
    const auto was = before.find(file);
    const Verdict old = was != before.end() ? was->second : Verdict{};
    EXPECT_LE(verdict.errors, old.errors);
    for (int code : verdict.codes) EXPECT_EQ(old.codes.count(code), 1u) << "new code " << code;
  }
  // Fixing the fixed files again finds nothing to do.
  const langtool_test::Outcome again = RunTool({"check", "-j", "2", "--diff", dir_});
  EXPECT_EQ(again.out, "");
  EXPECT_NE(again.err.find(", 0 fixes to make"), std::string::npos) << again.err;
  EXPECT_EQ(Texts(dir_), once);
  // The corpora hold fixable faults, so the test sees fixes made.
  EXPECT_NE(fixed.err.find(": fixed: "), std::string::npos);
}

}  // namespace
