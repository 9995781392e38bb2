#include "Operator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// One parsed definition line.
struct OperatorRow {
  std::string name;
  uint8_t code = 0;
  int8_t priority = 0;
  uint8_t mesh = 0;
  bool condition = false;
};

// Fields: spelling, code value, priority, mesh number, condition flag, description. The
// description only documents the line and is neither trimmed nor kept. False for a line
// that does not have exactly six fields.
bool ParseOperatorLine(const char* line, OperatorRow& row) {
  std::vector<std::string> fields = CStringUtil::Split(line, " ", -1);
  if (fields.size() != 6) return false;
  for (std::size_t i = 0; i < 5; ++i) CStringUtil::Trim(fields[i]);
  row.name = fields[0];
  row.code = static_cast<uint8_t>(ParseDecimal(fields[1]));
  row.priority = static_cast<int8_t>(ParseDecimal(fields[2]));
  row.mesh = static_cast<uint8_t>(ParseDecimal(fields[3]));
  row.condition = ParseDecimal(fields[4]) != 0;
  return true;
}

// The definition lines parsed once per process, with the answers of both look-ups
// worked out for every one- and two-byte text. Every table is built from these rows, so
// the positions below are positions in every table's operator list. Immutable once
// made; made on first use under the guard of a function-local static.
class OperatorDefinitions {
 public:
  static const OperatorDefinitions& Get() {
    static const OperatorDefinitions definitions;
    return definitions;
  }

  [[nodiscard]] const std::vector<OperatorRow>& Rows() const { return rows_; }

  // Position of the operator spelled exactly `text`, or kNone.
  [[nodiscard]] uint8_t FindExact(const std::string& text) const {
    switch (text.size()) {
      case 1:
        return exact1_[static_cast<unsigned char>(text[0])];
      case 2:
        return FindPair(text).exact;
      case 0:
        return exact0_;
      default:
        return longest_ > 2 ? Scan(text, false) : kNone;
    }
  }

  // Position of the first operator in table order whose spelling begins with `prefix`,
  // or kNone.
  [[nodiscard]] uint8_t FindPrefix(const std::string& prefix) const {
    switch (prefix.size()) {
      case 0:
        return rows_.empty() ? kNone : 0;
      case 1:
        return prefix1_[static_cast<unsigned char>(prefix[0])];
      case 2:
        return FindPair(prefix).prefix;
      default:
        return longest_ > 2 ? Scan(prefix, true) : kNone;
    }
  }

  static constexpr uint8_t kNone = 0xFF;

 private:
  // A two-byte text with its two answers; open addressing keeps the table a few cache
  // lines in size.
  struct PairSlot {
    uint16_t key = 0;
    bool used = false;
    uint8_t exact = kNone;
    uint8_t prefix = kNone;
  };
  static constexpr std::size_t kPairSlots = 64;  // a power of two, kept under half full

  static uint16_t PairKey(const std::string& text) {
    return static_cast<uint16_t>(static_cast<unsigned char>(text[0]) << 8 |
                                 static_cast<unsigned char>(text[1]));
  }
  static std::size_t PairHash(uint16_t key) {
    return static_cast<std::size_t>((key * 40503u) >> 10) & (kPairSlots - 1);
  }

  OperatorDefinitions() {
    exact1_.fill(kNone);
    prefix1_.fill(kNone);
    for (const char* line : OperatorDefine::opLinesStr) {
      OperatorRow row;
      if (!ParseOperatorLine(line, row)) continue;
      bool known = false;
      for (const OperatorRow& existing : rows_) known = known || existing.name == row.name;
      if (known) continue;  // the first definition of a spelling wins
      rows_.push_back(std::move(row));
    }
    static_assert(OperatorDefine::kOpLineCount < kNone, "positions fit a byte");
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const std::string& name = rows_[i].name;
      const auto at = static_cast<uint8_t>(i);
      longest_ = std::max(longest_, name.size());
      if (name.empty()) {
        if (exact0_ == kNone) exact0_ = at;
        continue;
      }
      const auto first = static_cast<unsigned char>(name[0]);
      if (prefix1_[first] == kNone) prefix1_[first] = at;
      if (name.size() == 1) exact1_[first] = at;  // spellings are unique
      if (name.size() < 2) continue;
      PairSlot& slot = PairFor(PairKey(name));
      if (slot.prefix == kNone) slot.prefix = at;
      if (name.size() == 2) slot.exact = at;
    }
  }

  PairSlot& PairFor(uint16_t key) {
    std::size_t i = PairHash(key);
    while (pairs_[i].used && pairs_[i].key != key) i = (i + 1) & (kPairSlots - 1);
    pairs_[i].used = true;
    pairs_[i].key = key;
    return pairs_[i];
  }

  const PairSlot& FindPair(const std::string& text) const {
    static constexpr PairSlot kMissing{};
    const uint16_t key = PairKey(text);
    for (std::size_t i = PairHash(key);; i = (i + 1) & (kPairSlots - 1)) {
      const PairSlot& slot = pairs_[i];
      if (!slot.used) return kMissing;
      if (slot.key == key) return slot;
    }
  }

  // Only reached when some spelling is longer than two bytes.
  uint8_t Scan(const std::string& text, bool prefix) const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const std::string& name = rows_[i].name;
      if (prefix ? name.compare(0, text.size(), text) == 0 : name == text) {
        return static_cast<uint8_t>(i);
      }
    }
    return kNone;
  }

  std::vector<OperatorRow> rows_;
  std::size_t longest_ = 0;
  uint8_t exact0_ = kNone;
  std::array<uint8_t, 256> exact1_{};
  std::array<uint8_t, 256> prefix1_{};
  std::array<PairSlot, kPairSlots> pairs_{};
};

}  // namespace

class LANGUAGE_NO_EXPORT COperatorData::COperatorDataPrivate {
 public:
  COperatorDataPrivate() {
    const std::vector<OperatorRow>& rows = definitions.Rows();
    operators.reserve(rows.size());
    // The list holds raw pointers and a constructor that throws never runs the destructor,
    // so the operators made before a failed one are released here.
    try {
      for (const OperatorRow& row : rows) {
        operators.push_back(
            new COperator(row.name, row.code, row.priority, row.condition, row.mesh));
      }
    } catch (...) {
      ReleaseOperators();
      throw;
    }
  }
  virtual ~COperatorDataPrivate() { ReleaseOperators(); }
  COperatorDataPrivate(const COperatorDataPrivate&) = delete;
  COperatorDataPrivate& operator=(const COperatorDataPrivate&) = delete;

  COperator* At(uint8_t position) const {
    return position == OperatorDefinitions::kNone ? nullptr : operators[position];
  }

  const OperatorDefinitions& definitions = OperatorDefinitions::Get();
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
  return d->At(d->definitions.FindExact(spelling));
}

// Table order matters here: each two-character operator stands before the one-character
// operator it begins with, so "=" finds "==" and "<" finds "<=".
COperator* COperatorData::GetOperatorStartWith(const std::string& prefix) const {
  return d->At(d->definitions.FindPrefix(prefix));
}

const std::vector<COperator*>& COperatorData::GetOperators() const { return d->operators; }

}  // namespace LanugageV4
