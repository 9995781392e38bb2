// Runs langtool as a separate process, feeding standard input from a text and
// collecting standard output, standard error and the exit status.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace langtool_test {

struct Outcome {
  int status = -1;  // exit status, or 128 + signal when the tool was killed
  std::string out;
  std::string err;
};

// The process id keeps test binaries running side by side apart, and the counter separates calls
// within one process. With TMPDIR unset, the first call in process 42 with tag "in" gives
// /tmp/langtool_test_42_1_in. Only a name is made here; the caller creates and removes the file.
inline std::string TempPath(const char* tag) {
  static int counter = 0;
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/langtool_test_" + std::to_string(getpid()) +
         "_" + std::to_string(++counter) + "_" + tag;
}

// A file that can't be opened reads as an empty string, so a caller can't tell it from an empty
// one.
inline std::string Slurp(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Replaces the calling (forked) process with the tool run on `args`.
[[noreturn]] inline void ExecTool(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string tool = LANGTOOL_PATH;
  argv.push_back(tool.data());
  // execv takes pointers to non-const characters, so the arguments are copied. The copies must
  // stay alive and unchanged until execv, because argv points into their buffers.
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  execv(tool.c_str(), argv.data());
  // Reached only when execv fails. _exit ends the child without running the exit handlers or
  // flushing the stdio buffers it inherited from the test process.
  _exit(127);
}

inline Outcome RunTool(const std::vector<std::string>& args, const std::string& input = "") {
  const std::string in = TempPath("in");
  const std::string out = TempPath("out");
  const std::string err = TempPath("err");
  {
    std::ofstream file(in, std::ios::binary);
    file << input;
  }
  Outcome outcome;
  const pid_t child = fork();
  if (child == 0) {
    const int fdIn = open(in.c_str(), O_RDONLY);
    const int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fdIn < 0 || fdOut < 0 || fdErr < 0) _exit(127);
    dup2(fdIn, 0);
    dup2(fdOut, 1);
    dup2(fdErr, 2);
    // Colours are the tests' to ask for: a caller's FORCE_COLOR would turn them on.
    unsetenv("FORCE_COLOR");
    ExecTool(args);
  }
  int raw = 0;
  if (child > 0 && waitpid(child, &raw, 0) == child)
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  outcome.out = Slurp(out);
  outcome.err = Slurp(err);
  std::remove(in.c_str());
  std::remove(out.c_str());
  std::remove(err.c_str());
  return outcome;
}

// A final newline adds no empty last entry, but blank lines inside count: "a\n\nb\n" gives "a", ""
// and "b", and an empty text gives no lines.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) lines.push_back(line);
  return lines;
}

}  // namespace langtool_test
