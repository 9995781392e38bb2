// CCompileLogInfo: one compile log record (level, module, code, position, message,
// keywords) and its printed form.
#include "LogInfo.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ErrorTable_p.h"

namespace LanugageV4 {

namespace {

// Printed names of the levels, indexed by their numbers. Together with the module names
// and the error-code table these are the only texts a record prints besides its own data.
constexpr std::string_view kLevelNames[] = {"Debug", "Info", "Warning", "Error"};

template <std::size_t N>
std::string_view NameAt(const std::string_view (&names)[N], int32_t number) {
  // Numbers outside the enumeration print as nothing rather than reading past the end.
  if (number < 0 || static_cast<std::size_t>(number) >= N) return {};
  return names[number];
}

// Same digits as printf's %d.
void AppendDecimal(std::string& out, int32_t value) {
  char digits[16];
  const auto result = std::to_chars(std::begin(digits), std::end(digits), value);
  out.append(digits, result.ptr);
}

}  // namespace

class LANGUAGE_NO_EXPORT CCompileLogInfo::CCompileLogInfoPrivate {
 public:
  CompileLogLevel level = CompileLogLevel::Debug;
  int32_t code = 0;
  int32_t row = -1;
  int32_t pos = -1;
  CompileModule module = CompileModule::Global;
  std::string message;
  std::map<std::string, std::string> keywords;
};

CCompileLogInfo::CCompileLogInfo(CompileLogLevel level, const std::string& message,
                                 CompileModule module, int32_t code, int32_t row, int32_t pos,
                                 const std::map<std::string, std::string>& keywords)
    // Copying the message or the keywords may fail; the private part is completed before
    // this record owns it, since a constructor that throws never runs the destructor.
    : d([&] {
        auto built = std::make_unique<CCompileLogInfoPrivate>();
        built->level = level;
        built->code = code;
        built->row = row;
        built->pos = pos;
        built->module = module;
        // A positive code always reads its message from the table, which never changes,
        // so the text is settled here once: every read then gives the same result without
        // writing to the record, and the given message is not copied only to be replaced.
        if (code > 0) {
          built->message = diag::ErrorMessageOf(code);
        } else {
          built->message = message;
        }
        built->keywords = keywords;
        return built.release();
      }()) {}

CCompileLogInfo::~CCompileLogInfo() { delete d; }

CompileLogLevel CCompileLogInfo::GetLevel() const { return d->level; }

int32_t CCompileLogInfo::GetCode() const { return d->code; }

int32_t CCompileLogInfo::GetRowNo() const { return d->row; }

int32_t CCompileLogInfo::GetPos() const { return d->pos; }

CompileModule CCompileLogInfo::GetModule() const { return d->module; }

const std::string& CCompileLogInfo::GetMessageInfo() const { return d->message; }

const std::map<std::string, std::string>& CCompileLogInfo::GetKeywords() const {
  return d->keywords;
}

std::string CCompileLogInfo::ToString() const {
  const std::string_view moduleName = NameAt(kCompileModuleNames, static_cast<int32_t>(d->module));
  const std::string_view levelName = NameAt(kLevelNames, static_cast<int32_t>(d->level));

  // Three decimals of at most 11 characters each plus the fixed punctuation.
  std::size_t size = moduleName.size() + levelName.size() + d->message.size() + 3 * 11 + 8;
  for (const auto& [key, value] : d->keywords) size += key.size() + value.size() + 2;

  std::string out;
  out.reserve(size);
  out.append(moduleName);
  out.push_back(':');
  AppendDecimal(out, d->row);
  out.push_back(':');
  AppendDecimal(out, d->pos);
  out.append(": ");
  out.append(levelName);
  out.push_back('(');
  AppendDecimal(out, d->code);
  out.append(") ");
  // std::map<std::string, ...> orders keys by unsigned byte value, which is the order
  // the printed form promises.
  for (const auto& [key, value] : d->keywords) {
    out.append(key);
    out.push_back(':');
    out.append(value);
    out.push_back(';');
  }
  out.push_back(' ');
  out.append(GetMessageInfo());
  return out;
}

}  // namespace LanugageV4
