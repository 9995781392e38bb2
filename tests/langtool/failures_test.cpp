// A failure of langtool must never look like success: output that cannot be written,
// directories that cannot be listed, inputs that never end or do not fit, standard input
// named twice. And the environment's say in colours.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Langtool.h"
#include "run_tool.h"

namespace {

namespace fs = std::filesystem;
using langtool_test::Outcome;
using langtool_test::RunTool;
using langtool_test::Slurp;
using langtool_test::TempPath;

const std::string kClean = "[variables]\nx\tv_x\tint32\t[0, 100]\n[statements]\nx = 1 !\n";
const std::string kError = "[variables]\nx\tv_x\tint32\t[0, 100]\n[statements]\nx = 101 !\n";

void Write(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

// Runs `argv` (a program and its arguments) with standard input from `input`, standard
// output into `outPath` (a device or a pipe; empty: a file collected) and standard error
// collected; `prepare` runs in the child just before the program starts.
Outcome RunProgram(const std::vector<std::string>& argv, const std::string& input,
                   std::string outPath = "", const std::function<void()>& prepare = {}) {
  const bool collected = outPath.empty();
  if (collected) outPath = TempPath("out");
  const std::string in = TempPath("in");
  const std::string err = TempPath("err");
  Write(in, input);
  Outcome outcome;
  const pid_t child = fork();
  if (child == 0) {
    const int fdIn = open(in.c_str(), O_RDONLY);
    const int fdOut = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fdIn < 0 || fdOut < 0 || fdErr < 0) _exit(127);
    dup2(fdIn, 0);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    if (prepare) prepare();
    std::vector<std::string> copies = argv;
    std::vector<char*> pointers;
    for (std::string& word : copies) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  int raw = 0;
  if (child > 0 && waitpid(child, &raw, 0) == child)
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  if (collected) {
    outcome.out = Slurp(outPath);
    std::remove(outPath.c_str());
  }
  outcome.err = Slurp(err);
  std::remove(in.c_str());
  std::remove(err.c_str());
  return outcome;
}

std::vector<std::string> Tool(std::vector<std::string> args) {
  args.insert(args.begin(), LANGTOOL_PATH);
  return args;
}

// A folder of its own below the temporary directory, removed with what it holds.
class Folder {
 public:
  Folder() : root_(TempPath("tree")) { fs::create_directories(root_); }
  ~Folder() {
    std::error_code ignored;
    fs::permissions(root_, fs::perms::all, ignored);
    for (const std::string& locked : locked_)
      fs::permissions(locked, fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  void File(const std::string& relative, const std::string& text) {
    fs::create_directories(fs::path(Path(relative)).parent_path());
    Write(Path(relative), text);
  }
  // A directory nobody but root can list.
  void Locked(const std::string& relative) {
    fs::create_directories(Path(relative));
    File(relative + "/hidden.rules", kError);
    fs::permissions(Path(relative), fs::perms::none);
    locked_.push_back(Path(relative));
  }
  // Lets any user reach and read what is below the folder.
  void OpenToAll() const {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_)) {
      if (std::find(locked_.begin(), locked_.end(), entry.path().string()) != locked_.end())
        continue;
      std::error_code ignored;
      fs::permissions(entry.path(),
                      entry.is_directory(ignored)
                          ? fs::perms::all & ~fs::perms::others_write
                          : fs::perms::owner_all | fs::perms::others_read | fs::perms::group_read,
                      ignored);
    }
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                               fs::perms::group_read | fs::perms::others_read);
  }

 private:
  std::string root_;
  std::vector<std::string> locked_;
};

// ---- output that cannot be written ------------------------------------------------------

TEST(LangtoolFailures, EveryCommandReportsAFullDisk) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this system";
  Folder folder;
  folder.File("bytes", "some bytes\n");
  const std::string bytes = folder.Path("bytes");
  const std::string initialize =
      R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})";
  const std::string lspInput =
      "Content-Length: " + std::to_string(initialize.size()) + "\r\n\r\n" + initialize;
  struct Case {
    std::vector<std::string> args;
    std::string input;
  };
  const Case cases[] = {
      {{"check", "-"}, kError},
      {{"check", "--format", "json", "-"}, kError},
      {{"check", "--format", "sarif", "-"}, kError},
      {{"check", "--explain", "-"}, kClean},
      {{"check", "--explain", "--format", "dot", "-"}, kClean},
      {{"errors"}, ""},
      {{"errors", "3500"}, ""},
      {{"version"}, ""},
      {{"--version"}, ""},
      {{"--help"}, ""},
      {{"check", "--help"}, ""},
      {{"literal", "1", "0x10"}, ""},
      {{"name", "speed"}, ""},
      {{"expr", "x = 1 + 2 !"}, ""},
      {{"expr", "--format", "dot", "x = 1 !"}, ""},
      {{"valdes", "int8", "[0, 1]"}, ""},
      {{"funcdes", "int8", "{1}"}, ""},
      {{"base64", "encode", bytes}, ""},
      {{"base64", "decode"}, "c29tZQ==\n"},
      {{"sha1", bytes}, ""},
      {{"lsp"}, lspInput},
      {{"completion", "bash"}, ""},
      {{"completion", "zsh"}, ""},
      {{"completion", "fish"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : ""));
    const Outcome outcome = RunProgram(Tool(c.args), c.input, "/dev/full");
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_NE(outcome.err.find("langtool: cannot write standard output: No space left on device"),
              std::string::npos)
        << outcome.err;
  }
}

