// Private header: not part of the public interface of the library.
#pragma once

// The operators and separators of the rule language, one row each, and what is derived
// from the rows at compile time: their number, their definition lines and the index by
// spelling that the operator table, the classifications, the TRG codes and the trees'
// priorities read. A new operator is a row here, with its spelling constant.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

// Everything here is constant-initialised, so it exists before any dynamic
// initialisation of the library runs and every source sees the same objects. The
// symbols stay hidden because the library is built with hidden visibility.
namespace LanugageV4 {
namespace OperatorDefine {

inline constexpr char At[] = "@";
inline constexpr char TrueFalseSplit[] = ":";
inline constexpr char ConditionSplit[] = "?";
inline constexpr char FuntioncParamSplit[] = ",";
inline constexpr char ResultSplit[] = ";";
inline constexpr char Assign[] = "=";
inline constexpr char Or[] = "||";
inline constexpr char And[] = "&&";
inline constexpr char Equal[] = "==";
inline constexpr char NotEqual[] = "!=";
inline constexpr char NotLess[] = ">=";
inline constexpr char NotGreater[] = "<=";
inline constexpr char Greater[] = ">";
inline constexpr char Less[] = "<";
inline constexpr char Add[] = "+";
inline constexpr char SUB[] = "-";
inline constexpr char MUL[] = "*";
inline constexpr char DIV[] = "/";
inline constexpr char LeftParenthesis[] = "(";
inline constexpr char RightParenthesis[] = ")";
inline constexpr char Quotes[] = "\"";
inline constexpr char Tailed[] = "!";

// What an operator does in an expression. Assignment, logical, relational and arithmetic
// operators take two operands; the classifications of COperator answer by the class.
enum class OperatorClass : uint8_t {
  Separator,  // cuts a statement or an argument list into parts
  Bracket,    // opens or closes a group, or a text literal
  Assignment,
  Logical,
  Relational,
  Arithmetic,
};

struct OperatorRow {
  const char* spelling;
  uint8_t code;     // the table's own numbering, not the TRG code
  int8_t priority;  // a larger one binds tighter; -1 is below all others
  // Kept for the compiler stages that read them; nothing in the library does.
  uint8_t mesh;
  bool condition;
  const char* description;  // one word without spaces; only written into the line
  OperatorClass kind;
  int32_t trgCode;  // the code in the compiled TRG output
};

// The TRG code of every text that is no operator, and of "," too.
inline constexpr int32_t kUnknownTrgCode = 88;

// The rows in table order, which decides prefix lookup: each two-character operator
// stands before the one-character operator it begins with, so "=" finds "==". The TRG
// codes are the ASCII capitals 'A' (65) to 'W' (87); 'P' and 'Q' are unused.
inline constexpr OperatorRow kRows[] = {
    {At, 1, 1, 2, false, "分隔符", OperatorClass::Separator, 65},
    {TrueFalseSplit, 2, 2, 2, false, "真假结果分隔符", OperatorClass::Separator, 66},
    {ConditionSplit, 3, 2, 2, true, "触发条件、参与条件分隔符", OperatorClass::Separator, 83},
    {FuntioncParamSplit, 4, 3, 2, false, "函数参数分隔符", OperatorClass::Separator,
     kUnknownTrgCode},
    {ResultSplit, 5, 4, 2, false, "动作表达式分隔符", OperatorClass::Separator, 68},
    {Or, 7, 6, 2, false, "逻辑或", OperatorClass::Logical, 71},
    {And, 8, 7, 2, false, "逻辑与", OperatorClass::Logical, 67},
    {Equal, 9, 8, 2, false, "等于", OperatorClass::Relational, 70},
    {NotEqual, 10, 8, 2, false, "不等于", OperatorClass::Relational, 72},
    {NotGreater, 13, 9, 2, false, "不大于|小于等于", OperatorClass::Relational, 74},
    {NotLess, 14, 9, 2, false, "不小于|大于等于", OperatorClass::Relational, 73},
    {Less, 11, 9, 2, false, "小于", OperatorClass::Relational, 75},
    {Greater, 12, 9, 2, false, "大于", OperatorClass::Relational, 76},
    {Assign, 6, 5, 2, false, "赋值", OperatorClass::Assignment, 69},
    {Add, 15, 10, 0, true, "加", OperatorClass::Arithmetic, 84},
    {SUB, 16, 10, 0, true, "减", OperatorClass::Arithmetic, 85},
    {MUL, 17, 11, 0, true, "乘", OperatorClass::Arithmetic, 86},
    {DIV, 18, 11, 0, true, "除", OperatorClass::Arithmetic, 87},
    {LeftParenthesis, 19, 12, 0, true, "左括号", OperatorClass::Bracket, 77},
    {RightParenthesis, 20, 12, 0, true, "右括号", OperatorClass::Bracket, 78},
    {Quotes, 21, -1, 0, false, "双引号", OperatorClass::Bracket, 79},
    {Tailed, 22, -1, 2, false, "结束符", OperatorClass::Separator, 82},
};

// Number of operators, in every operator table and in the definition lines.
inline constexpr std::size_t kOperatorCount = std::size(kRows);

// ---- Definition lines ----

// One line per row: spelling, code value, priority, mesh number, condition flag and
// description, separated by single spaces, the numbers in decimal.
struct DefinitionLine {
  char text[64] = {};  // a line that does not fit stops the build
};

constexpr void Append(DefinitionLine& line, std::size_t& at, const char* text) {
  while (*text != '\0') line.text[at++] = *text++;
}

constexpr void AppendNumber(DefinitionLine& line, std::size_t& at, int value) {
  if (value < 0) {
    line.text[at++] = '-';
    value = -value;
  }
  char digits[4] = {};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0) line.text[at++] = digits[--count];
}

constexpr DefinitionLine MakeDefinitionLine(const OperatorRow& row) {
  DefinitionLine line;
  std::size_t at = 0;
  Append(line, at, row.spelling);
  for (const int number : {static_cast<int>(row.code), static_cast<int>(row.priority),
                           static_cast<int>(row.mesh), row.condition ? 1 : 0}) {
    line.text[at++] = ' ';
    AppendNumber(line, at, number);
  }
  line.text[at++] = ' ';
  Append(line, at, row.description);
  return line;
}

template <std::size_t... I>
constexpr std::array<DefinitionLine, sizeof...(I)> MakeDefinitionLines(std::index_sequence<I...>) {
  return {MakeDefinitionLine(kRows[I])...};
}

inline constexpr std::array<DefinitionLine, kOperatorCount> kDefinitionLines =
    MakeDefinitionLines(std::make_index_sequence<kOperatorCount>{});

// A write past a buffer is no constant expression, so only a line that fills its
// buffer to the last byte, leaving no terminator, is left to catch.
constexpr bool DefinitionLinesAreTerminated() {
  for (const DefinitionLine& line : kDefinitionLines) {
    if (line.text[sizeof line.text - 1] != '\0') return false;
  }
  return true;
}
static_assert(DefinitionLinesAreTerminated(), "every definition line fits its buffer");

template <std::size_t... I>
constexpr std::array<const char*, sizeof...(I)> PointLines(std::index_sequence<I...>) {
  return {kDefinitionLines[I].text...};
}

// The definition lines in table order, for example "@ 1 1 2 0 分隔符".
inline constexpr std::array<const char*, kOperatorCount> opLinesStr =
    PointLines(std::make_index_sequence<kOperatorCount>{});

// ---- Index by spelling ----

// A row position that names no row.
inline constexpr uint8_t kNoRow = 0xFF;
static_assert(kOperatorCount > 0 && kOperatorCount < kNoRow, "row positions fit a byte");

constexpr std::size_t LongestSpelling() {
  std::size_t longest = 0;
  for (const OperatorRow& row : kRows) {
    const std::size_t length = std::string_view(row.spelling).size();
    longest = length > longest ? length : longest;
  }
  return longest;
}

constexpr bool SpellingsAreUniqueAndNotEmpty() {
  for (std::size_t i = 0; i < kOperatorCount; ++i) {
    if (std::string_view(kRows[i].spelling).empty()) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (std::string_view(kRows[i].spelling) == kRows[j].spelling) return false;
    }
  }
  return true;
}
static_assert(SpellingsAreUniqueAndNotEmpty(), "one row per spelling");

