// COperator, one operator or separator of the rule language, and COperatorData, the
// table of all of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language_export.h"

namespace LanugageV4 {

// One operator or separator of the rule language. Immutable; a larger priority binds
// tighter, and priorities compare as signed numbers (-1 is below all others).
class LANGUAGE_EXPORT COperator {
 public:
  // Note the order: priority before the condition flag, mesh number last.
  COperator(const std::string& name, uint8_t code, int8_t priority, bool isCondition, uint8_t mesh);
  COperator(const COperator&) = delete;
  COperator& operator=(const COperator&) = delete;
  // Frees the operator's fields; a table's operators are deleted by the table only.
  virtual ~COperator();

  // The spelling; the reference is valid while the operator lives.
  [[nodiscard]] const std::string& GetName() const;
  // The attributes given to the constructor (for the table: its definition line).
  [[nodiscard]] uint8_t GetCodeValue() const;
  [[nodiscard]] uint8_t GetMeshNum() const;
  [[nodiscard]] int8_t GetPriority() const;
  [[nodiscard]] bool IsCondition() const;

  // Classification by exact, case-sensitive spelling; no table needed.
  // "==", "!=", ">", "<", ">=", "<=".
  [[nodiscard]] static bool IsRelationalOperator(const std::string& text);
  // "+", "-", "*", "/".
  [[nodiscard]] static bool IsArithmeticOperator(const std::string& text);
  // "||", "&&".
  [[nodiscard]] static bool IsLogicOperator(const std::string& text);
  // "=".
  [[nodiscard]] static bool IsAssignOperator(const std::string& text);
  // Any of the four groups above.
  [[nodiscard]] static bool IsBinaryOperator(const std::string& text);

 private:
  class COperatorPrivate;
  COperatorPrivate* d;
};

// The table of the operators and separators, in definition order. Each table owns its
// own operators, made from the library's definition lines; it is read-only after
// construction, so several threads may read one table.
class LANGUAGE_EXPORT COperatorData {
 public:
  // Builds one operator per definition line. Never fails.
  COperatorData();
  COperatorData(const COperatorData&) = delete;
  COperatorData& operator=(const COperatorData&) = delete;
  // Deletes the table's operators: pointers from its look-ups die with it.
  virtual ~COperatorData();

  // The operator spelled exactly so (no trimming), or null. Owned by the table.
  // O(1).
  [[nodiscard]] COperator* GetOperator(const std::string& spelling) const;
  // The first operator in table order whose spelling begins with the prefix, or null.
  // Two-character operators come first, so "=" finds "==", "<" finds "<=" and "!" finds
  // "!="; the empty prefix finds "@". Owned by the table. O(1).
  [[nodiscard]] COperator* GetOperatorStartWith(const std::string& prefix) const;
  // All operators in table order, one per definition line.
  [[nodiscard]] const std::vector<COperator*>& GetOperators() const;

 private:
  class COperatorDataPrivate;
  COperatorDataPrivate* d;
};

}  // namespace LanugageV4
