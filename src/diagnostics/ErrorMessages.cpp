#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "ErrorTable_p.h"

namespace LanugageV4 {

namespace diag {
namespace {

// The one place where codes and their messages are written down. The rows are
// grouped by subject, not sorted by code; readers that need a code use the index
// below rather than relying on the order.
constexpr ErrorRow kErrorRows[] = {
    {3000, "变量名为空"},
    {3001, "变量名不符合命名规则"},
    {3002, "变量名或常量名重定义"},
    {3010, "变量的唯一标识为空"},
    {3011, "变量的唯一标识重定义"},
    {3020, "变量表数据类型空"},
    {3021, "变量表数据类型错误"},
    {3030, "变量表的变量名称未定义"},
    {3031, "变量表的数据类型未定义"},
    {3032, "变量表的唯一标识未定义"},
    {3033, "变量表内容为空"},
    {3034, "变量表的值描述未定义"},
    {3035, "值描述别名重定义"},
    {3036, "值描述的数据与数据类型不一致"},
    {3037, "值描述的数据格式错误"},
    {3038, "参数值描述的个数与函数参数列表个数不一致"},
    {3039, "参数值描述与函数重载功能的互斥"},
    {3040, "不在值描述的数据范围内"},
    {3041, "函数入参不能值描述的别名和字面量混用"},
    {3042, "值描述别名不符合命名规则"},
    {3043, "值描述的数据类型,不支持字符串或布尔类型"},
    {3044, "值描述的起始值不能大于结束值"},
    {3045, "值描述的别名与变量名或常量名重复"},
    {3090, "变量表不存在"},
    {3091, "变量表数据格式错误"},
    {3092, "存在重复定义的变量表"},
    {3100, "函数名为空"},
    {3101, "函数名不符合命名规则"},
    {3110, "函数的唯一标识为空"},
    {3111, "函数的唯一标识重定义"},
    {3120, "函数参数列表数据类型错误"},
    {3121, "函数重定义"},
    {3122, "存在重载函数"},
    {3130, "函数返回值数据类型为空"},
    {3131, "函数返回值数据类型错误"},
    {3132, "函数表的函数名称未定义"},
    {3133, "函数表的参数列表未定义"},
    {3134, "函数表的返回值类型未定义"},
    {3135, "函数表的唯一标识未定义"},
    {3136, "函数表的值描述未定义"},
    {3127, "不支持特殊重载的函数"},
    {3190, "函数表不存在"},
    {3191, "函数表数据格式错误"},
    {3192, "存在重复定义的函数表"},
    {3200, "常量名为空"},
    {3201, "常量名不符合命名规则"},
    {3202, "变量名或常量名重定义"},
    {3210, "常量值为空"},
    {3211, "常量值与数据类型不符"},
    {3220, "常量表数据类型为空"},
    {3221, "常量表数据类型错误"},
    {3230, "常量表的常量名称未定义"},
    {3231, "常量表的数据类型未定义"},
    {3232, "常量表的常量值未定义"},
    {3290, "常量表不存在"},
    {3291, "常量表数据格式错误"},
    {3292, "存在重复定义的常量表"},
    {3300, "语句表内容为空"},
    {3301, "语句表不存在"},
    {3302, "存在重复定义的语句表"},
    {3303, "语句表数据格式错误"},
    {3304, "语句内容该行未定义"},
    {3400, "配置的值超出可识别的范围"},
    {3490, "配置表不存在"},
    {3491, "配置表数据格式错误"},
    {3500, "TXT文件不符合规范"},
    {3501, "数据文件输入数据为空"},
    {3700, "找不到匹配的双引号"},
    {3800, "期望终结符"},
    {3801, "附近出现语法错误"},
    {3802, "赋值运算符左侧不是标识符"},
    {4000, "未声明可兼容的函数"},
    {4005, "同名函数重定义"},
    {4100, "未声明的标识符"},
    {4200, "除数为0"},
    {4201, "算术运算符左右的数据无法进行运算"},
    {4300, "关系运算符左右的数据无法进行比较"},
    {4400, "逻辑运算符左右的数据无法进行运算"},
    {4500, "赋值运算符左侧为非变量词素"},
    {4501, "赋值运算左右操作数数据类型不兼容"},
    {4502, "赋值运算数据丢失"},
    {5000, "事件超出配置限制的触发语句上限"},
    {5001, "超出配置限制最长语句长度"},
    {5002, "TRG文件大小超出配置上限"},
    {5003, "触发条件中不存在触发事件的变量"},
    {5004, "变量表打包失败"},
    {5005, "函数表打包失败"},
    {5006, "事件表打包失败"},
    {5007, "语句关联表打包失败"},
    {5008, "逻辑数据表打包失败"},
    {5009, "变量配置表打包失败"},
    {5010, "函数配置表打包失败"},
    {5011, "函数索引表打包失败"},
    {5012, "事件索引表打包失败"},
    {5013, "变量值描述表打包失败"},
    {5014, "函数值描述表打包失败"},
    {6000, "其它错误"},
    {6001, "数据超范围"},
    {6002, "中间不能有空格"},
    {6003, "未识别的token类型"},
};

constexpr std::size_t kRowCount = std::size(kErrorRows);
static_assert(kRowCount == 100, "the error-code table holds exactly 100 rows");

// The codes lie in a narrow band (3000 to 6003), so a byte per possible code maps a code
// to its row directly; the compiler fills the array, nothing is built at run time, and
// a lookup is one bounds test and one load.
constexpr int32_t MinCode() {
  int32_t low = kErrorRows[0].code;
  for (const ErrorRow& row : kErrorRows) low = row.code < low ? row.code : low;
  return low;
}

constexpr int32_t MaxCode() {
  int32_t high = kErrorRows[0].code;
  for (const ErrorRow& row : kErrorRows) high = row.code > high ? row.code : high;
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

const ErrorRow* ErrorRows() noexcept { return kErrorRows; }

std::size_t ErrorRowCount() noexcept { return kRowCount; }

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
