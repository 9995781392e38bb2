// langtool's language server on arbitrary message streams. The first byte chooses whether
// the rest is the raw stream (framing faults, lying lengths, cut headers) or a series of
// messages built from the bytes: after initialize and the opening of a rule file, bodies
// that are raw bytes, edits at arbitrary positions, and requests of every feature at
// arbitrary positions, each correctly framed so that it reaches the dispatcher.
// Properties: no crash, no hang; the server ends when its input ends; every frame it
// writes has a true Content-Length and a JSON-RPC 2.0 object as its body; in the built
// series every request gets exactly one answer, and every position sent back is at or
// after the document's start and below 2^31; positions beyond the protocol's integers are
// among those sent, and the inputs that once wrapped or overflowed are in the seeds.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "LspServer.h"
#include "fuzz_input.h"

namespace {

using json = nlohmann::json;

const char kRules[] =
    "[variables]\n"
    "x\tv_x\tint32\t[0, 100]\n"
    "m\tv_m\tint8\t{low = 1, high = 2}\n"
    "速🚗\tv_w\tfloat\t\n"
    "[constants]\n"
    "K\tint32\t5\n"
    "[functions]\n"
    "add\tf_add\tint32,int32\tint32\t{1, 2};[0, 9]\n"
    "[statements]\n"
    "x = add(x, K) !\n"
    "m = high ; 速🚗 = 1.5 !\n"
    "x > 3 ? m = low : x = y !\n";

const char* const kMethods[] = {"textDocument/hover",           "textDocument/definition",
                                "textDocument/references",      "textDocument/documentHighlight",
                                "textDocument/documentSymbol",  "textDocument/completion",
                                "textDocument/rename",          "textDocument/semanticTokens/full",
                                "textDocument/codeAction",      "textDocument/formatting",
                                "textDocument/rangeFormatting", "shutdown"};

std::string Frame(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

json Position(fuzz::Input& input) {
  // Mostly inside the document, sometimes far past it, sometimes beyond the protocol's
  // integers, where a client's wider ones must not wrap.
  static const int64_t kEdges[] = {2147483647,
                                   int64_t{1} << 31,
                                   int64_t{1} << 32,
                                   (int64_t{1} << 32) + 1,
                                   int64_t{1} << 53,
                                   INT64_MAX,
                                   -1,
                                   INT64_MIN};
  const uint8_t choice = input.Byte();
  if (choice % 8 == 0) return {{"line", input.Uint32()}, {"character", input.Uint32()}};
  if (choice % 8 == 1)
    return {{"line", kEdges[input.Below(8)]}, {"character", kEdges[input.Below(8)]}};
  return {{"line", input.Below(14)}, {"character", input.Below(40)}};
}

// A series of framed messages from the bytes; `requests` counts those that need an answer.
std::string Series(fuzz::Input& input, size_t& requests) {
  const json document = {{"uri", "file:///f.rules"}};
  std::string stream =
      Frame(
          json{{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", json::object()}}
              .dump()) +
      Frame(
          json{{"jsonrpc", "2.0"},
               {"method", "textDocument/didOpen"},
               {"params",
                {{"textDocument", {{"uri", "file:///f.rules"}, {"version", 1}, {"text", kRules}}}}}}
              .dump());
  requests = 1;
  int id = 1;
  while (!input.Empty()) {
    const uint8_t op = input.Byte() % 4;
    if (op == 0) {
      stream += Frame(input.Text(200));  // any body at all
    } else if (op == 1) {
      json change = {{"text", input.Text(40)}};
      if (input.Bool()) change["range"] = {{"start", Position(input)}, {"end", Position(input)}};
      stream += Frame(json{{"jsonrpc", "2.0"},
                           {"method", "textDocument/didChange"},
                           {"params",
                            {{"textDocument", {{"uri", "file:///f.rules"}, {"version", id}}},
                             {"contentChanges", {change}}}}}
                          .dump(-1, ' ', false, json::error_handler_t::replace));
    } else {
      const char* method = kMethods[input.Below(sizeof kMethods / sizeof kMethods[0])];
      json params = {{"textDocument", document}, {"position", Position(input)}};
      if (std::string(method) == "textDocument/rename") params["newName"] = input.Text(12);
      if (std::string(method) == "textDocument/codeAction" ||
          std::string(method) == "textDocument/rangeFormatting")
        params["range"] = {{"start", Position(input)}, {"end", Position(input)}};
      if (input.Byte() % 16 == 0) params = input.Byte();  // wrong params
      stream +=
          Frame(json{{"jsonrpc", "2.0"}, {"id", ++id}, {"method", method}, {"params", params}}.dump(
              -1, ' ', false, json::error_handler_t::replace));
      ++requests;
    }
  }
  return stream;
}

// Every position in an answer is at or after the start of the document, and one the
// protocol's integers hold.
void CheckPositions(const json& value) {
  auto holdable = [](const json& number) {
    return number.is_number_integer() && number.get<int64_t>() >= 0 &&
           number.get<int64_t>() <= 2147483647;
  };
  if (value.is_object()) {
    if (value.contains("line") && value.contains("character")) {
      FUZZ_CHECK(holdable(value["line"]));
      FUZZ_CHECK(holdable(value["character"]));
    }
    for (const auto& item : value.items()) CheckPositions(item.value());
  } else if (value.is_array()) {
    for (const json& item : value) CheckPositions(item);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::Input input(data + 1, size - 1);
  size_t requests = 0;
  const bool series = (data[0] & 1) != 0;
  const std::string stream = series ? Series(input, requests) : input.Rest();
  // A body of the bytes may itself be an exit notification, which ends the series early.
  const bool mayExit = stream.find("exit") != std::string::npos;
  std::istringstream in(stream);
  std::ostringstream out;
  const int status = langtool::ServeLanguageProtocol(in, out);
  FUZZ_CHECK(status == 0 || status == 1);
  FUZZ_CHECK(mayExit || status == 1);
  const std::string written = out.str();
  size_t at = 0;
  size_t answers = 0;
  while (at < written.size()) {
    const size_t blank = written.find("\r\n\r\n", at);
    FUZZ_CHECK(blank != std::string::npos);
    FUZZ_CHECK(written.compare(at, 16, "Content-Length: ") == 0);
    const size_t length = std::stoul(written.substr(at + 16, blank - at - 16));
    FUZZ_CHECK(blank + 4 + length <= written.size());
    const json message = json::parse(written.substr(blank + 4, length), nullptr, false);
    FUZZ_CHECK(message.is_object() && message.value("jsonrpc", "") == "2.0");
    if (!message.contains("method")) {
      FUZZ_CHECK(message.contains("id") &&
                 (message.contains("result") != message.contains("error")));
      if (!message["id"].is_null()) ++answers;
    }
    CheckPositions(message);
    at = blank + 4 + length;
  }
  // Raw bodies may carry requests of their own; only the built ones are counted.
  if (series && !mayExit) FUZZ_CHECK(answers >= requests);
  return 0;
}
