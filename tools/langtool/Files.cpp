// Whole trees of rule files: the paths expanded into files, each file read and checked on
// a pool of threads, and the results handed back in the order of the paths.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "Langtool.h"
#include "frontend/ToolCodes.h"

namespace langtool {

namespace fs = std::filesystem;

namespace {

// What a `*.rules` entry of a tree stands for: a file to check, or a link that leads to
// none (its target, so the warning can name it).
std::optional<InputFile> RulesEntry(const fs::directory_entry& entry) {
  std::error_code error;
  if (entry.path().extension() != ".rules") return std::nullopt;
  if (entry.is_regular_file(error)) return InputFile{entry.path().string(), "", "", true};
  if (!entry.is_symlink(error) || fs::exists(entry.status(error))) return std::nullopt;
  const fs::path target = fs::read_symlink(entry.path(), error);
  return InputFile{entry.path().string(), "", error ? "?" : target.string(), true};
}

// The `*.rules` files below `root`, with a fault for each directory that could not be
// listed to its end, sorted by their paths' bytes so that the output does not depend on
// the order the file system lists them in. The directories wait on a list of their own
// rather than on the call stack, so a deep tree needs no deep stack; directory links are
// not followed, as a link back up the tree would never end.
void ExpandTree(const std::string& root, std::vector<InputFile>& inputs) {
  std::vector<InputFile> found;
  std::vector<fs::path> pending{root};
  while (!pending.empty()) {
    const fs::path directory = std::move(pending.back());
    pending.pop_back();
    std::error_code error;
    fs::directory_iterator it(directory, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
      std::error_code typeError;
      if (it->symlink_status(typeError).type() == fs::file_type::directory)
        pending.push_back(it->path());
      else if (std::optional<InputFile> file = RulesEntry(*it))
        found.push_back(std::move(*file));
    }
    if (error) found.push_back({directory.string(), error.message(), ""});
  }
  std::sort(found.begin(), found.end(),
            [](const InputFile& a, const InputFile& b) { return a.path < b.path; });
  for (InputFile& file : found) inputs.push_back(std::move(file));
}

// Why `path` is not read at all: a device such as /dev/zero or a terminal never ends,
// and what never ends cannot be held. A directory is left to the read, which says so.
std::string RefusalToRead(const std::string& path) {
  struct stat status {};
  const bool standardInput = path == "-";
  if ((standardInput ? fstat(STDIN_FILENO, &status) : stat(path.c_str(), &status)) != 0) return "";
  const mode_t type = status.st_mode & S_IFMT;
  if (type == S_IFREG || type == S_IFIFO || type == S_IFSOCK || type == S_IFDIR) return "";
  // Typing a text at the terminal ends with end-of-file, as a person means it to.
  if (standardInput && isatty(STDIN_FILENO) == 1) return "";
  return "not a regular file or a pipe";
}

// A report of one warning: a `*.rules` link in a tree that leads to no file.
CheckReport DanglingLinkReport(const std::string& target) {
  Diagnostic d;
  d.row = 1;
  d.pos = 1;
  d.endPos = 1;
  d.level = LanugageV4::CompileLogLevel::Warning;
  d.code = ToolCode::kLinkToNothing;
  d.message = ToolCodeMessage(ToolCode::kLinkToNothing);
  d.keywords = {{"target", target}};
  CheckReport report;
  report.diagnostics.push_back(std::move(d));
  report.warnings = 1;
  return report;
}

constexpr const char* kNoMemoryToRead = "not enough memory to hold it";
constexpr const char* kNoMemoryToCheck = "not enough memory to check it";

}  // namespace

std::string ErrorText(int error) {
  char buffer[256];
  // The GNU form: it returns the text, in the buffer or not.
  return strerror_r(error, buffer, sizeof buffer);
}

std::vector<InputFile> ExpandPaths(const std::vector<std::string>& paths) {
  std::vector<InputFile> inputs;
  for (const std::string& path : paths) {
    std::error_code error;
    if (path == "-" || !fs::is_directory(path, error))
      inputs.push_back({path, "", ""});
    else
      ExpandTree(path, inputs);
  }
  return inputs;
}

bool ReadInputFile(const std::string& path, std::string& out, std::string& fault) {
  fault = RefusalToRead(path);
  if (!fault.empty()) return false;
  try {
    if (ReadWhole(path, out)) return true;
    fault = ErrorText(errno);
  } catch (const std::bad_alloc&) {
    fault = kNoMemoryToRead;
  }
  out.clear();
  out.shrink_to_fit();
  return false;
}

std::string ReadFault(const InputFile& input, std::string& text) {
  if (!input.fault.empty()) return input.fault;
  std::string fault;
  ReadInputFile(input.path, text, fault);
  return fault;
}

void ForEachInOrder(size_t total, unsigned jobs, const std::function<void(size_t)>& work,
                    const std::function<void(size_t)>& deliver,
                    const std::function<void(size_t done, size_t total)>& progress,
                    std::chrono::milliseconds tick) {
  std::vector<char> ready(total, 0);
  std::mutex mutex;
  std::condition_variable finished;
  size_t done = 0;
  std::atomic<size_t> next{0};
  auto run = [&] {
    for (size_t i = next++; i < total; i = next++) {
      work(i);
      {
        const std::lock_guard<std::mutex> lock(mutex);
        ready[i] = 1;
        ++done;
      }
      finished.notify_one();
    }
  };
  std::vector<std::thread> threads;
  const size_t count = std::min<size_t>(std::max(jobs, 1u), total);
  for (size_t i = 0; i < count; ++i) threads.emplace_back(run);
  try {
    for (size_t i = 0; i < total; ++i) {
      std::unique_lock<std::mutex> lock(mutex);
      while (ready[i] == 0) {
        finished.wait_for(lock, tick);
        const size_t seen = done;
        lock.unlock();
        if (progress) progress(seen, total);
        lock.lock();
      }
      lock.unlock();
      deliver(i);
      if (progress) progress(i + 1, total);
    }
  } catch (...) {
    // A delivery that throws (out of memory) must not leave running threads behind,
    // whose destruction would abort: they finish the item at hand and take no other.
    next = total;
    for (std::thread& thread : threads) thread.join();
    throw;
  }
  for (std::thread& thread : threads) thread.join();
}

void ExamineFiles(const std::vector<InputFile>& inputs, unsigned jobs, const FileWork& examine,
                  const std::function<void(FileCheck&)>& deliver,
                  const std::function<void(size_t done, size_t total)>& progress,
                  std::chrono::milliseconds tick) {
  std::vector<std::optional<FileCheck>> slots(inputs.size());
  // Each thread checks whole files with its own logger, operator table and declarations;
  // the library shares nothing between such objects but tables it only reads.
  auto work = [&](size_t i) {
    FileCheck check;
    check.path = inputs[i].path;
    std::string text;
    if (!inputs[i].linkTarget.empty()) {
      check.report = DanglingLinkReport(inputs[i].linkTarget);
    } else if (check.readFault = ReadFault(inputs[i], text); check.readFault.empty()) {
      try {
        examine(check, text, inputs[i]);
      } catch (const std::bad_alloc&) {
        check.report = {};
        check.fixed = {};
        check.readFault = kNoMemoryToCheck;
      }
    }
    slots[i] = std::move(check);
  };
  auto handOver = [&](size_t i) {
    FileCheck check = std::move(*slots[i]);
    slots[i].reset();
    deliver(check);
  };
  ForEachInOrder(inputs.size(), jobs, work, handOver, progress, tick);
}

void CheckFiles(const std::vector<InputFile>& inputs, const CheckOptions& options, unsigned jobs,
                const std::function<void(FileCheck&)>& deliver,
                const std::function<void(size_t done, size_t total)>& progress,
                std::chrono::milliseconds tick) {
  ExamineFiles(
      inputs, jobs,
      [&](FileCheck& check, const std::string& text, const InputFile& input) {
        check.report = CheckRules(text, OptionsOf(input, options));
      },
      deliver, progress, tick);
}

}  // namespace langtool
