// Text and byte helpers against their baselines, on the same inputs in the same run.
// Every group is GROUP/lib next to GROUP/base_NAME:
//  base_plain       the straightforward way with the standard string operations
//                   (find, substr, erase, one append per character), as the library
//                   did it before;
//  base_facet       the standard UTF-8 facet the codec reproduces;
//  base_mbedtls     the digest engine called directly;
//  base_restart     replace_all as defined: search from the start after every
//                   replacement (quadratic, so only on the smallest input);
//  base_copy        the copy of the input alone that an in-place operation's row also
//                   makes, and base_memcpy / base_memchr: physical floors.
// The string operations run at 1 KiB, 1 MiB and 16 MiB, so that their per-byte cost
// can be compared across sizes. Rows of in-place operations copy their input first;
// their allocs/call count that copy.
#include <benchmark/benchmark.h>
#include <mbedtls/sha1.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <codecvt>
#include <locale>
#pragma GCC diagnostic pop

#include "CommonMethod.h"
#include "StringUtil.h"
#include "alloc_counter.h"

namespace {

using LanugageV4::CCommonMethod;
using LanugageV4::CStringUtil;
using Pieces = std::vector<std::string>;

// Appends whole units until the size is reached, then cuts the excess. The overshoot is always
// less than one unit, so the reserved space suffices. The 44-byte statement text at 1024 bytes
// takes 24 copies, 1056 bytes, cut back to 1024. The unit must not be empty or the loop would not
// end, and the cut may fall inside a multi-byte character.
std::string Repeat(const std::string& unit, size_t bytes) {
  std::string text;
  text.reserve(bytes + unit.size());
  while (text.size() < bytes) text += unit;
  text.resize(bytes);
  return text;
}

// One input per generator and size, built on first use and kept for the run.
using Generator = std::string (*)(size_t);
// Returns a reference into a std::map, whose elements stay where they are when others are added,
// so references handed out earlier remain valid. The key holds the function's address, so
// generators have to be plain functions.
const std::string& Input(Generator make, size_t bytes) {
  static std::map<std::pair<Generator, size_t>, std::string> inputs;
  auto found = inputs.find({make, bytes});
  // The generator runs before its own entry is inserted, and it may call Input itself, as
  // Base64Text does. That is fine here: the nested insertion does not invalidate the end iterator
  // held in found.
  if (found == inputs.end()) found = inputs.emplace(std::make_pair(make, bytes), make(bytes)).first;
  return found->second;
}

std::string AsciiText(size_t n) {
  return Repeat("engine_temperature > 100 ? alarm(1) : idle; ", n);
}
// Whole three-byte characters only, so every size holds whole code points.
std::string CjkText(size_t n) { return Repeat("发动机温度传感器报警", n / 3 * 3); }
std::string MixedText(size_t n) {
  // The cut can split a character, so the loop below drops bytes from the end until one below 0x40
  // is last, such as a blank, a digit or "?". This removes continuation and lead bytes, and
  // letters too, so the text may come out a few bytes shorter than asked but always holds whole
  // characters.
  std::string text = Repeat("速度 > 12 且 温度 < 3.5 ? 报警 : x; ", n);
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) != 0) text.pop_back();
  return text;
}
std::string Bytes(size_t n) {
  std::string bytes(n, '\0');
  // A fixed start value gives the same bytes in every run, so results can be compared between
  // runs. The unsigned arithmetic wraps by definition.
  uint32_t state = 12345;
  for (char& b : bytes) {
    state = state * 1103515245u + 12345u;
    // Takes the top byte of the state, because the low bits of a generator modulo a power of two
    // repeat after short periods.
    b = static_cast<char>(state >> 24);
  }
  return bytes;
}
// n counts the bytes before encoding, so the text is about a third longer: 1024 bytes become 342
// groups of four, 1368 characters. The row name carries the first number, while the throughput is
// worked out from the second.
std::string Base64Text(size_t n) {
  const std::string& bytes = Input(Bytes, n);
  return CCommonMethod::ToBase64String(reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<unsigned>(bytes.size()));
}
// Statement text with runs of blanks between its words: the common use of replace_all.
std::string BlankText(size_t n) { return Repeat("a  =   b    +  c ;     ", n); }
// Operator definition lines: short fields between single spaces.
std::string FieldText(size_t n) { return Repeat("+ 12 3 plus 1 ", n); }
// Value descriptions: short items between commas, some of them escaped.
std::string ItemText(size_t n) { return Repeat("1,22,low,mid,high,a\\,b,", n); }
std::string QuotedText(size_t n) { return Repeat("say \\\"hello\\\" to \\\"them\\\"; ", n); }
std::string PaddedText(size_t n) {
  // The padding counts toward the size: at 1024 there are 1008 bytes of statement between two runs
  // of 8 blanks. For 16 or less the middle is empty, which avoids an unsigned wrap in n - 16.
  return std::string(8, ' ') + Repeat("x = 1 ;", n > 16 ? n - 16 : 0) + std::string(8, ' ');
}
std::string TabText(size_t n) { return Repeat("a\t= b +\tc;\n", n); }
std::string CrlfText(size_t n) { return Repeat("line of text\r\n", n); }

