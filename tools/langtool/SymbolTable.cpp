// The symbol table: declared names, overloads and aliases with their places and uses.
#include "SymbolTable.h"

#include <algorithm>
#include <utility>

#include "CommonMethod.h"

namespace langtool {

namespace {

using namespace LanugageV4;

// Relies on the order of the DataType enumerators: whatever lies from Int8 to Double counts as a
// number.
bool IsNumeric(DataType type) { return type >= DataType::Int8 && type <= DataType::Double; }

double NumberOf(const std::string& literal, bool* numeric) {
  DataType type = DataType::Unknow;
  std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(literal, &type));
  *numeric = IsNumeric(type);
  return *numeric ? CCommonMethod::coverBasicDataDoubleData(value.get()) : 0.0;
}

}  // namespace

bool Admitted::Admits(const std::string& literal) const {
  if (kind == 255 || literal == "null") return true;
  bool numeric = false;
  const double x = NumberOf(literal, &numeric);
  if (!numeric) return true;  // a type fault, reported by the type rules
  // Each end is closed or open on its own: with low 0, high 100, inLeft true and inRight false, 0
  // is admitted and 100 is not.
  if (kind == 2) return (inLeft ? x >= low : x > low) && (inRight ? x <= high : x < high);
  // Compares doubles exactly; an empty list admits no number.
  return std::find(values.begin(), values.end(), x) != values.end();
}

Admitted ReadAdmitted(CValueDesObject& description) {
  Admitted admitted;
  admitted.kind = description.GetType();
  admitted.inLeft = description.GetInLeft();
  admitted.inRight = description.GetInRight();
  std::vector<double> numbers;
  for (const CValue& item : description.GetData()) {
    bool numeric = false;
    const double x = NumberOf(item.value, &numeric);
    // Items that do not convert to a number are dropped, which can leave a range short of its two
    // bounds.
    if (numeric) numbers.push_back(x);
  }
  if (admitted.kind == 2) {
    if (numbers.size() == 2) {
      admitted.low = numbers[0];
      admitted.high = numbers[1];
    } else {
      // Without exactly two numbers there is no range to test, so the kind becomes 255, which
      // Admits takes as no limit.
      admitted.kind = 255;
    }
  } else {
    admitted.values = std::move(numbers);
  }
  return admitted;
}

SymbolTable::SymbolTable() = default;
SymbolTable::~SymbolTable() = default;

bool SymbolTable::HasName(const std::string& name) const { return symbols_.count(name) != 0; }

void SymbolTable::AddName(const std::string& name, Symbol symbol) {
  symbols_.emplace(name, std::move(symbol));
}

Symbol* SymbolTable::FindName(const std::string& name) {
  const auto found = symbols_.find(name);
  return found == symbols_.end() ? nullptr : &found->second;
}

const Symbol* SymbolTable::FindName(const std::string& name) const {
  const auto found = symbols_.find(name);
  return found == symbols_.end() ? nullptr : &found->second;
}

bool SymbolTable::AddVariableId(const std::string& id, int32_t row) {
  // On a duplicate id the first row stays and the result is false.
  return variableIds_.emplace(id, row).second;
}

bool SymbolTable::AddFunctionId(const std::string& id, int32_t row) {
  return functionIds_.emplace(id, row).second;
}

bool SymbolTable::AddSignature(const std::string& signature, int32_t row) {
  return signatures_.emplace(signature, row).second;
}

CFunction* SymbolTable::KeepFunction(std::unique_ptr<CFunction> function) {
  functions_.push_back(std::move(function));
  // The table keeps ownership; the pointer stays good as functions_ grows, since only the
  // unique_ptrs move, not the functions.
  return functions_.back().get();
}

int32_t SymbolTable::FunctionCount() const { return static_cast<int32_t>(functions_.size()); }

void SymbolTable::AddOverload(const std::string& name, Overload overload) {
  byName_[name].push_back(std::move(overload));
}

std::vector<Overload>* SymbolTable::FindOverloads(const std::string& name) {
  const auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : &found->second;
}

void SymbolTable::KeepObject(std::unique_ptr<CBasicObject> object) {
  objects_.push_back(std::move(object));
}

int32_t SymbolTable::ObjectCount() const { return static_cast<int32_t>(objects_.size()); }

void SymbolTable::AddAlias(Alias alias) { aliases_.push_back(std::move(alias)); }

// Run after the last AddAlias: FindAlias searches only these indexes. emplace keeps the earliest
// entry, so an alias held at positions 0 and 3 resolves to 0.
void SymbolTable::IndexAliases() {
  for (size_t i = 0; i < aliases_.size(); ++i) {
    firstAliases_.emplace(aliases_[i].alias, i);
    // The line break keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise share a
    // key.
    ownAliases_.emplace(aliases_[i].variable + '\n' + aliases_[i].alias, i);
  }
}

// The variable's own alias wins; otherwise the first alias of that name is returned, even if it
// belongs to another variable. Null when neither exists.
Alias* SymbolTable::FindAlias(const std::string& alias, const std::string& variable) {
  if (!variable.empty()) {
    const auto own = ownAliases_.find(variable + '\n' + alias);
    if (own != ownAliases_.end()) return &aliases_[own->second];
  }
  const auto found = firstAliases_.find(alias);
  return found == firstAliases_.end() ? nullptr : &aliases_[found->second];
}

}  // namespace langtool
