// `langtool check` over many files: paths and directories, threads, the order of the
// output, the summary, the exit status, the reading of a file's first bytes and
// comments, the output formats' fields, and what it prints on a terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Langtool.h"
#include "run_tool.h"

namespace {

using langtool_test::ExecTool;
using langtool_test::Lines;
using langtool_test::RunTool;
using langtool_test::TempPath;

const std::string kClean = "[variables]\nx\tv_x\tint32\t[0, 100]\n[statements]\nx = 1 !\n";
const std::string kError = "[variables]\nx\tv_x\tint32\t[0, 100]\n[statements]\nx = 101 !\n";
const std::string kWarning =
    "[variables]\nf\tv_f\tfloat\t\nx\tv_x\tint32\t\n[statements]\nf = x !\n";

void Write(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

// A directory tree of rule files, removed at the end of the test.
class Tree {
 public:
  Tree() : root_(TempPath("tree")) { mkdir(root_.c_str(), 0700); }
  ~Tree() { std::system(("rm -rf '" + root_ + "'").c_str()); }
  std::string Add(const std::string& relative, const std::string& text) {
    const std::string path = root_ + "/" + relative;
    for (size_t slash = path.find('/', root_.size() + 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
      mkdir(path.substr(0, slash).c_str(), 0700);
    Write(path, text);
    return path;
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

TEST(LangtoolFiles, DirectoriesAreCheckedInTheOrderOfTheirPathsOnAnyNumberOfThreads) {
  Tree tree;
  // Created out of order, so that the order of the directory's listing is not the answer.
  tree.Add("z.rules", kWarning);
  tree.Add("b/inner.rules", kError);
  tree.Add("a.rules", kError);
  tree.Add("b/notes.txt", "not a rule file");
  tree.Add("b.rules", kClean);
  for (int i = 0; i < 30; ++i) tree.Add("many/" + std::to_string(100 + i) + ".rules", kError);
  const std::string single = tree.Add("single.txt", kWarning);
  const std::string missing = tree.root() + "/missing.rules";
  const std::string& r = tree.root();

  const auto one = RunTool({"check", "-j", "1", r, single, missing});
  EXPECT_EQ(one.status, 2);  // an unreadable file is the worst
  std::vector<std::string> expected = {r + "/a.rules:4:5: error: 3040 ",
                                       r + "/b/inner.rules:4:5: error: 3040 "};
  for (int i = 0; i < 30; ++i)
    expected.push_back(r + "/many/" + std::to_string(100 + i) + ".rules:4:5: error: 3040 ");
  expected.push_back(r + "/z.rules:5:3: warning: 4502 ");
  expected.push_back(single + ":5:3: warning: 4502 ");
  expected.push_back(missing + ":1:1: error: 7090 cannot read the file (reason: No such file");
  const std::vector<std::string> lines = Lines(one.out);
  ASSERT_EQ(lines.size(), expected.size()) << one.out;
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].rfind(expected[i], 0), 0u) << lines[i];
  // Files: the four .rules of the tree's top and b/, the thirty, single.txt, missing.
  EXPECT_EQ(one.err, "36 files, 33 errors, 2 warnings\n");

  for (const char* jobs : {"2", "8", "64"}) {
    SCOPED_TRACE(jobs);
    const auto many = RunTool({"check", "-j", jobs, r, single, missing});
    EXPECT_EQ(many.status, one.status);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
  }
  const auto json = RunTool({"check", "-j", "8", "--format", "json", r, single, missing});
  EXPECT_EQ(Lines(json.out).size(), expected.size());
  EXPECT_NE(json.out.find("{\"file\":\"" + missing +
                          "\",\"row\":1,\"pos\":1,\"level\":\"error\",\"module\":\"Global\","
                          "\"code\":7090,\"message\":\"cannot read the file\",\"keywords\":"
                          "{\"reason\":\"No such file or directory\"},\"library\":{\"reason\":"),
            std::string::npos)
      << json.out;
}

// In the process, as the threads suite sees it: the reports of eight threads arrive
// whole, in order, on the calling thread, and are those of one thread.
TEST(LangtoolFiles, CheckFilesHandsBackWhatOneThreadFinds) {
  Tree tree;
  std::vector<langtool::InputFile> inputs;
  for (int i = 0; i < 40; ++i)
    inputs.push_back({tree.Add(std::to_string(i) + ".rules", i % 3 ? kError : kWarning), ""});
  inputs.push_back({tree.root() + "/missing.rules", ""});
  inputs.push_back({tree.root() + "/listed.rules", "could not be listed"});
  auto run = [&](unsigned jobs) {
    std::string out;
    size_t lastDone = 0;
    const std::thread::id caller = std::this_thread::get_id();
    langtool::CheckFiles(
        inputs, {}, jobs,
        [&](langtool::FileCheck& check) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          out += check.readFault.empty()
                     ? langtool::FormatReport(check.path, check.report, langtool::Format::Json)
                     : check.path + ": " + check.readFault + "\n";
        },
        [&](size_t done, size_t total) {
          EXPECT_EQ(std::this_thread::get_id(), caller);
          EXPECT_EQ(total, inputs.size());
          EXPECT_LE(done, total);
          lastDone = done;
        });
    EXPECT_EQ(lastDone, inputs.size());
    return out;
  };
  const std::string one = run(1);
  EXPECT_EQ(Lines(one).size(), inputs.size());
  EXPECT_NE(one.find("/missing.rules: No such file or directory\n"), std::string::npos);
  EXPECT_NE(one.find("/listed.rules: could not be listed\n"), std::string::npos);
  EXPECT_EQ(run(8), one);
  EXPECT_EQ(run(100), one);
}

TEST(LangtoolFiles, ExitStatusIsTheWorstOfTheFiles) {
  Tree tree;
  const std::string clean = tree.Add("clean.rules", kClean);
  const std::string warning = tree.Add("warning.rules", kWarning);
  const std::string error = tree.Add("error.rules", kError);
  const std::string missing = tree.root() + "/missing.rules";
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases = {
      {{clean}, 0},
      {{clean, warning}, 0},
      {{"--werror", clean, warning}, 1},
      {{"--werror", clean}, 0},
      {{warning, error, clean}, 1},
      {{missing, clean}, 2},
      {{error, missing}, 2},
      {{tree.root()}, 1},
      {{tree.root() + "/error.rules/"}, 2},  // a file named as a directory cannot be read
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"check", "-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    const auto outcome = RunTool(args);
    EXPECT_EQ(outcome.status, c.status) << outcome.out;
    EXPECT_EQ(outcome.err, "");  // --quiet: no summary
  }
}

TEST(LangtoolFiles, SummaryCountsFilesErrorsAndWarnings) {
  EXPECT_EQ(RunTool({"check", "-"}, kClean).err, "1 file, 0 errors, 0 warnings\n");
  EXPECT_EQ(RunTool({"check", "-"}, kWarning).err, "1 file, 0 errors, 1 warning\n");
  EXPECT_EQ(RunTool({"check", "-"}, kError + "x = 102 !\n").err, "1 file, 2 errors, 0 warnings\n");
  // Without a terminal there is no progress line, however soon it would be due.
  setenv("LANGTOOL_PROGRESS_AFTER_MS", "0", 1);
  const auto outcome = RunTool({"check", "-"}, kError);
  unsetenv("LANGTOOL_PROGRESS_AFTER_MS");
  EXPECT_EQ(outcome.err, "1 file, 1 error, 0 warnings\n");
}

// What a rule file's reader makes of its first bytes, comments and lines: each file has
// one fault, whose row is known, or none.
TEST(LangtoolFiles, ReadingMarksCommentsAndBlanks) {
  struct Case {
    const char* what;
    std::string file;
    std::string first;  // the first line of the text output, empty for none
  };
  const std::vector<Case> cases = {
      {"byte-order mark", "\xEF\xBB\xBF" + kClean, ""},
      {"byte-order mark before a fault on row 1", "\xEF\xBB\xBFstray\n" + kClean,
       "<stdin>:1:1: error: 3500 TXT文件不符合规范 (line: stray)\n"},
      {"byte-order mark only once", "\xEF\xBB\xBF\xEF\xBB\xBF" + kClean,
       "<stdin>:1:1: error: 3500 TXT文件不符合规范 (line: \xEF\xBB\xBF[variables])\n"},
      {"comment after blanks", "  # a note\n" + kClean, ""},
      {"comment after a tab", "\t# a note\n" + kClean, ""},
      {"comment after blanks inside a table",
       "[variables]\nx\tv_x\tint32\t[0, 100]\n   # x = 101 !\n[statements]\n  # x = 101 !\nx = 1 "
       "!\n",
       ""},
      {"word before a # is no comment", "a # note\n" + kClean,
       "<stdin>:1:1: error: 3500 TXT文件不符合规范 (line: a # note)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto outcome = RunTool({"check", "-"}, c.file);
    EXPECT_EQ(outcome.out.substr(0, outcome.out.find('\n') + 1), c.first) << outcome.out;
    EXPECT_EQ(outcome.status, c.first.empty() ? 0 : 1);
  }
}

TEST(LangtoolFiles, SpanEndsWhereTheLastTokenEnds) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc = defgh !", "1..11"},     {"  x = 1 !", "3..7"},  {"s = \"a b c\" !", "1..11"},
      {"速度 = 速度 + 10!", "1..12"}, {"x = f(a) !", "1..8"}, {"(x) == 1 ? y = 2 !", "1..16"},
  };
  for (const auto& [statement, span] : cases) {
    SCOPED_TRACE(statement);
    const auto outcome = RunTool({"expr", statement});
    EXPECT_NE(outcome.out.find("  span: " + span + "\n"), std::string::npos) << outcome.out;
  }
}

// The faults of value and function descriptions carry the library's own keys (for two
// codes the description itself is the key); JSON gives them under English keys and
// keeps the library's pairs beside them.
TEST(LangtoolFiles, JsonKeywordsAreEnglish) {
  struct Case {
    std::string description;
    int code;
    std::string keywords;
  };
  const std::vector<Case> cases = {
      {"{p = 1, p = 2}", 3035, "{\"alias\":\"p\",\"description\":\"{p = 1, p = 2}\"}"},
      {"[0, 300]", 3036, "{\"description\":\"[0, 300]\",\"item\":\"300\"}"},
      {"0..100", 3037, "{\"description\":\"0..100\"}"},
      {"{1a = 1}", 3042, "{\"alias\":\"1a\"}"},
      {"[5, 1]", 3044, "{\"description\":\"[5, 1]\"}"},
      {"{1 2}", 6002, "{\"item\":\"1 2\"}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const auto outcome = RunTool({"check", "--no-unused", "--format", "json", "-"},
                                 "[variables]\na\tv_a\tint8\t" + c.description +
                                     "\nok\tv_ok\tint8\t\n[statements]\nok = 1 !\n");
    ASSERT_EQ(Lines(outcome.out).size(), 1u) << outcome.out;
    EXPECT_NE(outcome.out.find("\"code\":" + std::to_string(c.code) + ",\"message\":"),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("\"keywords\":" + c.keywords + ",\"library\":{\""),
              std::string::npos)
        << outcome.out;
    // The library's own key is not an English word.
    EXPECT_EQ(outcome.out.find("\"library\":" + c.keywords), std::string::npos);
  }
}

TEST(LangtoolFiles, ColoursOnlyWhenAsked) {
  const std::string red = "\033[1;31merror:\033[0m";
  EXPECT_NE(RunTool({"check", "--color=always", "-"}, kError).out.find(red), std::string::npos);
  EXPECT_NE(RunTool({"check", "--color", "always", "-"}, kError).out.find("\033[1m<stdin>:4:5:"),
            std::string::npos);
  for (const char* when : {"never", "auto"}) {
    SCOPED_TRACE(when);
    const auto outcome = RunTool({"check", std::string("--color=") + when, "-"}, kError);
    EXPECT_EQ(outcome.out.find('\033'), std::string::npos) << outcome.out;
  }
  // Colours are for the text form only.
  EXPECT_EQ(RunTool({"check", "--color=always", "--format", "json", "-"}, kError).out.find('\033'),
            std::string::npos);
}

// Runs the tool on a new pseudo-terminal (standard output and error both) and returns
// all it wrote there.
std::string RunOnTerminal(const std::vector<std::string>& args,
                          const std::vector<std::string>& environment) {
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) {
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    ExecTool(args);
  }
  std::string out;
  char buffer[4096];
  while (true) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;  // EIO once the child has closed the terminal
    out.append(buffer, static_cast<size_t>(got));
  }
  int raw = 0;
  waitpid(child, &raw, 0);
  close(master);
  return out;
}