// The answers of both look-ups for every text of one or two bytes, worked out from the
// rows at compile time: a byte-indexed array for one byte, and for two bytes a small
// open-addressed table, a few cache lines in size. Only when some spelling is longer
// than two bytes does a longer text cost a scan of the rows.
class RowIndex {
 public:
  constexpr RowIndex() {
    for (uint8_t& slot : exact1_) slot = kNoRow;
    for (uint8_t& slot : prefix1_) slot = kNoRow;
    for (std::size_t i = 0; i < kOperatorCount; ++i) {
      const std::string_view name = kRows[i].spelling;
      const auto at = static_cast<uint8_t>(i);
      const auto first = static_cast<unsigned char>(name[0]);
      if (prefix1_[first] == kNoRow) prefix1_[first] = at;
      if (name.size() == 1) exact1_[first] = at;
      if (name.size() < 2) continue;
      PairSlot& slot = PairFor(PairKey(name));
      if (slot.prefix == kNoRow) slot.prefix = at;
      if (name.size() == 2) slot.exact = at;
    }
  }

  // Position of the row spelled exactly `text`, or kNoRow.
  [[nodiscard]] constexpr uint8_t FindExact(std::string_view text) const {
    switch (text.size()) {
      case 1:
        return exact1_[static_cast<unsigned char>(text[0])];
      case 2:
        return FindPair(PairKey(text)).exact;
      case 0:
        return kNoRow;
      default:
        return kLongest > 2 ? Scan(text, false) : kNoRow;
    }
  }

