#include "Operator.h"

#include <cctype>
#include <cstddef>
#include <cstdint>

#include "OperatorDefine.h"
#include "StringUtil.h"

namespace LanugageV4 {

namespace {

// Reads a decimal number the way atoi does (leading white space, an optional sign, digits
// up to the first other character, 0 when no digit comes first), but wraps modulo 2^32
// instead of overflowing, so an over-long number has well-defined low bits.
int32_t ParseDecimal(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])) != 0) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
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
  using namespace OperatorDefine;
  return text == Equal || text == NotEqual || text == Greater || text == Less || text == NotLess ||
         text == NotGreater;
}

bool COperator::IsArithmeticOperator(const std::string& text) {
  using namespace OperatorDefine;
  return text == Add || text == SUB || text == MUL || text == DIV;
}

// Only the two logical connectives: "-" is subtraction and is covered by the arithmetic test.
bool COperator::IsLogicOperator(const std::string& text) {
  return text == OperatorDefine::Or || text == OperatorDefine::And;
}

bool COperator::IsAssignOperator(const std::string& text) { return text == OperatorDefine::Assign; }

bool COperator::IsBinaryOperator(const std::string& text) {
  return IsRelationalOperator(text) || IsArithmeticOperator(text) || IsLogicOperator(text) ||
         IsAssignOperator(text);
}

// ---- COperatorData ----

class LANGUAGE_NO_EXPORT COperatorData::COperatorDataPrivate {
 public:
  COperatorDataPrivate() { LoadSysOperators(); }
  virtual ~COperatorDataPrivate() {
    for (COperator* op : operators) delete op;
    operators.clear();
  }
  COperatorDataPrivate(const COperatorDataPrivate&) = delete;
  COperatorDataPrivate& operator=(const COperatorDataPrivate&) = delete;

  void LoadSysOperators();
  static COperator* AnlzOperLine(std::vector<std::string>& fields);

  std::vector<COperator*> operators;
};

void COperatorData::COperatorDataPrivate::LoadSysOperators() {
  std::vector<std::vector<std::string>> lines;
  lines.reserve(OperatorDefine::kOpLineCount);
  for (const char* line : OperatorDefine::opLinesStr) {
    lines.push_back(CStringUtil::Split(line, " ", -1));
  }
  operators.reserve(lines.size());
  for (auto& fields : lines) {
    COperator* op = AnlzOperLine(fields);
    if (op == nullptr) continue;
    bool known = false;
    for (const COperator* existing : operators) {
      if (existing->GetName() == op->GetName()) {
        known = true;
        break;
      }
    }
    if (known) {
      delete op;  // the first definition of a spelling wins
      continue;
    }
    operators.push_back(op);
  }
}

// Fields: spelling, code value, priority, mesh number, condition flag, description. The
// description only documents the line and is neither trimmed nor kept.
COperator* COperatorData::COperatorDataPrivate::AnlzOperLine(std::vector<std::string>& fields) {
  if (fields.size() != 6) return nullptr;
  for (std::size_t i = 0; i < 5; ++i) CStringUtil::Trim(fields[i]);
  const auto code = static_cast<uint8_t>(ParseDecimal(fields[1]));
  const auto priority = static_cast<int8_t>(ParseDecimal(fields[2]));
  const auto mesh = static_cast<uint8_t>(ParseDecimal(fields[3]));
  const bool condition = ParseDecimal(fields[4]) != 0;
  return new COperator(fields[0], code, priority, condition, mesh);
}

COperatorData::COperatorData() : d(new COperatorDataPrivate) {}

COperatorData::~COperatorData() { delete d; }

COperator* COperatorData::GetOperator(const std::string& spelling) const {
  for (COperator* op : d->operators) {
    if (op->GetName() == spelling) return op;
  }
  return nullptr;
}

// Table order matters here: each two-character operator stands before the one-character
// operator it begins with, so "=" finds "==" and "<" finds "<=".
COperator* COperatorData::GetOperatorStartWith(const std::string& prefix) const {
  for (COperator* op : d->operators) {
    if (CStringUtil::StringStartWith(op->GetName(), prefix)) return op;
  }
  return nullptr;
}

const std::vector<COperator*>& COperatorData::GetOperators() const { return d->operators; }

}  // namespace LanugageV4
