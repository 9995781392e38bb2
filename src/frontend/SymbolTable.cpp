// The symbol table: declared names, overloads and aliases with their places and uses.
#include "frontend/SymbolTable.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CommonMethod.h"
#include "frontend/NumberRules.h"
#include "frontend/Text.h"
#include "values/TypeFacts_p.h"

namespace LanguageFrontend {

// Literal spellings as views: a comparison then checks the length before any byte.
using namespace std::string_view_literals;

namespace {

using namespace LanugageV4;

// The characters of `text`, a stray byte counting as one.
std::u32string Characters(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    // A malformed byte has sequence length 0; raising it to 1 keeps the loop moving.
    const size_t length = std::max<size_t>(Utf8SequenceLength(text, i), 1);
    char32_t c = 0;
    // The bytes are packed, not decoded: C3 A9 becomes 0xC3A9. That is enough to tell characters
    // apart, and ASCII keeps its own values, which FoldedCase relies on.
    for (size_t k = 0; k < length; ++k) c = c << 8 | static_cast<unsigned char>(text[i + k]);
    out.push_back(c);
    i += length;
  }
  return out;
}

// A 64-bit set of the characters in a name. Characters equal modulo 64 share a bit, as '0' (48)
// and 'p' (112) do, so comparing two sets can miss a difference but never invents one.
uint64_t Present(const std::u32string& characters) {
  uint64_t bits = 0;
  for (const char32_t c : characters) bits |= uint64_t{1} << (c % 64);
  return bits;
}

// Folds ASCII letters only; other characters must match exactly.
char32_t FoldedCase(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

bool FoldedEqual(const std::u32string& a, const std::u32string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldedCase(a[i]) != FoldedCase(b[i])) return false;
  return true;
}

// Edit distance with swaps of neighbours, or limit + 1 once it exceeds `limit`; `rows`
// are three rows of scratch space.
size_t Distance(const std::u32string& a, const std::u32string& b, size_t limit,
                std::vector<size_t>* rows) {
  // The lengths alone force that many insertions or deletions. Subtracting the smaller from the
  // larger avoids unsigned wrap-around.
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
  for (int k = 0; k < 3; ++k) rows[k].assign(b.size() + 1, 0);
  std::vector<size_t>* before = &rows[0];
  std::vector<size_t>* previous = &rows[1];
  std::vector<size_t>* current = &rows[2];
  for (size_t j = 0; j <= b.size(); ++j) (*previous)[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    (*current)[0] = i;
    size_t best = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      size_t d = std::min({(*previous)[j] + 1, (*current)[j - 1] + 1, (*previous)[j - 1] + cost});
      // Two swapped neighbours cost one edit on top of the row two back: "ab" to "ba" is 1, not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d = std::min(d, (*before)[j - 2] + 1);
      (*current)[j] = d;
      best = std::min(best, d);
    }
    // Later rows cannot fall below this minimum. Even a swap, which skips a row, starts from a
    // cell whose diagonal neighbour in the skipped row is at most one higher.
    if (best > limit) return limit + 1;
    // Rotates the three rows; the oldest becomes `current` and is overwritten in the next round.
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return std::min((*previous)[b.size()], limit + 1);
}

}  // namespace

bool Admitted::Admits(const std::string& literal) const {
  // Kind 255 means no restriction, and null is admitted whatever the set.
  if (kind == 255 || literal == "null"sv) return true;
  DataType literalType = DataType::Unknow;
  std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(literal, &literalType));
  return Admits(literal, literalType, value.get());
}

// Tells whether `x op literal` holds for each admitted x (1), for none (0), or cannot be decided
// (-1). This overload converts the literal and owns the result just for the call.
int Admitted::Always(const std::string& op, const std::string& literal, bool integer) const {
  if (kind == 255 || literal == "null"sv) return -1;
  DataType literalType = DataType::Unknow;
  std::unique_ptr<CBasicData> value(CCommonMethod::ConvertToConstValue(literal, &literalType));
  return Always(op, literal, literalType, value.get(), integer);
}

bool Admitted::Admits(const std::string& literal, DataType literalType,
                      const CBasicData* value) const {
  if (kind == 255 || literal == "null"sv) return true;
  // Not a number: a type fault, reported by the type rules.
  long double x = 0;
  if (!NumberInType(type, literal, literalType, value, &x)) return true;
  // Kind 2 is an interval whose ends count only if marked as included; other kinds list single
  // values, compared exactly.
  if (kind == 2) return (inLeft ? x >= low : x > low) && (inRight ? x <= high : x < high);
  return std::find(values.begin(), values.end(), x) != values.end();
}

