// The framing of the language server's messages on a byte stream: a header block of
// `Name: value` lines ended by an empty line, whose Content-Length gives the size of the
// JSON body that follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace langtool {

// A body above this size is skipped without being kept, so a client (or a corrupt stream)
// cannot make the server hold an arbitrary amount of memory.
constexpr size_t kMaxMessageBytes = size_t{64} << 20;

// A header line above this size is a corrupt stream, not a header: it is skipped in pieces.
constexpr size_t kMaxHeaderLineBytes = 8192;

enum class FrameStatus {
  Message,    // `body` holds a whole body
  TooLarge,   // the body announced was above kMaxMessageBytes (see ReadFrame)
  BadHeader,  // a header block without a usable Content-Length
  End,        // the stream ended (also in the middle of a header block or a body)
};

// Reads the next framed message. Never holds more than kMaxMessageBytes of one body: an
// oversized one is skipped before TooLarge is returned.
FrameStatus ReadFrame(std::istream& in, std::string& body);

// The same, except that an oversized body is left unread and its length put in
// `oversized`, so that the refusal can be answered before the body has arrived; the caller
// then skips it with SkipBody.
FrameStatus ReadFrame(std::istream& in, std::string& body, uint64_t& oversized);

// Reads and drops `length` bytes in pieces. False when the stream ends first.
bool SkipBody(std::istream& in, uint64_t length);

// Writes `body` with its header and flushes the stream.
void WriteFrame(std::ostream& out, const std::string& body);

}  // namespace langtool