TEST(LangtoolFailures, AClosedPipeStopsTheCheckAtOnce) {
  // Twenty files of an error each, so that each one's report is written (and fails) as
  // soon as it is made, before the files after it are handed over.
  Folder folder;
  for (int i = 0; i < 20; ++i) folder.File("tree/" + std::to_string(100 + i) + ".rules", kError);
  struct Case {
    bool ignoreSigpipe;
    int status;
  };
  for (const Case c : {Case{true, 2}, Case{false, 128 + SIGPIPE}}) {
    SCOPED_TRACE(c.ignoreSigpipe ? "SIGPIPE ignored" : "SIGPIPE as it comes");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string out = "/dev/fd/" + std::to_string(ends[1]);
    close(ends[0]);  // the reader has gone before the first byte
    const Outcome outcome =
        RunProgram(Tool({"check", "-j", "1", folder.Path("tree")}), "", out, [&] {
          if (c.ignoreSigpipe) std::signal(SIGPIPE, SIG_IGN);
        });
    close(ends[1]);
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    if (c.ignoreSigpipe) {
      EXPECT_NE(outcome.err.find("cannot write standard output: Broken pipe"), std::string::npos)
          << outcome.err;
    }
    // The summary is the run's last word: a run stopped at once never gets to it.
    EXPECT_EQ(outcome.err.find(" files, "), std::string::npos) << outcome.err;
  }
}

TEST(LangtoolFailures, AFullStandardErrorFailsTheRun) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this system";
  const Outcome outcome = RunProgram(Tool({"check", "-"}), kError, "", [] {
    const int full = open("/dev/full", O_WRONLY);
    dup2(full, 2);
  });
  // The summary went nowhere; the report itself is whole.
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out.rfind("<stdin>:4:5: error: 3040 ", 0), 0u) << outcome.out;
}

// ---- directories that cannot be listed, links to nothing --------------------------------

