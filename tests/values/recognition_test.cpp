/*
 * Checks the yes/no functions of CStringUtil that classify a text, and the regular expressions
 * exported beside them. One table pairs a function pointer with a text and the expected answer,
 * and a single loop runs it; functions that need a modifiable string join through small wrappers.
 * A separate test makes sure those functions leave their argument as it was. The last test applies
 * the exported patterns directly, first as full matches and then, for the boolean pattern, as
 * searches.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "StringUtil.h"

namespace {

using LanugageV4::CStringUtil;
using Recogniser = bool (*)(const std::string&);

// The name serves only the failure message. The text is a std::string and not a char pointer, so
// that rows can hold zero bytes.
struct RecognitionCase {
  const char* name;
  Recogniser recognise;
  std::string text;
  bool expected;
};

// Gives the function a modifiable copy, which lets it share the Recogniser signature with the
// others. Unlike IsString, it answers true for a lone quote, which is both the first and the last
// character.
bool CheckQuotes(const std::string& text) {
  std::string copy = text;
  return CStringUtil::CheckStringRemoveOuterDoubleQuates(copy);
}

// Copies for the same reason as CheckQuotes. In the table, true means whitespace remains inside
// the text once whitespace and question marks at both ends are set aside: "  ab  " gives false, "a
// b" gives true, and "a?b" gives false because an inner question mark alone does not count.
bool TrimEmpty(const std::string& text) {
  std::string copy = text;
  return CStringUtil::trimEmpty(copy);
}

// Expands to two initialisers, the function's name as text and its address, so the name in a
// failure message cannot differ from the function called. It is undefined again right after the
// table.
#define R(fn) #fn, &CStringUtil::fn

// Several rows mark off functions that are easy to confuse. IsBlank takes exactly one space or
// tab, while IsEmpty takes any run of whitespace, including none, but no zero byte. IsFloatNumber
// also accepts a plain integer such as "12". The unsigned forms refuse a plus as well as a minus.
// IsOXNumber needs the 0x prefix that IsOXNumberWithOutOX refuses. Rows with an embedded zero byte
// state the length, because a plain literal would end there.
const std::vector<RecognitionCase> kRecognitionCases = {
    {R(IsString), "\"\"", true},
    {R(IsString), "\"", false},
    {R(IsString), "\"a\"b\"", true},
    {R(IsString), " \"a\"", false},
    {R(IsString), "\"a\" ", false},
    {R(IsString), "", false},

    {R(IsBoolean), "TRUE", true},
    {R(IsBoolean), "False", true},
    {R(IsBoolean), "tRuE", true},
    {R(IsBoolean), "true ", false},
    {R(IsBoolean), "1", false},
    {R(IsBoolean), "truefalse", false},
    {R(IsBoolean), "fals", false},
    {R(IsNull), "NULL", true},
    {R(IsNull), "nUlL", true},
    {R(IsNull), "nul", false},
    {R(IsNull), "null\n", false},

    {R(IsBlank), " ", true},
    {R(IsBlank), "\t", true},
    {R(IsBlank), "", false},
    {R(IsBlank), "  ", false},
    {R(IsBlank), "\n", false},

    {R(IsEmpty), "", true},
    {R(IsEmpty), " \t\r\n\v\f", true},
    {R(IsEmpty), " x ", false},
    {R(IsEmpty), "?", false},
    {R(IsEmpty), std::string(1, '\0'), false},
    {R(IsEmpty), "\xA0", false},

    {R(IsIntegerNumber), "+0", true},
    {R(IsIntegerNumber), "-12", true},
    {R(IsIntegerNumber), "007", true},
    {R(IsIntegerNumber), "-", false},
    {R(IsIntegerNumber), "1.0", false},
    {R(IsIntegerNumber), " 1", false},
    {R(IsIntegerNumber), "1 ", false},
    {R(IsIntegerNumber), "1\n", false},
    {R(IsIntegerNumber), "+-1", false},
    {R(IsIntegerNumber), "1-", false},
    {R(IsIntegerNumber), std::string("1\0", 2), false},

    {R(IsFloatNumber), "12", true},
    {R(IsFloatNumber), "-0.25", true},
    {R(IsFloatNumber), "+3.14159", true},
    {R(IsFloatNumber), ".5", false},
    {R(IsFloatNumber), "5.", false},
    {R(IsFloatNumber), "1e5", false},
    {R(IsFloatNumber), "1.2.3", false},
    {R(IsFloatNumber), "-.5", false},
    {R(IsFloatNumber), "1,5", false},

    {R(IsNumber), "-7", true},
    {R(IsNumber), "7.5", true},
    {R(IsNumber), "0x7", false},

    {R(IsUnsignedIntegerNumber), "0123", true},
    {R(IsUnsignedIntegerNumber), "+1", false},
    {R(IsUnsignedIntegerNumber), "", false},
    {R(IsUnsignedFloatNumber), "1.5", true},
    {R(IsUnsignedFloatNumber), "-1.5", false},
    {R(IsUnsignedNumber), "-1", false},
    {R(IsUnsignedNumber), "+1", false},
    {R(IsUnsignedNumber), "1.5", true},
    {R(IsUnsignedNumber), "42", true},

    {R(IsOXNumber), "0X1f", true},
    {R(IsOXNumber), "0xDEADbeef", true},
    {R(IsOXNumber), "0x", false},
    {R(IsOXNumber), "x1F", false},
    {R(IsOXNumber), "-0x1", false},
    {R(IsOXNumber), "0x1g", false},
    {R(IsOXNumber), "00x1", false},
    {R(IsOXNumber), "0x 1", false},
    {R(IsOXNumberWithOutOX), "1F", true},
    {R(IsOXNumberWithOutOX), "12", true},
    {R(IsOXNumberWithOutOX), "abcdefABCDEF0123456789", true},
    {R(IsOXNumberWithOutOX), "0x1F", false},
    {R(IsOXNumberWithOutOX), "-1", false},
    {R(IsOXNumberWithOutOX), "", false},

    {R(IsConst), "\"text\"", true},
    {R(IsConst), "Null", true},
    {R(IsConst), "-3.5", true},
    {R(IsConst), "FALSE", true},
    {R(IsConst), "word", false},
    {R(IsConst), "0x10", false},

    {"CheckStringRemoveOuterDoubleQuates", &CheckQuotes, "\"", true},
    {"CheckStringRemoveOuterDoubleQuates", &CheckQuotes, "\"\"", true},
    {"CheckStringRemoveOuterDoubleQuates", &CheckQuotes, "\"a\"b\"", true},
    {"CheckStringRemoveOuterDoubleQuates", &CheckQuotes, "", false},
    {"CheckStringRemoveOuterDoubleQuates", &CheckQuotes, " \"a\"", false},
    {"CheckStringRemoveOuterDoubleQuates", &CheckQuotes, "\"a", false},

    {"trimEmpty", &TrimEmpty, "ab", false},
    {"trimEmpty", &TrimEmpty, "  ab  ", false},
    {"trimEmpty", &TrimEmpty, "", false},
    {"trimEmpty", &TrimEmpty, "? x ?", false},
    {"trimEmpty", &TrimEmpty, " ?\t?\n", false},
    {"trimEmpty", &TrimEmpty, "a?b", false},
    {"trimEmpty", &TrimEmpty, "a b", true},
    {"trimEmpty", &TrimEmpty, "a ? b", true},
    {"trimEmpty", &TrimEmpty, "?a\tb?", true},
    {"trimEmpty", &TrimEmpty, " a\nb ", true},
};

#undef R

TEST(LiteralRecognition, RecognisersGiveTheTabledAnswers) {
  for (const RecognitionCase& c : kRecognitionCases) {
    // One loop serves all the functions, so the message has to name the function and the text of
    // the failing row.
    EXPECT_EQ(c.recognise(c.text), c.expected) << c.name << "(\"" << c.text << "\")";
  }
}

// Both names speak of removing or trimming, but callers get an answer only; the string passed in
// must not be edited.
TEST(LiteralRecognition, ReferenceTakingRecognisersLeaveTheTextUnchanged) {
  // The elements are spelled as std::string so that the braced list has one deducible element
  // type; the list lives until the loop ends.
  for (const std::string& original :
       {std::string("\"a\""), std::string(" a b "), std::string("?x?"), std::string("")}) {
    std::string text = original;
    (void)CStringUtil::CheckStringRemoveOuterDoubleQuates(text);
    EXPECT_EQ(text, original);
    (void)CStringUtil::trimEmpty(text);
    // The text is not reset between the two calls, so it is compared after each one to show which
    // call changed it.
    EXPECT_EQ(text, original);
  }
}

// The exported patterns are part of the interface; a full match of each must accept
// and refuse what its recogniser does, and the two patterns that no recogniser applies
// must keep their exact meaning.
TEST(LiteralPatterns, ExportedPatternsMatchTheirLiteralKinds) {
  // The pattern is held by reference, so a row tests the exported object itself and not a copy.
  struct PatternCase {
    const char* name;
    const std::regex& pattern;
    std::string text;
    bool expected;
  };
  // g_emptyReg and g_EmptyReg differ only in the case of one letter but not in meaning alone: the
  // first accepts "? x ?", the second whitespace and no question mark. g_StringReg matches the two
  // bare quotes but not "\"a\"". g_BooleanReg is case-sensitive, so "TRUE" is refused although
  // IsBoolean accepts it.
  const std::vector<PatternCase> cases = {
      {"g_emptyReg", LanugageV4::g_emptyReg, "? x ?", true},
      {"g_emptyReg", LanugageV4::g_emptyReg, "a b", false},
      {"g_OXNumberWithOutOXReg", LanugageV4::g_OXNumberWithOutOXReg, "aF09", true},
      {"g_OXNumberWithOutOXReg", LanugageV4::g_OXNumberWithOutOXReg, "0xaF", false},
      {"g_IntegerReg", LanugageV4::g_IntegerReg, "-12", true},
      {"g_IntegerReg", LanugageV4::g_IntegerReg, "1.2", false},
      {"g_FloatReg", LanugageV4::g_FloatReg, "+1.2", true},
      {"g_FloatReg", LanugageV4::g_FloatReg, "1.", false},
      {"g_UnsignedIntegerReg", LanugageV4::g_UnsignedIntegerReg, "12", true},
      {"g_UnsignedIntegerReg", LanugageV4::g_UnsignedIntegerReg, "+12", false},
      {"g_UnsignedFloatReg", LanugageV4::g_UnsignedFloatReg, "1.2", true},
      {"g_UnsignedFloatReg", LanugageV4::g_UnsignedFloatReg, "-1.2", false},
      {"g_StringReg", LanugageV4::g_StringReg, "\"\"", true},
      {"g_StringReg", LanugageV4::g_StringReg, "\"a\"", false},
      {"g_BooleanReg", LanugageV4::g_BooleanReg, "true", true},
      {"g_BooleanReg", LanugageV4::g_BooleanReg, "false", true},
      {"g_BooleanReg", LanugageV4::g_BooleanReg, "TRUE", false},
      {"g_BooleanReg", LanugageV4::g_BooleanReg, "truefalse", false},
      {"g_BooleanReg", LanugageV4::g_BooleanReg, "true$", false},
      {"g_EmptyReg", LanugageV4::g_EmptyReg, " \t\n", true},
      {"g_EmptyReg", LanugageV4::g_EmptyReg, " ? ", false},
  };
  for (const PatternCase& c : cases) {
    // regex_match must consume the whole text, so the loop cannot reveal how the anchors are
    // placed; the searches below do.
    EXPECT_EQ(std::regex_match(c.text, c.pattern), c.expected) << c.name << " on " << c.text;
  }
  // The alternation splits the anchors: a search finds "true" at the start or "false"
  // at the end of a longer text.
  EXPECT_TRUE(std::regex_search("trueish", LanugageV4::g_BooleanReg));
  EXPECT_TRUE(std::regex_search("not false", LanugageV4::g_BooleanReg));
  // Here "true" is not at the start and no "false" stands at the end, so neither alternative
  // applies.
  EXPECT_FALSE(std::regex_search("not true", LanugageV4::g_BooleanReg));
}

}  // namespace
