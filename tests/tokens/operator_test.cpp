/*
 * Holds the operator table, its exact and prefix lookups, the class predicates and the TRG codes
 * against tables written out by hand here. DefinedOperators gives the attributes and the order,
 * and serves both the direct checks and a plain scan that acts as a reference for the lookups.
 * TrgCodes does the same for the separate TRG numbering. Tests of the table build their own
 * COperatorData, while the predicates and the TRG mapping are static calls that need none. Short
 * texts are tried exhaustively, so a match that is too loose shows up as well as a missing one.
 */
#include "Operator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CommonMethod.h"

namespace {

using LanugageV4::CCommonMethod;
using LanugageV4::COperator;
using LanugageV4::COperatorData;

// The expected attributes of one operator. The numbers are plain ints, wide enough for the
// negative priorities and for codes the table returns in narrower types.
struct OperatorRow {
  std::string name;
  int code;
  int priority;
  int mesh;
  bool condition;
};

// The operator table in its defined order, with the attributes each line defines.
const std::vector<OperatorRow>& DefinedOperators() {
  // Static, so the rows are built once and keep their addresses; the scan test below holds
  // pointers to them across calls. The order matters: "==" before "=" and "<=" before "<" decide
  // what a prefix lookup returns.
  static const std::vector<OperatorRow> rows = {
      {"@", 1, 1, 2, false},   {":", 2, 2, 2, false},   {"?", 3, 2, 2, true},
      {",", 4, 3, 2, false},   {";", 5, 4, 2, false},   {"||", 7, 6, 2, false},
      {"&&", 8, 7, 2, false},  {"==", 9, 8, 2, false},  {"!=", 10, 8, 2, false},
      {"<=", 13, 9, 2, false}, {">=", 14, 9, 2, false}, {"<", 11, 9, 2, false},
      {">", 12, 9, 2, false},  {"=", 6, 5, 2, false},   {"+", 15, 10, 0, true},
      {"-", 16, 10, 0, true},  {"*", 17, 11, 0, true},  {"/", 18, 11, 0, true},
      {"(", 19, 12, 0, true},  {")", 20, 12, 0, true},  {"\"", 21, -1, 0, false},
      {"!", 22, -1, 2, false},
  };
  return rows;
}

// Compares one operator with its row. Its fatal check returns from this helper alone, so after a
// null operator the calling test goes on to its next row.
void ExpectOperator(const COperator* op, const OperatorRow& want) {
  ASSERT_NE(op, nullptr) << want.name;
  EXPECT_EQ(op->GetName(), want.name);
  EXPECT_EQ(op->GetCodeValue(), want.code) << want.name;
  EXPECT_EQ(op->GetPriority(), want.priority) << want.name;
  EXPECT_EQ(op->GetMeshNum(), want.mesh) << want.name;
  EXPECT_EQ(op->IsCondition(), want.condition) << want.name;
}

TEST(OperatorTable, HoldsTheTwentyTwoOperatorsInDefinitionOrder) {
  const COperatorData table;
  const auto& ops = table.GetOperators();
  const auto& rows = DefinedOperators();
  // Must be fatal, because the loop indexes both lists with the same i.
  ASSERT_EQ(ops.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectOperator(ops[i], rows[i]);
  }
}

TEST(OperatorTable, PrioritiesCompareAsSignedNumbers) {
  const COperatorData table;
  // "@" has priority 1, the lowest positive one, while the quote and "!" have -1. Read as an
  // unsigned byte, -1 would be 255 and rank above all the others, and the two comparisons that
  // follow would fail.
  const int8_t loosest = table.GetOperator("@")->GetPriority();
  EXPECT_LT(table.GetOperator("\"")->GetPriority(), loosest);
  EXPECT_LT(table.GetOperator("!")->GetPriority(), loosest);
  // Multiplication binds tighter than addition, 11 against 10, and "&&" tighter than "||", 7
  // against 6.
  EXPECT_GT(table.GetOperator("*")->GetPriority(), table.GetOperator("+")->GetPriority());
  EXPECT_GT(table.GetOperator("&&")->GetPriority(), table.GetOperator("||")->GetPriority());
}

TEST(OperatorTable, EachTableOwnsItsOwnOperators) {
  // Held by pointer so that it can be destroyed in the middle of the test while the second table
  // lives on.
  auto first = std::make_unique<COperatorData>();
  const COperatorData second;
  // Compares addresses, not contents: equal operators in two tables must be distinct objects.
  EXPECT_NE(first->GetOperator("+"), second.GetOperator("+"));
  first.reset();
  // Read after the first table is gone. If the two shared operators, this would touch freed
  // memory.
  ExpectOperator(second.GetOperator("+"), {"+", 15, 10, 0, true});
  EXPECT_EQ(second.GetOperators().size(), 22u);
}

TEST(OperatorLookup, ExactLookupFindsEverySpellingAndNothingElse) {
  const COperatorData table;
  for (const auto& row : DefinedOperators()) ExpectOperator(table.GetOperator(row.name), row);

  // "=" must give the assignment, not "==" which stands before it.
  ExpectOperator(table.GetOperator("="), {"=", 6, 5, 2, false});

  // Near misses: blanks on either side, a doubled or halved spelling, swapped characters. The
  // two-byte text of "=" and a zero byte would pass for "=" if the lookup compared C strings, so
  // length has to count.
  const std::vector<std::string> misses = {"",      " +", "+ ", "a",  "===", "&",
                                           "|",     "=>", "<>", "++", "AND", std::string("=\0", 2),
                                           "分隔符"};
  for (const auto& text : misses) EXPECT_EQ(table.GetOperator(text), nullptr) << text;
}

TEST(OperatorLookup, PrefixLookupFindsTheFirstOperatorInTableOrder) {
  const COperatorData table;
  // The argument is the prefix and the operator's name the longer text. "<" gives "<=" because
  // that stands before "<" in the table, and the empty prefix fits all names, so it gives the
  // first, "@". "===" gives null, since no name is that long.
  const std::vector<std::pair<std::string, const char*>> cases = {
      {"=", "=="},    {"<", "<="},      {">", ">="},     {"!", "!="},     {"", "@"},
      {"|", "||"},    {"&", "&&"},      {"==", "=="},    {"+", "+"},      {"\"", "\""},
      {"a", nullptr}, {"===", nullptr}, {" =", nullptr}, {"= ", nullptr}, {"=<", nullptr},
  };
  for (const auto& [prefix, want] : cases) {
    const COperator* op = table.GetOperatorStartWith(prefix);
    if (want == nullptr) {
      EXPECT_EQ(op, nullptr) << prefix;
    } else {
      // Fatal, so that the name is not read through a null pointer.
      ASSERT_NE(op, nullptr) << prefix;
      EXPECT_EQ(op->GetName(), want) << prefix;
    }
  }
}

// Every text of up to three characters over the operator alphabet, against a scan of the
// defined names: catches a prefix test that looks anywhere but at the start, or compares
// the wrong way round.
TEST(OperatorLookup, PrefixAndExactLookupAgreeWithAScanOfTheNames) {
  const COperatorData table;
  // The characters of the operators plus a letter and a blank, which occur in none of them: 20 in
  // all, giving 1 + 20 + 400 + 8000 = 8421 texts.
  const std::string alphabet = "@:?,;|&=!<>+-*/()\"a ";
  std::vector<std::string> texts = {""};
  // Each round extends just the texts of the previous length, those from begin to end. The first
  // round turns the empty text into 20 texts, the second starts at index 1 and adds 400, the third
  // starts at 21 and adds 8000.
  for (size_t length = 0, begin = 0; length < 3; ++length) {
    // Taken before the loop appends, since a bound that followed the growing vector would not be
    // reached.
    const size_t end = texts.size();
    for (size_t i = begin; i < end; ++i) {
      for (char c : alphabet) texts.push_back(texts[i] + c);
    }
    begin = end;
  }
  for (const auto& text : texts) {
    const OperatorRow* prefixWant = nullptr;
    const OperatorRow* exactWant = nullptr;
    for (const auto& row : DefinedOperators()) {
      // Compares the first text.size() characters of the name, or the whole name if it is shorter.
      // With name "=" and text "==" it compares "=" with "==", which differ, so a text longer than
      // the name does not match. The null test keeps the first hit in table order.
      if (prefixWant == nullptr && row.name.compare(0, text.size(), text) == 0) {
        prefixWant = &row;
      }
      if (exactWant == nullptr && row.name == text) exactWant = &row;
    }
    const COperator* prefixGot = table.GetOperatorStartWith(text);
    const COperator* exactGot = table.GetOperator(text);
    // Checks first that both sides agree on whether there is a match; after that a non-null result
    // guarantees a non-null expected row.
    ASSERT_EQ(prefixGot == nullptr, prefixWant == nullptr) << "[" << text << "]";
    if (prefixGot != nullptr) {
      ASSERT_EQ(prefixGot->GetName(), prefixWant->name) << text;
    }
    ASSERT_EQ(exactGot == nullptr, exactWant == nullptr) << "[" << text << "]";
    if (exactGot != nullptr) {
      ASSERT_EQ(exactGot->GetName(), exactWant->name) << text;
    }
  }
}

TEST(OperatorObject, ConstructorStoresItsArgumentsInDeclaredOrder) {
  struct Case {
    uint8_t code;
    int8_t priority;
    bool condition;
    uint8_t mesh;
  };
  // The limits of each type, with a different value in each numeric field of a row, apart from the
  // zero row, so that swapped arguments show. Code 200 must stay positive and priority -1
  // negative, which a mix-up of signedness would break.
  const std::vector<Case> cases = {
      {0, 0, false, 0}, {255, -128, true, 255}, {1, 127, false, 2}, {200, -1, true, 0}};
  for (const auto& c : cases) {
    const COperator op("op", c.code, c.priority, c.condition, c.mesh);
    EXPECT_EQ(op.GetName(), "op");
    EXPECT_EQ(op.GetCodeValue(), c.code);
    EXPECT_EQ(op.GetPriority(), c.priority);
    EXPECT_EQ(op.IsCondition(), c.condition);
    EXPECT_EQ(op.GetMeshNum(), c.mesh);
  }
  std::string name = "x";
  const COperator op(name, 1, 1, false, 1);
  // Changed after construction, to show that the operator does not refer to the caller's string.
  name = "changed";
  EXPECT_EQ(op.GetName(), "x") << "the spelling is copied";
}

TEST(OperatorClassification, TestsMatchExactSpellings) {
  struct Case {
    std::string text;
    bool relational, arithmetic, logic, assign, binary;
  };
  // The four classes exclude each other, and binary is true exactly where one of them is.
  // Operators outside the four, such as "?" or "!", are not binary. Blanks are not trimmed, and a
  // zero byte after "=" makes it another text.
  const std::vector<Case> cases = {
      {"==", true, false, false, false, true},
      {"!=", true, false, false, false, true},
      {">", true, false, false, false, true},
      {"<", true, false, false, false, true},
      {">=", true, false, false, false, true},
      {"<=", true, false, false, false, true},
      {"+", false, true, false, false, true},
      {"-", false, true, false, false, true},
      {"*", false, true, false, false, true},
      {"/", false, true, false, false, true},
      {"||", false, false, true, false, true},
      {"&&", false, false, true, false, true},
      {"=", false, false, false, true, true},
      {"@", false, false, false, false, false},
      {":", false, false, false, false, false},
      {"?", false, false, false, false, false},
      {",", false, false, false, false, false},
      {";", false, false, false, false, false},
      {"(", false, false, false, false, false},
      {")", false, false, false, false, false},
      {"\"", false, false, false, false, false},
      {"!", false, false, false, false, false},
      {"", false, false, false, false, false},
      {" =", false, false, false, false, false},
      {"== ", false, false, false, false, false},
      {"|", false, false, false, false, false},
      {"===", false, false, false, false, false},
      {"<>", false, false, false, false, false},
      {std::string("=\0", 2), false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("[" + c.text + "]");
    EXPECT_EQ(COperator::IsRelationalOperator(c.text), c.relational);
    EXPECT_EQ(COperator::IsArithmeticOperator(c.text), c.arithmetic);
    EXPECT_EQ(COperator::IsLogicOperator(c.text), c.logic);
    EXPECT_EQ(COperator::IsAssignOperator(c.text), c.assign);
    EXPECT_EQ(COperator::IsBinaryOperator(c.text), c.binary);
  }
}

// The TRG codes of the operator spellings; 80 and 81 are never produced.
const std::vector<std::pair<std::string, int32_t>>& TrgCodes() {
  // The comma is left out although it is an operator, because its code is the 88 that unknown
  // texts get; the test below lists it among the others.
  static const std::vector<std::pair<std::string, int32_t>> codes = {
      {"@", 65},  {":", 66},  {"&&", 67}, {";", 68}, {"=", 69}, {"==", 70}, {"||", 71},
      {"!=", 72}, {">=", 73}, {"<=", 74}, {"<", 75}, {">", 76}, {"(", 77},  {")", 78},
      {"\"", 79}, {"!", 82},  {"?", 83},  {"+", 84}, {"-", 85}, {"*", 86},  {"/", 87},
  };
  return codes;
}

TEST(OperatorTrgCode, MapsEachSpellingAndEverythingElseTo88) {
  // First the spellings with a code of their own, then texts that must fall through to 88, with
  // near misses like those of the exact lookup.
  for (const auto& [spelling, code] : TrgCodes()) {
    EXPECT_EQ(CCommonMethod::StrToTRGOperatorCode(spelling), code) << spelling;
  }
  const std::vector<std::string> others = {",",
                                           "",
                                           " ",
                                           "a",
                                           "= ",
                                           " =",
                                           "===",
                                           "=<",
                                           "=>",
                                           "&",
                                           "|",
                                           "&|",
                                           "<>",
                                           "!!",
                                           std::string("\0", 1),
                                           std::string("=\0", 2),
                                           "P",
                                           "Q",
                                           "X",
                                           "+++"};
  for (const auto& text : others) {
    EXPECT_EQ(CCommonMethod::StrToTRGOperatorCode(text), 88) << "[" << text << "]";
  }
}

// Differs from the table's own codes: the two orders are not the same numbering.
TEST(OperatorTrgCode, IsNotTheTableCode) {
  const COperatorData table;
  // In the table "<=" comes before ">=", 13 and 14, but in the TRG codes after it, 74 and 73. The
  // differences are 61 and 59, so no fixed offset turns one code into the other.
  EXPECT_EQ(table.GetOperator("<=")->GetCodeValue(), 13);
  EXPECT_EQ(table.GetOperator(">=")->GetCodeValue(), 14);
  EXPECT_EQ(CCommonMethod::StrToTRGOperatorCode(">="), 73);
  EXPECT_EQ(CCommonMethod::StrToTRGOperatorCode("<="), 74);
}

// Every text of up to two bytes, any byte value: only the listed spellings give a code
// other than 88.
TEST(OperatorTrgCode, NoOtherShortTextHasACode) {
  // A plain scan as the reference. std::string equality counts the length, so texts with zero
  // bytes stay distinct from the shorter spelling.
  auto expected = [](const std::string& text) {
    for (const auto& [spelling, code] : TrgCodes()) {
      if (spelling == text) return code;
    }
    return 88;
  };
  // The counters are ints because a char would wrap before it reached 256. The loops try 256
  // one-byte and 65536 two-byte texts and stop at the first wrong code.
  for (int a = 0; a < 256; ++a) {
    const std::string one(1, static_cast<char>(a));
    ASSERT_EQ(CCommonMethod::StrToTRGOperatorCode(one), expected(one)) << a;
    for (int b = 0; b < 256; ++b) {
      const std::string two = one + static_cast<char>(b);
      ASSERT_EQ(CCommonMethod::StrToTRGOperatorCode(two), expected(two)) << a << "," << b;
    }
  }
}

}  // namespace
