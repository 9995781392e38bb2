// `langtool check` on small rule files, each showing one fault: the code must be
// reported on the row that holds the fault, and the exit status must follow it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_tool.h"

namespace {

using langtool_test::Lines;
using langtool_test::RunTool;

// Declarations that the statement cases refer to. Rows: [variables] 1, x 2 .. big 9,
// [constants] 10, K 11, [functions] 12, add 13, pct 14, [statements] 15; the first
// statement of a case stands on row 16.
const std::string kDeclarations =
    "[variables]\n"
    "x\tv_x\tint32\t[0, 100]\n"
    "y\tv_y\tint8\t{0, 1}\n"
    "m\tv_m\tint8\t{low = 1, high = 2}\n"
    "f\tv_f\tfloat\t\n"
    "d\tv_d\tdouble\t\n"
    "b\tv_b\tbool\t\n"
    "s\tv_s\tstring\t\n"
    "big\tv_big\tint64\t\n"
    "[constants]\n"
    "K\tint32\t5\n"
    "[functions]\n"
    "add\tf_add\tint32,int32\tint32\t\n"
    "pct\tf_pct\tint32\tint32\t[0, 100]\n"
    "[statements]\n";

// Puts the text after the declarations, so its first line is row 16, its second row 17 and so on.
// The added line break ends the last statement; text that already ends in one leaves a blank last
// row. A row added to kDeclarations moves these numbers, and with them the rows that the cases
// expect.
std::string Statement(const std::string& statement) { return kDeclarations + statement + "\n"; }

// A file with one variable row and one statement, for the table cases: the row under
// test is row 2.
std::string VariableRow(const std::string& row) {
  // Row 1 is the header, row 2 the row under test, row 3 `ok`, row 4 the statement header and row
  // 5 the statement, so text appended to the result begins on row 6. Because `ok` is declared
  // after the row under test, a clash with it shows on row 3: the repeated name `ok` and the
  // repeated identifier `v_ok` are expected there. The statement assigns `ok`, which keeps that
  // variable from being called unused.
  return "[variables]\n" + row + "\nok\tv_ok\tint8\t\n[statements]\nok = 1 !\n";
}
// The variable table takes rows 1 and 2, so the row under test is row 4 and text appended to the
// result begins on row 7. Here `ok` stands before the row under test, so a constant of the same
// name is the repeated one and is expected on row 4.
std::string ConstantRow(const std::string& row) {
  return "[variables]\nok\tv_ok\tint8\t\n[constants]\n" + row + "\n[statements]\nok = 1 !\n";
}
// Laid out like ConstantRow, with the row under test on row 4. A case may pass two function rows
// joined by a line break; the second is then row 5, where a repeated identifier or signature is
// expected, and what follows moves down by one.
std::string FunctionRow(const std::string& row) {
  return "[variables]\nok\tv_ok\tint8\t\n[functions]\n" + row + "\n[statements]\nok = 1 !\n";
}

// One rule file and one code that it must bring out. The file may yield other diagnostics as well,
// such as 7006 for declarations it leaves unused, so the tests search for this code instead of
// comparing the whole output.
struct CodeCase {
  const char* what;
  std::string file;
  // Also decides the expected exit status through IsWarning, so a case that expects a warning must
  // hold no error: one would turn the status to 1.
  int code;
  // Counted from 1. A missing table is expected on row 1, an empty statement table on the row of
  // its header, and an unused declaration on the row that declares it.
  int row;
};

// langtool's own codes and 4502 are warnings, which leave the status 0.
bool IsWarning(int code) { return code == 4502 || code >= 7000; }

// Builds the table at the first call and hands out the same one afterwards, so the text and JSON
// tests cover the same files and a case added here runs in both.
const std::vector<CodeCase>& Cases() {
  // For the comparison warnings the expected code follows from the declarations: x lies in [0,
  // 100], so `x <= 100` and `200 > x` hold for each allowed value and `x > 100` for none; y is 0
  // or 1, so `y > 1` is false; m is 1 or 2 and low is 1, so `m >= low` holds. Changing a value
  // description in kDeclarations can therefore change which code these cases must expect.
  static const std::vector<CodeCase> cases = {
      // The file and its tables.
      {"empty file", "", 3501, 1},
      {"only comments and blank lines", "# nothing\n\n   \n", 3501, 1},
      {"line before any section", "stray\n[variables]\n[statements]\n", 3500, 1},
      {"unknown section", VariableRow("a\tv_a\tint8\t") + "[extras]\n", 3500, 6},
      {"bytes that are not UTF-8", "[variables]\n\xff\xfe\tv\tint8\t\n[statements]\n", 3500, 2},
      {"no variable table", "[statements]\nx = 1 !\n", 3090, 1},
      {"no statement table", "[variables]\nx\tv_x\tint8\t\n", 3301, 1},
      {"variable table twice", VariableRow("a\tv_a\tint8\t") + "[variables]\n", 3092, 6},
      {"function table twice", FunctionRow("g\tf_g\t\tint8\t") + "[functions]\n", 3192, 7},
      {"constant table twice", ConstantRow("C\tint8\t1") + "[constants]\n", 3292, 7},
      {"statement table twice", VariableRow("a\tv_a\tint8\t") + "[statements]\n", 3302, 6},
      {"variable row with two cells", VariableRow("a\tv_a"), 3091, 2},
      {"function row with three cells", FunctionRow("g\tf_g\tint8"), 3191, 4},
      {"constant row with four cells", ConstantRow("C\tint8\t1\t2"), 3291, 4},
      {"empty statement table", "[variables]\nx\tv_x\tint8\t\n[statements]\n", 3300, 3},
      // Variables and their value descriptions.
      {"empty variable name", VariableRow("\tv_a\tint8\t"), 3000, 2},
      {"variable name breaking the rule", VariableRow("1abc\tv_a\tint8\t"), 3001, 2},
      {"variable name with a lone bar", VariableRow("a|b\tv_a\tint8\t"), 3001, 2},
      {"variable name twice", VariableRow("ok\tv_a\tint8\t"), 3002, 3},
      {"empty variable identifier", VariableRow("a\t\tint8\t"), 3010, 2},
      {"variable identifier twice", VariableRow("a\tv_ok\tint8\t"), 3011, 3},
      {"empty variable type", VariableRow("a\tv_a\t\t"), 3020, 2},
      {"void variable type", VariableRow("a\tv_a\tvoid\t"), 3021, 2},
      {"unknown variable type", VariableRow("a\tv_a\tinteger\t"), 3021, 2},
      {"alias twice", VariableRow("a\tv_a\tint8\t{p = 1, p = 2}"), 3035, 2},
      {"description outside the type", VariableRow("a\tv_a\tint8\t[0, 300]"), 3036, 2},
      {"description of no form", VariableRow("a\tv_a\tint8\t0..100"), 3037, 2},
      {"alias breaking the rule", VariableRow("a\tv_a\tint8\t{1a = 1}"), 3042, 2},
      {"description of a bool", VariableRow("a\tv_a\tbool\t{1}"), 3043, 2},
      {"range the wrong way round", VariableRow("a\tv_a\tint32\t[5, 1]"), 3044, 2},
      {"blank inside an item", VariableRow("a\tv_a\tint8\t{1 2}"), 6002, 2},
      {"bound read modulo 2^64", VariableRow("a\tv_a\tint64\t[0, 18446744073709551615]"), 6001, 2},
      // The library range-checks an enumeration's items as written: one past 64 bits is
      // outside the type, and an int64 one below -2^31 is kept.
      {"enumeration item past 64 bits", VariableRow("a\tv_a\tint64\t{18446744073709551615}"), 3036,
       2},
      {"negative int64 bound below -2^31", VariableRow("a\tv_a\tint64\t[-3000000000, 0]"), 6001, 2},
      {"bounds reversed, equal in single precision",
       VariableRow("a\tv_a\tint32\t[16777217, 16777216]"), 7011, 2},
      {"open range without a whole number", VariableRow("a\tv_a\tint32\t(1, 2)"), 7010, 2},
      {"half-open range of one point", VariableRow("a\tv_a\tfloat\t[1.5, 1.5)"), 7010, 2},
      {"enumeration value twice", VariableRow("a\tv_a\tint8\t{1, 2, 1}"), 7012, 2},
      {"two aliases of one value", VariableRow("a\tv_a\tint8\t{p = 1, q = 1}"), 7012, 2},
      {"alias equal to a variable name", VariableRow("a\tv_a\tint8\t{ok = 1}"), 3045, 2},
      {"alias equal to a constant of a later table",
       VariableRow("a\tv_a\tint8\t{C = 1}") + "[constants]\nC\tint8\t1\n", 3045, 2},
      // Constants.
      {"empty constant name", ConstantRow("\tint8\t1"), 3200, 4},
      {"constant name breaking the rule", ConstantRow("2x\tint8\t1"), 3201, 4},
      {"constant name equal to a variable", ConstantRow("ok\tint8\t1"), 3202, 4},
      {"empty constant value", ConstantRow("C\tint8\t"), 3210, 4},
      {"constant value outside the type", ConstantRow("C\tint8\t300"), 3211, 4},
      {"hexadecimal constant outside the type", ConstantRow("C\tint8\t0x100"), 3211, 4},
      {"constant read modulo 2^64", ConstantRow("C\tint64\t9223372036854775808"), 6001, 4},
      {"negative int64 constant below -2^31", ConstantRow("C\tint64\t-3000000000"), 6001, 4},
      {"empty constant type", ConstantRow("C\t\t1"), 3220, 4},
      {"unknown constant type", ConstantRow("C\tword\t1"), 3221, 4},
      // Functions.
      {"empty function name", FunctionRow("\tf_g\tint8\tint8\t"), 3100, 4},
      {"function name breaking the rule", FunctionRow("g-h\tf_g\tint8\tint8\t"), 3101, 4},
      {"empty function identifier", FunctionRow("g\t\tint8\tint8\t"), 3110, 4},
      {"function identifier twice", FunctionRow("g\tf_g\tint8\tint8\t\nh\tf_g\tint8\tint8\t"), 3111,
       5},
      {"unknown parameter type", FunctionRow("g\tf_g\tint8,text\tint8\t"), 3120, 4},
      {"function declared twice",
       FunctionRow("g\tf_g\tint8, int16\tint8\t\ng\tf_h\tint8,int16\tbool\t"), 3121, 5},
      {"empty result type", FunctionRow("g\tf_g\tint8\t\t"), 3130, 4},
      {"unknown result type", FunctionRow("g\tf_g\tint8\tnumber\t"), 3131, 4},
      {"too few parameter descriptions", FunctionRow("g\tf_g\tint8,int8\tint8\t{1, 2}"), 3038, 4},
      {"fault in a parameter description", FunctionRow("g\tf_g\tint8\tint8\t[9, 1]"), 3044, 4},
      {"parameter bound read modulo 2^64",
       FunctionRow("g\tf_g\tint8,int64\tint8\t{1};[0, 9223372036854775808]"), 6001, 4},
      {"parameter range without a whole number", FunctionRow("g\tf_g\tint8\tint8\t(3, 4)"), 7010,
       4},
      // Lexing and parsing.
      {"unmatched double quote", Statement("s = \"open !"), 3700, 16},
      {"lone ampersand", Statement("b = b & b !"), 6003, 16},
      {"control byte", Statement("x = 1 \x01 !"), 6003, 16},
      {"word that is no name and no literal", Statement("x = 3km !"), 6003, 16},
      {"integer beyond 64 bits", Statement("big = 99999999999999999999 !"), 6001, 16},
      {"decimal read modulo 2^64", Statement("big = 9223372036854775808 !"), 6001, 16},
      {"all 64 bits in decimal", Statement("big = 18446744073709551615 !"), 6001, 16},
      {"hexadecimal beyond 64 bits", Statement("big = 0x1FFFFFFFFFFFFFFFF !"), 6001, 16},
      {"hexadecimal with the top bit set", Statement("big = 0x8000000000000000 !"), 6001, 16},
      {"hexadecimal read as -1", Statement("big = 0xFFFFFFFFFFFFFFFF !"), 6001, 16},
      {"negative literal below -2^31", Statement("big = -2147483649 !"), 6001, 16},
      {"no terminator", Statement("x = 1"), 3800, 16},
      {"unclosed parenthesis", Statement("x = (1 + 2 !"), 3801, 16},
      {"two operands in a row", Statement("x = 1 2 !"), 3801, 16},
      {"text after the terminator", Statement("x = 1 ! y = 0"), 3801, 16},
      {"comma outside a call", Statement("x = 1 , 2 !"), 3801, 16},
      {"literal left of =", Statement("1 = x !"), 3802, 16},
      {"expression left of =", Statement("x + 1 = x !"), 3802, 16},
      {"parenthesised name left of =", Statement("(x) = 1 !"), 3802, 16},
      {"colon without a condition", Statement("x = 1 : y = 0 !"), 3801, 16},
      {"second colon of one condition", Statement("b ? x = 1 : x = 2 : x = 3 !"), 3801, 16},
      // Checking.
      {"undeclared name", Statement("x = nothing !"), 4100, 16},
      {"undeclared function", Statement("x = twice(1) !"), 4100, 16},
      {"call no function accepts", Statement("x = add(1) !"), 4000, 16},
      {"call with a string argument", Statement("x = add(s, 1) !"), 4000, 16},
      {"division by 0", Statement("x = x / 0 !"), 4200, 16},
      {"number plus string", Statement("x = x + s !"), 4201, 16},
      {"number compared with string", Statement("b = x == s !"), 4300, 16},
      {"number in a logical and", Statement("b = x && b !"), 4400, 16},
      {"assignment to a constant", Statement("K = 1 !"), 4500, 16},
      {"assignment to an alias", Statement("low = 1 !"), 4500, 16},
      {"int32 into int8", Statement("y = x !"), 4501, 16},
      {"string into int32", Statement("x = \"a\" !"), 4501, 16},
      {"int32 into float", Statement("f = x !"), 4502, 16},
      {"int64 into double", Statement("d = big !"), 4502, 16},
      {"literal outside a range", Statement("x = 101 !"), 3040, 16},
      {"literal outside an enumeration", Statement("m = 5 !"), 3040, 16},
      {"equality outside a range", Statement("b = x == 200 !"), 3040, 16},
      {"argument outside a parameter range", Statement("x = pct(101) !"), 3040, 16},
      // langtool's own warnings.
      {"assignment as a condition", Statement("x = 1 ? y = 0 !"), 7001, 16},
      {"number as a condition", Statement("x ? y = 0 !"), 7002, 16},
      {"string as a condition", Statement("s ? y = 0 !"), 7002, 16},
      {"arithmetic without effect", Statement("x + 1 !"), 7003, 16},
      {"comparison without effect", Statement("x == 1 @ y = 0 @ x < 5 !"), 7003, 16},
      {"comparison true over a closed range", Statement("b = x <= 100 !"), 7004, 16},
      {"literal on the left", Statement("b = 200 > x !"), 7004, 16},
      {"alias over its enumeration", Statement("b = m >= low !"), 7004, 16},
      {"comparison false over a range", Statement("b = x > 100 !"), 7005, 16},
      {"comparison false over an enumeration", Statement("b = y > 1 !"), 7005, 16},
      {"fraction held as a float for a double", Statement("d = 0.1 !"), 7013, 16},
      {"double constant held as a float", ConstantRow("C\tdouble\t0.3"), 7013, 4},
      {"unused variable", Statement("x = 1 !"), 7006, 3},
      {"unused constant", Statement("x = 1 !"), 7006, 11},
      {"unused function", Statement("x = add(1, 2) !"), 7006, 14},
  };
  return cases;
}

// Whether the text output holds the code on the row: "<stdin>:ROW:POS: LEVEL: CODE ...".
bool Reports(const std::string& out, int code, int row) {
  // The colon after the row keeps row 1 from matching a diagnostic on row 16.
  const std::string prefix = "<stdin>:" + std::to_string(row) + ":";
  // The colon and the blanks enclose the code as it is printed after the level. A number among the
  // keywords, as in `value: 101, variable: x`, is followed by a comma or parenthesis and so does
  // not pass for a code.
  const std::string middle = ": " + std::to_string(code) + " ";
  // Row and code must stand on one line: the right code on another row does not count.
  for (const std::string& line : Lines(out))
    if (line.rfind(prefix, 0) == 0 && line.find(middle) != std::string::npos) return true;
  return false;
}

TEST(LangtoolCheckCodes, EachCodeIsReportedOnTheFaultyRow) {
  for (const CodeCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    // Run without --no-unused, since some cases expect 7006. In the others the extra 7006 lines do
    // no harm: Reports passes over them, and as warnings they leave the status alone.
    const auto outcome = RunTool({"check", "-"}, c.file);
    EXPECT_TRUE(Reports(outcome.out, c.code, c.row)) << outcome.out << outcome.err;
    // Warnings alone leave the status 0.
    EXPECT_EQ(outcome.status, IsWarning(c.code) ? 0 : 1) << outcome.out;
  }
}

// The same cases in JSON: every line an object with the fields an editor needs, and the
// code found among them.
TEST(LangtoolCheckCodes, JsonCarriesTheSameCodes) {
  for (const CodeCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    const auto outcome = RunTool({"check", "--format", "json", "-"}, c.file);
    // Kept across the whole loop instead of leaving at the first match, so that the form of the
    // remaining lines is checked too.
    bool found = false;
    for (const std::string& line : Lines(outcome.out)) {
      EXPECT_EQ(line.rfind("{\"file\":\"<stdin>\",\"row\":", 0), 0u) << line;
      EXPECT_EQ(line.back(), '}') << line;
      // The quotes and the colon belong to the searched text, so a field name that occurs as a
      // plain word inside a message does not satisfy the check.
      for (const char* field :
           {"\"pos\":", "\"level\":", "\"module\":", "\"code\":", "\"message\":", "\"keywords\":{"})
        EXPECT_NE(line.find(field), std::string::npos) << field << " in " << line;
      // Row and code must be in the same object. The trailing comma ends the number, so a search
      // for row 1 does not match row 16; this relies on neither field being the last of its
      // object.
      found = found || (line.find("\"row\":" + std::to_string(c.row) + ",") != std::string::npos &&
                        line.find("\"code\":" + std::to_string(c.code) + ",") != std::string::npos);
    }
    EXPECT_TRUE(found) << outcome.out;
  }
}

// The output can be empty only if each declaration of kDeclarations is used, because unused ones
// are reported in this run. Between them the statements use x, y, m, f, d, b, s, big, K, add and
// pct; a declaration added to the shared block needs a statement here as well.
TEST(LangtoolCheckCodes, CleanStatementsReportNothing) {
  // Several values sit on the edge of what is allowed: 100, for x and for the parameter of pct, is
  // the closed end of [0, 100], 9223372036854775807 is the largest int64, and -2147483648 is the
  // lowest negative literal that is taken. The `!` and `;` inside the string must not end or split
  // the statement.
  const std::string clean =
      "x = 5 !\n"
      "x = add(x, K) !\n"
      "m = high !\n"
      "b = m == low !\n"
      "x > 10 && (y == 1 || b) ? x = 1 ; y = 0 : x = 100 !\n"
      "d = f * 2.5 / x !\n"
      "s = \"text with ! and ; inside\" !\n"
      "x = -5 + +3 - x !\n"
      "f = 1.5 @ x = pct(100) !\n"
      // The 64-bit limits as the library reads them, and a comparison that can go both ways.
      "big = 9223372036854775807 + 0x7FFFFFFFFFFFFFFF + -2147483648 !\n"
      "x < 100 ? x = x + 1 : x = 0 !\n";
  const auto outcome = RunTool({"check", "-"}, Statement(clean));
  EXPECT_EQ(outcome.status, 0) << outcome.out;
  // Checked besides the status, because a file with warnings also ends with status 0.
  EXPECT_EQ(outcome.out, "");
}

// One faulty statement must not hide the others. Row 16 uses an undeclared name, row 17 puts an
// int32 into an int8, row 18 lacks its terminator and row 19 assigns to a constant. The end of the
// row bounds a statement even without its `!`, so the fault of `K = 2` is still found on its own
// row.
TEST(LangtoolCheckCodes, AllFaultsOfAFileAreReported) {
  const auto outcome = RunTool({"check", "-"}, Statement("x = nothing !\ny = x !\nx = 1\nK = 2 !"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(Reports(outcome.out, 4100, 16));
  EXPECT_TRUE(Reports(outcome.out, 4501, 17));
  EXPECT_TRUE(Reports(outcome.out, 3800, 18));
  EXPECT_TRUE(Reports(outcome.out, 4500, 19));
  // The statements leave m, f, big and other declarations unused and --no-unused is not given, yet
  // no 7006 line is added: row 18 cannot be parsed, and then nothing is called unused. If row 18
  // were made parsable, this count would no longer hold.
  EXPECT_EQ(Lines(outcome.out).size(), 4u) << outcome.out;
}

// The exact printed forms of one diagnostic.
TEST(LangtoolCheckCodes, PrintedForms) {
  // Columns count from 1: in `x = y + s !` the operator `+` is the seventh character, and that is
  // the place reported, not the start of the expression.
  const std::string file = Statement("x = y + s !");
  // The whole output is compared, so the warnings about declarations this statement leaves unused
  // are switched off. The keywords stand in alphabetical order: left, operator, right.
  EXPECT_EQ(RunTool({"check", "--no-unused", "-"}, file).out,
            "<stdin>:16:7: error: 4201 算术运算符左右的数据无法进行运算 "
            "(left: int8, operator: +, right: string)\n");
  EXPECT_EQ(RunTool({"check", "--format", "json", "--no-unused", "-"}, file).out,
            "{\"file\":\"<stdin>\",\"row\":16,\"pos\":7,\"level\":\"error\","
            "\"module\":\"SemanticAnalyzer\",\"code\":4201,"
            "\"message\":\"算术运算符左右的数据无法进行运算\","
            "\"keywords\":{\"left\":\"int8\",\"operator\":\"+\",\"right\":\"string\"},"
            "\"library\":{\"left\":\"int8\",\"operator\":\"+\",\"right\":\"string\"}}\n");
  // A warning has the same form with another level word. The place is the `=` in column 3.
  EXPECT_EQ(RunTool({"check", "--no-unused", "-"}, Statement("f = x !")).out,
            "<stdin>:16:3: warning: 4502 赋值运算数据丢失 "
            "(left: float, right: int32, variable: f)\n");
}

// A literal the library reads as another value, or refuses by its sign rule, is named
// with the rule and with what it becomes or how to write it instead.
TEST(LangtoolCheckCodes, NumbersNameTheLibrarysRule) {
  // 18446744073709551615 is 2^64 - 1, so reading it modulo 2^64 into a signed number gives the -1
  // named in the message.
  EXPECT_EQ(RunTool({"check", "--no-unused", "-"}, Statement("big = 18446744073709551615 !")).out,
            "<stdin>:16:7: error: 6001 数据超范围 (becomes: -1, rule: a decimal number above "
            "9223372036854775807 is read modulo 2^64, token: 18446744073709551615)\n");
  // The literal is one below -2^31. Its token includes the sign and so starts in column 7. The
  // form offered under `write` is a subtraction, whose operand 2147483649 is an ordinary positive
  // number.
  EXPECT_EQ(RunTool({"check", "--no-unused", "-"}, Statement("big = -2147483649 !")).out,
            "<stdin>:16:7: error: 6001 数据超范围 (rule: 64-bit numbers are read without a sign, "
            "so a negative number below -2147483648 is refused, token: -2147483649, "
            "write: (0 - 2147483649))\n");
  // What the keyword says to write is accepted.
  EXPECT_EQ(RunTool({"check", "--no-unused", "-"}, Statement("big = (0 - 2147483649) !")).out, "");
  // A hexadecimal constant is read as in a statement: 0x10 is an int8, so fits an int16
  // and a float.
  const auto hex =
      RunTool({"check", "--no-unused", "-"},
              ConstantRow("C\tint16\t0x10\nD\tfloat\t0x7F\nE\tint64\t0x7FFFFFFFFFFFFFFF"));
  EXPECT_EQ(hex.status, 0);
  // The statement uses none of the three constants, so this output is empty only with --no-unused.
  // It also shows that no other warning was given, which the status 0 would not tell.
  EXPECT_EQ(hex.out, "");
}

// Over an integer range only whole numbers count; over a float range every number does.
TEST(LangtoolCheckCodes, ComparisonsOverARange) {
  // p and r have the same range and differ in type; both exclude 100. The statement of a case
  // stands on row 6.
  const std::string head =
      "[variables]\np\tv_p\tint32\t[0, 100)\nr\tv_r\tfloat\t[0, 100)\nb\tv_b\tbool\t\n"
      "[statements]\n";
  struct Case {
    const char* statement;
    const char* expected;  // the output; the keywords read `variable operator value`
  };
  // The largest whole number in [0, 100) is 99, so `p <= 99` holds for each p, while r may be
  // 99.5, which leaves `r <= 99` open. `0 > p` is reported as `p < 0`: the comparison is turned to
  // put the variable on the left, so the expected operator is `<`, but the place stays that of the
  // written operator, column 7. For `p == 100` the place is the value, column 10.
  const std::vector<Case> cases = {
      {"b = p <= 99 !",
       "<stdin>:6:7: warning: 7004 comparison is always true (operator: <=, value: 99, "
       "variable: p)\n"},
      {"b = r <= 99 !", ""},
      {"b = r < 100 !",
       "<stdin>:6:7: warning: 7004 comparison is always true (operator: <, value: 100, "
       "variable: r)\n"},
      {"b = 0 > p !",
       "<stdin>:6:7: warning: 7005 comparison is always false (operator: <, value: 0, "
       "variable: p)\n"},
      {"b = p >= 1 !", ""},
      // Equality keeps the description check of the library's kind.
      {"b = p == 100 !",
       "<stdin>:6:10: error: 3040 不在值描述的数据范围内 (value: 100, variable: p)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // Each statement reads p or r but not both, so without --no-unused the other one would add a
    // line. An empty expected text means that the comparison can go both ways and must bring no
    // warning.
    EXPECT_EQ(RunTool({"check", "--no-unused", "-"}, head + c.statement + "\n").out, c.expected);
  }
}

TEST(LangtoolCheckCodes, UndeclaredNamesSuggestTheClosestDeclaredOne) {
  // speed and speeds differ by one letter, so the nearer one has to win: `sped` is one edit from
  // speed and two from speeds, while `sepeds` becomes speeds by one swap.
  const std::string head =
      "[variables]\nspeed\tv_s\tint32\t\nspeeds\tv_t\tint32\t\n速度计\tv_v\tint32\t\n"
      "mode\tv_m\tint8\t{idle = 0, drive = 1}\n关\tv_g\tint8\t\nx\tv_x\tint8\t\n"
      "ab\tv_ab\tint8\t\n[functions]\nclamp\tf_c\tint32\tint32\t\ng\tf_g\tint8\tint8\t\n"
      "[statements]\n";
  struct Case {
    const char* statement;
    const char* suggestion;  // null: none
  };
  // The form of use decides which names are searched: `clap(1)` is a call and finds the function
  // clamp, whereas a plain `clamp` gets no suggestion although a function has exactly that name.
  const std::vector<Case> cases = {
      {"speed = sped !", "speed"},     // one letter left out
      {"speed = sepeds !", "speeds"},  // two neighbours swapped
      {"speed = Speed !", "speed"},    // case differs
      {"speed = 速渡计 !", "速度计"},  // one character, three bytes
      // One edit makes any short name of another: only letter case counts there.
      {"speed = X !", "x"},
      {"speed = 🚙 !", nullptr},
      {"speed = y !", nullptr},
      {"speed = aB !", "ab"},
      {"speed = ac !", nullptr},
      {"speed = G(1) !", "g"},
      {"speed = h(1) !", nullptr},
      {"mode = drve !", "drive"},       // an alias
      {"speed = clap(1) !", "clamp"},   // a function
      {"speed = clamp !", nullptr},     // a function is no name: the table has none near
      {"speed = velocity !", nullptr},  // nothing near
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    const auto outcome = RunTool({"check", "--no-unused", "-"}, head + c.statement + "\n");
    // A second line would mean that the unknown name had brought on a further fault in the same
    // statement.
    ASSERT_EQ(Lines(outcome.out).size(), 1u) << outcome.out;
    EXPECT_NE(outcome.out.find(": error: 4100 "), std::string::npos) << outcome.out;
    // In the search for a suggestion, the comma after the name keeps an offer of speeds from
    // passing for speed.
    if (c.suggestion == nullptr)
      EXPECT_EQ(outcome.out.find("did you mean"), std::string::npos) << outcome.out;
    else
      EXPECT_NE(outcome.out.find(std::string("did you mean: ") + c.suggestion + ","),
                std::string::npos)
          << outcome.out;
  }
}

// Shows what counts as a use. Being assigned is enough for a variable: `used` is written, never
// read, and is not reported.
TEST(LangtoolCheckCodes, UnusedDeclarations) {
  // idle is row 3, K row 5, the int8 overload of g row 7 and the string overload row 8. The
  // argument of `g(1)` is a whole number, so the call binds to row 7 and leaves row 8 unused.
  const std::string file =
      "[variables]\nused\tv_u\tint8\t\nidle\tv_i\tint8\t\n[constants]\nK\tint8\t1\n"
      "[functions]\ng\tf_g\tint8\tint8\t\ng\tf_h\tstring\tint8\t\n[statements]\n";
  const auto outcome = RunTool({"check", "-"}, file + "used = g(1) !\n");
  EXPECT_EQ(outcome.status, 0);
  // The overload of g that no call binds to is unused too.
  EXPECT_EQ(outcome.out,
            "<stdin>:3:1: warning: 7006 declared but never used (kind: variable, name: idle)\n"
            "<stdin>:5:1: warning: 7006 declared but never used (kind: constant, name: K)\n"
            "<stdin>:8:1: warning: 7006 declared but never used (kind: function, name: g)\n");
  EXPECT_EQ(RunTool({"check", "--no-unused", "-"}, file + "used = g(1) !\n").out, "");
  // A statement that cannot be parsed hides which names it uses: nothing is called unused.
  const auto broken = RunTool({"check", "-"}, file + "used = g(1) !\nidle = (K !\n");
  // The one line is the parse error; the three 7006 lines of the first run, for idle, K and the
  // string overload of g, are gone.
  EXPECT_EQ(Lines(broken.out).size(), 1u) << broken.out;
  EXPECT_NE(broken.out.find(": error: 3801 "), std::string::npos) << broken.out;
  // A faulty statement that parses still uses its names.
  const auto typed = RunTool({"check", "-"}, file + "used = g(1) !\nidle = K + \"a\" !\n");
  // The statement fails because it adds a string to a number, but idle as its target and K as its
  // operand count as used. The checks look for these two names alone, since the string overload of
  // g is still unused.
  EXPECT_EQ(typed.out.find("name: idle"), std::string::npos) << typed.out;
  EXPECT_EQ(typed.out.find("name: K"), std::string::npos) << typed.out;
}

// Keyword values that hold quotes, backslashes or control bytes stay one valid line.
TEST(LangtoolCheckCodes, KeywordsAreEscaped) {
  // The name consists of `a`, a double quote, a backslash and the byte 2. It breaks the naming
  // rule, and the error repeats it as a keyword.
  const auto outcome =
      RunTool({"check", "--format", "json", "-"}, VariableRow("a\"\\\x02\tv_a\tint8\t"));
  ASSERT_EQ(outcome.status, 1);
  // The control byte is first turned into the four characters `\x02`, and JSON then doubles each
  // backslash. The name's own backslash gives two and that of `\x02` two more, hence four in a
  // row, while the quote gets one in front.
  EXPECT_NE(outcome.out.find("\"name\":\"a\\\"\\\\\\\\x02\""), std::string::npos) << outcome.out;
  EXPECT_EQ(Lines(outcome.out).size(), 1u);
}

}  // namespace
