// Whole trees of rule files: the paths expanded into files, each file read and checked on
// a pool of threads, and the results handed back in the order of the paths.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "Langtool.h"

namespace langtool {

namespace fs = std::filesystem;

namespace {

// The system's text for an error number; strerror may share its buffer between threads.
std::string ErrorText(int error) {
  char buffer[256];
  // The GNU form: it returns the text, in the buffer or not.
  return strerror_r(error, buffer, sizeof buffer);
}

}  // namespace

std::vector<InputFile> ExpandPaths(const std::vector<std::string>& paths) {
  std::vector<InputFile> inputs;
  for (const std::string& path : paths) {
    std::error_code error;
    if (path == "-" || !fs::is_directory(path, error)) {
      inputs.push_back({path, ""});
      continue;
    }
    // The files of one directory come sorted by their path's bytes, so the output does
    // not depend on the order the file system lists them in. Directory links are not
    // followed: a link back up the tree would never end.
    std::vector<std::string> found;
    fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
      std::error_code statError;
      if (it->path().extension() == ".rules" && it->is_regular_file(statError))
        found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    for (std::string& file : found) inputs.push_back({std::move(file), ""});
    if (error) inputs.push_back({path, error.message()});
  }
  return inputs;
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
  for (std::thread& thread : threads) thread.join();
}

std::string ReadFault(const InputFile& input, std::string& text) {
  if (!input.fault.empty()) return input.fault;
  if (!ReadWhole(input.path, text)) return ErrorText(errno);
  return "";
}

void CheckFiles(const std::vector<InputFile>& inputs, const CheckOptions& options, unsigned jobs,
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
    check.readFault = ReadFault(inputs[i], text);
    if (check.readFault.empty()) check.report = CheckRules(text, options);
    slots[i] = std::move(check);
  };
  auto handOver = [&](size_t i) {
    FileCheck check = std::move(*slots[i]);
    slots[i].reset();
    deliver(check);
  };
  ForEachInOrder(inputs.size(), jobs, work, handOver, progress, tick);
}

}  // namespace langtool
