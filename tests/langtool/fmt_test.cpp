// langtool fmt as a process: what each mode prints and writes, its exit statuses, and
// that files come out in the order of the paths whatever the threads.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_tool.h"

namespace {

namespace fs = std::filesystem;
using langtool_test::RunTool;
using langtool_test::Slurp;

// Differs from kLaidOut in two rows only: the blanks around the first tab of the variable row, and
// the spacing of the statement. The tab that ends the variable row stands in both, so a layout
// that trimmed it would fail the tests.
const char kLoose[] = "[variables]\nx \t v_x\tint32\t\n[statements]\nx=1+2!\n";
const char kLaidOut[] = "[variables]\nx\tv_x\tint32\t\n[statements]\nx = 1 + 2 !\n";

// Each test gets a folder of its own, made before its body and removed with all it holds
// afterwards, even when an assertion fails.
class FmtCommand : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_); }
  void TearDown() override { fs::remove_all(dir_); }

  // Makes the parent folders too, so a name may hold a subfolder, such as "tree/b.rules". Binary
  // mode keeps the bytes as given, and the temporary stream closes at the end of its statement, so
  // the file is complete before the tool runs.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = dir_ + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  const std::string dir_ = langtool_test::TempPath("fmt");
};

TEST_F(FmtCommand, PrintsTheLayoutAndLeavesTheFile) {
  const std::string path = Write("a.rules", kLoose);
  const langtool_test::Outcome outcome = RunTool({"fmt", path});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, kLaidOut);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(Slurp(path), kLoose);
  // Standard input too.
  EXPECT_EQ(RunTool({"fmt", "-"}, kLoose).out, kLaidOut);
}

TEST_F(FmtCommand, CheckListsTheFilesThatWouldChange) {
  // Of the three files only this one may be listed: a.rules is already laid out.
  const std::string loose = Write("tree/b.rules", kLoose);
  Write("tree/a.rules", kLaidOut);
  Write("tree/c.txt", kLoose);  // not a rule file
  langtool_test::Outcome outcome = RunTool({"fmt", "--check", dir_ + "/tree"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, loose + "\n");
  EXPECT_EQ(Slurp(loose), kLoose);
  outcome = RunTool({"fmt", "--check", dir_ + "/tree/a.rules"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
}

TEST_F(FmtCommand, LinesLeftAsWrittenAreToldAndFailCheck) {
  // The parenthesis on row 4 is never closed, and every other row is already laid out, so the
  // expected output is the input itself.
  const std::string text = "[variables]\nx\tv_x\tint32\t\n[statements]\nx = (1 !\n";
  const std::string path = Write("a.rules", text);
  langtool_test::Outcome outcome = RunTool({"fmt", path});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, text);
  EXPECT_EQ(outcome.err, path + ":4: left as written: a statement that does not parse\n");
  outcome = RunTool({"fmt", "--check", path});
  // Status 1 here comes with no path listed, so it does not by itself mean that a file would
  // change.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");  // it would not change
  EXPECT_NE(outcome.err.find(":4: left as written"), std::string::npos);
}

TEST_F(FmtCommand, WriteReplacesChangedFilesKeepingTheirMode) {
  const std::string loose = Write("a.rules", kLoose);
  const std::string laidOut = Write("b.rules", kLaidOut);
  // A new file under the common umask 022 would get 0644, so 0640 shows that the mode was carried
  // over.
  ASSERT_EQ(chmod(loose.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(stat(laidOut.c_str(), &before), 0);
  const langtool_test::Outcome outcome = RunTool({"fmt", "-w", loose, laidOut});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(Slurp(loose), kLaidOut);
  struct stat after {};
  ASSERT_EQ(stat(loose.c_str(), &after), 0);
  // The mask drops the file type bits that st_mode also holds.
  EXPECT_EQ(after.st_mode & 07777, 0640U);
  // A file already laid out is not written at all.
  ASSERT_EQ(stat(laidOut.c_str(), &after), 0);
  // A file renamed into its place would bring another inode number.
  EXPECT_EQ(after.st_ino, before.st_ino);
  // Standard input has no file to replace: it is printed.
  EXPECT_EQ(RunTool({"fmt", "-w", "-"}, kLoose).out, kLaidOut);
}

TEST_F(FmtCommand, DiffShowsTheChange) {
  const std::string path = Write("a.rules", kLoose);
  const langtool_test::Outcome outcome = RunTool({"fmt", "--diff", path});
  EXPECT_EQ(outcome.status, 0);
  // Both sides of the hunk span four rows: two unchanged and two replaced.
  EXPECT_EQ(outcome.out,
            "--- a/" + path + "\n+++ b/" + path +
                "\n@@ -1,4 +1,4 @@\n [variables]\n-x \t v_x\tint32\t\n+x\tv_x\tint32\t\n"
                " [statements]\n-x=1+2!\n+x = 1 + 2 !\n");
  EXPECT_EQ(Slurp(path), kLoose);
}

TEST_F(FmtCommand, FaultsAreUsageStatusAndTheRestIsStillDone) {
  const std::string path = Write("a.rules", kLoose);
  // The good path comes last, so its new text shows that the run went on past both faults.
  langtool_test::Outcome outcome =
      RunTool({"fmt", "-w", dir_ + "/missing.rules", "/dev/full", path});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.err.find("cannot read " + dir_ + "/missing.rules"), std::string::npos);
  EXPECT_NE(outcome.err.find("cannot write /dev/full: not a regular file"), std::string::npos);
  EXPECT_EQ(Slurp(path), kLaidOut);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"fmt", "-w", "--check", path},
        std::vector<std::string>{"fmt", "--check", "--diff", path},
        std::vector<std::string>{"fmt"}})
    EXPECT_EQ(RunTool(args).status, 2) << args.size();
}

TEST_F(FmtCommand, OutputFollowsThePathsWhateverTheThreads) {
  std::vector<std::string> args = {"fmt"};
  std::string expected;
  for (int i = 0; i < 24; ++i) {
    // The blanks grow from none to 11500 in the last file, so the files differ in work while each
    // lays out to one short statement.
    const std::string text = "[variables]\nx\tv\tint32\t\n[statements]\nx=" + std::to_string(i) +
                             std::string(static_cast<size_t>(i) * 500, ' ') + "!\n";
    // Counting from 100 keeps the names at three digits, f100 to f123, so sorting by name gives
    // the order of the arguments too.
    args.push_back(Write("f" + std::to_string(100 + i) + ".rules", text));
    expected += "[variables]\nx\tv\tint32\t\n[statements]\nx = " + std::to_string(i) + " !\n";
  }
  for (const char* jobs : {"1", "4"}) {
    std::vector<std::string> withJobs = args;
    // Goes in after "fmt" and before the paths, into a fresh copy, so the second round does not
    // carry the first one's -j.
    withJobs.insert(withJobs.begin() + 1, {"-j", jobs});
    EXPECT_EQ(RunTool(withJobs).out, expected) << jobs;
  }
}

}  // namespace