const size_t kSizes[] = {size_t{1} << 10, size_t{1} << 20, size_t{16} << 20};
// The name is made by shifting, which is exact for the sizes in kSizes: 1K, 1M and 16M. Other
// sizes would be rounded down.
std::string SizeName(size_t bytes) {
  return bytes >= (size_t{1} << 20) ? std::to_string(bytes >> 20) + "M"
                                    : std::to_string(bytes >> 10) + "K";
}

// Registers GROUP/VARIANT timing `body` on the input; a lib row gets the target label
// and its allocations per call.
void Row(const std::string& group, const std::string& variant, Generator make, size_t bytes,
         std::function<void(const std::string&)> body, const std::string& label = "") {
  const std::string name = group + "/" + variant;
  // Captures by value because the benchmark runs long after Row has returned. The input is also
  // built only then, so registering the rows costs little and a filtered run creates only the
  // texts it uses.
  benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
    const std::string& text = Input(make, bytes);
    // Read after the input exists, so generating the text is not counted as an allocation of the
    // operation.
    const uint64_t start = bench::AllocationCount();
    for (auto _ : state) body(text);
    // Throughput is based on the size of the input text for every variant, so all rows of a group
    // share one scale whatever the size of their output.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    if (variant == "lib") {
      bench::ReportAllocationsPerCall(state, start);
      if (!label.empty()) state.SetLabel(label);
    }
  });
}

// ---- Base64 and SHA-1 ----