TEST(LangtoolFiles, TerminalGetsColoursAndTheProgressLine) {
  Tree tree;
  for (int i = 0; i < 3; ++i) tree.Add(std::to_string(i) + ".rules", kError);
  const std::string red = "\033[1;31merror:";
  // The progress line is due at once here; on a terminal it shows and is cleared again.
  const std::string shown =
      RunOnTerminal({"check", "-j", "1", tree.root()}, {"LANGTOOL_PROGRESS_AFTER_MS=0"});
  EXPECT_NE(shown.find("langtool: checked "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" of 3 files"), std::string::npos) << shown;
  EXPECT_NE(shown.find("\r\033[K"), std::string::npos) << shown;
  EXPECT_NE(shown.find(red), std::string::npos) << shown;
  EXPECT_NE(shown.find("3 files, 3 errors, 0 warnings"), std::string::npos) << shown;
  const std::string quiet =
      RunOnTerminal({"check", "-q", tree.root()}, {"LANGTOOL_PROGRESS_AFTER_MS=0", "NO_COLOR=1"});
  EXPECT_EQ(quiet.find("langtool: checked "), std::string::npos) << quiet;
  EXPECT_EQ(quiet.find('\033'), std::string::npos) << quiet;
  EXPECT_EQ(quiet.find(" files, "), std::string::npos) << quiet;
  // An empty NO_COLOR does not count.
  EXPECT_NE(RunOnTerminal({"check", "-q", tree.root()}, {"NO_COLOR="}).find(red),
            std::string::npos);
}

}  // namespace
