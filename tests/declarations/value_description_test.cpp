/*
 * Checks how the text of a value description is read for a data type: as an enumeration in braces,
 * with or without aliases, or as a range with open or closed ends. Each text goes to a new object
 * with a capturing logger; the tests then compare the stored kind, end flags, items and text, and
 * the log. Kind 0 is a plain enumeration, 1 an aliased one, 2 a range, and 255 means that no form
 * was read. Accepted text logs nothing, while refused text logs one record and keeps the items
 * before the fault. An alias that is not UTF-8 throws instead of logging.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "ValueDesObject.h"
#include "log_capture.h"

namespace {

using namespace LanugageV4;
using decltest::CapturingLogger;
using decltest::kAlias;
using decltest::kDescription;
using decltest::kDescriptionName;
using decltest::kName;

// Row and position differ, so a record that swapped them would fail.
constexpr int32_t kRow = 12;
constexpr int32_t kPos = 3;

struct Item {
  std::string alias;
  std::string value;
};

// The sizes are asserted first because the loop indexes actual by the expected count. A failed
// assertion leaves just this helper, and the calling test goes on.
void ExpectItems(const std::vector<CValue>& actual, const std::vector<Item>& expected,
                 const std::string& text) {
  ASSERT_EQ(actual.size(), expected.size()) << text;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].alias, expected[i].alias) << text << " item " << i;
    EXPECT_EQ(actual[i].value, expected[i].value) << text << " item " << i;
  }
}

TEST(ValueDescription, EmptyTextDescribesNothingForEveryType) {
  // Types such as Bool and String are included although their non-empty descriptions are refused
  // below with 3043, so empty text has to be accepted before the type is judged.
  for (int t = 0; t <= 11; ++t) {
    CapturingLogger log;
    CValueDesObject des(kRow, kPos, &log.logger);
    EXPECT_TRUE(des.Analyze(static_cast<DataType>(t), "")) << t;
    // 255 is also what a new object reports, so empty text leaves the kind untouched.
    EXPECT_EQ(des.GetType(), 255);
    EXPECT_TRUE(des.GetData().empty());
    EXPECT_EQ(des.GetSrcName(), "");
    EXPECT_TRUE(log.records.empty());
  }
}

TEST(ValueDescription, NewObjectKeepsRowAndPosition) {
  CLanguageLogger logger;
  // The negative row shows that the numbers are stored as given, without a range check.
  CValueDesObject des(-4, 77, &logger);
  EXPECT_EQ(des.GetSrcRow(), -4);
  EXPECT_EQ(des.GetPos(), 77);
  EXPECT_EQ(des.GetType(), 255);
  EXPECT_FALSE(des.GetInLeft());
  EXPECT_FALSE(des.GetInRight());
}

struct Accepted {
  DataType type;
  std::string text;
  int32_t kind;
  // The flags tell whether each bound belongs to the range: [0, 100) gives true and false.
  // Enumerations set both to true, although a new object starts with false.
  bool inLeft;
  bool inRight;
  std::vector<Item> items;
};

TEST(ValueDescription, AcceptedDescriptionsStoreKindFlagsItemsAndText) {
  // Values are stored as written, not as converted: 16777217 keeps its last digit although the
  // order check rounds it to 16777216, finds the two bounds equal and accepts them as it does [1,
  // 1]. A single comma after the last item is dropped, as in {1, 2,}, whereas an empty item
  // between two commas is refused.
  const Accepted cases[] = {
      {DataType::Int32, "{1, 2, 5}", 0, true, true, {{"", "1"}, {"", "2"}, {"", "5"}}},
      {DataType::Int8, "{low = 1, high = 2}", 1, true, true, {{"low", "1"}, {"high", "2"}}},
      {DataType::Int8, "{1, 2,}", 0, true, true, {{"", "1"}, {"", "2"}}},
      {DataType::Int8, "  {  -128 , 127 }  ", 0, true, true, {{"", "-128"}, {"", "127"}}},
      {DataType::Int16, "{null}", 0, true, true, {{"", "null"}}},
      {DataType::Double, "{x = -1.5, y = null}", 1, true, true, {{"x", "-1.5"}, {"y", "null"}}},
      {DataType::Int8,
       "{a|b = 1, a.b = 2, 速度 = 3}",
       1,
       true,
       true,
       {{"a|b", "1"}, {"a.b", "2"}, {"速度", "3"}}},
      // Line breaks right inside the braces belong to the blanks of the form.
      {DataType::Int32, "{\n1, 2\r\n}", 0, true, true, {{"", "1"}, {"", "2"}}},
      {DataType::Int32, "[0, 100)", 2, true, false, {{"", "0"}, {"", "100"}}},
      {DataType::Int32, "(0,100]", 2, false, true, {{"", "0"}, {"", "100"}}},
      {DataType::Int32, " ( -5 , 5 ) ", 2, false, false, {{"", "-5"}, {"", "5"}}},
      {DataType::Int32, "[1, 1]", 2, true, true, {{"", "1"}, {"", "1"}}},
      {DataType::Int32, "[\n0, 5 ]\n", 2, true, true, {{"", "0"}, {"", "5"}}},
      {DataType::Double, "[-0.5, 2.25]", 2, true, true, {{"", "-0.5"}, {"", "2.25"}}},
      // A bound of a narrower type passes: 7 is an int8 literal.
      {DataType::Int64, "[7, 40000]", 2, true, true, {{"", "7"}, {"", "40000"}}},
      // Bounds are ordered in single precision: these differ only beyond it.
      {DataType::Float,
       "[16777217, 16777216]",
       2,
       true,
       true,
       {{"", "16777217"}, {"", "16777216"}}},
      {DataType::Int64,
       "[9223372036854775807, 9223372036854775806]",
       2,
       true,
       true,
       {{"", "9223372036854775807"}, {"", "9223372036854775806"}}},
  };
  for (const Accepted& c : cases) {
    CapturingLogger log;
    CValueDesObject des(kRow, kPos, &log.logger);
    EXPECT_TRUE(des.Analyze(c.type, c.text)) << c.text;
    EXPECT_TRUE(log.records.empty()) << c.text;
    EXPECT_EQ(des.GetType(), c.kind) << c.text;
    EXPECT_EQ(des.GetInLeft(), c.inLeft) << c.text;
    EXPECT_EQ(des.GetInRight(), c.inRight) << c.text;
    // The text is kept untrimmed, with its outer blanks and line breaks.
    EXPECT_EQ(des.GetSrcName(), c.text);
    ExpectItems(des.GetData(), c.items, c.text);
  }
}

// An empty key in a row stands for the whole description text.
struct Rejected {
  DataType type;
  std::string text;
  // As the rows show, 3035 is a repeated alias, 3036 a value outside the type, 3037 a form that
  // does not match, 3042 an alias against the naming rule, 3043 an unusable type or literal, 3044
  // bounds out of order and 6002 a blank inside an item.
  int32_t code;
  std::string key;
  std::string value;
  int32_t kind;  // as the matching form left it
  // Reversed bounds leave both items here, since they are compared after being stored; [0, 300]
  // for Int8 leaves just the 0.
  std::vector<Item> kept;
};

TEST(ValueDescription, EachFaultIsOneErrorRecordWithItsCodeAndKeyword) {
  const std::string kWhole;
  // The same bad value is logged differently by form. In a plain enumeration 300 stands under
  // kDescriptionName, in an aliased one the alias a is logged under kAlias instead of the value,
  // and in a range 300 stands under the description text. One equals sign makes the whole
  // enumeration aliased, so in {a = 1, 2} the bare 2 is a fault of form.
  const Rejected cases[] = {
      // The described type.
      {DataType::Bool, "{true}", 3043, kDescription, "{true}", 255, {}},
      {DataType::String, "[a, b]", 3043, kDescription, "[a, b]", 255, {}},
      // Neither form.
      {DataType::Int32, "0..100", 3037, kDescription, "0..100", 255, {}},
      {DataType::Int32, "[1, 2, 3]", 3037, kDescription, "[1, 2, 3]", 255, {}},
      {DataType::Int32, "{1,\n2}", 3037, kDescription, "{1,\n2}", 255, {}},
      {DataType::Int32, " ", 3037, kDescription, " ", 255, {}},
      {DataType::Int32, "{}", 3037, kDescription, "{}", 255, {}},
      {DataType::Int32, "[1, 2", 3037, kDescription, "[1, 2", 255, {}},
      // Plain items.
      {DataType::Int8, "{1,,2}", 3043, kName, "", 0, {{"", "1"}}},
      {DataType::Int8, "{1 2}", 6002, kName, "1 2", 0, {}},
      {DataType::Int8, "{1, x}", 3043, kName, "x", 0, {{"", "1"}}},
      {DataType::Int8, "{5, 300}", 3036, kDescriptionName, "300", 0, {{"", "5"}}},
      {DataType::Int32, "{1.5}", 3036, kDescriptionName, "1.5", 0, {}},
      // Any case passes as a null literal, but only the lower-case word is in range.
      {DataType::Int16, "{null, NULL}", 3036, kDescriptionName, "NULL", 0, {{"", "null"}}},
      {DataType::Int32, "{ }", 3043, kName, "", 0, {}},
      // A tab before the brace stays in the last item, which then is no number.
      {DataType::Int32, "{1, 2\t}", 3043, kName, "2\t", 0, {{"", "1"}}},
      // Aliased items.
      {DataType::Int8, "{a = 1, 2}", 3037, kName, "{a = 1, 2}", 1, {{"a", "1"}}},
      {DataType::Int8, "{a = 1, a = 2}", 3035, kWhole, "a", 1, {{"a", "1"}}},
      {DataType::Int8, "{1a = 1}", 3042, kAlias, "1a", 1, {}},
      {DataType::Int8, "{true = 1}", 3042, kAlias, "true", 1, {}},
      {DataType::Int8, "{ = 1}", 3042, kAlias, "", 1, {}},
      {DataType::Int8, "{a = x}", 3043, kAlias, "a", 1, {}},
      {DataType::Int8, "{a = 300}", 3036, kAlias, "a", 1, {}},
      {DataType::Int8, "{a b = 1}", 6002, kName, "a b", 1, {}},
      {DataType::Int8, "{a = 1 2}", 6002, kName, "1 2", 1, {}},
      {DataType::Int8, "{a = 1 = 2}", 3037, kName, "{a = 1 = 2}", 1, {}},
      {DataType::Int8, "{a =}", 3037, kName, "{a =}", 1, {}},
      {DataType::Int8, "{a = 1,, b = 2}", 3037, kName, "{a = 1,, b = 2}", 1, {{"a", "1"}}},
      // Ranges.
      {DataType::Int32, "[5, 1]", 3044, kDescription, "[5, 1]", 2, {{"", "5"}, {"", "1"}}},
      {DataType::Double,
       "(2.5, -2.5)",
       3044,
       kDescription,
       "(2.5, -2.5)",
       2,
       {{"", "2.5"}, {"", "-2.5"}}},
      {DataType::Int8, "[0, 300]", 3036, kWhole, "300", 2, {{"", "0"}}},
      {DataType::Int32, "[0, null]", 3036, kWhole, "null", 2, {{"", "0"}}},
      {DataType::Int32, "[0, 1.5]", 3036, kWhole, "1.5", 2, {{"", "0"}}},
      {DataType::Int32, "[0, x]", 3043, kName, "x", 2, {{"", "0"}}},
      {DataType::Int32, "[0 1, 2]", 6002, kName, "0 1", 2, {}},
  };
  for (const Rejected& c : cases) {
    CapturingLogger log;
    CValueDesObject des(kRow, kPos, &log.logger);
    EXPECT_FALSE(des.Analyze(c.type, c.text)) << c.text;
    // Asserted because records[0] is read next. The exact count also shows that a fault is not
    // followed by further records.
    ASSERT_EQ(log.records.size(), 1u) << c.text;
    const decltest::Logged& r = log.records[0];
    EXPECT_EQ(r.level, CompileLogLevel::Error) << c.text;
    EXPECT_EQ(r.module, CompileModule::LanguageData) << c.text;
    EXPECT_EQ(r.code, c.code) << c.text;
    EXPECT_EQ(r.row, kRow) << c.text;
    EXPECT_EQ(r.pos, kPos) << c.text;
    // For {a = 1, a = 2} this expects one entry with that whole text as its key and a as its
    // value.
    const std::string key = c.key.empty() ? c.text : c.key;
    EXPECT_EQ(r.keywords, (std::map<std::string, std::string>{{key, c.value}})) << c.text;
    // Compared with the shared text for the code, so rewording a message needs no change here.
    EXPECT_EQ(r.message, CCommonMethod::errorString(c.code)) << c.text;
    // Nothing is cleared on a fault, and the text is stored only on success.
    EXPECT_EQ(des.GetSrcName(), "") << c.text;
    EXPECT_EQ(des.GetType(), c.kind) << c.text;
    ExpectItems(des.GetData(), c.kept, c.text);
  }
}

TEST(ValueDescription, FailedRangeKeepsTheFlagsOfItsForm) {
  CapturingLogger log;
  CValueDesObject des(kRow, kPos, &log.logger);
  EXPECT_FALSE(des.Analyze(DataType::Int32, "(5, 1]"));
  EXPECT_EQ(des.GetType(), 2);
  EXPECT_FALSE(des.GetInLeft());
  // A new object has false here, so true must come from the closing square bracket, read before
  // the bounds were found to be reversed.
  EXPECT_TRUE(des.GetInRight());
}

TEST(ValueDescription, AliasThatIsNotUtf8RaisesTheDecoderError) {
  CapturingLogger log;
  CValueDesObject des(kRow, kPos, &log.logger);
  // The byte 0x80 can only continue a UTF-8 character, so alone it cannot be decoded. The
  // exception comes after a = 1 was stored and before any record is logged.
  EXPECT_THROW(des.Analyze(DataType::Int8, "{a = 1, \x80 = 2}"), std::range_error);
  EXPECT_TRUE(log.records.empty());
  ExpectItems(des.GetData(), {{"a", "1"}}, "malformed alias");
}

// Long enumerations are stored only once checked; the decoder error must not lose the
// items checked before it.
TEST(ValueDescription, AliasThatIsNotUtf8KeepsTheItemsBeforeItInALongEnumeration) {
  std::string text = "{a = 1, \x80 = 2";
  // These hundred items follow the fault and serve just to make the enumeration long; a = 1
  // remains the single item before it.
  for (int i = 0; i < 100; ++i) text += ", b" + std::to_string(i) + " = 3";
  text += "}";
  CapturingLogger log;
  CValueDesObject des(kRow, kPos, &log.logger);
  EXPECT_THROW(des.Analyze(DataType::Int8, text), std::range_error);
  EXPECT_TRUE(log.records.empty());
  ExpectItems(des.GetData(), {{"a", "1"}}, "malformed alias in a long enumeration");
}

TEST(ValueDescription, BytesOfAnyValueInPlainItemsAreRefusedByLogging) {
  std::string text = "{1, ";
  for (int b = 0; b < 256; ++b) {
    // These four bytes would change the form instead of the item: a comma splits it, an equals
    // sign makes it aliased, and a line break keeps the braces from matching. The other 252
    // values, NUL and braces included, make up one item after the 1.
    if (b != ',' && b != '=' && b != '\n' && b != '\r') {
      text.push_back(static_cast<char>(b));
    }
  }
  text += "}";
  CapturingLogger log;
  CValueDesObject des(kRow, kPos, &log.logger);
  EXPECT_FALSE(des.Analyze(DataType::Int32, text));
  // Which fault is reported is left open; what counts is one record and no exception.
  ASSERT_EQ(log.records.size(), 1u);
}

// Long enumerations are checked whole before their items are stored, short ones store
// as they go: both must keep exactly the items before the first fault, report the same
// record, and find a repeated alias however far back its first use lies.
TEST(ValueDescription, ItemsBeforeTheFirstFaultAreKeptInShortAndLongEnumerations) {
  struct Fault {
    const char* label;
    // Chooses the form of the neighbouring items, a3 = 3 or plain 3, because mixing the two forms
    // would be a fault of its own.
    bool aliased;
    std::string item;  // put in at position `at`
    int32_t code;
  };
  const std::vector<Fault> faults = {
      {"not a number", false, "x", 3043},
      {"out of the type", false, "300", 3036},
      {"inner blank", false, "1 2", 6002},
      {"repeated alias", true, "a0 = 5", 3035},
      {"three parts", true, "b = 1 = 2", 3037},
      {"alias breaking the naming rule", true, "x-y = 1", 3042},
  };
  for (const Fault& f : faults) {
    // Ten items stand for a short enumeration and 200 for a long one. If the limit between the two
    // ways of storing moves, these counts must still lie on either side of it.
    for (const size_t count : {size_t{10}, size_t{200}}) {
      // Puts the fault first, in the middle and last: at 0, 100 and 199 for 200 items.
      for (const size_t at : {size_t{0}, count / 2, count - 1}) {
        std::string text = "{";
        for (size_t i = 0; i < count; ++i) {
          if (i > 0) text += ", ";
          if (i == at) {
            text += f.item;
          } else if (f.aliased) {
            // Values wrap at 100 to stay within Int8, while aliases use the full index to stay
            // unique: item 150 becomes a150 = 50.
            text += "a" + std::to_string(i) + " = " + std::to_string(i % 100);
          } else {
            text += std::to_string(i % 100);
          }
        }
        text += "}";
        // A repeated alias needs its first use before it.
        const size_t kept = f.code == 3035 && at == 0 ? count : at;
        CapturingLogger log;
        CValueDesObject des(kRow, kPos, &log.logger);
        const bool accepted = des.Analyze(DataType::Int8, text);
        SCOPED_TRACE(std::string(f.label) + ", " + std::to_string(count) + " items, fault at " +
                     std::to_string(at));
        // Equality can only mean the accepted case, because a fault position is at most count - 1.
        if (kept == count) {
          EXPECT_TRUE(accepted);  // "a0" is then the first use
          EXPECT_TRUE(log.records.empty());
          continue;
        }
        EXPECT_FALSE(accepted);
        ASSERT_EQ(log.records.size(), 1u);
        EXPECT_EQ(log.records[0].code, f.code);
        // Asserted because the loop below indexes the items. Everything kept lies before the
        // fault, so item i still carries the number and alias built from i.
        ASSERT_EQ(des.GetData().size(), kept);
        for (size_t i = 0; i < kept; ++i) {
          EXPECT_EQ(des.GetData()[i].value, std::to_string(i % 100));
          EXPECT_EQ(des.GetData()[i].alias, f.aliased ? "a" + std::to_string(i) : "");
        }
        EXPECT_TRUE(des.GetSrcName().empty());
      }
    }
  }
}

}  // namespace
