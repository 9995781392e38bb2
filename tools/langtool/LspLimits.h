// What a client may make the language server hold: how deep and how many the values of
// one message, and how many documents, of how much text, it keeps open at once.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace langtool {

// A message whose values nest deeper than this is refused (-32600) unparsed: the
// protocol's messages nest about ten deep.
constexpr size_t kMaxJsonDepth = 64;

// A message of more values than this is refused (-32600) unparsed: parsed, a value takes
// 16 to 100 bytes however few it is written in, so the count bounds the memory a message
// takes beyond its text. A change of a thousand edits holds about 10^4.
constexpr size_t kMaxJsonValues = size_t{1} << 20;

// Documents open at once, and their text in all: a document opened past either is
// refused, and one that a change grows past the second is closed, each with a message to
// the client. An open document with its analysis takes about 40 times its text (10^5
// statements: 5.4 MB of text, 221 MB), so the text bound keeps them within 1.3 GB.
constexpr size_t kMaxOpenDocuments = 1000;
constexpr size_t kMaxOpenTextBytes = size_t{32} << 20;

// The bounds of the open documents one server keeps; the tests set smaller ones.
struct DocumentLimits {
  size_t documents = kMaxOpenDocuments;
  size_t textBytes = kMaxOpenTextBytes;
};

// What one pass over a message's bytes tells before it is parsed: whether its values
// nest deeper than kMaxJsonDepth or number more than kMaxJsonValues (then it is refused
// unparsed, and takes no memory beyond its text), and the request's id where it stands
// before the fault, so that the refusal can name it. The bytes are not taken to be valid
// JSON: the parser decides that afterwards.
struct JsonShape {
  std::string beyond;  // the limit passed; empty: none
  nlohmann::json id;   // the top-level `id` read before the limit, or null
};
JsonShape ShapeOf(const std::string& body);

}  // namespace langtool
