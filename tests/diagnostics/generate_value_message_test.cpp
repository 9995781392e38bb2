/*
 * Checks how GenerateMessage joins a message with a CBasicData value and, optionally, a byte
 * stream printed in hexadecimal. Expected texts are built around one shared label, whose own bytes
 * are verified by a separate test, so a wrongly encoded source file shows up there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CCommonMethod;

const std::string kStreamSuffix = "，字节流-编码";

TEST(GenerateMessage, ValueFormPrintsTheValue) {
  EXPECT_EQ(CCommonMethod::GenerateMessage("M", CBasicData(5)), "M 5");
  EXPECT_EQ(CCommonMethod::GenerateMessage("M", CBasicData(std::string("名称"))), "M 名称");
  EXPECT_EQ(CCommonMethod::GenerateMessage("M", CBasicData(true)), "M true");
  // A default-constructed value prints as nothing, but the separating space stays.
  EXPECT_EQ(CCommonMethod::GenerateMessage("M", CBasicData()), "M ");
}

TEST(GenerateMessage, ByteStreamForm) {
  struct Case {
    std::vector<unsigned char> stream;
    std::string hex;
  };
  const std::vector<Case> cases = {
      {{}, ""},
      {{7}, "0x07"},
      {{0x0A, 0xFF}, "0x0A FF"},
      {{1, 171, 255}, "0x01 AB FF"},
      {{0, 0x10, 0x9F}, "0x00 10 9F"},
  };
  for (const auto& c : cases) {
    std::vector<unsigned char> stream = c.stream;
    EXPECT_EQ(CCommonMethod::GenerateMessage("M", CBasicData(5), stream),
              "M 5" + kStreamSuffix + c.hex);
    EXPECT_EQ(stream, c.stream) << "the caller's bytes must not change";
  }
}

TEST(GenerateMessage, ByteStreamLabelBytes) {
  // The label is a full-width comma (3 bytes), three characters, a hyphen, then two more.
  ASSERT_EQ(kStreamSuffix.size(), 19u);
  EXPECT_EQ(kStreamSuffix.substr(0, 3), "\xEF\xBC\x8C");
  EXPECT_EQ(kStreamSuffix[12], '-');
}

TEST(GenerateMessage, LongByteStreamIsComplete) {
  std::vector<unsigned char> stream(100000);
  for (size_t i = 0; i < stream.size(); ++i) stream[i] = static_cast<unsigned char>(i);
  const std::string out = CCommonMethod::GenerateMessage("", CBasicData(1), stream);
  const std::string head = " 1" + kStreamSuffix;
  // The prefix "0x" appears once, then each byte takes two digits and all but the last a space: 2
  // + 3 * 100000 - 1 = 300001 bytes after the head.
  ASSERT_EQ(out.size(), head.size() + 2 + 3 * stream.size() - 1);
  EXPECT_EQ(out.substr(head.size(), 11), "0x00 01 02 ");
  // The bytes wrap at 256, so the last index, 99999, gives 99999 - 390 * 256 = 159, which is 9F.
  EXPECT_EQ(out.substr(out.size() - 6), " 9E 9F");
}

}  // namespace
