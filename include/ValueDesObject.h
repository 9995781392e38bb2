#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BasicData.h"
#include "language_export.h"

namespace LanugageV4 {

class CLanguageLogger;

// One allowed value of a value description, with its optional alias.
struct CValue {
  std::string alias;
  std::string value;
};

// A value description: a range or an enumeration of allowed values, checked
// against a declared type.
class LANGUAGE_EXPORT CValueDesObject {
 public:
  CValueDesObject(int32_t row, int32_t pos, CLanguageLogger* logger);
  CValueDesObject(const CValueDesObject&) = delete;
  CValueDesObject& operator=(const CValueDesObject&) = delete;
  ~CValueDesObject();

  bool Analyze(DataType type, const std::string& description);
  int32_t GetType() const;
  const std::string& GetSrcName() const;
  bool GetInLeft() const;
  bool GetInRight() const;
  int32_t GetSrcRow() const;
  int32_t GetPos() const;
  std::vector<CValue>& GetData();

 private:
  class CValueDesObjectPrivate;
  CValueDesObjectPrivate* d;
};

}  // namespace LanugageV4
