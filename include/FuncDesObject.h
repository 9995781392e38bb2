// CFuncDesObject: a function's description, one value description per parameter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BasicData.h"
#include "language_export.h"

namespace LanugageV4 {

class CLanguageLogger;
class CValueDesObject;

// A function description: one value description per parameter, separated by ";"
// (for example "{1, 2};[0, 100]"). Create, call Analyze once, then read.
class LANGUAGE_EXPORT CFuncDesObject {
 public:
  // An object without parameter descriptions. `row`, `pos` and `logger` go to every
  // parameter description as well; the logger is not owned, must outlive the object
  // and must not be null (a null logger is a caller error).
  CFuncDesObject(int32_t row, int32_t pos, CLanguageLogger* logger);
  CFuncDesObject(const CFuncDesObject&) = delete;
  CFuncDesObject& operator=(const CFuncDesObject&) = delete;
  // Deletes every parameter description of the list.
  ~CFuncDesObject();

  // Splits `description` at every ";" (empty pieces kept, none trimmed) and analyses
  // piece i against types[i] with a new CValueDesObject. True for the empty text
  // (nothing created) and when every piece is accepted; the text is then kept as
  // GetSrcName. A piece count that differs from the number of types logs
  // ErrorCode::kParameterDescriptionCountMismatch and creates nothing; the first failing
  // piece has logged its own fault, and the list keeps the descriptions up to and
  // including it. Returns false after a fault. Lets CValueDesObject::Analyze's
  // std::range_error through. O(length of description).
  bool Analyze(const std::vector<DataType>& types, const std::string& description);
  // The parameter descriptions, in parameter order; they stay owned by this object.
  [[nodiscard]] std::vector<CValueDesObject*>& GetParamList();
  // The accepted description; empty until one is accepted.
  [[nodiscard]] const std::string& GetSrcName() const;

 private:
  class CFuncDesObjectPrivate;
  CFuncDesObjectPrivate* d;
};

}  // namespace LanugageV4
