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
//
// The 22 rows, in table order. Code is GetCodeValue (the table's own numbering), prio
// GetPriority (larger binds tighter), cond IsCondition, mesh GetMeshNum, TRG the code
// of CCommonMethod::StrToTRGOperatorCode. Every binary operator is left-associative;
// a separator cuts a statement or an argument list; a bracket groups or quotes.
//
//   spelling  code  prio  cond  mesh  TRG  class       role
//   @         1     1     no    2     65   separator   separator (loosest)
//   :         2     2     no    2     66   separator   separator (true : false)
//   ?         3     2     yes   2     83   separator   separator (condition ? results)
//   ,         4     3     no    2     88   separator   separator (call arguments)
//   ;         5     4     no    2     68   separator   separator (between actions)
//   ||        7     6     no    2     71   logical     binary operator
//   &&        8     7     no    2     67   logical     binary operator
//   ==        9     8     no    2     70   relational  binary operator
//   !=        10    8     no    2     72   relational  binary operator
//   <=        13    9     no    2     74   relational  binary operator
//   >=        14    9     no    2     73   relational  binary operator
//   <         11    9     no    2     75   relational  binary operator
//   >         12    9     no    2     76   relational  binary operator
//   =         6     5     no    2     69   assignment  binary operator
//   +         15    10    yes   0     84   arithmetic  binary operator
//   -         16    10    yes   0     85   arithmetic  binary operator
//   *         17    11    yes   0     86   arithmetic  binary operator
//   /         18    11    yes   0     87   arithmetic  binary operator
//   (         19    12    yes   0     77   bracket     bracket (opens a group)
//   )         20    12    yes   0     78   bracket     bracket (closes a group)
//   "         21    -1    no    0     79   bracket     bracket (text literal)
//   !         22    -1    no    2     82   separator   separator (ends a statement)
//
// The library itself reads only the spelling and the priority; the condition flag and
// the mesh number are kept for the compiler stages that read them.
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
