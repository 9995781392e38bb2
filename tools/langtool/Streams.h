// Writing to standard output and standard error so that a failed write ends the run: a
// report cut short must never pass for a whole one.
#pragma once

#include <cstdio>
#include <streambuf>
#include <string_view>

namespace langtool {

// The exit status of a run whose output could not be written whole.
constexpr int kOutputFailed = 2;

// Writes `text` whole to `stream` (standard output or standard error). When that fails
// (a full disk, a pipe whose reader has gone, also with SIGPIPE ignored) the reason is
// reported on standard error and the process ends at once with kOutputFailed, without
// running destructors: worker threads may still be checking, and nothing they find could
// be reported any more.
void WriteOrExit(std::FILE* stream, std::string_view text);

// Writes out what `stream` holds in its buffer, and fails as WriteOrExit does.
void FlushOrExit(std::FILE* stream);

// A C++ stream's buffer that hands every write to WriteOrExit and every flush to
// FlushOrExit on `stream`, for code that writes to a std::ostream.
class CheckedStreamBuffer : public std::streambuf {
 public:
  explicit CheckedStreamBuffer(std::FILE* stream) : stream_(stream) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  std::FILE* stream_;
};

// The last step of every command: writes out what standard output and std::cout still
// buffer and returns `status`, or reports the failure and returns kOutputFailed.
[[nodiscard]] int FinishOutput(int status);

}  // namespace langtool