// The former encoder and decoder: one append per character.
std::string Base64PerCharacter(const unsigned char* data, size_t length) {
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // This is the exact output size, with a partial last group rounded up to four characters: 4
  // bytes give (4 + 2) / 3 * 4 = 8.
  text.reserve((length + 2) / 3 * 4);
  size_t i = 0;
  // Three bytes are regrouped as four 6-bit indexes. The bytes 0x4D 0x61 0x6E give 19, 22, 5 and
  // 46, which is "TWFu". Writing the condition as i + 3 <= length avoids a subtraction that would
  // wrap for inputs under three bytes.
  for (; i + 3 <= length; i += 3) {
    text += alphabet[data[i] >> 2];
    text += alphabet[((data[i] & 3) << 4) | (data[i + 1] >> 4)];
    text += alphabet[((data[i + 1] & 15) << 2) | (data[i + 2] >> 6)];
    text += alphabet[data[i + 2] & 63];
  }
  // One byte left over fills two characters, the second padded with zero bits: 0x4D gives 19 and
  // 16, so "TQ==".
  if (length - i == 1) {
    text += alphabet[data[i] >> 2];
    text += alphabet[(data[i] & 3) << 4];
    text += "==";
  } else if (length - i == 2) {
    // Two bytes left over fill three characters, with the last four bits of the second byte moved
    // up by two: 0x4D 0x61 gives "TWE=".
    text += alphabet[data[i] >> 2];
    text += alphabet[((data[i] & 3) << 4) | (data[i + 1] >> 4)];
    text += alphabet[(data[i + 1] & 15) << 2];
    text += '=';
  }
  return text;
}
std::vector<unsigned char> Base64DecodePerCharacter(const std::string& text) {
  // Maps each byte value to its 6-bit index, with -1 for everything outside the alphabet,
  // including "=". It is built once, so lookups after the first call cost one array read.
  static const std::vector<int> values = [] {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<int> table(256, -1);
    for (size_t i = 0; i < alphabet.size(); ++i) {
      table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    }
    return table;
  }();
  // The cast matters where char is signed: a byte of 0x80 or above would otherwise become a
  // negative index.
  auto value = [](char c) { return values[static_cast<unsigned char>(c)]; };
  // Decoding stops at the first character outside the alphabet, so padding, a line break or a
  // stray byte ends the input without an error.
  size_t end = 0;
  while (end < text.size() && value(text[end]) >= 0) ++end;
  std::vector<unsigned char> bytes;
  bytes.reserve(end / 4 * 3 + 2);
  unsigned quad[4];
  size_t held = 0;
  for (size_t i = 0; i < end; ++i) {
    quad[held++] = static_cast<unsigned>(value(text[i]));
    if (held == 4) {
      // The cast keeps the low eight bits, which discards what the shift pushed above them. For
      // "TWFu" the second byte is (22 << 4) | (5 >> 2) = 353, which is cut to 97.
      bytes.push_back(static_cast<unsigned char>((quad[0] << 2) | (quad[1] >> 4)));
      bytes.push_back(static_cast<unsigned char>((quad[1] << 4) | (quad[2] >> 2)));
      bytes.push_back(static_cast<unsigned char>((quad[2] << 6) | quad[3]));
      held = 0;
    }
  }
  // What is left decides the tail: two characters give one more byte and three give two. A single
  // character holds only six bits, too few for a byte, and is dropped. "TQ==" leaves 19 and 16,
  // which gives 77.
  if (held >= 2) bytes.push_back(static_cast<unsigned char>((quad[0] << 2) | (quad[1] >> 4)));
  if (held == 3) bytes.push_back(static_cast<unsigned char>((quad[1] << 4) | (quad[2] >> 2)));
  return bytes;
}