int Admitted::Always(const std::string& op, const std::string& literal, DataType literalType,
                     const CBasicData* value, bool integer) const {
  if (kind == 255 || literal == "null"sv) return -1;
  long double v = 0;
  if (!NumberInType(type, literal, literalType, value, &v)) return -1;
  auto holds = [&](long double x) {
    // An operator other than the first three is taken as >=, here and in the last return below, so
    // callers must pass one of the four orderings.
    return op == "<"sv ? x < v : op == "<="sv ? x <= v : op == ">"sv ? x > v : x >= v;
  };
  if (kind != 2) {
    // Without this, an empty list would match its own count of 0 and be reported as always true.
    if (values.empty()) return -1;
    const size_t count = static_cast<size_t>(std::count_if(values.begin(), values.end(), holds));
    // For the values 1, 5 and 9, x < 10 gives 1, x < 1 gives 0 and x < 5 gives -1.
    return count == values.size() ? 1 : count == 0 ? 0 : -1;
  }
  // The set's lowest and highest member, or its open bounds.
  long double inf = low, sup = high;
  bool infIn = inLeft, supIn = inRight;
  // Integers let the bounds move inward to whole numbers: the open interval (2, 5) becomes 3 to 4,
  // so x >= 3 is known to hold, which the bound 2 alone would leave undecided.
  if (integer) {
    inf = inLeft ? std::ceil(low) : std::floor(low) + 1;
    sup = inRight ? std::floor(high) : std::ceil(high) - 1;
    infIn = supIn = true;
  }
  // An empty range, such as the integers in the open interval (2, 3), would satisfy opposite
  // claims at once, so it decides nothing.
  if (inf > sup || (inf == sup && !(infIn && supIn))) return -1;
  const bool belowAll = inf > v || (inf == v && !infIn);  // every x > v
  const bool atLeastAll = inf >= v;                       // every x >= v
  const bool aboveAll = sup < v || (sup == v && !supIn);  // every x < v
  const bool atMostAll = sup <= v;                        // every x <= v
  // For [0, 10) and the literal 10, sup equals v but is excluded, so aboveAll holds: x < 10 gives
  // 1 and x >= 10 gives 0.
  if (op == "<"sv) return aboveAll ? 1 : atLeastAll ? 0 : -1;
  if (op == "<="sv) return atMostAll ? 1 : belowAll ? 0 : -1;
  if (op == ">"sv) return belowAll ? 1 : atMostAll ? 0 : -1;
  return atLeastAll ? 1 : aboveAll ? 0 : -1;
}

Admitted ReadAdmitted(CValueDesObject& description, DataType type) {
  Admitted admitted;
  admitted.kind = description.GetType();
  admitted.type = type;
  admitted.inLeft = description.GetInLeft();
  admitted.inRight = description.GetInRight();
  std::vector<long double> numbers;
  for (const CValue& item : description.GetData()) {
    long double x = 0;
    // Items that do not read as a number of `type` are dropped; the rest keep their order, which
    // makes the first the low bound of an interval.
    if (NumberInType(type, item.value, &x)) numbers.push_back(x);
  }
  if (admitted.kind == 2) {
    if (numbers.size() == 2) {
      admitted.low = numbers[0];
      admitted.high = numbers[1];
    } else {
      // An interval without exactly two readable bounds is treated as unrestricted.
      admitted.kind = 255;
    }
  } else {
    admitted.values = std::move(numbers);
  }
  return admitted;
}

SymbolTable::SymbolTable() = default;
SymbolTable::~SymbolTable() = default;

bool SymbolTable::HasName(std::string_view name) const { return nameIndex_.Find(name) != nullptr; }

// The first symbol under a name stays and a duplicate is dropped. The index is given the address
// of the stored symbol, so entries of symbols_ must stay in place.
void SymbolTable::AddName(const std::string& name, Symbol symbol) {
  candidatesReady_ = false;
  const auto [entry, fresh] = symbols_.emplace(name, std::move(symbol));
  if (fresh) nameIndex_.Insert(entry->first, &entry->second);
}

Symbol* SymbolTable::FindName(std::string_view name) { return nameIndex_.Find(name); }

const Symbol* SymbolTable::FindName(std::string_view name) const { return nameIndex_.Find(name); }

// Returns false for an id already present, whose first row is kept; the two methods below work
// alike.
bool SymbolTable::AddVariableId(const std::string& id, int32_t row) {
  return variableIds_.emplace(id, row).second;
}

bool SymbolTable::AddFunctionId(const std::string& id, int32_t row) {
  return functionIds_.emplace(id, row).second;
}

bool SymbolTable::AddSignature(const std::string& signature, int32_t row) {
  return signatures_.emplace(signature, row).second;
}

// The table takes ownership; the returned pointer outlives later additions, which move only the
// owning pointers.
CFunction* SymbolTable::KeepFunction(std::unique_ptr<CFunction> function) {
  functions_.push_back(std::move(function));
  return functions_.back().get();
}

int32_t SymbolTable::FunctionCount() const { return static_cast<int32_t>(functions_.size()); }

void SymbolTable::AddOverload(const std::string& name, Overload overload) {
  candidatesReady_ = false;
  const auto [entry, fresh] = byName_.try_emplace(name);
  // Indexed once per name: later overloads join the same list, which the index already points to.
  if (fresh) overloadIndex_.Insert(entry->first, &entry->second);
  entry->second.push_back(std::move(overload));
}

std::vector<Overload>* SymbolTable::FindOverloads(std::string_view name) {
  return overloadIndex_.Find(name);
}