// The tool as a user who cannot list a directory that root locked: root reads anything.
std::vector<std::string> AsUnprivileged(const std::vector<std::string>& args) {
  std::vector<std::string> argv = Tool(args);
  if (geteuid() == 0)
    argv.insert(argv.begin(),
                {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
  return argv;
}

bool CanDropPrivileges() { return geteuid() != 0 || access("/usr/bin/setpriv", X_OK) == 0; }

TEST(LangtoolFailures, DirectoriesThatCannotBeListedAreErrors) {
  if (!CanDropPrivileges()) GTEST_SKIP() << "running as root without setpriv to drop it";
  Folder folder;
  folder.File("tree/a.rules", kClean);
  folder.Locked("tree/b");
  folder.File("tree/c/d.rules", kClean);
  folder.Locked("top");
  folder.OpenToAll();
  const std::string tree = folder.Path("tree");
  const std::string top = folder.Path("top");

  // The locked subdirectory is reported where its files would be; the others are checked.
  const Outcome listed = RunProgram(AsUnprivileged({"check", tree}), "");
  EXPECT_EQ(listed.status, 2) << listed.err;
  EXPECT_EQ(listed.out,
            tree + "/b:1:1: error: 7090 cannot read the file (reason: " + "Permission denied)\n")
      << listed.out;
  EXPECT_NE(listed.err.find("3 files, 1 error, 0 warnings"), std::string::npos) << listed.err;

  // A directory named on the command line that cannot be listed is one unread file.
  const Outcome named = RunProgram(AsUnprivileged({"check", top}), "");
  EXPECT_EQ(named.status, 2);
  EXPECT_EQ(named.out,
            top + ":1:1: error: 7090 cannot read the file (reason: Permission denied)\n");
  EXPECT_NE(named.err.find("1 file, 1 error"), std::string::npos) << named.err;

  const Outcome json = RunProgram(AsUnprivileged({"check", "--format", "json", top}), "");
  EXPECT_EQ(json.status, 2);
  EXPECT_EQ(nlohmann::json::parse(json.out).at("code"), 7090);

  // SARIF: the run did not succeed, and says which directory it could not read.
  for (const std::string& path : {top, tree}) {
    SCOPED_TRACE(path);
    const Outcome sarif = RunProgram(AsUnprivileged({"check", "--format", "sarif", path}), "");
    EXPECT_EQ(sarif.status, 2);
    const nlohmann::json invocation = nlohmann::json::parse(sarif.out)["runs"][0]["invocations"][0];
    EXPECT_EQ(invocation["executionSuccessful"], false);
    ASSERT_EQ(invocation["toolExecutionNotifications"].size(), 1u);
    EXPECT_NE(invocation["toolExecutionNotifications"][0].dump().find("Permission denied"),
              std::string::npos);
  }
}

TEST(LangtoolFailures, SarifRunSucceedsOnlyWhenEveryFileWasRead) {
  struct Case {
    std::vector<std::string> paths;
    bool successful;
  };
  Folder folder;
  folder.File("good.rules", kError);
  for (const Case& c : {Case{{folder.Path("good.rules")}, true},
                        Case{{folder.Path("good.rules"), folder.Path("missing.rules")}, false},
                        Case{{"/dev/zero"}, false}}) {
    SCOPED_TRACE(c.paths.back());
    std::vector<std::string> args{"check", "--format", "sarif"};
    args.insert(args.end(), c.paths.begin(), c.paths.end());
    const Outcome outcome = RunTool(args);
    const nlohmann::json log = nlohmann::json::parse(outcome.out);
    EXPECT_EQ(log["runs"][0]["invocations"][0]["executionSuccessful"], c.successful);
    EXPECT_EQ(outcome.status, c.successful ? 1 : 2);
  }
}

TEST(LangtoolFailures, LinksToNothingInATreeAreWarnings) {
  Folder folder;
  folder.File("tree/a.rules", kClean);
  fs::create_symlink("nowhere.rules", folder.Path("tree/dead.rules"));
  fs::create_symlink("loop.rules", folder.Path("tree/loop.rules"));
  // Links to what is not a rule file, and links that lead to a file, are as before.
  fs::create_symlink("nowhere", folder.Path("tree/dead.txt"));
  fs::create_symlink("a.rules", folder.Path("tree/alias.rules"));
  const std::string tree = folder.Path("tree");
  const Outcome outcome = RunTool({"check", tree});
  EXPECT_EQ(outcome.status, 0) << outcome.out;
  EXPECT_EQ(outcome.out,
            tree + "/dead.rules:1:1: warning: 7091 link leads to no file (target: " +
                "nowhere.rules)\n" + tree +
                "/loop.rules:1:1: warning: 7091 link leads to no file (target: " + "loop.rules)\n");
  EXPECT_NE(outcome.err.find("4 files, 0 errors, 2 warnings"), std::string::npos) << outcome.err;
  EXPECT_EQ(RunTool({"check", "--werror", tree}).status, 1);
  // Named directly, such a link is a file that cannot be read.
  const Outcome named = RunTool({"check", tree + "/dead.rules"});
  EXPECT_EQ(named.status, 2);
  EXPECT_NE(named.out.find("error: 7090 cannot read the file (reason: No such file or directory)"),
            std::string::npos)
      << named.out;
}

TEST(LangtoolFailures, SarifUrisPercentEncodeEveryByteBeyondTheUnreservedOnes) {
  struct Case {
    std::string path;
    std::string uri;
  };
  const Case cases[] = {
      {"rules/a-b_c.~1.rules", "rules/a-b_c.~1.rules"},
      {"/srv/rules/a.rules", "file:///srv/rules/a.rules"},
      {"gr\xC3\xB6\xC3\x9F"
       "e.rules",
       "gr%C3%B6%C3%9Fe.rules"},
      {"odd name/q%#?.rules", "odd%20name/q%25%23%3F.rules"},
      {"bad\xFF\x01.rules", "bad%FF%01.rules"},
  };
  const langtool::CheckReport report = langtool::CheckRules(kError, {});
  ASSERT_EQ(report.errors, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    langtool::SarifLog found;
    found.Add(c.path, report);
    const nlohmann::json result = nlohmann::json::parse(found.Finish("1"))["runs"][0]["results"][0];
    EXPECT_EQ(result["locations"][0]["physicalLocation"]["artifactLocation"]["uri"], c.uri);
    langtool::SarifLog unread;
    unread.AddUnreadable(c.path, "Permission denied");
    const nlohmann::json notification =
        nlohmann::json::parse(unread.Finish("1"))["runs"][0]["invocations"][0];
    EXPECT_EQ(notification["executionSuccessful"], false);
    EXPECT_EQ(notification["toolExecutionNotifications"][0]["locations"][0]["physicalLocation"]
                          ["artifactLocation"]["uri"],
              c.uri);
  }
}

TEST(LangtoolFailures, ADeepTreeIsWalkedWithOneDirectoryOpenAtATime) {
  // 1000 levels with 64 descriptors at most: a walk that kept each level's directory
  // open would run out of them a few dozen levels down.
  Folder folder;
  folder.File("tree/top.rules", kClean);
  std::string deep = "tree";
  for (int level = 0; level < 1000; ++level) {
    deep += "/d";
    ASSERT_EQ(mkdir(folder.Path(deep).c_str(), 0755), 0) << level;
  }
  Write(folder.Path(deep + "/deepest.rules"), kError);
  const Outcome outcome = RunProgram(Tool({"check", "-j", "1", folder.Path("tree")}), "", "", [] {
    const rlimit descriptors{64, 64};
    setrlimit(RLIMIT_NOFILE, &descriptors);
  });
  EXPECT_EQ(outcome.status, 1) << outcome.out.substr(0, 300);
  EXPECT_EQ(outcome.out.rfind(folder.Path(deep) + "/deepest.rules:4:5: error: 3040 ", 0), 0u)
      << outcome.out.substr(0, 300);
  EXPECT_NE(outcome.err.find("2 files, 1 error"), std::string::npos) << outcome.err;
}

// ---- inputs that never end or do not fit -------------------------------------------------

// Bounds the child's memory, so that a tool which reads a device to its never-coming end
// fails fast instead of taking the machine's memory (the sanitizers' shadow memory would
// not fit under the bound: there the bound is left out).
void BoundMemory() {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
  const rlimit bound{size_t{1} << 30, size_t{1} << 30};
  setrlimit(RLIMIT_AS, &bound);
#endif
}

TEST(LangtoolFailures, OnlyFilesAndPipesAreRead) {
  const std::string refused = "not a regular file or a pipe";
  const Outcome named = RunProgram(Tool({"check", "/dev/zero", "-"}), kClean, "", BoundMemory);
  EXPECT_EQ(named.status, 2);
  EXPECT_EQ(named.out,
            "/dev/zero:1:1: error: 7090 cannot read the file (reason: " + refused + ")\n");
  EXPECT_NE(named.err.find("2 files, 1 error"), std::string::npos);
  // A device as standard input is refused as well, by every command that reads one.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"check", "-"}, {"sha1"}, {"base64", "encode"}, {"literal", "-"}, {"expr", "-"}}) {
    SCOPED_TRACE(args.front());
    const Outcome outcome = RunProgram(Tool(args), "", "", [] {
      const int zero = open("/dev/zero", O_RDONLY);
      dup2(zero, 0);
      BoundMemory();
    });
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE((outcome.out + outcome.err).find(refused), std::string::npos) << outcome.err;
  }
  // So is a device named as check's configuration or baseline: nothing is checked.
  for (const char* option : {"--config", "--baseline"}) {
    SCOPED_TRACE(option);
    const Outcome outcome =
        RunProgram(Tool({"check", option, "/dev/zero", "-"}), kClean, "", BoundMemory);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("/dev/zero: cannot read: " + refused), std::string::npos)
        << outcome.err;
  }
  // A pipe, also named by its path, is read to its end.
  const Outcome piped = RunProgram(
      {"/bin/sh", "-c", "printf '" + kError + "' | \"$0\" check /dev/stdin", LANGTOOL_PATH}, "",
      "");
  EXPECT_EQ(piped.status, 1) << piped.err;
  EXPECT_NE(piped.out.find("/dev/stdin:4:5: error: 3040 "), std::string::npos) << piped.out;
}

