// The shape of a message's values, read before the message is parsed.
#include "LspLimits.h"

namespace langtool {

namespace {

// The id's text, from just after its `:` to the `,` or `}` that ends it, as a value:
// only a string or a number is an id.
nlohmann::json IdOf(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return nullptr;
  const char lead = text[first];
  if (lead != '"' && lead != '-' && (lead < '0' || lead > '9')) return nullptr;
  nlohmann::json id = nlohmann::json::parse(text, nullptr, false);
  return id.is_string() || id.is_number_integer() || id.is_number_unsigned() ? id : nullptr;
}

}  // namespace

JsonShape ShapeOf(const std::string& body) {
  JsonShape shape;
  size_t depth = 0;
  size_t values = 1;
  bool inString = false;
  size_t stringStart = 0;
  bool lastStringIsId = false;         // the last string closed at depth 1 read `id`
  size_t idStart = std::string::npos;  // after the `:` of the top-level id
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (inString) {
      if (c == '\\') {
        ++i;  // the escaped character is no quote
      } else if (c == '"') {
        inString = false;
        if (depth == 1) lastStringIsId = body.compare(stringStart, i - stringStart, "id") == 0;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        stringStart = i + 1;
        break;
      case ':':
        if (depth == 1 && lastStringIsId) idStart = i + 1;
        lastStringIsId = false;
        break;
      case '[':
      case '{':
        if (++depth > kMaxJsonDepth) {
          shape.beyond = "values nested deeper than " + std::to_string(kMaxJsonDepth);
          return shape;
        }
        ++values;
        break;
      case ']':
      case '}':
      case ',':
        if (depth == 1 && idStart != std::string::npos && c != ']') {
          shape.id = IdOf(body.substr(idStart, i - idStart));
          idStart = std::string::npos;
        }
        if (c != ',' && depth > 0) --depth;
        if (c == ',' && ++values > kMaxJsonValues) {
          shape.beyond = "more than " + std::to_string(kMaxJsonValues) + " values";
          return shape;
        }
        break;
      default:
        break;
    }
  }
  return shape;
}

}  // namespace langtool
