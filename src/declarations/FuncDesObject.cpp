// CFuncDesObject: a function's description, one value description per parameter.
#include "FuncDesObject.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ErrorCodes.h"
#include "Log.h"
#include "ValueDesObject.h"

namespace LanugageV4 {

namespace {

// The keyword key shared with the value descriptions.
const char kKeyDescription[] = "值描述";

}  // namespace

class LANGUAGE_NO_EXPORT CFuncDesObject::CFuncDesObjectPrivate {
 public:
  CFuncDesObjectPrivate(int32_t row, int32_t pos, CLanguageLogger* logger)
      : logger(logger), row(row), pos(pos) {}
  ~CFuncDesObjectPrivate() {
    for (CValueDesObject*& param : params) {
      delete param;
      param = nullptr;
    }
  }
  CFuncDesObjectPrivate(const CFuncDesObjectPrivate&) = delete;
  CFuncDesObjectPrivate& operator=(const CFuncDesObjectPrivate&) = delete;

  bool Analyze(const std::vector<DataType>& types, const std::string& text) {
    if (text.empty()) {
      return true;
    }
    // n separators always give n + 1 parameter descriptions, empty ones included.
    // Counting them first lets a mismatch be reported without cutting anything, and
    // each description is cut only when its turn comes.
    const size_t count = static_cast<size_t>(std::count(text.begin(), text.end(), ';')) + 1;
    if (count != types.size()) {
      // Built in place: an initializer list would copy the description once more.
      std::map<std::string, std::string> keywords;
      keywords.emplace(kKeyDescription, text);
      logger->Logout(CompileLogLevel::Error, CompileModule::LanguageData,
                     ErrorCode::kParameterDescriptionCountMismatch, row, pos, keywords);
      return false;
    }
    params.reserve(params.size() + count);
    std::string piece;
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
      const size_t at = std::min(text.find(';', start), text.size());
      piece.assign(text, start, at - start);
      start = at + 1;
      // Listed before it is analysed, so a failing description stays owned here.
      params.push_back(new CValueDesObject(row, pos, logger));
      if (!params.back()->Analyze(types[i], piece)) {
        return false;
      }
    }
    srcText = text;
    return true;
  }

  std::vector<CValueDesObject*> params;  // owned
  CLanguageLogger* logger = nullptr;     // not owned
  int32_t row = 0;
  int32_t pos = 0;
  std::string srcText;
};

CFuncDesObject::CFuncDesObject(int32_t row, int32_t pos, CLanguageLogger* logger)
    : d(new CFuncDesObjectPrivate(row, pos, logger)) {}

CFuncDesObject::~CFuncDesObject() { delete d; }

bool CFuncDesObject::Analyze(const std::vector<DataType>& types, const std::string& description) {
  return d->Analyze(types, description);
}

std::vector<CValueDesObject*>& CFuncDesObject::GetParamList() { return d->params; }

const std::string& CFuncDesObject::GetSrcName() const { return d->srcText; }

}  // namespace LanugageV4
