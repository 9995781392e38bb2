// Framed JSON-RPC messages for the tests that run `langtool lsp` as a process.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "frontend/Document.h"

namespace langtool_test {

using json = nlohmann::json;

// Builds the input of a server process and splits its output back into messages. The string form
// of Frame sends a body as it is, even broken JSON, while the other serializes a message first;
// the length counts bytes, not characters. Tests put their own frames between kInitialize and
// kShutdownExit, whose ids 1 and 99 they have to leave free.
inline std::string Frame(const std::string& body) {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}
inline std::string Frame(const json& message) { return Frame(message.dump()); }

inline json Request(int id, const std::string& method, const json& params = json::object()) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}};
}
inline json Notification(const std::string& method, const json& params = json::object()) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
}

inline const std::string kInitialize =
    Frame(Request(1, "initialize", {{"capabilities", json::object()}}));
inline const std::string kShutdownExit =
    Frame(Request(99, "shutdown")) + Frame(Notification("exit"));

// The frames the server wrote; a frame that does not parse fails the test.
inline std::vector<json> Frames(const std::string& out) {
  std::vector<json> frames;
  size_t at = 0;
  while (at < out.size()) {
    const size_t blank = out.find("\r\n\r\n", at);
    const std::string header = out.substr(at, blank - at);
    EXPECT_EQ(header.rfind("Content-Length: ", 0), 0u) << header;
    // The expectation above only records the failure; without a readable length the next frame
    // cannot be found, so splitting ends here.
    if (blank == std::string::npos || header.rfind("Content-Length: ", 0) != 0) break;
    const size_t length = std::stoul(header.substr(16));
    frames.push_back(json::parse(out.substr(blank + 4, length)));
    at = blank + 4 + length;
  }
  return frames;
}

// `text` with a list of text edits applied as the protocol says: every range is of the
// text before any of them, so they are applied from the last to the first.
inline std::string ApplyTextEdits(const std::string& text, const json& edits) {
  LanguageFrontend::DocumentText document(text);
  std::vector<json> ordered(edits.begin(), edits.end());
  auto start = [](const json& edit) {
    return std::make_pair(edit["range"]["start"]["line"].get<int64_t>(),
                          edit["range"]["start"]["character"].get<int64_t>());
  };
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const json& a, const json& b) { return start(a) > start(b); });
  for (const json& edit : ordered) {
    const json& range = edit["range"];
    document.Replace({range["start"]["line"], range["start"]["character"]},
                     {range["end"]["line"], range["end"]["character"]},
                     edit["newText"].get<std::string>());
  }
  return document.Text();
}

}  // namespace langtool_test
