// langtool lsp on a generated rule file of 10^3 declarations and 10^4 statements: the time
// from sending a one-character edit inside a statement to receiving the new diagnostics
// (Langtool/lsp_edit/lib; median and 99th percentile of 100 edits as counters), next to
// a full check of the same text in the same run (Langtool/lsp_edit/base_check). The
// target is the new diagnostics within 20 ms of the edit.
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

#include "Frontend.h"
#include "LspServer.h"
#include "LspTransport.h"

namespace {

using json = nlohmann::json;

constexpr int kVariables = 700;
constexpr int kConstants = 200;
constexpr int kFunctions = 100;
constexpr int kStatements = 10000;
constexpr int kEdits = 100;

struct Generated {
  std::string text;
  int firstStatementLine = 0;  // from 0
  std::vector<std::string> statements;
};

const Generated& File() {
  static const Generated file = [] {
    Generated g;
    std::string& text = g.text;
    text = "[variables]\n";
    for (int i = 0; i < kVariables; ++i) {
      const std::string n = std::to_string(i);
      const char* const kinds[] = {"int32\t[0, 1000]", "int8\t{off = 0, on = 1}", "double\t",
                                   "bool\t"};
      text += "v" + n + "\tid_v" + n + "\t" + kinds[i % 4] + "\n";
    }
    text += "[constants]\n";
    for (int i = 0; i < kConstants; ++i)
      text += "C" + std::to_string(i) + "\tint32\t" + std::to_string(i * 3) + "\n";
    text += "[functions]\n";
    for (int i = 0; i < kFunctions; ++i) {
      const std::string n = std::to_string(i);
      text += "f" + n + "\tid_f" + n + "\tint32,int32\tint32\t[0, 100];\n";
    }
    text += "[statements]\n";
    g.firstStatementLine = 1 + kVariables + 1 + kConstants + 1 + kFunctions + 1;
    for (int i = 0; i < kStatements; ++i) {
      const int k = 4 * (i % (kVariables / 4));
      const std::string a = "v" + std::to_string(k), e = "v" + std::to_string(k + 1);
      const std::string d = "v" + std::to_string(k + 2), b = "v" + std::to_string(k + 3);
      const std::string c = "C" + std::to_string(i % kConstants);
      const std::string f = "f" + std::to_string(i % kFunctions);
      switch (i % 3) {
        case 0:
          g.statements.push_back(a + " > " + c + " && (" + e + " == on || " + b + ") ? " + a +
                                 " = " + f + "(" + a + ", 7) ; " + e + " = off : " + d + " = " + d +
                                 " * 2.5 !");
          break;
        case 1:
          g.statements.push_back(d + " = (" + a + " + " + c + ") / 4 - " + d + " !");
          break;
        default:
          g.statements.push_back(b + " = " + a + " <= 500 || " + e + " != 1 !");
          break;
      }
      text += g.statements.back() + "\n";
    }
    return g;
  }();
  return file;
}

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
  bool AwaitDiagnostics() {
    std::istream in(clientIn_.get());
    std::string body;
    while (langtool::ReadFrame(in, body) == langtool::FrameStatus::Message)
      if (body.find("\"textDocument/publishDiagnostics\"") != std::string::npos) return true;
    return false;
  }

 private:
  int toServer_[2] = {-1, -1};
  int fromServer_[2] = {-1, -1};
  std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> serverIn_, serverOut_, clientIn_;
  std::thread server_;
};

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
  if (!session.AwaitDiagnostics()) state.SkipWithError("no diagnostics for the opened file");
  std::vector<double> milliseconds;
  int edit = 0;
  for (auto _ : state) {
    // Statement 3k+1 reads `... / 4 - ...`: its divisor becomes 5, the next time 4 again.
    const int statement = 1 + 3 * ((edit * 37) % (kStatements / 3));
    const std::string& line = file.statements[static_cast<size_t>(statement)];
    const int64_t character = static_cast<int64_t>(line.find("/ 4") + 2);
    const json range = {
        {"start", {{"line", file.firstStatementLine + statement}, {"character", character}}},
        {"end", {{"line", file.firstStatementLine + statement}, {"character", character + 1}}}};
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

void BM_FullCheck(benchmark::State& state) {
  const Generated& file = File();
  for (auto _ : state) {
    langtool::CheckReport report = langtool::CheckRules(file.text);
    benchmark::DoNotOptimize(report.errors);
    if (report.errors != 0) state.SkipWithError("the generated file should be clean");
  }
}
BENCHMARK(BM_FullCheck)->Name("Langtool/lsp_edit/base_check")->Unit(benchmark::kMillisecond);

}  // namespace
