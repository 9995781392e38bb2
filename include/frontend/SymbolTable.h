// The symbol table of a rule file: its variables and constants (one name space), its
// functions with their overloads and the aliases of aliased enumerations, each with the
// place where it is declared and the places where statements use it. It owns the
// library's declared objects that the checks bind calls to.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "BasicData.h"
#include "LanguageObject.h"
#include "ValueDesObject.h"
#include "frontend/frontend_export.h"

namespace LanguageFrontend {

// A place in the rule file: its row and 1-based column in characters.
struct LANGUAGE_FRONTEND_EXPORT SourcePlace {
  int32_t row = 0;
  int32_t pos = 0;
};

// The set a value description admits, read once so that statements compare numbers.
// Bounds, items and literals are the numbers their texts mean in the described type
// (NumberInType): `0.1` for a double is the double nearest 0.1, not the float the library
// reads it as, and every 64-bit integer is exact.
struct LANGUAGE_FRONTEND_EXPORT Admitted {
  int kind = 255;
  LanugageV4::DataType type = LanugageV4::DataType::Unknow;  // the described type
  std::vector<long double> values;                           // enumerations
  long double low = 0, high = 0;                             // ranges
  bool inLeft = false, inRight = false;

  // True when the literal's value lies in the set; texts that are not numbers are left
  // to the type rules and admitted here.
  [[nodiscard]] bool Admits(const std::string& literal) const;

  // Whether `x OP literal` (OP one of < <= > >=) holds for every admitted x (1), for none
  // (0), or depends on x (-1); `integer` when only whole numbers are admitted. -1 as well
  // when nothing is described, the set is empty or the literal is no number.
  [[nodiscard]] int Always(const std::string& op, const std::string& literal, bool integer) const;

  // The same for a literal read already: `type` and `value` are what converting
  // `literal` gives (as a statement's leaf holds them), so nothing is converted again.
  [[nodiscard]] bool Admits(const std::string& literal, LanugageV4::DataType type,
                            const LanugageV4::CBasicData* value) const;
  [[nodiscard]] int Always(const std::string& op, const std::string& literal,
                           LanugageV4::DataType type, const LanugageV4::CBasicData* value,
                           bool integer) const;
};

// Reads the set that a value description analysed for `type` admits.
[[nodiscard]] LANGUAGE_FRONTEND_EXPORT Admitted
ReadAdmitted(LanugageV4::CValueDesObject& description, LanugageV4::DataType type);

// A variable or a constant.
struct LANGUAGE_FRONTEND_EXPORT Symbol {
  bool isConstant = false;
  LanugageV4::DataType type = LanugageV4::DataType::Unknow;
  bool broken = false;  // its type or value is faulty: uses are not checked again
  bool faulty = false;  // its declaration has an error: it is not warned of as unused
  std::string id;
  Admitted admitted;
  SourcePlace declared;           // the name cell
  std::vector<SourcePlace> uses;  // the name's leaves in statements, in statement order
};

// One declared function of a name, as calls bind to it.
struct LANGUAGE_FRONTEND_EXPORT Overload {
  LanugageV4::CFunction* function = nullptr;  // owned by the table
  std::vector<Admitted> admitted;             // per parameter, when the function has a description
  SourcePlace declared;                       // the name cell
  std::vector<SourcePlace> uses;              // the calls bound to this overload
  bool faulty = false;  // its declaration has an error: it is not warned of as unused
};

// An alias of an aliased enumeration, as `variable`'s description declares it.
struct LANGUAGE_FRONTEND_EXPORT Alias {
  std::string alias;
  std::string variable;
  std::string value;
  SourcePlace declared;           // the value description's cell
  std::vector<SourcePlace> uses;  // the leaves that stand for this alias's value
  // Written in a description the library refused: the alias is visibly declared (and
  // `value` is the text written for it) but stands for no value, so its uses are neither
  // undeclared nor checked.
  bool faulty = false;
};

// Finds values by name through an open-addressed table of the names' hashes, in one
// block: a look-up hashes the text it is given and compares it only with names of the
// same hash. The names are views; their texts must outlive the index.
template <typename T>
class LANGUAGE_FRONTEND_EXPORT NameIndex {
 public:
  // Enters `name`; a name entered before keeps its first value.
  void Insert(std::string_view name, T value) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Slot& slot = slots_[IndexOf(name, Hash(name))];
    if (slot.used) return;
    slot = {Hash(name), name, value, true};
    ++count_;
  }
  // The value of `name`, or T{} when it was not entered.
  [[nodiscard]] T Find(std::string_view name) const {
    if (slots_.empty()) return T{};
    const Slot& slot = slots_[IndexOf(name, Hash(name))];
    return slot.used ? slot.value : T{};
  }

 private:
  struct Slot {
    uint64_t hash = 0;
    std::string_view name;
    T value{};
    bool used = false;
  };
  static uint64_t Hash(std::string_view name) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash ^ (hash >> 29);
  }
  // The slot holding `name`, or the free slot where it belongs.
  size_t IndexOf(std::string_view name, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (!slot.used || (slot.hash == hash && slot.name == name)) return i;
    }
  }
  void Grow() {
    std::vector<Slot> old(std::max<size_t>(16, slots_.size() * 2));
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.used) slots_[IndexOf(slot.name, slot.hash)] = slot;
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

