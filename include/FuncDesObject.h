#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BasicData.h"
#include "language_export.h"

namespace LanugageV4 {

class CLanguageLogger;
class CValueDesObject;

// A function description: one value description per parameter.
class LANGUAGE_EXPORT CFuncDesObject {
 public:
  CFuncDesObject(int32_t row, int32_t pos, CLanguageLogger* logger);
  CFuncDesObject(const CFuncDesObject&) = delete;
  CFuncDesObject& operator=(const CFuncDesObject&) = delete;
  ~CFuncDesObject();

  bool Analyze(const std::vector<DataType>& types, const std::string& description);
  std::vector<CValueDesObject*>& GetParamList();
  const std::string& GetSrcName() const;

 private:
  class CFuncDesObjectPrivate;
  CFuncDesObjectPrivate* d;
};

}  // namespace LanugageV4
