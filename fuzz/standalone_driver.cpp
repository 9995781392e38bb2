// Runs a fuzz target without libFuzzer: first on every file named on the command line
// (a directory stands for the files in it), then on pseudo-random inputs from a fixed
// seed. Usage: <target> [-n COUNT] [-seed SEED] [FILE|DIR]...
//
// The random inputs favour the bytes that the library's parsers care about (digits,
// signs, points, quotes, brackets, separators, operator characters, blanks, UTF-8 lead
// and continuation bytes), so that short inputs reach deep into them. An exception that
// escapes the target, a failed check, a crash or an input running longer than the
// time limit makes the run stop with a non-zero exit, after the offending input has
// been printed in hexadecimal on standard error.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

// The input being run, for the reports made from signal handlers.
const uint8_t* g_data = nullptr;
size_t g_size = 0;
const char* g_origin = "";
constexpr unsigned kTimeLimitSeconds = 20;

void WriteRaw(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

// Async-signal-safe: only write(2) and a fixed buffer.
void ReportInput() {
  WriteRaw("\nfailing input (");
  WriteRaw(g_origin);
  WriteRaw("), hex:\n");
  static const char digits[] = "0123456789abcdef";
  char buf[3] = {0, 0, 0};
  for (size_t i = 0; i < g_size; ++i) {
    buf[0] = digits[g_data[i] >> 4];
    buf[1] = digits[g_data[i] & 15];
    ssize_t ignored = write(STDERR_FILENO, buf, 2);
    (void)ignored;
  }
  WriteRaw("\n");
}

void OnSignal(int sig) {
  WriteRaw(sig == SIGALRM ? "\ntime limit exceeded" : "\nfatal signal");
  ReportInput();
  signal(sig, SIG_DFL);
  if (sig == SIGALRM) _exit(3);
  raise(sig);
}

void RunOne(const uint8_t* data, size_t size, const char* origin) {
  g_data = data;
  g_size = size;
  g_origin = origin;
  alarm(kTimeLimitSeconds);
  try {
    LLVMFuzzerTestOneInput(data, size);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "\nexception escaped: %s", e.what());
    ReportInput();
    std::exit(2);
  } catch (...) {
    std::fprintf(stderr, "\nexception of unknown type escaped");
    ReportInput();
    std::exit(2);
  }
  alarm(0);
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// Fragments that random bytes rarely spell.
const char* const kWords[] = {"null", "NULL", "true", "False", "0x",   "0X",   "||", "&&",
                              "==",   "!=",   "<=",   ">=",    "\\\"", "{",    "}",  "[",
                              "]",    "(",    ")",    " = ",   ", ",   ";",    "@",  "1e3",
                              "-",    "+",    ".",    "\"",    "速度", "\r\n", "\t", "  "};
const char kCharset[] = "0123456789+-.eExXaAbBcCfFlnrtu\"\\[](){},;=:?@!&|<>*/ \t\n\r\v";

std::vector<uint8_t> RandomInput(std::mt19937_64& rng) {
  std::vector<uint8_t> out;
  size_t len = rng() % 257;
  // The first bytes select operations and types: keep them uniform.
  size_t head = rng() % 9;
  while (out.size() < len) {
    if (out.size() < head) {
      out.push_back(static_cast<uint8_t>(rng()));
      continue;
    }
    switch (rng() % 16) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
      case 6:
        out.push_back(static_cast<uint8_t>(kCharset[rng() % (sizeof kCharset - 1)]));
        break;
      case 7:
      case 8:
      case 9: {
        const char* w = kWords[rng() % (sizeof kWords / sizeof kWords[0])];
        out.insert(out.end(), w, w + std::strlen(w));
        break;
      }
      case 10:
        out.push_back(static_cast<uint8_t>(0xC2 + rng() % 0x33));  // lead bytes C2..F4
        break;
      case 11:
        out.push_back(static_cast<uint8_t>(0x80 + rng() % 0x40));  // continuation bytes
        break;
      case 12:
        out.push_back(static_cast<uint8_t>(rng() % 4 == 0 ? 0 : 0xC0 + rng() % 2));
        break;
      case 13:
        out.push_back(static_cast<uint8_t>(rng() % 32));  // small numbers as selectors
        break;
      default:
        out.push_back(static_cast<uint8_t>(rng()));
        break;
    }
  }
  out.resize(len);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  long count = 1000;
  uint64_t seed = 20261222;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-n" && i + 1 < argc) {
      count = std::strtol(argv[++i], nullptr, 10);
    } else if (arg == "-seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else {
      paths.push_back(arg);
    }
  }
  signal(SIGALRM, OnSignal);
  signal(SIGSEGV, OnSignal);
  signal(SIGABRT, OnSignal);
  signal(SIGBUS, OnSignal);
  signal(SIGFPE, OnSignal);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(ReportInput);

  size_t files = 0;
  for (const std::string& p : paths) {
    std::vector<std::filesystem::path> list;
    if (std::filesystem::is_directory(p)) {
      for (const auto& entry : std::filesystem::directory_iterator(p))
        if (entry.is_regular_file()) list.push_back(entry.path());
      std::sort(list.begin(), list.end());
    } else {
      list.push_back(p);
    }
    for (const auto& file : list) {
      std::vector<uint8_t> bytes = ReadFile(file);
      std::string origin = file.string();
      RunOne(bytes.data(), bytes.size(), origin.c_str());
      ++files;
    }
  }

  std::mt19937_64 rng(seed);
  char origin[64];
  for (long i = 0; i < count; ++i) {
    std::vector<uint8_t> bytes = RandomInput(rng);
    std::snprintf(origin, sizeof origin, "random input %ld of seed %llu", i,
                  static_cast<unsigned long long>(seed));
    RunOne(bytes.data(), bytes.size(), origin);
  }
  std::fprintf(stderr, "ran %zu file(s) and %ld random input(s): no fault\n", files, count);
  return 0;
}