const unsigned char* U(const std::string& text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

void RegisterBinaryRows() {
  // Despite its name, mib is a size in bytes taken from kSizes.
  for (const size_t mib : kSizes) {
    const std::string size = "/" + SizeName(mib);
    Row(
        "Text/Base64/encode" + size, "lib", Bytes, mib,
        [](const std::string& in) {
          benchmark::DoNotOptimize(
              CCommonMethod::ToBase64String(U(in), static_cast<unsigned>(in.size())));
        },
        "target >= 1.5 GB/s at 1M");
    Row("Text/Base64/encode" + size, "base_plain", Bytes, mib, [](const std::string& in) {
      benchmark::DoNotOptimize(Base64PerCharacter(U(in), in.size()));
    });
    Row("Text/Base64/encode" + size, "base_memcpy", Bytes, mib, [](const std::string& in) {
      // The buffer has the length of the encoded text, but only the input's bytes are copied into
      // it. The row therefore includes allocating and clearing an output of the real size.
      std::string out((in.size() + 2) / 3 * 4, '\0');
      std::memcpy(&out[0], in.data(), in.size());
      benchmark::DoNotOptimize(out);
    });
    Row(
        "Text/Base64/decode" + size, "lib", Base64Text, mib,
        [](const std::string& in) {
          benchmark::DoNotOptimize(CCommonMethod::FromBase64String(in));
        },
        "target >= 1.2 GB/s at 1M");
    Row("Text/Base64/decode" + size, "base_plain", Base64Text, mib,
        [](const std::string& in) { benchmark::DoNotOptimize(Base64DecodePerCharacter(in)); });
    Row("Text/Base64/decode" + size, "base_memcpy", Base64Text, mib, [](const std::string& in) {
      // Mirrors the decoder's output size: a text of 1368 characters copies 1026 bytes, which
      // always stays within the input.
      std::vector<unsigned char> out(in.size() / 4 * 3);
      std::memcpy(out.data(), in.data(), out.size());
      benchmark::DoNotOptimize(out);
    });
    Row(
        "Text/SHA1" + size, "lib", Bytes, mib,
        [](const std::string& in) {
          unsigned char digest[20];
          benchmark::DoNotOptimize(CCommonMethod::SHA1(U(in), in.size(), digest));
          benchmark::DoNotOptimize(digest);
        },
        "target within 5% of base_mbedtls");
    Row("Text/SHA1" + size, "base_mbedtls", Bytes, mib, [](const std::string& in) {
      unsigned char digest[20];
      // The context goes through the whole sequence for every call, from init to free, so its
      // set-up is part of the time the library is measured against.
      mbedtls_sha1_context context;
      mbedtls_sha1_init(&context);
      mbedtls_sha1_starts_ret(&context);
      mbedtls_sha1_update_ret(&context, U(in), in.size());
      mbedtls_sha1_finish_ret(&context, digest);
      mbedtls_sha1_free(&context);
      benchmark::DoNotOptimize(digest);
    });
  }
}

// ---- UTF-8 codec ----

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
using Facet = std::wstring_convert<std::codecvt_utf8<wchar_t>>;
#pragma GCC diagnostic pop

void RegisterCodecRows() {
  // An empty target leaves the row without a label. The array is local to this function, so
  // anything a row needs later has to be copied out of it.
  const struct {
    const char* name;
    Generator make;
    const char* target;
  } inputs[] = {
      {"ascii", AsciiText, "target >= 3 GB/s"},
      {"cjk", CjkText, "target >= 1 GB/s"},
      {"mixed", MixedText, ""},
  };
  for (const auto& input : inputs) {
    for (const size_t bytes : kSizes) {
      const std::string suffix = "/" + std::string(input.name) + "_" + SizeName(bytes);
      Row(
          "Text/String2WString" + suffix, "lib", input.make, bytes,
          [](const std::string& in) { benchmark::DoNotOptimize(CStringUtil::String2WString(in)); },
          input.target);
      Row("Text/String2WString" + suffix, "base_facet", input.make, bytes,
          [](const std::string& in) {
            // The converter is made anew for each call, so its construction is part of this
            // baseline and weighs most on the smallest input.
            Facet facet;
            benchmark::DoNotOptimize(facet.from_bytes(in));
          });
      // The result alone: a wide string of as many elements, allocated and filled.
      // Four bytes per element make it several times the input, which beyond the
      // caches costs more than the decoding.
      auto elements = std::make_shared<size_t>(0);
      Row("Text/String2WString" + suffix, "base_result", input.make, bytes,
          [elements](const std::string& in) {
            if (*elements == 0) *elements = CStringUtil::String2WString(in).size();
            benchmark::DoNotOptimize(std::wstring(*elements, L'x'));
          });
      // Bytes processed are those of the UTF-8 text in both directions.
      auto wide = std::make_shared<std::wstring>();
      // Copied out of the array element because the closure below outlives it.
      const Generator make = input.make;
      auto wideOf = [wide, make, bytes]() -> const std::wstring& {
        if (wide->empty()) *wide = CStringUtil::String2WString(Input(make, bytes));
        return *wide;
      };
      Row(
          "Text/WString2String" + suffix, "lib", input.make, bytes,
          [wideOf](const std::string&) {
            benchmark::DoNotOptimize(CStringUtil::WString2String(wideOf()));
          },
          input.target);
      Row("Text/WString2String" + suffix, "base_facet", input.make, bytes,
          [wideOf](const std::string&) {
            Facet facet;
            benchmark::DoNotOptimize(facet.to_bytes(wideOf()));
          });
    }
  }
}

// ---- String operations ----

// The plain ways, written with the standard string operations as the operations are
// described.
std::string PlainReplace(const std::string& text, const std::string& from, const std::string& to) {
  std::string out;
  size_t start = 0;
  for (size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, start)) {
    out += text.substr(start, hit - start);
    out += to;
    start = hit + from.size();
  }
  out += text.substr(start);
  return out;
}
// Removes blanks only, not tabs or line ends, and changes the string in place, returning the same
// object so that calls can be nested. A string of blanks only becomes empty.
std::string& PlainTrim(std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return text;
  }
  // The tail goes first, so the shift that removes the front has fewer bytes to move.
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
  return text;
}
Pieces PlainSplit(const std::string& text, const std::string& separator) {
  std::string copy = text;
  // Trimming the whole text first means blanks at its ends produce no empty pieces, even when the
  // separator is itself a blank. Empty pieces in the middle are kept: "a  b" split at " " gives
  // "a", "" and "b".
  PlainTrim(copy);
  Pieces pieces;
  size_t start = 0;
  for (size_t hit = copy.find(separator); hit != std::string::npos;
       hit = copy.find(separator, start)) {
    std::string piece = copy.substr(start, hit - start);
    pieces.push_back(PlainTrim(piece));
    start = hit + separator.size();
  }
  std::string rest = copy.substr(start);
  // The trimmed copy is used only to decide whether anything is left. The piece itself is added as
  // it was cut, so "a, b" split at "," ends with " b".
  if (!PlainTrim(rest).empty()) pieces.push_back(copy.substr(start));
  return pieces;
}
// Pieces are added as cut, without trimming, and behind whatever out already holds. An empty piece
// in the middle stays but an empty tail is dropped: "1,,2," gives "1", "" and "2".
void PlainSplitString(const std::string& text, Pieces& out, const std::string& separator) {
  size_t start = 0;
  for (size_t hit = text.find(separator); hit != std::string::npos;
       hit = text.find(separator, start)) {
    out.push_back(text.substr(start, hit - start));
    start = hit + separator.size();
  }
  if (start < text.size()) out.push_back(text.substr(start));
}
void PlainSplitStringEx(const std::string& text, Pieces& out, const std::string& separator,
                        const std::string& escape) {
  size_t start = 0;
  // The search resumes behind the last hit and not at start. After a skipped separator start has
  // not moved, so searching from there would find the same one again and again.
  for (size_t hit = text.find(separator); hit != std::string::npos;
       hit = text.find(separator, hit + separator.size())) {
    // Checking hit > 0 first keeps hit - 1 from wrapping at the beginning of the text. The
    // comparison starts one character before the separator, which suits an escape of a single
    // character. The escape stays in the piece: "1,a\,b,2" gives "1", "a\,b" and "2".
    if (hit > 0 && text.compare(hit - 1, escape.size(), escape) == 0) continue;
    out.push_back(text.substr(start, hit - start));
    start = hit + separator.size();
  }
  // The tail is added even when it is empty, unlike in PlainSplitString: "1," gives "1" and "".
  out.push_back(text.substr(start));
}
std::string& PlainRemove(std::string& text, const std::string& delimiters) {
  // Text without any of the characters is returned after one read pass, with nothing written.
  // Otherwise remove_if moves the kept characters forward in a single pass and erase cuts the
  // leftover end.
  if (text.find_first_of(delimiters) == std::string::npos) return text;
  text.erase(std::remove_if(text.begin(), text.end(),
                            [&](char c) { return delimiters.find(c) != std::string::npos; }),
             text.end());
  return text;
}
size_t CountByMemchr(const std::string& text, char c) {
  size_t count = 0;
  const char* at = text.data();
  const char* end = at + text.size();
  // Each search starts just behind the previous hit. If the last byte is a hit, the next length is
  // zero and memchr returns null, which ends the loop.
  while ((at = static_cast<const char*>(std::memchr(at, c, static_cast<size_t>(end - at))))) {
    ++count;
    ++at;
  }
  return count;
}

