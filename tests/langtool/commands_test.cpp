// The commands other than check, the command line itself, and the sample rule file.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "CommonMethod.h"
#include "Langtool.h"
#include "frontend/ToolCodes.h"
#include "run_tool.h"

namespace {

using langtool_test::Lines;
using langtool_test::RunTool;
using langtool_test::Slurp;

// The output is four lines, a heading and then one row for each literal, so three literals give 8
// lines and the two read from standard input give 7.
TEST(LangtoolCommands, Literal) {
  const auto outcome = RunTool({"literal", "0xFF", "1.5", "abc"});
  EXPECT_EQ(outcome.status, 0);
  const auto lines = Lines(outcome.out);
  ASSERT_EQ(lines.size(), 8u) << outcome.out;
  // A column is as wide as its heading plus two blanks: 9 characters for `literal`, 12 for
  // `classified` and 11 for `converted`. The value therefore begins at character 33, and the 38
  // characters compared below reach past it.
  EXPECT_EQ(lines[4].rfind("literal  classified  converted  value", 0), 0u) << lines[4];
  // 0xFF classifies as int8 (hexadecimal is not ranged) but converts to the int16 255.
  EXPECT_EQ(lines[5].substr(0, 38), "0xFF     int8        int16      255   ");
  EXPECT_NE(lines[6].find("float"), std::string::npos);
  // A word that is no literal has neither a type nor a value; `unknow` is the spelling that is
  // printed.
  EXPECT_EQ(lines[7].rfind("abc      unknow      unknow     -", 0), 0u) << lines[7];
  // Without arguments, the default list; "-" takes one literal per input line.
  EXPECT_GT(Lines(RunTool({"literal"}).out).size(), 20u);
  EXPECT_EQ(Lines(RunTool({"literal", "-"}, "7\n8\n").out).size(), 7u);
}

// The full output is compared: the parsed items on success, the diagnostic alone on an error, and
// the warnings followed by the items when the status stays 0.
TEST(LangtoolCommands, ValueAndFunctionDescriptions) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
  };
  // 16777217 is 2^24 + 1, which single precision rounds to 16777216; the reversed range then has
  // equal bounds and brings a warning, where [5, 1] is an error. For funcdes, `;` separates one
  // description per parameter: `{1, 2};` has an empty second part, which leaves the second
  // parameter unrestricted, while `{1}` for two parameters is one short.
  const std::vector<Case> cases = {
      {{"valdes", "int32", "[0, 100)"},
       0,
       "kind: 2 (range)\nleft inclusive: yes\nright inclusive: no\nitem 1: 0\nitem 2: 100\n"},
      {{"valdes", "int8", "{low = 1, high = 2}"},
       0,
       "kind: 1 (aliased enumeration)\nleft inclusive: yes\nright inclusive: yes\n"
       "item 1: low = 1\nitem 2: high = 2\n"},
      {{"valdes", "int8", ""}, 0, "kind: 255 (no restriction)\n"},
      {{"valdes", "int32", "[5, 1]"},
       1,
       "valdes:1:1: error: 3044 值描述的起始值不能大于结束值 (description: [5, 1])\n"},
      {{"valdes", "bool", "{1}"},
       1,
       "valdes:1:1: error: 3043 值描述的数据类型,不支持字符串或布尔类型 (description: {1})\n"},
      // The checker's reading of numbers and its warnings hold for the command too.
      {{"valdes", "int64", "[-3000000000, 0]"},
       1,
       "valdes:1:1: error: 6001 数据超范围 (rule: 64-bit numbers are read without a sign, so a "
       "negative number below -2147483648 is refused, token: -3000000000, "
       "write: (0 - 3000000000) in a statement)\n"},
      {{"valdes", "int32", "[16777217, 16777216]"},
       0,
       "valdes:1:1: warning: 7011 range bounds are the wrong way round "
       "(high: 16777216, low: 16777217)\n"
       "kind: 2 (range)\nleft inclusive: yes\nright inclusive: yes\n"
       "item 1: 16777217\nitem 2: 16777216\n"},
      {{"funcdes", "int32,int32", "{1, 2};"},
       0,
       "parameter 1 (int32):\n  kind: 0 (enumeration)\n  left inclusive: yes\n"
       "  right inclusive: yes\n  item 1: 1\n  item 2: 2\n"
       "parameter 2 (int32):\n  kind: 255 (no restriction)\n"},
      {{"funcdes", "", ""}, 0, "no parameter descriptions\n"},
      {{"funcdes", "int8,int64", "{1};[0, 9223372036854775808]"},
       1,
       "funcdes:1:1: error: 6001 数据超范围 (becomes: -9223372036854775808, rule: a decimal "
       "number above 9223372036854775807 is read modulo 2^64, token: 9223372036854775808)\n"},
      {{"funcdes", "int8,int32", "{1, 1};(1, 2)"},
       0,
       "funcdes:1:1: warning: 7012 enumeration lists a value twice (value: 1)\n"
       "funcdes:1:1: warning: 7010 value description admits no value (description: (1, 2))\n"
       "parameter 1 (int8):\n  kind: 0 (enumeration)\n  left inclusive: yes\n"
       "  right inclusive: yes\n  item 1: 1\n  item 2: 1\n"
       "parameter 2 (int32):\n  kind: 2 (range)\n  left inclusive: no\n"
       "  right inclusive: no\n  item 1: 1\n  item 2: 2\n"},
      {{"funcdes", "int8,int8", "{1}"},
       1,
       "funcdes:1:1: error: 3038 参数值描述的个数与函数参数列表个数不一致 (description: {1})\n"},
  };
  for (const Case& c : cases) {
    // Reads three arguments, so each case must supply at least that many, even if the last is
    // empty.
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
    const auto outcome = RunTool(c.args);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.out, c.out);
  }
  EXPECT_EQ(RunTool({"valdes", "int32", "-"}, "{1, 2}\n").status, 0);
  // An unknown type is a usage error.
  EXPECT_EQ(RunTool({"valdes", "integer", "{1}"}).status, 2);
  EXPECT_EQ(RunTool({"funcdes", "int8,void", "{1};{2}"}).status, 2);
}