TEST(LangtoolFailures, InputBeyondMemoryIsAnErrorNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
#else
  // The address space is limited to 400 MB and two gigabytes come through a pipe.
  struct Case {
    const char* command;
    const char* expected;
  };
  for (const Case c : {Case{"check -",
                            "<stdin>:1:1: error: 7090 cannot read the file (reason: "
                            "not enough memory to hold it)"},
                       Case{"sha1", "langtool: cannot read standard input: not enough memory"}}) {
    SCOPED_TRACE(c.command);
    const Outcome outcome = RunProgram(
        {"/bin/sh", "-c",
         std::string("ulimit -v 400000 && head -c 2000000000 /dev/zero | \"$0\" ") + c.command,
         LANGTOOL_PATH},
        "", "");
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_NE((outcome.out + outcome.err).find(c.expected), std::string::npos)
        << outcome.out << outcome.err;
  }
#endif
}

TEST(LangtoolFailures, StandardInputMayBeNamedOnce) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"check", "-", "-"},
                                             {"check", "-", "x.rules", "-"},
                                             {"literal", "-", "-"},
                                             {"name", "-", "a", "-"}}) {
    SCOPED_TRACE(args.front());
    const Outcome outcome = RunTool(args, kClean);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("- (standard input) may be given only once"), std::string::npos)
        << outcome.err;
  }
  EXPECT_EQ(RunTool({"check", "-"}, kClean).status, 0);
}