void RegisterStringRows() {
  const std::string target = "target >= 500 MB/s at 1M";
  for (const size_t bytes : kSizes) {
    const std::string size = "/" + SizeName(bytes);
    // The reference capture is only used while this pass of the loop runs. The body handed to Row
    // captures nothing, so nothing refers to the loop's locals afterwards.
    auto copyRow = [&](const std::string& group, Generator make) {
      Row(group, "base_copy", make, bytes, [](const std::string& in) {
        std::string text = in;
        benchmark::DoNotOptimize(text);
      });
    };

    const std::string collapse = "Text/replace_all/blanks" + size;
    Row(
        collapse, "lib", BlankText, bytes,
        [](const std::string& in) {
          std::string text = in;
          LanugageV4::replace_all(text, "  ", " ");
          benchmark::DoNotOptimize(text);
        },
        target);
    if (bytes <= 1024) {
      Row(collapse, "base_restart", BlankText, bytes, [](const std::string& in) {
        std::string text = in;
        // Searching from the start finds pairs that a replacement has just formed, so a run of
        // three blanks becomes two and then one.
        for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  ")) {
          text.replace(at, 2, " ");
        }
        benchmark::DoNotOptimize(text);
      });
    }
    copyRow(collapse, BlankText);

    // The three operations share one signature, so a function pointer is enough to run them all
    // through the same rows, each with an input in which its search string occurs often.
    const struct {
      const char* name;
      std::string (*op)(const std::string&, const std::string&, const std::string&);
      Generator make;
      const char* from;
      const char* to;
    } replaces[] = {
        {"Text/Replace/statements", CStringUtil::Replace, AsciiText, ";", ";\n"},
        {"Text/Replace_all_distinct/quotes", CStringUtil::Replace_all_distinct, QuotedText, "\\\"",
         "\""},
        {"Text/ReplaceAllword/names", CCommonMethod::ReplaceAllword, MixedText, "温度",
         "temperature"},
    };
    for (const auto& r : replaces) {
      const std::string group = r.name + size;
      // Turned into strings once and captured by value: the rows run after the array is gone, and
      // the timed call does not have to build its arguments.
      const std::string from = r.from;
      const std::string to = r.to;
      const auto op = r.op;
      Row(
          group, "lib", r.make, bytes,
          [op, from, to](const std::string& in) { benchmark::DoNotOptimize(op(in, from, to)); },
          target);
      Row(group, "base_plain", r.make, bytes, [from, to](const std::string& in) {
        benchmark::DoNotOptimize(PlainReplace(in, from, to));
      });
      Row(group, "base_memcpy", r.make, bytes, [](const std::string& in) {
        // As many bytes as the input, not as the result, so this floor leaves out any growth or
        // shrinkage by the replacement.
        std::string out(in.size(), '\0');
        std::memcpy(&out[0], in.data(), in.size());
        benchmark::DoNotOptimize(out);
      });
    }

    // The list of pieces alone: as many pieces of the mean length, built into a list
    // of the right size and freed. For short pieces each is a 32-byte string object
    // per few bytes of input, so this memory traffic, not the search, is the floor.
    auto resultRow = [&](const std::string& group, Generator make, const std::string& sep) {
      // Holds the number of pieces and their mean length, worked out by the first call and shared
      // by all copies of the closure.
      auto shape = std::make_shared<std::pair<size_t, size_t>>(0, 0);
      Row(group, "base_result", make, bytes, [shape, sep](const std::string& in) {
        if (shape->first == 0) {
          Pieces probe;
          CStringUtil::SplitString(in, probe, sep);
          shape->first = probe.size();
          // Takes off about one separator per piece before dividing. One 23-byte unit of ItemText
          // has 7 commas and so 7 pieces, giving (23 - 7) / 7 = 2. The lower bound of 1 keeps
          // every piece from being empty.
          shape->second = std::max<size_t>(1, (in.size() - probe.size()) / probe.size());
        }
        Pieces out;
        out.reserve(shape->first);
        const size_t length = shape->second;
        // The source position cycles within the first 512 bytes, so reading costs next to nothing
        // and the time goes into building the strings. With a length of 2 it runs 0, 3, 6 up to
        // 510 and then goes on from 1. The input must be at least 511 bytes plus one piece long,
        // which the smallest size of 1024 allows for short pieces.
        for (size_t k = 0, at = 0; k < shape->first; ++k, at = (at + length + 1) % 512) {
          out.emplace_back(in.data() + at, length);
        }
        benchmark::DoNotOptimize(out);
      });
    };

    const std::string split = "Text/Split/fields" + size;
    Row(
        split, "lib", FieldText, bytes,
        [](const std::string& in) { benchmark::DoNotOptimize(CStringUtil::Split(in, " ")); },
        target);
    Row(split, "base_plain", FieldText, bytes,
        [](const std::string& in) { benchmark::DoNotOptimize(PlainSplit(in, " ")); });
    resultRow(split, FieldText, " ");
    // Only counts the separators and stores nothing, so it shows the cost of the search apart from
    // that of the pieces.
    Row(split, "base_memchr", FieldText, bytes,
        [](const std::string& in) { benchmark::DoNotOptimize(CountByMemchr(in, ' ')); });

    const std::string splitString = "Text/SplitString/items" + size;
    Row(
        splitString, "lib", ItemText, bytes,
        [](const std::string& in) {
          // The list starts empty in every call, as the operation adds to it. Its growth is
          // therefore timed in both the lib and the plain row.
          Pieces out;
          CStringUtil::SplitString(in, out, ",");
          benchmark::DoNotOptimize(out);
        },
        target);
    Row(splitString, "base_plain", ItemText, bytes, [](const std::string& in) {
      Pieces out;
      PlainSplitString(in, out, ",");
      benchmark::DoNotOptimize(out);
    });
    resultRow(splitString, ItemText, ",");
    Row(splitString, "base_memchr", ItemText, bytes,
        [](const std::string& in) { benchmark::DoNotOptimize(CountByMemchr(in, ',')); });

    const std::string splitEx = "Text/SplitString_ex/items" + size;
    Row(
        splitEx, "lib", ItemText, bytes,
        [](const std::string& in) {
          Pieces out;
          CStringUtil::SplitString_ex(in, out, ",", "\\");
          benchmark::DoNotOptimize(out);
        },
        target);
    Row(splitEx, "base_plain", ItemText, bytes, [](const std::string& in) {
      Pieces out;
      PlainSplitStringEx(in, out, ",", "\\");
      benchmark::DoNotOptimize(out);
    });
    resultRow(splitEx, ItemText, ",");
    Row(splitEx, "base_memchr", ItemText, bytes,
        [](const std::string& in) { benchmark::DoNotOptimize(CountByMemchr(in, ',')); });

    const std::string trim = "Text/Trim/padded" + size;
    Row(
        trim, "lib", PaddedText, bytes,
        [](const std::string& in) {
          // The input is shared by all rows and calls, so each call trims its own copy; otherwise
          // only the first would find any padding.
          std::string text = in;
          benchmark::DoNotOptimize(CStringUtil::Trim(text));
        },
        target);
    Row(trim, "base_plain", PaddedText, bytes, [](const std::string& in) {
      std::string text = in;
      benchmark::DoNotOptimize(PlainTrim(text));
    });
    copyRow(trim, PaddedText);

    const std::string tab = "Text/trimTab/statements" + size;
    Row(
        tab, "lib", TabText, bytes,
        [](const std::string& in) {
          std::string text = in;
          benchmark::DoNotOptimize(CStringUtil::trimTab(text));
        },
        target);
    Row(tab, "base_plain", TabText, bytes, [](const std::string& in) {
      std::string text = in;
      // The plain form deletes blanks as well as tabs, wherever they stand in the text and not
      // only at its ends.
      benchmark::DoNotOptimize(PlainRemove(text, " \t"));
    });
    copyRow(tab, TabText);

    const std::string enter = "Text/trimEnter/lines" + size;
    Row(
        enter, "lib", CrlfText, bytes,
        [](const std::string& in) {
          std::string text = in;
          benchmark::DoNotOptimize(CStringUtil::trimEnter(text));
        },
        target);
    Row(enter, "base_plain", CrlfText, bytes, [](const std::string& in) {
      // Only the carriage returns go and the line feeds stay, so each 14-byte line shrinks to 13
      // and almost all of the text has to move.
      std::string text = in;
      benchmark::DoNotOptimize(PlainRemove(text, "\r"));
    });
    copyRow(enter, CrlfText);
  }
}

// The initialiser runs before main, which is when the library has to learn of the rows. The comma
// expression calls the three functions in order and ends in 0, which gives the constant its value.
const int registered = (RegisterBinaryRows(), RegisterCodecRows(), RegisterStringRows(), 0);

}  // namespace
