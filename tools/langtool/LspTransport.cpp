// Content-Length framing: the header block, the body, and the skipping of oversized bodies.
#include "LspTransport.h"

#include <cctype>
#include <cstdint>

namespace langtool {

namespace {

// Reads one header line without its line break. False at the end of the stream. A line
// longer than kMaxHeaderLineBytes is read to its end but kept only in part.
bool ReadHeaderLine(std::istream& in, std::string& line) {
  line.clear();
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return true;
    }
    if (line.size() < kMaxHeaderLineBytes) line += static_cast<char>(c);
  }
  return false;  // a line cut by the end of the stream is not a header
}

bool EqualsIgnoringCase(const std::string& a, size_t from, const char* b) {
  for (size_t i = 0; b[i] != '\0'; ++i) {
    if (from + i >= a.size()) return false;
    if (std::tolower(static_cast<unsigned char>(a[from + i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The value of a Content-Length line; also found after stray bytes before it on the same
// line, which is where the rest of a body whose length was understated ends up.
// -1: not such a line; -2: such a line whose value is not a number.
int64_t ContentLength(const std::string& line) {
  static const char kName[] = "content-length:";
  size_t at = std::string::npos;
  for (size_t i = 0; i + sizeof kName - 1 <= line.size(); ++i)
    if (EqualsIgnoringCase(line, i, kName)) {
      at = i;
      break;
    }
  if (at == std::string::npos) return -1;
  size_t i = at + sizeof kName - 1;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i == line.size()) return -2;
  int64_t value = 0;
  for (; i < line.size() && line[i] != ' ' && line[i] != '\t'; ++i) {
    if (line[i] < '0' || line[i] > '9') return -2;
    value = value * 10 + (line[i] - '0');
    if (value > int64_t{1} << 40) return -2;
  }
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i == line.size() ? value : -2;
}

}  // namespace

FrameStatus ReadFrame(std::istream& in, std::string& body, uint64_t& oversized) {
  body.clear();
  oversized = 0;
  int64_t length = -1;
  bool malformed = false;
  bool anyHeader = false;
  std::string line;
  while (true) {
    if (!ReadHeaderLine(in, line)) return FrameStatus::End;
    if (line.empty()) {
      if (!anyHeader) continue;  // blank lines between messages
      break;
    }
    anyHeader = true;
    const int64_t value = ContentLength(line);
    if (value == -2) malformed = true;
    if (value >= 0) length = value;
  }
  if (malformed || length < 0) return FrameStatus::BadHeader;
  if (static_cast<uint64_t>(length) > kMaxMessageBytes) {
    oversized = static_cast<uint64_t>(length);
    return FrameStatus::TooLarge;
  }
  body.resize(static_cast<size_t>(length));
  in.read(body.data(), length);
  if (in.gcount() != length) return FrameStatus::End;
  return FrameStatus::Message;
}

FrameStatus ReadFrame(std::istream& in, std::string& body) {
  uint64_t oversized = 0;
  const FrameStatus status = ReadFrame(in, body, oversized);
  if (status == FrameStatus::TooLarge && !SkipBody(in, oversized)) return FrameStatus::End;
  return status;
}

bool SkipBody(std::istream& in, uint64_t length) {
  // In pieces: the stream is read, the body is not kept.
  while (length > 0) {
    const std::streamsize piece =
        length > (1u << 20) ? (1 << 20) : static_cast<std::streamsize>(length);
    in.ignore(piece);
    if (in.gcount() == 0) return false;
    length -= static_cast<uint64_t>(in.gcount());
  }
  return true;
}

void WriteFrame(std::ostream& out, const std::string& body) {
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out.flush();
}

}  // namespace langtool
