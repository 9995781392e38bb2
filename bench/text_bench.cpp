// Text helpers against their baselines, on the same inputs in the same run:
//  Text/Decode/<input>/codec vs /facet and Text/Encode/... : the UTF-8 codec against
//    the standard facet it reproduces;
//  Text/replace_all/<input>/onepass vs /restart: replace_all against the search from
//    the start after every replacement, as written in its definition;
//  Text/Replace/.../onepass vs /inplace: building the result against replacing in
//    place, which moves the tail once per occurrence.
// The ratio of each pair's times is what the implementation saves.
#include <benchmark/benchmark.h>

#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <codecvt>
#include <locale>
#pragma GCC diagnostic pop

#include "CommonMethod.h"
#include "StringUtil.h"

namespace {

using LanugageV4::CStringUtil;

std::string Repeat(const std::string& unit, size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += unit;
  return text;
}

const std::string& Ascii() {
  static const std::string text = Repeat("engine_temperature > 100 ? alarm(1) : idle; ", 4096);
  return text;
}
const std::string& Mixed() {
  static const std::string text = Repeat("速度 > 12 且 温度 < 3.5 ? 报警 : x; ", 4096);
  return text;
}
const std::string& Short() {
  static const std::string text = "发动机温度";
  return text;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
using Facet = std::wstring_convert<std::codecvt_utf8<wchar_t>>;
#pragma GCC diagnostic pop

void DecodeCodec(benchmark::State& state, const std::string& text) {
  for (auto _ : state) benchmark::DoNotOptimize(CStringUtil::String2WString(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
void DecodeFacet(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    Facet facet;
    benchmark::DoNotOptimize(facet.from_bytes(text));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
void EncodeCodec(benchmark::State& state, const std::string& text) {
  const std::wstring wide = CStringUtil::String2WString(text);
  for (auto _ : state) benchmark::DoNotOptimize(CStringUtil::WString2String(wide));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
void EncodeFacet(benchmark::State& state, const std::string& text) {
  const std::wstring wide = CStringUtil::String2WString(text);
  for (auto _ : state) {
    Facet facet;
    benchmark::DoNotOptimize(facet.to_bytes(wide));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

BENCHMARK_CAPTURE(DecodeCodec, ascii_4k, Ascii())->Name("Text/Decode/ascii_4k/codec");
BENCHMARK_CAPTURE(DecodeFacet, ascii_4k, Ascii())->Name("Text/Decode/ascii_4k/facet");
BENCHMARK_CAPTURE(DecodeCodec, cjk_4k, Mixed())->Name("Text/Decode/cjk_4k/codec");
BENCHMARK_CAPTURE(DecodeFacet, cjk_4k, Mixed())->Name("Text/Decode/cjk_4k/facet");
BENCHMARK_CAPTURE(DecodeCodec, name_15, Short())->Name("Text/Decode/name_15/codec");
BENCHMARK_CAPTURE(DecodeFacet, name_15, Short())->Name("Text/Decode/name_15/facet");
BENCHMARK_CAPTURE(EncodeCodec, ascii_4k, Ascii())->Name("Text/Encode/ascii_4k/codec");
BENCHMARK_CAPTURE(EncodeFacet, ascii_4k, Ascii())->Name("Text/Encode/ascii_4k/facet");
BENCHMARK_CAPTURE(EncodeCodec, cjk_4k, Mixed())->Name("Text/Encode/cjk_4k/codec");
BENCHMARK_CAPTURE(EncodeFacet, cjk_4k, Mixed())->Name("Text/Encode/cjk_4k/facet");
BENCHMARK_CAPTURE(EncodeCodec, name_15, Short())->Name("Text/Encode/name_15/codec");
BENCHMARK_CAPTURE(EncodeFacet, name_15, Short())->Name("Text/Encode/name_15/facet");

// Statement text with runs of blanks between its words: the common use of replace_all.
const std::string& Blanks() {
  static const std::string text = Repeat("a  =   b    +  c ;     ", 64 * 1024);
  return text;
}

void ReplaceAllOnePass(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = Blanks();
    LanugageV4::replace_all(text, "  ", " ");
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Blanks().size()));
}
void ReplaceAllRestart(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = Blanks();
    for (size_t at = text.find("  "); at != std::string::npos; at = text.find("  ")) {
      text.replace(at, 2, " ");
    }
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Blanks().size()));
}
BENCHMARK(ReplaceAllOnePass)->Name("Text/replace_all/blanks_64k/onepass");
BENCHMARK(ReplaceAllRestart)->Name("Text/replace_all/blanks_64k/restart");

void ReplaceOnePass(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CStringUtil::Replace(Blanks(), ";", ";\n"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Blanks().size()));
}
void ReplaceInPlace(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = Blanks();
    for (size_t at = text.find(';'); at != std::string::npos; at = text.find(';', at + 2)) {
      text.replace(at, 1, ";\n");
    }
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Blanks().size()));
}
BENCHMARK(ReplaceOnePass)->Name("Text/Replace/statements_64k/onepass");
BENCHMARK(ReplaceInPlace)->Name("Text/Replace/statements_64k/inplace");

}  // namespace