TEST(LangtoolCommands, Name) {
  // The results follow the order of the arguments, and a refusal does not stop the names after it;
  // one refused name makes the status 1. `a||b` is reported under rule 1, although it also holds
  // the bars that the last refusal mentions.
  const auto outcome = RunTool({"name", "speed", "速度", "a||b", "12", "3km", "TRUE", "a b"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out,
            "speed: ok\n"
            "速度: ok\n"
            "a||b: refused (rule 1: operator character)\n"
            "12: refused (rule 2: number or null-like word)\n"
            "3km: refused (rule 3: digits followed by letters)\n"
            "TRUE: refused (rule 4: boolean word)\n"
            "a b: refused (blank, control character or |)\n");
  EXPECT_EQ(RunTool({"name", "ok"}).status, 0);
  // Standard input gives one name per line. The byte FF cannot occur in UTF-8, so it is shown as
  // the text `\xFF`.
  EXPECT_EQ(RunTool({"name", "-"}, "a\n\xff\n").out, "a: ok\n\\xFF: refused (not UTF-8)\n");
}

TEST(LangtoolCommands, Expr) {
  // No declarations are given, so the names have no types: the command shows how the statement is
  // parsed and does not ask whether a, b, c and x exist.
  const auto outcome = RunTool({"expr", "a && (b || c) ? x = 1 !"});
  EXPECT_EQ(outcome.status, 0);
  const std::string& out = outcome.out;
  EXPECT_NE(out.find("expr:1: statement: a && (b || c) ? x = 1 !\n"), std::string::npos) << out;
  EXPECT_NE(out.find("    树层序0:  ?(Parent:NULL)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  in order: a  &&  b  ||  c  ?  x  =  1\n"), std::string::npos) << out;
  // The in-order line drops the parentheses; the next line keeps those the tree needs.
  EXPECT_NE(out.find("  parenthesised: a && (b || c) ? x = 1\n"), std::string::npos) << out;
  // The span counts from 1 and ends at the `1` in column 21; the blank and the `!` after it are
  // left out.
  EXPECT_NE(out.find("  span: 1..21\n"), std::string::npos) << out;
  // Printed without parentheses, the condition no longer shows its grouping. The distributed form
  // does: `a && (b || c)` becomes `a && b || a && c`, and each side of that `||` is one part.
  EXPECT_NE(out.find("  condition: a  &&  b  ||  c\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  distributed: a  &&  b  ||  a  &&  c\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  part 1: a  &&  b\n  part 2: a  &&  c\n"), std::string::npos) << out;
  // Calls, with and without arguments, render their arguments in parentheses; the span
  // reaches the closing parenthesis of the last call.
  const auto calls = RunTool({"expr", "x = now() + f((a), b * (c)) !"});
  EXPECT_EQ(calls.status, 0);
  EXPECT_NE(calls.out.find("  in order: x  =  now  (  )  +  f  (  a  ,  b  *  c  )\n"),
            std::string::npos)
      << calls.out;
  EXPECT_NE(calls.out.find("  span: 1..27\n"), std::string::npos) << calls.out;
  // The parentheses around a and c are dropped because a single name needs none; those of the
  // calls stay.
  EXPECT_NE(calls.out.find("  parenthesised: x = now() + f(a, b * c)\n"), std::string::npos)
      << calls.out;
  // Here the parentheses must survive: && binds tighter than ||, so `a || b && b` would be a
  // different expression.
  const auto json = RunTool({"check", "--explain", "--format", "json", "-"},
                            "[variables]\na\tv_a\tbool\t\nb\tv_b\tbool\t\n[statements]\n"
                            "a = (a || b) && b !\n");
  EXPECT_NE(json.out.find("\"parenthesised\":\"a = (a || b) && b\""), std::string::npos)
      << json.out;
  struct Fault {
    const char* statement;
    const char* line;
  };
  // The place is the token where the fault shows: the comma that stands where an argument is due
  // (column 7), the opening parenthesis that is not closed (6), the closing one of an empty pair
  // (6) and the second terminator (9).
  for (const Fault& fault :
       {Fault{"x = f(,) !", "expr:1:7: error: 3801 "}, Fault{"x = f(a !", "expr:1:6: error: 3801 "},
        Fault{"x = () !", "expr:1:6: error: 3801 "},
        Fault{"x = 1 ! !", "expr:1:9: error: 3801 "}}) {
    SCOPED_TRACE(fault.statement);
    const auto outcome = RunTool({"expr", fault.statement});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.out.find(fault.line), std::string::npos) << outcome.out;
  }
  const auto bad = RunTool({"expr", "a + !"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("expr:1:5: error: 3801 "), std::string::npos) << bad.out;
}

TEST(LangtoolCommands, Errors) {
  const auto all = RunTool({"errors"});
  EXPECT_EQ(all.status, 0);
  const auto lines = Lines(all.out);
  // Adding or removing a code changes this count, and one listed before 6003 also moves the index
  // 99 used below.
  EXPECT_EQ(lines.size(), 116u);
  EXPECT_EQ(lines.front(), "3000 变量名为空");
  EXPECT_EQ(lines[99], "6003 未识别的token类型");
  EXPECT_EQ(lines.back(), "7091 link leads to no file");
  // The table keeps 3127 after 3136; the listing is in code order all the same, and each
  // line carries the message the library gives its code, then langtool's own codes.
  int32_t previous = 0;
  for (const std::string& line : lines) {
    // The first blank ends the code; the message may hold blanks of its own.
    const size_t space = line.find(' ');
    ASSERT_NE(space, std::string::npos) << line;
    const int32_t code = std::stoi(line.substr(0, space));
    // Strictly less, so a code listed twice fails as well as one out of order.
    EXPECT_LT(previous, code) << line;
    EXPECT_EQ(line.substr(space + 1), code < 7000 ? LanugageV4::CCommonMethod::errorString(code)
                                                  : std::string(langtool::ToolCodeMessage(code)))
        << line;
    previous = code;
  }
  // Codes asked for by number are listed in the order given, not sorted, and an unknown one gets
  // its line without ending the listing. It does make the status 1, while text that is no number
  // is a usage error with status 2.
  EXPECT_EQ(RunTool({"errors", "3700", "3003", "7004"}).out,
            "3700 找不到匹配的双引号\n3003 (no such code)\n7004 comparison is always true\n");
  EXPECT_EQ(RunTool({"errors", "3700", "3003"}).status, 1);
  EXPECT_EQ(RunTool({"errors", "x1"}).status, 2);
}

TEST(LangtoolCommands, Base64AndSha1) {
  std::string bytes;
  // Covers each byte value once, NUL and the line break among them, so the round trip fails if
  // either command treats its data as text.
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  const auto encoded = RunTool({"base64", "encode"}, bytes);
  ASSERT_EQ(encoded.status, 0);
  // The encoded text ends in a line break, which the decoder has to skip for the round trip to
  // work.
  const auto decoded = RunTool({"base64", "decode", "-"}, encoded.out);
  EXPECT_EQ(decoded.status, 0);
  EXPECT_EQ(decoded.out, bytes);
  EXPECT_EQ(RunTool({"base64", "encode"}, "hello").out, "aGVsbG8=\n");
  // `aGk=aGk=` goes on after its padding, `aGVsb` leaves one character of 6 bits, too few for a
  // byte, and `aGVsbG8===` has more padding than a group of four can hold. `aGk` is accepted:
  // padding may be left out, and its 18 bits give two bytes.
  for (const char* text : {"not base64!", "aGk=aGk=", "aGVsb", "aGVsbG8===", "aGk"}) {
    SCOPED_TRACE(text);
    const auto refused = RunTool({"base64", "decode"}, text);
    EXPECT_EQ(refused.status, std::string(text) == "aGk" ? 0 : 1);
  }
  EXPECT_EQ(RunTool({"base64", "decode"}, "aGk").out, "hi");
  EXPECT_EQ(RunTool({"base64", "decode"}, "aGVs\nbG8=\n").out, "hello");
  EXPECT_EQ(RunTool({"base64", "sideways"}).status, 2);
  // The `-` after the digest stands for standard input, in the form that sha1sum prints.
  EXPECT_EQ(RunTool({"sha1"}, "abc").out, "a9993e364706816aba3e25717850c26c9cd0d89d  -\n");
  EXPECT_EQ(RunTool({"sha1"}, "").out, "da39a3ee5e6b4b0d3255bfef95601890afd80709  -\n");
}

TEST(LangtoolCommands, Version) {
  // The command prints two lines and the option one. Both are compared whole, so a change of
  // version has to be made here too.
  const auto outcome = RunTool({"version"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "langtool 1.0\nliblanguage 4.1 (core 4.00.04.26)\n");
  const auto flag = RunTool({"--version"});
  EXPECT_EQ(flag.status, 0);
  EXPECT_EQ(flag.out, "langtool 1.0, liblanguage 4.1\n");
}

TEST(LangtoolCommands, HelpAndUsageErrors) {
  // --help must work without the arguments a command otherwise requires, as valdes and expr do. A
  // new command has to be added to this list to be covered.
  for (const char* command : {"check", "literal", "valdes", "funcdes", "name", "expr", "errors",
                              "explain", "base64", "sha1", "version"}) {
    SCOPED_TRACE(command);
    const auto outcome = RunTool({command, "--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find("Usage:"), std::string::npos) << outcome.out;
  }
  EXPECT_EQ(RunTool({"--help"}).status, 0);
  struct Case {
    std::vector<std::string> args;
  };
  // The cases run from no command at all to a file that cannot be opened. Each must end with
  // status 2 and leave standard output empty, so that a caller reading it does not take an error
  // text for a result.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {},
           {"frobnicate"},
           {"check"},
           {"check", "-", "--format", "xml"},
           {"check", "-", "--bogus"},
           {"valdes", "int8"},
           {"expr"},
           {"check", "-", "-j", "0"},
           {"check", "-", "--color", "sometimes"},
           {"check", "-", "--format", "dot"},
           {"expr", "--format", "json", "x = 1 !"},
           {"sha1", "/nonexistent"},
       }) {
    std::string shown;
    for (const std::string& arg : args) shown += arg + " ";
    SCOPED_TRACE(shown);
    const auto outcome = RunTool(args);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(outcome.err.empty());
  }
}

TEST(LangtoolCommands, SampleRuleFile) {
  const std::string sample = std::string(LANGTOOL_SOURCE_DIR) + "/examples/rules/sample.rules";
  const auto outcome = RunTool({"check", "--explain", sample});
  // The sample holds faulty rows, so 1 is the expected status; the codes listed below must each
  // occur in its report.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.out.find(": statement: speed > LIMIT"), std::string::npos);
  EXPECT_NE(outcome.out.find("  distributed: "), std::string::npos);
  for (const char* code : {" 3001 ", " 3211 ", " 4502 ", " 3040 ", " 4501 ", " 4200 ", " 4100 ",
                           " 4000 ", " 4500 ", " 3801 "})
    EXPECT_NE(outcome.out.find(code), std::string::npos) << code;
  // In JSON each explanation is an object of its own line, before the row's diagnostics.
  const auto json = RunTool({"check", "--format", "json", "--explain", sample});
  EXPECT_EQ(json.status, 1);
  size_t explained = 0;
  for (const std::string& line : Lines(json.out)) {
    EXPECT_EQ(line.front(), '{');
    EXPECT_EQ(line.back(), '}');
    // The comparison adds 1 for a line that holds an explanation and 0 for a line that does not.
    explained += line.find(",\"explain\":{\"statement\":") != std::string::npos;
  }
  EXPECT_EQ(explained, 10u);  // one per statement
  EXPECT_NE(json.out.find("\"parts\":[\"speed  >  LIMIT  &&  door  ==  1\","), std::string::npos);
  // A statement that cannot be parsed still gets its explanation object, marked with `parsed`
  // false, and the next object starts on a new line.
  EXPECT_NE(json.out.find("\"statement\":\"speed = (speed + 1 !\",\"parsed\":false}}\n"
                          "{\"file\":"),
            std::string::npos)
      << json.out;
  // The same file read through standard input gives the same report under another name.
  const auto piped = RunTool({"check", "-"}, Slurp(sample));
  const auto named = RunTool({"check", sample});
  EXPECT_EQ(piped.status, 1);
  // The lines begin with different file names, so their number is compared instead of their text.
  EXPECT_EQ(Lines(piped.out).size(), Lines(named.out).size());
}

}  // namespace

namespace {

// `name` says which rule refuses a name; its matchers must account for every name that
// the library's naming rule refuses, and refuse nothing that rule accepts (apart from
// the blanks, control bytes and bars the checker adds).
TEST(LangtoolNameRules, EveryRefusalNamesItsRule) {
  // These pieces can join into what the rules refuse: null, true and false in mixed case, numbers,
  // digits before letters, and operators. 速 is a single piece, so no name is cut inside a
  // character.
  const std::vector<std::string> pieces = {"n", "u", "l", "0", "7", "-", ".", "t",  "R", "U",
                                           "e", "F", "a", "L", "s", "|", "x", "速", "=", "_"};
  // The fixed seed and the plain remainders below give the same names in each run and with each
  // standard library; the distributions of <random> may differ between libraries.
  std::mt19937 random(11);
  for (int round = 0; round < 20000; ++round) {
    std::string name;
    // Gives 0 to 7 pieces, so the empty name is tried too.
    const int length = static_cast<int>(random() % 8);
    for (int i = 0; i < length; ++i) name += pieces[random() % pieces.size()];
    SCOPED_TRACE(name);
    const std::string fault = langtool::FindNameFault(name);
    // True here means that the library refuses the name, so a rule must be named for it.
    if (LanugageV4::CCommonMethod::isRegex(name)) {
      EXPECT_EQ(fault.rfind("rule ", 0), 0u) << fault;
    } else if (name.find('|') == std::string::npos) {
      // Names with a bar are left out, because the checker may refuse one that the library
      // accepts. Its other additions, blanks and control bytes, do not occur among the pieces.
      EXPECT_EQ(fault, "");
    }
  }
}

}  // namespace