class LANGUAGE_FRONTEND_EXPORT SymbolTable {
 public:
  SymbolTable();
  ~SymbolTable();
  SymbolTable(const SymbolTable&) = delete;
  SymbolTable& operator=(const SymbolTable&) = delete;

  // ---- Variables and constants ----
  // Look-ups hash the text they are given; none copies it into a string.
  [[nodiscard]] bool HasName(std::string_view name) const;
  // Enters a variable or constant; a name already entered keeps its first symbol.
  void AddName(const std::string& name, Symbol symbol);
  // The symbol of a variable or constant, or null.
  [[nodiscard]] Symbol* FindName(std::string_view name);
  [[nodiscard]] const Symbol* FindName(std::string_view name) const;
  [[nodiscard]] const std::unordered_map<std::string, Symbol>& Names() const { return symbols_; }

  // ---- Identifiers and signatures ----
  // Each enters its key with the row declaring it; false when the key was taken before.
  [[nodiscard]] bool AddVariableId(const std::string& id, int32_t row);
  [[nodiscard]] bool AddFunctionId(const std::string& id, int32_t row);
  [[nodiscard]] bool AddSignature(const std::string& signature, int32_t row);

  // ---- Functions ----
  // Takes a declared function; the index the next one gets is FunctionCount().
  LanugageV4::CFunction* KeepFunction(std::unique_ptr<LanugageV4::CFunction> function);
  [[nodiscard]] int32_t FunctionCount() const;
  // Makes a kept function callable by its name.
  void AddOverload(const std::string& name, Overload overload);
  // The overloads of a name in declaration order, or null when none is callable.
  [[nodiscard]] std::vector<Overload>* FindOverloads(std::string_view name);
  [[nodiscard]] const std::unordered_map<std::string, std::vector<Overload>>& Overloads() const {
    return byName_;
  }

  // ---- Declared objects ----
  // Takes a variable's or constant's object; the index the next one gets is ObjectCount().
  void KeepObject(std::unique_ptr<LanugageV4::CBasicObject> object);
  [[nodiscard]] int32_t ObjectCount() const;

  // ---- Aliases ----
  // Enters an alias in declaration order; it is found once IndexAliases has run.
  void AddAlias(Alias alias);
  [[nodiscard]] const std::vector<Alias>& Aliases() const { return aliases_; }
  // Makes the aliases entered so far findable; call once, after the last AddAlias (the
  // index refers to the entries' texts, which a later AddAlias could move).
  void IndexAliases();
  // The alias that `alias` stands for next to `variable`: that variable's own alias
  // first, then the first variable's that declares it; null when no variable does.
  [[nodiscard]] Alias* FindAlias(std::string_view alias, std::string_view variable);

  // ---- Suggestions ----
  // The declared name nearest to `name` in edit distance over characters (a swap of two
  // neighbours counts as one edit): among variables, constants and aliases, or among
  // functions when `function`. Empty when none is within a third of the name's length
  // (at least one edit); of equally near names the smallest. A name of one or two
  // characters gets only a name that differs from it in ASCII letter case alone. O(names x
  // length^2) at worst; it prepares the names on its first call, so one table must not be asked
  // from two threads at once.
  [[nodiscard]] std::string ClosestName(const std::string& name, bool function) const;

 private:
  std::vector<std::unique_ptr<LanugageV4::CBasicObject>> objects_;
  std::vector<std::unique_ptr<LanugageV4::CFunction>> functions_;
  std::unordered_map<std::string, Symbol> symbols_;
  // The look-up indexes: their keys view the keys of symbols_ and byName_, whose nodes
  // never move, and the texts of aliases_, which stop changing once they are indexed.
  NameIndex<Symbol*> nameIndex_;
  std::unordered_map<std::string, int32_t> variableIds_;  // identifier -> row
  std::unordered_map<std::string, int32_t> functionIds_;  // identifier -> row
  std::unordered_map<std::string, int32_t> signatures_;   // name(types) -> row
  std::unordered_map<std::string, std::vector<Overload>> byName_;
  NameIndex<std::vector<Overload>*> overloadIndex_;
  std::vector<Alias> aliases_;
  struct AliasKey {
    std::string_view variable, alias;
    bool operator==(const AliasKey& other) const {
      return variable == other.variable && alias == other.alias;
    }
  };
  struct AliasKeyHash {
    size_t operator()(const AliasKey& key) const noexcept;
  };
  std::unordered_map<std::string_view, size_t> firstAliases_;      // alias -> its first entry
  std::unordered_map<AliasKey, size_t, AliasKeyHash> ownAliases_;  // (variable, alias) -> entry

  // A name as ClosestName compares it: its characters, and which of them occur folded
  // into 64 bits, whose difference bounds the edit distance from below.
  struct Candidate {
    std::string name;
    std::u32string characters;
    uint64_t present = 0;
  };
  // Prepared, in name order, by the first ClosestName after a name was added.
  mutable std::vector<Candidate> nameCandidates_;
  mutable std::vector<Candidate> functionCandidates_;
  mutable bool candidatesReady_ = false;
  mutable std::vector<size_t> rows_[3];  // the distance's last three rows
};

}  // namespace LanguageFrontend
