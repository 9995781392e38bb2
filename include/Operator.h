#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language_export.h"

namespace LanugageV4 {

// One operator or separator of the rule language.
class LANGUAGE_EXPORT COperator {
 public:
  COperator(const std::string& name, uint8_t code, int8_t priority, bool isCondition,
            uint8_t mesh);
  virtual ~COperator();

  const std::string& GetName() const;
  uint8_t GetCodeValue() const;
  uint8_t GetMeshNum() const;
  int8_t GetPriority() const;
  bool IsCondition() const;

  static bool IsRelationalOperator(const std::string& text);
  static bool IsArithmeticOperator(const std::string& text);
  static bool IsLogicOperator(const std::string& text);
  static bool IsAssignOperator(const std::string& text);
  static bool IsBinaryOperator(const std::string& text);

 private:
  class COperatorPrivate;
  COperatorPrivate* d;
};

// The table of the 22 operators and separators, in definition order.
class LANGUAGE_EXPORT COperatorData {
 public:
  COperatorData();
  COperatorData(const COperatorData&) = delete;
  COperatorData& operator=(const COperatorData&) = delete;
  virtual ~COperatorData();

  COperator* GetOperator(const std::string& spelling) const;
  COperator* GetOperatorStartWith(const std::string& prefix) const;
  const std::vector<COperator*>& GetOperators() const;

 private:
  class COperatorDataPrivate;
  COperatorDataPrivate* d;
};

}  // namespace LanugageV4
