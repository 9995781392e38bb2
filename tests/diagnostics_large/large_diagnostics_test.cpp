// Multi-MiB messages, keywords and byte streams. Each case would take minutes if any
// step were quadratic in the input's size; linear code finishes in well under a second.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "Log.h"
#include "LogInfo.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;
using LanugageV4::CCompileLogInfo;
using LanugageV4::CLanguageLogger;
using LanugageV4::CompileLogLevel;
using LanugageV4::CompileModule;
using KeyMap = std::map<std::string, std::string>;

constexpr std::size_t kMiB = 1024 * 1024;

TEST(LargeDiagnostics, ByteStreamOfSeveralMiB) {
  std::vector<unsigned char> stream(4 * kMiB);
  // 7 is odd, so the products modulo 256 run through all byte values every 256 bytes.
  for (std::size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<unsigned char>(i * 7);
  const std::string out = CCommonMethod::GenerateMessage("M", CBasicData(5), stream);
  const std::string head = "M 5，字节流-编码";
  // `0x` once, two digits per byte and a space between neighbours: 2 + 2n + (n - 1) = 3n + 1
  // characters, so a single byte gives the four of `0x00`.
  ASSERT_EQ(out.size(), head.size() + 3 * stream.size() + 1);
  EXPECT_EQ(out.compare(0, head.size() + 8, head + "0x00 07 "), 0);
  // Spot-check every 4099th byte: its two digits sit at a fixed offset.
  const char* hex = "0123456789ABCDEF";
  // Starts at 1 because byte 0 has the x of `0x` before its digits, not a space. Byte 1 has its
  // digits at offset 3 + 2 = 5 after the head, as in `0x00 07`.
  for (std::size_t i = 1; i < stream.size(); i += 4099) {
    const std::size_t at = head.size() + 3 * i + 2;
    ASSERT_EQ(out[at - 1], ' ');
    ASSERT_EQ(out[at], hex[stream[i] >> 4]);
    ASSERT_EQ(out[at + 1], hex[stream[i] & 15]);
  }
}

TEST(LargeDiagnostics, TextFormWithSeveralMiB) {
  const std::string message(3 * kMiB, 'm');
  const std::string detail(5 * kMiB, 'd');
  const std::string out = CCommonMethod::GenerateMessage(message, detail);
  ASSERT_EQ(out.size(), message.size() + 1 + detail.size());
  EXPECT_EQ(out[message.size()], ' ');
  EXPECT_EQ(out.back(), 'd');
}

TEST(LargeDiagnostics, RecordWithHugeMessageAndKeywords) {
  const std::string message(4 * kMiB, 'x');
  // One pair that is huge on both sides, then 100000 tiny ones: the first tests length, the rest
  // number.
  KeyMap keywords = {{std::string(2 * kMiB, 'k'), std::string(2 * kMiB, 'v')}};
  for (int i = 0; i < 100000; ++i) keywords["w" + std::to_string(i)] = "1";
  const CCompileLogInfo record(CompileLogLevel::Info, message, CompileModule::Lexer, 0, 1, 2,
                               keywords);
  const std::string line = record.ToString();
  std::size_t pairs = 0;
  // A pair prints as `key:value;`, two characters more than its parts.
  for (const auto& [key, value] : keywords) pairs += key.size() + value.size() + 2;
  const std::string head = "Lexer:1:2: Info(0) ";
  // The head ends in the space after the code; the 1 is the space before the message.
  ASSERT_EQ(line.size(), head.size() + pairs + 1 + message.size());
  EXPECT_EQ(line.compare(0, head.size(), head), 0);
  EXPECT_EQ(line.compare(line.size() - message.size() - 1, std::string::npos, " " + message), 0);
}

// Holds sizes only, so the callback need not keep copies of megabytes of text.
struct Sizes {
  std::size_t sourceId = 0;
  std::size_t line = 0;
};

void Measure(const std::string& sourceId, const CCompileLogInfo* record, void* userData) {
  auto* sizes = static_cast<Sizes*>(userData);
  sizes->sourceId = sourceId.size();
  sizes->line = record->ToString().size();
}

TEST(LargeDiagnostics, LoggerPassesHugeTextsThrough) {
  Sizes sizes;
  CLanguageLogger logger(std::string(3 * kMiB, 's'), CompileLogLevel::Debug, &Measure, &sizes);
  logger.Logout(CompileLogLevel::Error, CompileModule::Global, std::string(6 * kMiB, 'm'));
  EXPECT_EQ(sizes.sourceId, 3 * kMiB);
  // The source id goes to the callback as an argument and is no part of the line, so its 3 MiB do
  // not count here.
  EXPECT_EQ(sizes.line, std::string("Global:-1:-1: Error(0)  ").size() + 6 * kMiB);
  ASSERT_NE(logger.GetErr(), nullptr);
  EXPECT_EQ(logger.GetErr()->GetMessageInfo().size(), 6 * kMiB);
}

}  // namespace
