// COperator, one operator with its classifications, and COperatorData, the table of
// the operators made from the rows of OperatorDefine.h.
#include "Operator.h"

#include <cstdint>
#include <string>
#include <vector>

#include "OperatorDefine.h"

namespace LanugageV4 {

namespace {

using OperatorDefine::OperatorClass;

bool IsOfClass(const std::string& text, OperatorClass kind) {
  const OperatorDefine::OperatorRow* row = OperatorDefine::FindRow(text);
  return row != nullptr && row->kind == kind;
}

}  // namespace

// ---- COperator ----

class LANGUAGE_NO_EXPORT COperator::COperatorPrivate {
 public:
  COperatorPrivate(const std::string& name, uint8_t code, int8_t priority, bool isCondition,
                   uint8_t mesh)
      : name(name), codeValue(code), meshNum(mesh), priority(priority), condition(isCondition) {}
  virtual ~COperatorPrivate() = default;

  std::string name;
  uint8_t codeValue = 0;
  uint8_t meshNum = 0;
  int8_t priority = 0;
  bool condition = false;
};

COperator::COperator(const std::string& name, uint8_t code, int8_t priority, bool isCondition,
                     uint8_t mesh)
    : d(new COperatorPrivate(name, code, priority, isCondition, mesh)) {}

COperator::~COperator() { delete d; }

const std::string& COperator::GetName() const { return d->name; }
uint8_t COperator::GetCodeValue() const { return d->codeValue; }
uint8_t COperator::GetMeshNum() const { return d->meshNum; }
int8_t COperator::GetPriority() const { return d->priority; }
bool COperator::IsCondition() const { return d->condition; }

bool COperator::IsRelationalOperator(const std::string& text) {
  return IsOfClass(text, OperatorClass::Relational);
}

bool COperator::IsArithmeticOperator(const std::string& text) {
  return IsOfClass(text, OperatorClass::Arithmetic);
}

// Only the two logical connectives: "-" is subtraction and is covered by the arithmetic test.
bool COperator::IsLogicOperator(const std::string& text) {
  return IsOfClass(text, OperatorClass::Logical);
}

bool COperator::IsAssignOperator(const std::string& text) {
  return IsOfClass(text, OperatorClass::Assignment);
}

bool COperator::IsBinaryOperator(const std::string& text) {
  const OperatorDefine::OperatorRow* row = OperatorDefine::FindRow(text);
  if (row == nullptr) return false;
  switch (row->kind) {
    case OperatorClass::Assignment:
    case OperatorClass::Logical:
    case OperatorClass::Relational:
    case OperatorClass::Arithmetic:
      return true;
    case OperatorClass::Separator:
    case OperatorClass::Bracket:
      break;
  }
  return false;
}

// ---- COperatorData ----

class LANGUAGE_NO_EXPORT COperatorData::COperatorDataPrivate {
 public:
  COperatorDataPrivate() {
    operators.reserve(OperatorDefine::kOperatorCount);
    // The list holds raw pointers and a constructor that throws never runs the destructor,
    // so the operators made before a failed one are released here.
    try {
      for (const OperatorDefine::OperatorRow& row : OperatorDefine::kRows) {
        operators.push_back(
            new COperator(row.spelling, row.code, row.priority, row.condition, row.mesh));
      }
    } catch (...) {
      ReleaseOperators();
      throw;
    }
  }
  virtual ~COperatorDataPrivate() { ReleaseOperators(); }
  COperatorDataPrivate(const COperatorDataPrivate&) = delete;
  COperatorDataPrivate& operator=(const COperatorDataPrivate&) = delete;

  // The operators stand in row order, so a row's position is its operator's.
  COperator* At(uint8_t position) const {
    return position == OperatorDefine::kNoRow ? nullptr : operators[position];
  }

  std::vector<COperator*> operators;

 private:
  void ReleaseOperators() {
    for (COperator* op : operators) delete op;
    operators.clear();
  }
};

COperatorData::COperatorData() : d(new COperatorDataPrivate) {}

COperatorData::~COperatorData() { delete d; }

COperator* COperatorData::GetOperator(const std::string& spelling) const {
  return d->At(OperatorDefine::kRowIndex.FindExact(spelling));
}

// Table order matters here: each two-character operator stands before the one-character
// operator it begins with, so "=" finds "==" and "<" finds "<=".
COperator* COperatorData::GetOperatorStartWith(const std::string& prefix) const {
  return d->At(OperatorDefine::kRowIndex.FindPrefix(prefix));
}

const std::vector<COperator*>& COperatorData::GetOperators() const { return d->operators; }

}  // namespace LanugageV4