  // Position of the first row in table order whose spelling begins with `prefix`, or
  // kNoRow; the empty prefix gives the first row.
  [[nodiscard]] constexpr uint8_t FindPrefix(std::string_view prefix) const {
    switch (prefix.size()) {
      case 0:
        return 0;
      case 1:
        return prefix1_[static_cast<unsigned char>(prefix[0])];
      case 2:
        return FindPair(PairKey(prefix)).prefix;
      default:
        return kLongest > 2 ? Scan(prefix, true) : kNoRow;
    }
  }

 private:
  static constexpr std::size_t kLongest = LongestSpelling();

  struct PairSlot {
    uint16_t key = 0;
    bool used = false;
    uint8_t exact = kNoRow;
    uint8_t prefix = kNoRow;
  };
  static constexpr std::size_t kPairSlots = 64;  // a power of two, kept under half full
  static_assert(kOperatorCount < kPairSlots / 2, "the pair table stays under half full");

  static constexpr uint16_t PairKey(std::string_view text) {
    return static_cast<uint16_t>(static_cast<unsigned char>(text[0]) << 8 |
                                 static_cast<unsigned char>(text[1]));
  }
  static constexpr std::size_t PairHash(uint16_t key) {
    return static_cast<std::size_t>((key * 40503u) >> 10) & (kPairSlots - 1);
  }

  constexpr PairSlot& PairFor(uint16_t key) {
    std::size_t i = PairHash(key);
    while (pairs_[i].used && pairs_[i].key != key) i = (i + 1) & (kPairSlots - 1);
    pairs_[i].used = true;
    pairs_[i].key = key;
    return pairs_[i];
  }

  [[nodiscard]] constexpr PairSlot FindPair(uint16_t key) const {
    for (std::size_t i = PairHash(key);; i = (i + 1) & (kPairSlots - 1)) {
      if (!pairs_[i].used || pairs_[i].key == key) return pairs_[i];
    }
  }

  [[nodiscard]] static constexpr uint8_t Scan(std::string_view text, bool prefix) {
    for (std::size_t i = 0; i < kOperatorCount; ++i) {
      const std::string_view name = kRows[i].spelling;
      if (prefix ? name.substr(0, text.size()) == text : name == text) {
        return static_cast<uint8_t>(i);
      }
    }
    return kNoRow;
  }

  std::array<uint8_t, 256> exact1_{};
  std::array<uint8_t, 256> prefix1_{};
  std::array<PairSlot, kPairSlots> pairs_{};
};

inline constexpr RowIndex kRowIndex{};

// The row spelled exactly `text` (no trimming, case-sensitive), or null. O(1).
[[nodiscard]] inline const OperatorRow* FindRow(std::string_view text) {
  const uint8_t at = kRowIndex.FindExact(text);
  return at == kNoRow ? nullptr : &kRows[at];
}

// The priority of the operator spelled exactly `text`, as every operator table gives it,
// or nullopt for any other text. O(1).
[[nodiscard]] inline std::optional<int8_t> PriorityOf(std::string_view text) {
  const OperatorRow* row = FindRow(text);
  if (row == nullptr) return std::nullopt;
  return row->priority;
}

}  // namespace OperatorDefine
}  // namespace LanugageV4