// ---- colours --------------------------------------------------------------------------

TEST(LangtoolFailures, ColoursFollowTheFlagThenForceColorThenNoColor) {
  struct Case {
    const char* color;
    const char* forceColor;  // null: unset
    const char* noColor;
    bool coloured;
  };
  const Case cases[] = {
      {"auto", nullptr, nullptr, false},  // not a terminal
      {"auto", "1", nullptr, true},      {"auto", "0", nullptr, true},
      {"auto", "", nullptr, false},      {"auto", "1", "1", true},
      {"auto", nullptr, "1", false},     {"never", "1", nullptr, false},
      {"always", nullptr, "1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.color) + " FORCE_COLOR=" + (c.forceColor ? c.forceColor : "unset") +
                 " NO_COLOR=" + (c.noColor ? c.noColor : "unset"));
    const Outcome outcome =
        RunProgram(Tool({"check", std::string("--color=") + c.color, "-"}), kError, "", [&] {
          unsetenv("FORCE_COLOR");
          unsetenv("NO_COLOR");
          if (c.forceColor) setenv("FORCE_COLOR", c.forceColor, 1);
          if (c.noColor) setenv("NO_COLOR", c.noColor, 1);
        });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out.find("\033[1;31merror:") != std::string::npos, c.coloured) << outcome.out;
  }
}

}  // namespace
