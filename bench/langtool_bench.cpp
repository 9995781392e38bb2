// langtool's front end on a generated rule file of 10^3 declarations and 10^5
// statements (Langtool/check/lib), next to a baseline that only cuts the same text
// into lines and blank-separated words (Langtool/check/base_split): the ratio is what
// lexing, parsing, binding and checking cost over reading the text once. The target
// is one check in at most 100 ms (10^6 statements a second) and at most 15 allocations
// per statement.
//
// `langtool check` over files, read from disk and checked by CheckFiles as the tool
// does: one file of 10^5 statements (Langtool/files_1x100000) and 20 files of 5,000
// statements each (Langtool/files_20x5000), on 8 threads (lib) next to 1 (base_j1): the
// ratio is what the threads gain, bounded by the cores the machine gives.
//
// `langtool fmt` on the 10^5-statement file next to check of it (Langtool/fmt).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Langtool.h"
#include "Log.h"
#include "Operator.h"
#include "alloc_counter.h"
#include "frontend/Format.h"
#include "frontend/RuleFile.h"
#include "frontend/Statement.h"
#include "generated_rule_file.h"

namespace {

constexpr int kStatements = 100000;

std::string RuleFile(int statements = kStatements) {
  return bench::GenerateRuleFile(statements).text;
}

const std::string& File() {
  static const std::string file = RuleFile();
  return file;
}

void BM_Check(benchmark::State& state) {
  const std::string& file = File();
  const uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    langtool::CheckReport report = langtool::CheckRules(file);
    benchmark::DoNotOptimize(report.errors);
    if (report.errors != 0) state.SkipWithError("the generated file should be clean");
  }
  bench::ReportAllocationsPerCall(state, start);
  state.SetLabel("target <= 100 ms per check, <= 15 allocations per statement");
}
BENCHMARK(BM_Check)->Name("Langtool/check/lib")->Unit(benchmark::kMillisecond);

void BM_Split(benchmark::State& state) {
  const std::string& file = File();
  const uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    std::istringstream lines(file);
    std::string line;
    size_t words = 0;
    while (std::getline(lines, line)) {
      std::istringstream cut(line);
      std::string word;
      while (cut >> word) ++words;
    }
    benchmark::DoNotOptimize(words);
  }
  bench::ReportAllocationsPerCall(state, start);
}
BENCHMARK(BM_Split)->Name("Langtool/check/base_split")->Unit(benchmark::kMillisecond);

// The check's first passes alone, on the same file: reading it into table rows and
// statement lines and lexing every statement (base_lex), and on top of that parsing each
// into the library's tree and deleting it again (base_parse). What lies between base_parse
// and the check is binding and the semantic checks.
template <bool Parse>
void BM_Passes(benchmark::State& state) {
  const std::string& file = File();
  const uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    int errors = 0;
    LanugageV4::CLanguageLogger logger(
        "bench", LanugageV4::CompileLogLevel::Debug,
        [](const std::string&, const LanugageV4::CCompileLogInfo*, void* count) {
          ++*static_cast<int*>(count);
        },
        &errors);
    const LanugageV4::COperatorData operators;
    const langtool::RuleFile rules = langtool::ReadRuleFile(file, logger);
    std::vector<langtool::Lexeme> lexemes;
    size_t count = 0;
    for (const langtool::StatementLine& statement : rules.statements) {
      lexemes.clear();
      if (!langtool::Lex(statement.text, statement.row, operators, logger, lexemes)) continue;
      count += lexemes.size();
      if (Parse) {
        delete langtool::Parse(lexemes, statement.row,
                               static_cast<int32_t>(statement.text.size()) + 1, logger);
      }
    }
    benchmark::DoNotOptimize(count);
    if (errors != 0) state.SkipWithError("the generated file should be clean");
  }
  bench::ReportAllocationsPerCall(state, start);
}
BENCHMARK_TEMPLATE(BM_Passes, false)
    ->Name("Langtool/check/base_lex")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Passes, true)
    ->Name("Langtool/check/base_parse")
    ->Unit(benchmark::kMillisecond);

// The check as `langtool check` runs it, its report formatted as text, with and without
// --explain (Langtool/check_explain/lib and base_check): the target is the explained
// check within 3x of the plain one.
template <bool Explain>
void BM_CheckAndFormat(benchmark::State& state) {
  const std::string& file = File();
  langtool::CheckOptions options;
  options.explain = Explain;
  for (auto _ : state) {
    const langtool::CheckReport report = langtool::CheckRules(file, options);
    const std::string out = langtool::FormatReport("bench.rules", report, langtool::Format::Text);
    benchmark::DoNotOptimize(out.data());
    if (report.errors != 0) state.SkipWithError("the generated file should be clean");
  }
  state.SetLabel("target lib <= 3x base_check");
}
BENCHMARK_TEMPLATE(BM_CheckAndFormat, true)
    ->Name("Langtool/check_explain/lib")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_CheckAndFormat, false)
    ->Name("Langtool/check_explain/base_check")
    ->Unit(benchmark::kMillisecond);

// fmt on the same file (Langtool/fmt/lib) next to check of it in the same run
// (Langtool/fmt/base_check): laying a file out reads it as check does, lexing and
// parsing every statement, so the target is the formatting within 1.5x of the check.
void BM_Format(benchmark::State& state) {
  const std::string& file = File();
  const uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    const LanguageFrontend::Formatted formatted = LanguageFrontend::FormatRules(file);
    benchmark::DoNotOptimize(formatted.text.data());
    if (!formatted.kept.empty()) state.SkipWithError("every line of the file should be read");
  }
  bench::ReportAllocationsPerCall(state, start);
  state.SetLabel("target lib <= 1.5x base_check");
}
BENCHMARK(BM_Format)->Name("Langtool/fmt/lib")->Unit(benchmark::kMillisecond);

