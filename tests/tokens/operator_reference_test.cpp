// The classifications and the TRG codes look the text up in an index of the operator
// definitions. Here they are held against a plain table of what each spelling is, on
// every text of up to three bytes, any byte values.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "Operator.h"

namespace {

using LanugageV4::CCommonMethod;
using LanugageV4::COperator;

struct Answers {
  int32_t trg;
  bool relational, arithmetic, logic, assign, binary;

  bool operator==(const Answers& other) const {
    return trg == other.trg && relational == other.relational && arithmetic == other.arithmetic &&
           logic == other.logic && assign == other.assign && binary == other.binary;
  }
};

// The answers for every text that is no operator; "," gets them too.
constexpr Answers kNoOperator{88, false, false, false, false, false};

struct Expected {
  std::string spelling;
  Answers answers;
};

// Spelling, TRG code, relational, arithmetic, logic, assignment, binary.
const std::vector<Expected>& ExpectedOperators() {
  constexpr bool T = true;
  constexpr bool F = false;
  static const std::vector<Expected> rows = {
      {"@", {65, F, F, F, F, F}},  {":", {66, F, F, F, F, F}},  {"?", {83, F, F, F, F, F}},
      {",", {88, F, F, F, F, F}},  {";", {68, F, F, F, F, F}},  {"||", {71, F, F, T, F, T}},
      {"&&", {67, F, F, T, F, T}}, {"==", {70, T, F, F, F, T}}, {"!=", {72, T, F, F, F, T}},
      {"<=", {74, T, F, F, F, T}}, {">=", {73, T, F, F, F, T}}, {"<", {75, T, F, F, F, T}},
      {">", {76, T, F, F, F, T}},  {"=", {69, F, F, F, T, T}},  {"+", {84, F, T, F, F, T}},
      {"-", {85, F, T, F, F, T}},  {"*", {86, F, T, F, F, T}},  {"/", {87, F, T, F, F, T}},
      {"(", {77, F, F, F, F, F}},  {")", {78, F, F, F, F, F}},  {"\"", {79, F, F, F, F, F}},
      {"!", {82, F, F, F, F, F}},
  };
  return rows;
}

Answers Library(const std::string& text) {
  return {CCommonMethod::StrToTRGOperatorCode(text), COperator::IsRelationalOperator(text),
          COperator::IsArithmeticOperator(text),     COperator::IsLogicOperator(text),
          COperator::IsAssignOperator(text),         COperator::IsBinaryOperator(text)};
}

// The expected answers of every text of up to two bytes, by its bytes, made from the
// table above, so that the sweep below costs one library call per answer.
class ExpectedByText {
 public:
  ExpectedByText() : answers_(1 + 256 + 256 * 256, kNoOperator) {
    for (const Expected& row : ExpectedOperators()) answers_[Slot(row.spelling)] = row.answers;
  }

  // No spelling is longer than two bytes, so every longer text is no operator.
  [[nodiscard]] const Answers& For(const std::string& text) const {
    return text.size() > 2 ? kNoOperator : answers_[Slot(text)];
  }

 private:
  static std::size_t Slot(const std::string& text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    switch (text.size()) {
      case 0:
        return 0;
      case 1:
        return 1 + byte(0);
      default:
        return 1 + 256 + byte(0) * 256u + byte(1);
    }
  }

  std::vector<Answers> answers_;
};

std::string Flags(const Answers& a) {
  std::string flags;
  for (const bool flag : {a.relational, a.arithmetic, a.logic, a.assign, a.binary}) {
    flags += flag ? '1' : '0';
  }
  return flags;
}

// Stops at the first text the two answer differently, so one fault is one message.
bool SameAnswers(const ExpectedByText& expected, const std::string& text) {
  const Answers got = Library(text);
  const Answers& want = expected.For(text);
  if (got == want) return true;
  std::string bytes;
  for (const unsigned char c : text) bytes += std::to_string(c) + " ";
  ADD_FAILURE() << "bytes [ " << bytes << "]: code " << got.trg << " want " << want.trg
                << "; relational, arithmetic, logic, assign, binary " << Flags(got) << " want "
                << Flags(want);
  return false;
}

TEST(OperatorReference, ClassesAndCodesOfEveryTextUpToThreeBytes) {
  for (const Expected& row : ExpectedOperators()) ASSERT_LE(row.spelling.size(), 2u);
  const ExpectedByText expected;
  ASSERT_TRUE(SameAnswers(expected, ""));
  std::string one(1, '\0');
  std::string two(2, '\0');
  std::string three(3, '\0');
  for (int a = 0; a < 256; ++a) {
    one[0] = two[0] = three[0] = static_cast<char>(a);
    ASSERT_TRUE(SameAnswers(expected, one));
    for (int b = 0; b < 256; ++b) {
      two[1] = three[1] = static_cast<char>(b);
      ASSERT_TRUE(SameAnswers(expected, two));
      for (int c = 0; c < 256; ++c) {
        three[2] = static_cast<char>(c);
        ASSERT_TRUE(SameAnswers(expected, three));
      }
    }
  }
}

}  // namespace
