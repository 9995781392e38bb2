// Checked writes to the standard streams: every failure is reported and ends the run.
#include "Streams.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace langtool {

namespace {

const char* StreamName(std::FILE* stream) {
  return stream == stderr ? "standard error" : "standard output";
}

// A failed write without errno (a stream already in error) is still a failed write.
int FailureReason() { return errno != 0 ? errno : EIO; }

void Report(std::FILE* stream, int error) {
  const std::string message = std::string("langtool: cannot write ") + StreamName(stream) + ": " +
                              std::strerror(error) + "\n";
  // Standard error is unbuffered; when it is the stream that failed, this is lost too,
  // and the exit status alone tells.
  std::fputs(message.c_str(), stderr);
}

[[noreturn]] void Fail(std::FILE* stream, int error) {
  // What standard output buffers is still whole when only standard error failed.
  if (stream != stdout) std::fflush(stdout);
  Report(stream, error);
  std::_Exit(kOutputFailed);
}

}  // namespace

void WriteOrExit(std::FILE* stream, std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() || std::ferror(stream))
    Fail(stream, FailureReason());
}

void FlushOrExit(std::FILE* stream) {
  errno = 0;
  if (std::fflush(stream) != 0 || std::ferror(stream)) Fail(stream, FailureReason());
}

CheckedStreamBuffer::int_type CheckedStreamBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char byte = traits_type::to_char_type(c);
  WriteOrExit(stream_, std::string_view(&byte, 1));
  return c;
}

std::streamsize CheckedStreamBuffer::xsputn(const char* text, std::streamsize count) {
  WriteOrExit(stream_, std::string_view(text, static_cast<size_t>(count)));
  return count;
}

int CheckedStreamBuffer::sync() {
  FlushOrExit(stream_);
  return 0;
}

int FinishOutput(int status) {
  errno = 0;
  std::cout.flush();
  const bool written = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (written) return status;
  Report(stdout, FailureReason());
  return kOutputFailed;
}

}  // namespace langtool