void SymbolTable::KeepObject(std::unique_ptr<CBasicObject> object) {
  objects_.push_back(std::move(object));
}

int32_t SymbolTable::ObjectCount() const { return static_cast<int32_t>(objects_.size()); }

void SymbolTable::AddAlias(Alias alias) {
  candidatesReady_ = false;
  aliases_.push_back(std::move(alias));
}

// Run after the last AddAlias, since FindAlias sees only indexed entries. emplace keeps the first
// entry of a key, so a faulty alias at 0 yields to an accepted namesake at 1.
void SymbolTable::IndexAliases() {
  for (size_t i = 0; i < aliases_.size(); ++i) {
    if (!aliases_[i].faulty) firstAliases_.emplace(aliases_[i].alias, i);
    ownAliases_.emplace(AliasKey{aliases_[i].variable, aliases_[i].alias}, i);
  }
  // An alias of a refused description stands in only where no accepted one does.
  for (size_t i = 0; i < aliases_.size(); ++i)
    if (aliases_[i].faulty) firstAliases_.emplace(aliases_[i].alias, i);
}

size_t SymbolTable::AliasKeyHash::operator()(const AliasKey& key) const noexcept {
  const size_t variable = std::hash<std::string_view>{}(key.variable);
  // A plain XOR would give 0 whenever variable and alias are equal, and the same hash for a
  // swapped pair.
  return variable ^ (std::hash<std::string_view>{}(key.alias) + 0x9e3779b97f4a7c15 +
                     (variable << 6) + (variable >> 2));
}

// The variable's own alias wins, even a faulty one; otherwise the alias is looked up regardless of
// variable.
Alias* SymbolTable::FindAlias(std::string_view alias, std::string_view variable) {
  if (!variable.empty()) {
    const auto own = ownAliases_.find(AliasKey{variable, alias});
    if (own != ownAliases_.end()) return &aliases_[own->second];
  }
  const auto found = firstAliases_.find(alias);
  return found == firstAliases_.end() ? nullptr : &aliases_[found->second];
}

// Suggests the nearest declared name, or an empty string. Despite const, it rebuilds the cached
// lists and uses rows_ as scratch, so calls on one table must not overlap.
std::string SymbolTable::ClosestName(const std::string& name, bool function) const {
  // Longer names would cost more than a suggestion is worth.
  constexpr size_t kLongest = 64;
  constexpr size_t kShortest = 3;
  const std::u32string wanted = Characters(name);
  if (wanted.empty() || wanted.size() > kLongest) return {};
  if (!candidatesReady_) {
    auto prepare = [](const std::string& candidate) {
      Candidate prepared{candidate, Characters(candidate), 0};
      prepared.present = Present(prepared.characters);
      return prepared;
    };
    auto byName = [](const Candidate& a, const Candidate& b) { return a.name < b.name; };
    nameCandidates_.clear();
    functionCandidates_.clear();
    for (const auto& entry : symbols_) nameCandidates_.push_back(prepare(entry.first));
    for (const Alias& alias : aliases_) nameCandidates_.push_back(prepare(alias.alias));
    for (const auto& entry : byName_) functionCandidates_.push_back(prepare(entry.first));
    std::sort(nameCandidates_.begin(), nameCandidates_.end(), byName);
    std::sort(functionCandidates_.begin(), functionCandidates_.end(), byName);
    candidatesReady_ = true;
  }
  const std::vector<Candidate>& candidates = function ? functionCandidates_ : nameCandidates_;
  // One edit turns a short name into any other name of its length, which is no likeness:
  // a short name is taken for a candidate only when it differs in letter case alone.
  if (wanted.size() < kShortest) {
    for (const Candidate& candidate : candidates)
      if (candidate.name != name && FoldedEqual(candidate.characters, wanted))
        return candidate.name;
    return {};
  }
  // Names of 3 to 5 characters allow one edit, those of 9 allow three.
  const size_t limit = std::max<size_t>(1, wanted.size() / 3);
  const uint64_t present = Present(wanted);
  const Candidate* best = nullptr;
  size_t bestDistance = limit + 1;
  // In name order, so the first of equally near names is the smallest.
  for (const Candidate& candidate : candidates) {
    const size_t missing = static_cast<size_t>(__builtin_popcountll(present & ~candidate.present));
    const size_t extra = static_cast<size_t>(__builtin_popcountll(candidate.present & ~present));
    // One edit removes at most one missing character and one extra, so the larger count is a lower
    // bound on the distance: "count" and "mount" have one of each yet are one edit apart. This
    // skips most of the costly Distance work when names share little.
    if (std::max(missing, extra) >= bestDistance || candidate.name == name) continue;
    // The limit asks for a strictly nearer name; anything else comes back as bestDistance and
    // fails the test below.
    const size_t d = Distance(wanted, candidate.characters, bestDistance - 1, rows_);
    if (d < bestDistance) {
      best = &candidate;
      bestDistance = d;
      if (d == 1) break;  // a declared name is never at 0
    }
  }
  return best != nullptr ? best->name : std::string();
}

}  // namespace LanguageFrontend
