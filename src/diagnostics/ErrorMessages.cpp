// The error-code table's look-up by code, and the composition of messages with a detail,
// a value or a byte stream.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "ErrorTable_p.h"

namespace LanugageV4 {

namespace diag {
namespace {

// The rows are the public list of every code (ErrorCodes.def), so the table, the
// named constants and what a caller lists cannot disagree.
constexpr auto& kErrorRows = ErrorCode::kAll;
constexpr std::size_t kRowCount = std::size(kErrorRows);

// The codes lie in a band a few thousand wide, so a byte per possible code maps a code
// to its row directly; the compiler fills the array, nothing is built at run time, and
// a lookup is one bounds test and one load.
constexpr int32_t MinCode() {
  int32_t low = kErrorRows[0].code;
  for (const ErrorCodeEntry& row : kErrorRows) low = row.code < low ? row.code : low;
  return low;
}

constexpr int32_t MaxCode() {
  int32_t high = kErrorRows[0].code;
  for (const ErrorCodeEntry& row : kErrorRows) high = row.code > high ? row.code : high;
  return high;
}

constexpr int32_t kMinCode = MinCode();
constexpr std::size_t kCodeSpan = static_cast<std::size_t>(MaxCode() - kMinCode) + 1;
constexpr uint8_t kNoRow = 0xFF;
static_assert(kRowCount < kNoRow, "row numbers fit a byte");
static_assert(kCodeSpan <= 4096, "the codes stay in a band narrow enough for a direct map");

struct CodeMap {
  std::array<uint8_t, kCodeSpan> rows{};
  bool unique = true;
};

constexpr CodeMap MakeCodeMap() {
  CodeMap map;
  for (uint8_t& row : map.rows) row = kNoRow;
  for (std::size_t i = 0; i < kRowCount; ++i) {
    uint8_t& slot = map.rows[static_cast<std::size_t>(kErrorRows[i].code - kMinCode)];
    if (slot != kNoRow) map.unique = false;
    slot = static_cast<uint8_t>(i);
  }
  return map;
}

constexpr CodeMap kCodeMap = MakeCodeMap();

// With unique codes the direct map finds the same row as a first-match scan.
static_assert(kCodeMap.unique, "error codes must be unique");

std::string Compose(std::string_view message, std::string_view detail) {
  std::string out;
  out.reserve(message.size() + 1 + detail.size());
  out.append(message);
  out.push_back(' ');
  out.append(detail);
  return out;
}

}  // namespace

std::string_view ErrorMessageOf(int32_t code) noexcept {
  // Unsigned arithmetic folds the two range tests into one and cannot overflow.
  const uint32_t offset = static_cast<uint32_t>(code) - static_cast<uint32_t>(kMinCode);
  if (offset >= kCodeSpan) return {};
  const uint8_t row = kCodeMap.rows[offset];
  return row == kNoRow ? std::string_view() : kErrorRows[row].message;
}

}  // namespace diag

std::string CCommonMethod::errorString(int32_t code) {
  return std::string(diag::ErrorMessageOf(code));
}

std::string CCommonMethod::GenerateMessage(const std::string& message, const std::string& detail) {
  return diag::Compose(message, detail);
}

std::string CCommonMethod::GenerateMessage(const std::string& message, const char* detail) {
  // A null pointer reads as the empty text instead of undefined behaviour.
  return diag::Compose(message, detail != nullptr ? std::string_view(detail) : std::string_view());
}

std::string CCommonMethod::GenerateMessage(const std::string& message, const CBasicData& value) {
  return diag::Compose(message, value.ToString());
}

std::string CCommonMethod::GenerateMessage(const std::string& message, const CBasicData& value,
                                           std::vector<unsigned char>& stream) {
  // A full-width comma, "byte stream" and a hyphen, then "encoding".
  constexpr std::string_view kStreamLabel = "，字节流-";
  constexpr std::string_view kEncodingLabel = "编码";
  static_assert(kStreamLabel.size() == 13 && kEncodingLabel.size() == 6);
  constexpr char kHexDigits[] = "0123456789ABCDEF";

  std::string out = diag::Compose(message, value.ToString());
  out.reserve(out.size() + kStreamLabel.size() + kEncodingLabel.size() + 1 + 3 * stream.size());
  out.append(kStreamLabel);
  out.append(kEncodingLabel);
  // Same digits as "%02X": an unsigned char never needs more than two.
  for (std::size_t i = 0; i < stream.size(); ++i) {
    out.append(i == 0 ? "0x" : " ");
    out.push_back(kHexDigits[stream[i] >> 4]);
    out.push_back(kHexDigits[stream[i] & 0x0F]);
  }
  return out;
}

}  // namespace LanugageV4
