// Shared helpers of the fuzz targets: a reader that cuts the fuzzer's bytes into
// fields, and the check that stops the run when a property of the library fails.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fuzz {

// Stops the run with a message; the driver (or libFuzzer) then reports the input.
[[noreturn]] inline void Fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "\nfuzz check failed: %s (%s:%d)\n", what, file, line);
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(cond)                                  \
  do {                                                    \
    if (!(cond)) ::fuzz::Fail(#cond, __FILE__, __LINE__); \
  } while (0)

// Reads fields from the front of the input. Once the bytes run out every read gives
// zero or the empty text, so a target can read a fixed layout from any input.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  [[nodiscard]] bool Empty() const { return pos_ >= size_; }
  [[nodiscard]] size_t Remaining() const { return size_ - pos_; }

  uint8_t Byte() { return Empty() ? 0 : data_[pos_++]; }
  bool Bool() { return (Byte() & 1) != 0; }
  // A number in 0..bound-1 (0 for a bound of 0).
  uint32_t Below(uint32_t bound) {
    if (bound <= 1) return 0;
    if (bound <= 256) return Byte() % bound;
    return Uint32() % bound;
  }
  uint32_t Uint32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return v;
  }
  uint64_t Uint64() { return (static_cast<uint64_t>(Uint32()) << 32) | Uint32(); }
  // Small numbers, boundaries and raw bit patterns, so that edge values come often.
  int32_t Int32() {
    switch (Byte() % 8) {
      case 0:
        return 0;
      case 1:
        return -1;
      case 2:
        return INT32_MIN;
      case 3:
        return INT32_MAX;
      case 4:
        return static_cast<int8_t>(Byte());
      default:
        return static_cast<int32_t>(Uint32());
    }
  }
  double Double() {
    uint64_t bits = Uint64();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // A text of at most `maxLen` bytes whose length is read first.
  std::string Text(size_t maxLen) {
    size_t len = Byte();
    if (len > maxLen) len = len % (maxLen + 1);
    if (len > Remaining()) len = Remaining();
    std::string s(reinterpret_cast<const char*>(data_ + pos_), len);
    pos_ += len;
    return s;
  }
  // Everything not read yet.
  std::string Rest() {
    std::string s(reinterpret_cast<const char*>(data_ + pos_), Remaining());
    pos_ = size_;
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Sends the process's standard output to /dev/null once: some operations print there
// (a log record without a callback, a short buffer), and a fuzz run must not flood the
// terminal. Diagnostics of the run itself go to standard error.
inline void SilenceStdout() {
  static const bool done = [] {
    std::fflush(stdout);
    int fd = open("/dev/null", O_WRONLY);
    if (fd >= 0) {
      dup2(fd, STDOUT_FILENO);
      close(fd);
    }
    return true;
  }();
  (void)done;
}

}  // namespace fuzz