void BM_CheckBesideFormat(benchmark::State& state) {
  const std::string& file = File();
  for (auto _ : state) {
    const langtool::CheckReport report = langtool::CheckRules(file);
    benchmark::DoNotOptimize(report.errors);
  }
}
BENCHMARK(BM_CheckBesideFormat)->Name("Langtool/fmt/base_check")->Unit(benchmark::kMillisecond);

// The files of the tree rows, written once into a directory of the run's own, removed
// when the program ends.
struct BenchTree {
  std::string dir;
  std::vector<langtool::InputFile> one;
  std::vector<langtool::InputFile> twenty;
  BenchTree() {
    const char* tmp = std::getenv("TMPDIR");
    dir =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/langtool_bench_" + std::to_string(getpid());
    std::system(("mkdir -p '" + dir + "'").c_str());
    auto write = [&](const std::string& name, const std::string& text) {
      std::ofstream(dir + "/" + name, std::ios::binary) << text;
      return langtool::InputFile{dir + "/" + name, ""};
    };
    one.push_back(write("one.rules", File()));
    const std::string small = RuleFile(5000);
    for (int i = 0; i < 20; ++i) twenty.push_back(write(std::to_string(i) + ".rules", small));
  }
  ~BenchTree() { std::system(("rm -rf '" + dir + "'").c_str()); }
};

const BenchTree& Tree() {
  static const BenchTree tree;
  return tree;
}

void CheckTree(benchmark::State& state, const std::vector<langtool::InputFile>& files,
               unsigned jobs) {
  // The work is done on other threads: the time is wall-clock time, and the allocation
  // counter, which counts the calling thread's, says nothing here.
  for (auto _ : state) {
    int errors = 0;
    langtool::CheckFiles(files, {}, jobs, [&](langtool::FileCheck& check) {
      errors += check.report.errors + (check.readFault.empty() ? 0 : 1);
    });
    if (errors != 0) state.SkipWithError("the generated files should be clean");
  }
}

template <unsigned Jobs>
void BM_OneFile(benchmark::State& state) {
  CheckTree(state, Tree().one, Jobs);
  state.SetLabel("one file is one thread's work");
}
BENCHMARK_TEMPLATE(BM_OneFile, 8)
    ->Name("Langtool/files_1x100000/lib")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_OneFile, 1)
    ->Name("Langtool/files_1x100000/base_j1")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

template <unsigned Jobs>
void BM_TwentyFiles(benchmark::State& state) {
  CheckTree(state, Tree().twenty, Jobs);
  state.SetLabel("-j 8 against -j 1");
}
BENCHMARK_TEMPLATE(BM_TwentyFiles, 8)
    ->Name("Langtool/files_20x5000/lib")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_TwentyFiles, 1)
    ->Name("Langtool/files_20x5000/base_j1")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Peak resident memory of `langtool check` as a process of its own: the generated file
// (peak_MiB) and the same declarations with one statement (small_MiB: the program, its
// libraries and the symbol table). The target: what the statements add to the peak at
// most twice what they add to the file (over_file <= 2). The peak is read from
// /proc/PID/status when the process stops at its exit under ptrace: the kernel's own
// account (wait4's ru_maxrss) also counts the copy of this benchmark's memory that the
// child held between fork and exec.
struct PeakOfRun {
  double seconds = 0;
  double mebibytes = 0;  // 0: the run or the reading failed
};

double HighWaterMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return std::stod(line.substr(6)) / 1024.0;  // KiB
  return 0;
}

PeakOfRun RunCheckProcess(const std::string& path) {
  std::vector<std::string> args = {LANGTOOL_PATH, "check", "--quiet", path};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  PeakOfRun peak;
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return peak;
  // Stopped at the exec: from here on the process stops once more, at its exit.
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT);
  ptrace(PTRACE_CONT, child, nullptr, nullptr);
  double mebibytes = 0;
  while (waitpid(child, &status, 0) == child && !WIFEXITED(status) && !WIFSIGNALED(status)) {
    const bool atExit = WIFSTOPPED(status) && (status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8));
    if (atExit) mebibytes = HighWaterMiB(child);
    // A signal that stopped the process is handed on; the exit stop carries none.
    const int signal = WIFSTOPPED(status) && !atExit ? WSTOPSIG(status) : 0;
    ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(signal)));
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return peak;
  peak.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  peak.mebibytes = mebibytes;
  return peak;
}

void BM_PeakMemory(benchmark::State& state) {
  const std::string& path = Tree().one.front().path;
  const std::string smallText = RuleFile(1);
  const std::string small = Tree().dir + "/small.rules";
  std::ofstream(small, std::ios::binary) << smallText;
  PeakOfRun full;
  PeakOfRun least;
  for (auto _ : state) {
    full = RunCheckProcess(path);
    least = RunCheckProcess(small);
    if (full.mebibytes == 0 || least.mebibytes == 0) state.SkipWithError("langtool check failed");
    state.SetIterationTime(full.seconds);
  }
  constexpr double kMiB = 1024.0 * 1024.0;
  const double addedMiB = static_cast<double>(File().size() - smallText.size()) / kMiB;
  state.counters["peak_MiB"] = full.mebibytes;
  state.counters["small_MiB"] = least.mebibytes;
  state.counters["file_MiB"] = static_cast<double>(File().size()) / kMiB;
  state.counters["over_file"] = (full.mebibytes - least.mebibytes) / addedMiB;
  state.SetLabel("target over_file <= 2");
}
BENCHMARK(BM_PeakMemory)
    ->Name("Langtool/peak_rss/lib")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
