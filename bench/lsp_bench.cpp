// langtool lsp on a generated rule file of 10^3 declarations and 10^4 statements: the time
// from sending a one-character edit inside a statement to receiving the new diagnostics
// (Langtool/lsp_edit/lib; median and 99th percentile of 100 edits as counters), next to
// a full check of the same text in the same run (Langtool/lsp_edit/base_check). The
// target is the new diagnostics within 20 ms of the edit.
// Then the server under load, each row next to a full check of its text in the same run:
// one didChange of 1000 one-character edits in as many statements (Langtool/lsp_batch),
// 100 one-character changes of a declaration sent at once (Langtool/lsp_queued), and the
// references of a name used 10^5 times on one line (Langtool/lsp_long_line).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ext/stdio_filebuf.h>
#include <istream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Langtool.h"
#include "LspServer.h"
#include "LspTransport.h"
#include "generated_rule_file.h"

namespace {

using json = nlohmann::json;

// A multiple of three is not needed: kStatements / 3 rounds down to 3333, so the highest statement
// the edit loop can pick is 1 + 3 * 3332 = 9997, still inside the list.
constexpr int kStatements = 10000;
constexpr int kEdits = 100;

using Generated = bench::GeneratedRuleFile;

// Generated once and shared by both benchmarks, so the edit row and the full check row work on the
// same text and neither times the generation.
const Generated& File() {
  static const Generated file = bench::GenerateRuleFile(kStatements);
  return file;
}

// The header counts bytes, and size() of the dumped UTF-8 string is a byte count, so text outside
// ASCII is framed correctly too. The blank line after the header separates it from the body.
std::string Message(const json& message) {
  const std::string body = message.dump();
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The server on a thread, talking through two pipes as it would to an editor.
class Session {
 public:
  Session() {
    if (pipe(toServer_) != 0 || pipe(fromServer_) != 0) return;
    serverIn_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(toServer_[0], std::ios::in);
    serverOut_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fromServer_[1], std::ios::out);
    clientIn_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fromServer_[0], std::ios::in);
    server_ = std::thread([this] {
      std::istream in(serverIn_.get());
      std::ostream out(serverOut_.get());
      langtool::ServeLanguageProtocol(in, out);
      out.flush();
    });
  }
  ~Session() {
    Send(Message({{"jsonrpc", "2.0"}, {"method", "exit"}}));
    close(toServer_[1]);
    if (server_.joinable()) server_.join();
  }
  void Send(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t wrote = write(toServer_[1], bytes.data() + at, bytes.size() - at);
      if (wrote <= 0) return;
      at += static_cast<size_t>(wrote);
    }
  }
  // Reads frames until the next publication of diagnostics; false when the stream ends.
  bool AwaitDiagnostics() { return Await("\"textDocument/publishDiagnostics\""); }
  // Reads frames until the next whose body holds `text`; false when the stream ends.
  bool Await(const std::string& text) {
    std::istream in(clientIn_.get());
    std::string body;
    while (langtool::ReadFrame(in, body) == langtool::FrameStatus::Message)
      if (body.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  int toServer_[2] = {-1, -1};
  int fromServer_[2] = {-1, -1};
  std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> serverIn_, serverOut_, clientIn_;
  std::thread server_;
};

// Takes the nearest rank in a sorted copy. With 100 values, 0.5 gives 0.5 * 99 + 0.5 = 50, the
// 51st smallest, and 0.99 gives 98.51, cut to index 98, the 99th smallest. The list must not be
// empty, because size() - 1 would wrap around.
double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  const size_t index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

void BM_LspEdit(benchmark::State& state) {
  const Generated& file = File();
  const std::string uri = "file:///bench.rules";
  Session session;
  session.Send(Message(
      {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}}));
  session.Send(Message(
      {{"jsonrpc", "2.0"},
       {"method", "textDocument/didOpen"},
       {"params", {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", file.text}}}}}}));
  // Waiting here keeps the diagnostics for opening the file from being taken as the answer to the
  // first edit.
  if (!session.AwaitDiagnostics()) state.SkipWithError("no diagnostics for the opened file");
  std::vector<double> milliseconds;
  int edit = 0;
  for (auto _ : state) {
    // Statement 3k+1 reads `... / 4 - ...`: its divisor becomes 5, the next time 4 again.
    const int statement = 1 + 3 * ((edit * 37) % (kStatements / 3));
    const std::string& line = file.statements[static_cast<size_t>(statement)];
    // The column is looked up in the text as generated. It stays right because 37 and 3333 share
    // no factor, so the 100 edits fall on 100 different statements, and each edit swaps one
    // character for one character. Edit 0 goes to statement 1, edit 1 to 112 and edit 91 to 103.
    const int64_t character = static_cast<int64_t>(line.find("/ 4") + 2);
    const json range = {
        {"start", {{"line", file.firstStatementLine + statement}, {"character", character}}},
        {"end", {{"line", file.firstStatementLine + statement}, {"character", character + 1}}}};
    // The message is complete before the clock starts, so building the JSON is not measured.
    // Versions continue from the 1 sent on opening: 2 for the first edit, then one higher each
    // time.
    const std::string change =
        Message({{"jsonrpc", "2.0"},
                 {"method", "textDocument/didChange"},
                 {"params",
                  {{"textDocument", {{"uri", uri}, {"version", edit + 2}}},
                   {"contentChanges",
                    json::array({{{"range", range}, {"text", edit % 2 == 0 ? "5" : "4"}}})}}}});
    const auto start = std::chrono::steady_clock::now();
    session.Send(change);
    if (!session.AwaitDiagnostics()) state.SkipWithError("no diagnostics after an edit");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    // The row is registered with UseManualTime, so this value, in seconds, is the time the library
    // reports for the iteration.
    state.SetIterationTime(took.count());
    milliseconds.push_back(took.count() * 1e3);
    ++edit;
  }
  state.counters["median_ms"] = Percentile(milliseconds, 0.5);
  state.counters["p99_ms"] = Percentile(milliseconds, 0.99);
  state.SetLabel("target <= 20 ms from edit to diagnostics");
}
BENCHMARK(BM_LspEdit)
    ->Name("Langtool/lsp_edit/lib")
    ->Iterations(kEdits)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

json Range(int64_t line, int64_t from, int64_t to) {
  return {{"start", {{"line", line}, {"character", from}}},
          {"end", {{"line", line}, {"character", to}}}};
}

std::string Change(const std::string& uri, int version, const json& edits) {
  return Message(
      {{"jsonrpc", "2.0"},
       {"method", "textDocument/didChange"},
       {"params",
        {{"textDocument", {{"uri", uri}, {"version", version}}}, {"contentChanges", edits}}}});
}

// A session with `text` open, its first diagnostics received.
void OpenIn(Session& session, const std::string& uri, const std::string& text,
            benchmark::State& state) {
  session.Send(Message(
      {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", json::object()}}));
  session.Send(
      Message({{"jsonrpc", "2.0"},
               {"method", "textDocument/didOpen"},
               {"params", {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", text}}}}}}));
  if (!session.AwaitDiagnostics()) state.SkipWithError("no diagnostics for the opened file");
}

// Sends `bytes` and times until the frame holding `awaited` arrives.
void TimeUntil(Session& session, benchmark::State& state, const std::string& bytes,
               const std::string& awaited) {
  const auto start = std::chrono::steady_clock::now();
  session.Send(bytes);
  if (!session.Await(awaited)) state.SkipWithError("no answer");
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  state.SetIterationTime(took.count());
}

void BM_LspBatch(benchmark::State& state) {
  constexpr int kBatch = 1000;
  const Generated& file = File();
  const std::string uri = "file:///batch.rules";
  Session session;
  OpenIn(session, uri, file.text, state);
  int version = 1;
  for (auto _ : state) {
    // The divisor of statements 3k+1 (`... / 4 - ...`) becomes 5, the next time 4 again.
    json edits = json::array();
    for (int i = 0; i < kBatch; ++i) {
      const int statement = 1 + 3 * i;
      const std::string& line = file.statements[static_cast<size_t>(statement)];
      const int64_t character = static_cast<int64_t>(line.find("/ 4") + 2);
      edits.push_back(
          {{"range", Range(file.firstStatementLine + statement, character, character + 1)},
           {"text", version % 2 == 1 ? "5" : "4"}});
    }
    TimeUntil(session, state, Change(uri, ++version, edits), "\"textDocument/publishDiagnostics\"");
  }
  state.SetLabel("target <= 2x base_check for 1000 edits in one change");
}
BENCHMARK(BM_LspBatch)
    ->Name("Langtool/lsp_batch/lib")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_LspQueued(benchmark::State& state) {
  constexpr int kQueued = 100;
  const Generated& file = File();
  const std::string uri = "file:///queued.rules";
  Session session;
  OpenIn(session, uri, file.text, state);
  int version = 1;
  for (auto _ : state) {
    // The first variable's identifier `id_v0` retyped a character at a time, all at once
    // as a fast typist's editor sends them: `id_v0` becomes `xd_v0` and back.
    std::string burst;
    for (int i = 0; i < kQueued; ++i)
      burst += Change(uri, ++version,
                      json::array({{{"range", Range(1, 3, 4)}, {"text", i % 2 == 0 ? "x" : "i"}}}));
    TimeUntil(session, state, burst,
              "\"version\":" + std::to_string(version) + "}");  // the last one's diagnostics
  }
  state.SetLabel("target <= 3x base_check for 100 changes of a declaration sent at once");
}
BENCHMARK(BM_LspQueued)
    ->Name("Langtool/lsp_queued/lib")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A statement line of 10^5 uses of one variable.
const std::string& LongLine() {
  static const std::string text = [] {
    std::string line = "x = x";
    for (int i = 1; i < 100000; ++i) line += " + x";
    return "[variables]\nx\tv_x\tint32\t\n[statements]\n" + line + " !\n";
  }();
  return text;
}

void BM_LspLongLine(benchmark::State& state) {
  const std::string uri = "file:///long.rules";
  Session session;
  OpenIn(session, uri, LongLine(), state);
  int id = 10;
  for (auto _ : state) {
    const std::string request = Message(
        {{"jsonrpc", "2.0"},
         {"id", ++id},
         {"method", "textDocument/references"},
         {"params",
          {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 3}, {"character", 8}}}}}});
    TimeUntil(session, state, request, "\"id\":" + std::to_string(id) + ",");
  }
  // The answer itself is 10^5 locations, 8 MB of JSON, which the server builds and writes.
  state.SetLabel("target <= 10x base_check per request on a line of 10^5 uses");
}
BENCHMARK(BM_LspLongLine)
    ->Name("Langtool/lsp_long_line/lib")
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CheckOf(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    langtool::CheckReport report = langtool::CheckRules(text);
    benchmark::DoNotOptimize(report.errors);
  }
}
BENCHMARK_CAPTURE(BM_CheckOf, batch, File().text)
    ->Name("Langtool/lsp_batch/base_check")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckOf, queued, File().text)
    ->Name("Langtool/lsp_queued/base_check")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckOf, long_line, LongLine())
    ->Name("Langtool/lsp_long_line/base_check")
    ->Unit(benchmark::kMillisecond);

void BM_FullCheck(benchmark::State& state) {
  const Generated& file = File();
  for (auto _ : state) {
    langtool::CheckReport report = langtool::CheckRules(file.text);
    benchmark::DoNotOptimize(report.errors);
    // A file with errors would make this row time a different job from the intended one, so any
    // error marks the run as failed.
    if (report.errors != 0) state.SkipWithError("the generated file should be clean");
  }
}
BENCHMARK(BM_FullCheck)->Name("Langtool/lsp_edit/base_check")->Unit(benchmark::kMillisecond);

}  // namespace
