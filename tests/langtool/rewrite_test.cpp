// Replacing a file whole or not at all, and the unified diff of a change.
#include "Rewrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Reads the bytes unconverted, so a carriage return lost or added shows up in a comparison. A path
// that cannot be opened gives an empty string, not a fault.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X's, so this must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/langtool-rewrite-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    file_ = dir_ + "/a.rules";
    std::ofstream(file_, std::ios::binary) << "old\r\n";
    // Set by chmod because the mode of a newly created file depends on the caller's umask. The
    // mode test compares against this exact value.
    ASSERT_EQ(chmod(file_.c_str(), 0640), 0);
  }
  void TearDown() override {
    // A test may leave the directory without write permission, and rm could not then remove the
    // entries in it.
    chmod(dir_.c_str(), 0755);
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string dir_;
  std::string file_;
};

TEST_F(ReplaceFileTest, ReplacesTheContentsAndKeepsTheMode) {
  std::string fault;
  ASSERT_TRUE(langtool::ReplaceFile(file_, "new\r\n", fault)) << fault;
  EXPECT_EQ(Slurp(file_), "new\r\n");
  struct stat st {};
  ASSERT_EQ(stat(file_.c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also holds, leaving the permission bits to
  // compare.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ReplaceFileTest, ThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
  const std::string link = dir_ + "/link.rules";
  ASSERT_EQ(symlink(file_.c_str(), link.c_str()), 0);
  std::string fault;
  ASSERT_TRUE(langtool::ReplaceFile(link, "via link\n", fault)) << fault;
  struct stat st {};
  // lstat describes the link itself. stat would follow it and report a regular file even where the
  // link was intact.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Slurp(file_), "via link\n");
}

TEST_F(ReplaceFileTest, AnUnwritableDirectoryLeavesTheFileAndNoTemporary) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any directory";
  // Mode 0555 still lets the directory be searched, so the file can be read back below, but no
  // entry can be created or renamed in it.
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  std::string fault;
  EXPECT_FALSE(langtool::ReplaceFile(file_, "new\n", fault));
  EXPECT_FALSE(fault.empty());
  EXPECT_EQ(Slurp(file_), "old\r\n");
}

TEST_F(ReplaceFileTest, AFileThatIsNotThereOrNotRegularIsRefused) {
  std::string fault;
  EXPECT_FALSE(langtool::ReplaceFile(dir_ + "/missing.rules", "x", fault));
  EXPECT_FALSE(fault.empty());
  // Emptied so that the message of the missing file cannot stand in for the one expected next.
  fault.clear();
  EXPECT_FALSE(langtool::ReplaceFile("/dev/full", "x", fault));
  EXPECT_EQ(fault, "not a regular file");
}

struct DiffCase {
  const char* name;
  std::string before;
  std::string after;
  std::string diff;  // without the two label lines
};

TEST(UnifiedDiff, ShowsEachChangeWithItsContext) {
  const std::string ten = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n";
  const DiffCase cases[] = {
      {"equal texts give nothing", ten, ten, ""},
      {"one line changed in the middle", ten, "1\n2\n3\n4\nfive\n6\n7\n8\n9\n10\n",
       "@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+five\n 6\n 7\n 8\n"},
      {"changes close together share a hunk", ten, "one\n2\n3\n4\n5\n6\n7\neight\n9\n10\n",
       "@@ -1,10 +1,10 @@\n-1\n+one\n 2\n 3\n 4\n 5\n 6\n 7\n-8\n+eight\n 9\n 10\n"},
      {"a missing final line break is noted", "a\nb", "a\nb\n",
       "@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+b\n"},
      {"carriage returns are kept in the lines", "a\r\nb\r\n", "a\r\nc\r\n",
       "@@ -1,2 +1,2 @@\n a\r\n-b\r\n+c\r\n"},
      {"a line added", "a\nb\n", "a\nx\nb\n", "@@ -1,2 +1,3 @@\n a\n+x\n b\n"},
      {"all lines removed", "a\n", "", "@@ -1 +0,0 @@\n-a\n"},
  };
  for (const DiffCase& c : cases) {
    const std::string diff = langtool::UnifiedDiff("f.rules", c.before, c.after);
    // Equal texts must not even produce the two label lines.
    if (c.diff.empty()) {
      EXPECT_EQ(diff, "") << c.name;
      continue;
    }
    EXPECT_EQ(diff, "--- a/f.rules\n+++ b/f.rules\n" + c.diff) << c.name;
  }
}

TEST(UnifiedDiff, FarApartChangesMakeTwoHunks) {
  std::string before;
  for (int i = 1; i <= 20; ++i) before += std::to_string(i) + "\n";
  std::string after = before;
  after.replace(0, 2, "x\n");                       // line 1
  // Searching with both line breaks finds 20 as a whole line. The + 1 steps past the first break,
  // and the last one stays in place after "y".
  after.replace(after.find("\n20\n") + 1, 2, "y");  // line 20
  const std::string diff = langtool::UnifiedDiff("f", before, after);
  EXPECT_NE(diff.find("@@ -1,4 +1,4 @@\n-1\n+x\n 2\n 3\n 4\n"), std::string::npos) << diff;
  EXPECT_NE(diff.find("@@ -17,4 +17,4 @@\n 17\n 18\n 19\n-20\n+y\n"), std::string::npos) << diff;
}

}  // namespace
