// The explanations of every code, the library's and langtool's, and their printed forms.
// A test holds each example to really get its code from `langtool check`, and the
// rule-file page's sections to be these entries as AppendExplanationMarkdown writes them.
#include "CodeExplanations.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "frontend/Text.h"
#include "frontend/ToolCodes.h"

namespace langtool {

using LanguageFrontend::Printable;
namespace ToolCode = LanguageFrontend::ToolCode;
using LanguageFrontend::ToolCodeMessage;

namespace {

// Why the codes of the compiler stages have no example: one text each, said once.
constexpr const char* kCompilerStage =
    "It is reported by the compiler stages that build on the library, not by `langtool "
    "check`: no rule file shows it.";
// Shared reason for the table codes about a missing name, type, identifier, value, parameter or
// description column: 3030 to 3032, 3034, 3132 to 3136 and 3230 to 3232. It fills the `noExample`
// place of those entries, and ExplanationHelp prints it as a paragraph of its own straight after
// the meaning. It must therefore stay a whole sentence whose "It" can refer back to the fault. An
// edit here changes the help of every one of those codes at once.
constexpr const char* kNamedColumns =
    "It is reported by a compiler stage that reads its tables from a form with named "
    "columns; a rule file's tables have no column names, so no rule file shows it.";
// Shared reason for 5002 and for 5004 to 5014. Their neighbours differ on purpose: 5003 takes
// kCompilerStage, and 5001 has a sentence of its own because `langtool check` does report it and
// only the size of an example keeps it out.
constexpr const char* kPacking =
    "It is reported by the compiler stage that packs the checked rules into a trigger "
    "file; `langtool check` packs nothing, so no rule file shows it.";

// Each row gives code, summary, meaning, example, noExample and fix, in that order. Exactly one of
// example and noExample is set and the other is nullptr; ExplanationHelp takes a null example as
// the sign to print noExample, so a row with both null would build a string from a null pointer.
// Every example ends in a line break, which the Markdown form needs to put its closing fence on a
// line of its own. Lookup does not depend on the order of rows, but the full listing follows it. A
// new code of langtool's own also needs a row in kToolNames, or its printed name is empty.
constexpr CodeExplanation kEntries[] = {
    // 3000-3099: variables and value descriptions.
    {3000, "empty variable name",
     "A row of `[variables]` has an empty first cell: the variable has no name.",
     "[variables]\n\tv_a\tint8\t\nx\tv_x\tint8\t\n[statements]\nx = 1 !\n", nullptr,
     "Write the variable's name in the row's first cell, or delete the row."},
    {3001, "variable name breaks the naming rule",
     "The variable's name is not one the library lets a rule declare: it holds an operator "
     "character, a blank or a vertical bar, reads as a number or a number followed by "
     "letters, or is a boolean or null-like word.",
     "[variables]\n1abc\tv_a\tint8\t\nx\tv_x\tint8\t\n[statements]\nx = 1 !\n", nullptr,
     "Rename the variable: start it with a letter or `_` and use letters, digits and `_` "
     "(`langtool name TEXT` tells whether a name is accepted)."},
    {3002, "variable name declared twice",
     "Two variables, or a variable and a constant, have the same name; variables and "
     "constants share one name space.",
     "[variables]\na\tv_a\tint8\t\na\tv_b\tint8\t\n[statements]\na = 1 !\n", nullptr,
     "Give one of them another name, or delete the repeated row."},
    {3010, "empty variable identifier",
     "A row of `[variables]` has an empty second cell: the variable has no unique "
     "identifier.",
     "[variables]\na\t\tint8\t\n[statements]\na = 1 !\n", nullptr,
     "Write an identifier no other variable has in the row's second cell."},
    {3011, "variable identifier used twice", "Two variables have the same unique identifier.",
     "[variables]\na\tv_a\tint8\t\nb\tv_a\tint8\t\n[statements]\na = b !\n", nullptr,
     "Give each variable an identifier of its own."},
    {3020, "empty variable type", "A row of `[variables]` has an empty data type cell.",
     "[variables]\na\tv_a\t\t\nx\tv_x\tint8\t\n[statements]\nx = 1 !\n", nullptr,
     "Write one of `bool`, `int8`, `int16`, `int32`, `int64`, `float`, `double` or `string` "
     "in the row's third cell."},
    {3021, "unknown variable type",
     "The variable's data type is not one the library knows, or is `void`, which no variable "
     "can have.",
     "[variables]\na\tv_a\tinteger\t\n[statements]\na = 1 !\n", nullptr,
     "Write the type as the library spells it: `bool`, `int8`, `int16`, `int32`, `int64`, "
     "`float`, `double` or `string`."},
    {3030, "variable table lacks its name column",
     "The variable table has no column of variable names.", nullptr, kNamedColumns,
     "Add the name column to the variable table."},
    {3031, "variable table lacks its type column",
     "The variable table has no column of data types.", nullptr, kNamedColumns,
     "Add the data type column to the variable table."},
    {3032, "variable table lacks its identifier column",
     "The variable table has no column of unique identifiers.", nullptr, kNamedColumns,
     "Add the identifier column to the variable table."},
    {3033, "variable table is empty", "The variable table holds no variable.", nullptr,
     kCompilerStage, "Declare the variables the rules use."},
    {3034, "variable table lacks its value description column",
     "The variable table has no column of value descriptions.", nullptr, kNamedColumns,
     "Add the value description column to the variable table."},
    {3035, "alias declared twice",
     "An aliased enumeration gives one alias twice; the library then drops every alias of "
     "that description.",
     "[variables]\na\tv_a\tint8\t{p = 1, p = 2}\n[statements]\na = 1 !\n", nullptr,
     "Give each value of the enumeration an alias of its own."},
    {3036, "value description outside its type",
     "An item or bound of the value description is not a value of the variable's or "
     "parameter's type (`300` for an `int8`, a decimal for an integer type).",
     "[variables]\na\tv_a\tint8\t[0, 300]\n[statements]\na = 1 !\n", nullptr,
     "Keep the description's values within the type, or declare a wider type."},
    {3037, "value description of no known form",
     "The value description is neither a range (`[0, 100)`), an enumeration (`{0, 1}`) nor "
     "an aliased enumeration (`{off = 0, on = 1}`).",
     "[variables]\na\tv_a\tint8\t0..100\n[statements]\na = 1 !\n", nullptr,
     "Write the description in one of those three forms, or leave the cell empty."},
    {3038, "parameter descriptions do not match the parameters",
     "A function description has another number of parts (separated by `;`) than the "
     "function has parameters.",
     "[variables]\nx\tv_x\tint8\t\n[functions]\ng\tf_g\tint8,int8\tint8\t{1, 2}\n"
     "[statements]\nx = g(1, 2) !\n",
     nullptr, "Give one value description per parameter, separated by `;`, or none at all."},
    {3039, "parameter description excludes overloading",
     "A function with a function description is overloaded; the library allows value "
     "descriptions only on a function that is not.",
     nullptr, kCompilerStage,
     "Drop the function description, or give the overloads names of their own."},
    {3040, "value outside the value description",
     "A literal or alias is assigned to, compared by `==` or `!=` with, or passed for a "
     "variable or parameter whose value description excludes it.",
     "[variables]\nx\tv_x\tint32\t[0, 100]\n[statements]\nx = 101 !\n", nullptr,
     "Use a value the description admits, or widen the description."},
    {3041, "argument mixes an alias and a literal",
     "A call passes an alias of a parameter's aliased enumeration together with a plain "
     "literal in a way the library refuses.",
     nullptr, kCompilerStage,
     "Pass the parameter's values either all as aliases or all as numbers."},
    {3042, "alias breaks the naming rule",
     "An alias of an aliased enumeration is not a name the library lets a rule declare.",
     "[variables]\na\tv_a\tint8\t{1a = 1}\n[statements]\na = 1 !\n", nullptr,
     "Rename the alias as a variable would be named: a letter or `_` first."},
    {3043, "value description on a string or bool",
     "The variable or parameter is a `string` or a `bool`, which take no value description, "
     "or an item is a hexadecimal number, which descriptions do not hold.",
     "[variables]\na\tv_a\tbool\t{1}\n[statements]\na = true !\n", nullptr,
     "Leave the description cell empty for `string` and `bool`; write items in decimal."},
    {3044, "range starts above its end",
     "The lower bound of a range is greater than its upper bound.",
     "[variables]\na\tv_a\tint32\t[5, 1]\n[statements]\na = 1 !\n", nullptr,
     "Write the smaller bound first: `[1, 5]`."},
    {3045, "alias repeats a variable or constant name",
     "An alias of an aliased enumeration is also the name of a variable or constant, "
     "wherever that is declared; a statement could not tell the two apart.",
     "[variables]\na\tv_a\tint8\t{b = 1}\nb\tv_b\tint8\t\n[statements]\nb = a !\n", nullptr,
     "Rename the alias or the variable or constant."},
    {3090, "no variable table", "The file has no `[variables]` section, which must be present.",
     "[functions]\ng\tf_g\t\tvoid\t\n[statements]\ng() !\n", nullptr,
     "Add a `[variables]` section that declares the names the statements use."},
    {3091, "variable row of the wrong form",
     "A row of `[variables]` has fewer than three or more than four cells (cells are "
     "separated by tabs).",
     "[variables]\na\tv_a\nx\tv_x\tint8\t\n[statements]\nx = 1 !\n", nullptr,
     "Write name, identifier, data type and value description, separated by tabs."},
    {3092, "variable table given twice",
     "The file has a second `[variables]` section; its "
     "rows are skipped.",
     "[variables]\na\tv_a\tint8\t\n[statements]\na = 1 !\n[variables]\n", nullptr,
     "Move the rows of the second section into the first and delete its header."},

    // 3100-3199: functions.
    {3100, "empty function name", "A row of `[functions]` has an empty first cell.",
     "[variables]\nx\tv_x\tint8\t\n[functions]\n\tf_g\tint8\tint8\t\n[statements]\nx = 1 !\n",
     nullptr, "Write the function's name in the row's first cell, or delete the row."},
    {3101, "function name breaks the naming rule",
     "The function's name is not one the library lets a rule declare.",
     "[variables]\nx\tv_x\tint8\t\n[functions]\ng-h\tf_g\tint8\tint8\t\n[statements]\n"
     "x = 1 !\n",
     nullptr, "Rename the function: a letter or `_` first, then letters, digits and `_`."},
    {3110, "empty function identifier", "A row of `[functions]` has an empty second cell.",
     "[variables]\nx\tv_x\tint8\t\n[functions]\ng\t\tint8\tint8\t\n[statements]\nx = g(1) !\n",
     nullptr, "Write an identifier no other function has in the row's second cell."},
    {3111, "function identifier used twice", "Two functions have the same unique identifier.",
     "[variables]\nx\tv_x\tint8\t\n[functions]\ng\tf_g\tint8\tint8\t\nh\tf_g\tint8\tint8\t\n"
     "[statements]\nx = g(h(1)) !\n",
     nullptr, "Give each function, and each overload, an identifier of its own."},
    {3120, "unknown parameter type",
     "A parameter type of the function is not a type the library knows.",
     "[variables]\nx\tv_x\tint8\t\n[functions]\ng\tf_g\tint8,text\tint8\t\n[statements]\n"
     "x = 1 !\n",
     nullptr,
     "Write the parameter types as the library spells them, separated by `,`; leave the "
     "cell empty for a function without parameters."},
    {3121, "function declared twice",
     "Two rows declare a function of the same name with the same parameter types; an "
     "overload must differ in its parameter types.",
     "[variables]\nx\tv_x\tint8\t\n[functions]\ng\tf_g\tint8\tint8\t\ng\tf_h\tint8\tbool\t\n"
     "[statements]\nx = g(1) !\n",
     nullptr, "Delete one of the rows, or change its parameter types or its name."},
    {3122, "overloaded function exists",
     "The function is overloaded where a compiler stage needs it to be declared once.", nullptr,
     kCompilerStage, "Give the overloads names of their own."},
    {3127, "special overload unsupported",
     "The function's overloads differ in a way the library does not support.", nullptr,
     kCompilerStage, "Give the overloads names of their own."},
    {3130, "empty function result type", "A row of `[functions]` has an empty result type cell.",
     "[variables]\nx\tv_x\tint8\t\n[functions]\ng\tf_g\tint8\t\t\n[statements]\nx = 1 !\n", nullptr,
     "Write the result type in the row's fourth cell, `void` for none."},
    {3131, "unknown function result type",
     "The function's result type is not a type the library knows.",
     "[variables]\nx\tv_x\tint8\t\n[functions]\ng\tf_g\tint8\tnumber\t\n[statements]\n"
     "x = 1 !\n",
     nullptr, "Write a type the library knows, or `void`."},
    {3132, "function table lacks its name column",
     "The function table has no column of function names.", nullptr, kNamedColumns,
     "Add the name column to the function table."},
    {3133, "function table lacks its parameter column",
     "The function table has no column of parameter types.", nullptr, kNamedColumns,
     "Add the parameter column to the function table."},
    {3134, "function table lacks its result type column",
     "The function table has no column of result types.", nullptr, kNamedColumns,
     "Add the result type column to the function table."},
    {3135, "function table lacks its identifier column",
     "The function table has no column of unique identifiers.", nullptr, kNamedColumns,
     "Add the identifier column to the function table."},
    {3136, "function table lacks its description column",
     "The function table has no column of function descriptions.", nullptr, kNamedColumns,
     "Add the description column to the function table."},
    {3190, "no function table",
     "A compiler stage needs a function table and finds none; in a rule file `[functions]` "
     "is optional.",
     nullptr, kCompilerStage, "Give the compiler stage the function table it asks for."},
    {3191, "function row of the wrong form",
     "A row of `[functions]` has fewer than four or more than five cells.",
     "[variables]\nx\tv_x\tint8\t\n[functions]\ng\tf_g\tint8\n[statements]\nx = 1 !\n", nullptr,
     "Write name, identifier, parameter types, result type and function description, "
     "separated by tabs."},
    {3192, "function table given twice",
     "The file has a second `[functions]` section; its rows are skipped.",
     "[variables]\nx\tv_x\tint8\t\n[functions]\n[functions]\n[statements]\nx = 1 !\n", nullptr,
     "Move the rows of the second section into the first and delete its header."},

    // 3200-3299: constants.
    {3200, "empty constant name", "A row of `[constants]` has an empty first cell.",
     "[variables]\nx\tv_x\tint8\t\n[constants]\n\tint8\t1\n[statements]\nx = 1 !\n", nullptr,
     "Write the constant's name in the row's first cell, or delete the row."},
    {3201, "constant name breaks the naming rule",
     "The constant's name is not one the library lets a rule declare.",
     "[variables]\nx\tv_x\tint8\t\n[constants]\n2x\tint8\t1\n[statements]\nx = 1 !\n", nullptr,
     "Rename the constant: a letter or `_` first, then letters, digits and `_`."},
    {3202, "constant name declared twice",
     "A constant has the name of a variable or of another constant.",
     "[variables]\nx\tv_x\tint8\t\n[constants]\nx\tint8\t1\n[statements]\nx = 1 !\n", nullptr,
     "Give the constant a name of its own."},
    {3210, "empty constant value", "A row of `[constants]` has an empty value cell.",
     "[variables]\nx\tv_x\tint8\t\n[constants]\nC\tint8\t\n[statements]\nx = C !\n", nullptr,
     "Write the constant's value, a literal of its type, in the row's third cell."},
    {3211, "constant value outside its type",
     "The constant's value is not a value of its type (`300` for an `int8`; a hexadecimal "
     "value whose narrowest type does not fit).",
     "[variables]\nx\tv_x\tint16\t\n[constants]\nC\tint8\t300\n[statements]\nx = C !\n", nullptr,
     "Write a value the type holds, or declare a wider type."},
    {3220, "empty constant type", "A row of `[constants]` has an empty data type cell.",
     "[variables]\nx\tv_x\tint8\t\n[constants]\nC\t\t1\n[statements]\nx = C !\n", nullptr,
     "Write the constant's data type in the row's second cell."},
    {3221, "unknown constant type", "The constant's data type is not a type the library knows.",
     "[variables]\nx\tv_x\tint8\t\n[constants]\nC\tword\t1\n[statements]\nx = C !\n", nullptr,
     "Write the type as the library spells it."},
    {3230, "constant table lacks its name column",
     "The constant table has no column of constant names.", nullptr, kNamedColumns,
     "Add the name column to the constant table."},
    {3231, "constant table lacks its type column",
     "The constant table has no column of data types.", nullptr, kNamedColumns,
     "Add the data type column to the constant table."},
    {3232, "constant table lacks its value column", "The constant table has no column of values.",
     nullptr, kNamedColumns, "Add the value column to the constant table."},
    {3290, "no constant table",
     "A compiler stage needs a constant table and finds none; in a rule file `[constants]` "
     "is optional.",
     nullptr, kCompilerStage, "Give the compiler stage the constant table it asks for."},
    {3291, "constant row of the wrong form", "A row of `[constants]` does not have three cells.",
     "[variables]\nx\tv_x\tint8\t\n[constants]\nC\tint8\t1\t2\n[statements]\nx = 1 !\n", nullptr,
     "Write name, data type and value, separated by tabs."},
    {3292, "constant table given twice",
     "The file has a second `[constants]` section; its rows are skipped.",
     "[variables]\nx\tv_x\tint8\t\n[constants]\n[constants]\n[statements]\nx = 1 !\n", nullptr,
     "Move the rows of the second section into the first and delete its header."},

    // 3300-3399: statement tables.
    {3300, "empty statement table", "The `[statements]` section holds no statement.",
     "[variables]\nx\tv_x\tint8\t\n[statements]\n", nullptr,
     "Write the rules, one statement ended by `!` per line, under `[statements]`."},
    {3301, "no statement table", "The file has no `[statements]` section, which must be present.",
     "[variables]\nx\tv_x\tint8\t\n", nullptr, "Add a `[statements]` section with the rules."},
    {3302, "statement table given twice",
     "The file has a second `[statements]` section; its rows are skipped.",
     "[variables]\nx\tv_x\tint8\t\n[statements]\nx = 1 !\n[statements]\n", nullptr,
     "Move the statements of the second section into the first and delete its header."},
    {3303, "statement table of the wrong form",
     "A compiler stage's statement table is not laid out as it expects.", nullptr, kCompilerStage,
     "Give the compiler stage the statement table in its layout."},
    {3304, "statement line undefined",
     "A row of a compiler stage's statement table holds no statement.", nullptr, kCompilerStage,
     "Give every statement of the compiler stage's table its line."},

    // 3400-3499: configuration.
    {3400, "configured value out of range",
     "A value of the compiler's configuration is outside the range it recognises.", nullptr,
     kCompilerStage, "Set the configuration value within its documented range."},
    {3490, "no configuration table", "The compiler finds no configuration table.", nullptr,
     kCompilerStage, "Give the compiler its configuration table."},
    {3491, "configuration table of the wrong form",
     "The compiler's configuration table is not laid out as it expects.", nullptr, kCompilerStage,
     "Write the configuration table in its documented layout."},

    // 3500-3599: input text files.
    {3500, "malformed line",
     "A line stands outside any section, starts an unknown section (whose rows are "
     "skipped), is not UTF-8, or is longer than 1 MiB outside `[statements]`.",
     "stray\n[variables]\nx\tv_x\tint8\t\n[statements]\nx = 1 !\n", nullptr,
     "Put the line under its section header, spell the header as one of `[variables]`, "
     "`[constants]`, `[functions]` and `[statements]`, or make it a comment with `#`."},
    {3501, "empty file", "The file holds nothing but blanks and comments.", "# nothing yet\n",
     nullptr, "Write the `[variables]` and `[statements]` sections."},

    // 3700: quotes.
    {3700, "unmatched double quote", "A string literal is opened by `\"` and never closed.",
     "[variables]\ns\tv_s\tstring\t\n[statements]\ns = \"open !\n", nullptr,
     "Close the string with a `\"` before the statement's `!`."},

    // 3800-3899: syntax.
    {3800, "statement without its `!`", "A statement does not end with `!`.",
     "[variables]\nx\tv_x\tint8\t\n[statements]\nx = 1\n", nullptr,
     "End the statement with ` !` (the editor's quick fix and `--fix` add it)."},
    {3801, "syntax error",
     "The statement does not parse; the keyword `token` names the token near the fault "
     "(an unclosed parenthesis, two operands in a row, text after the `!`, a `,` outside a "
     "call, a `:` that does not follow the true result of a `?`).",
     "[variables]\nx\tv_x\tint8\t\n[statements]\nx = (1 + 2 !\n", nullptr,
     "Mend the statement near the named token: close what is open, add the missing "
     "operator, or move the text after `!` to a line of its own."},
    {3802, "left side of `=` is not a name",
     "What stands left of `=` is not a bare name: a literal, an expression or a name in "
     "parentheses.",
     "[variables]\nx\tv_x\tint8\t\n[statements]\n1 = x !\n", nullptr,
     "Put the variable assigned to, without parentheses, left of `=`; compare with `==`."},

    // 4000-4599: semantic checks.
    {4000, "no function accepts the call",
     "A function of that name is declared, but none of its overloads accepts the arguments "
     "given (their number or types).",
     "[variables]\nx\tv_x\tint32\t\n[functions]\nadd\tf_add\tint32,int32\tint32\t\n"
     "[statements]\nx = add(1) !\n",
     nullptr, "Pass the arguments an overload declares, or declare the overload the call needs."},
    {4005, "function of the same name declared twice",
     "A compiler stage finds two functions of one name where it admits no overloading.", nullptr,
     kCompilerStage, "Give the functions names of their own."},
    {4100, "undeclared name",
     "A statement uses a name or calls a function that no table declares; the keyword "
     "`did you mean` names the closest declared one when one is near.",
     "[variables]\nspeed\tv_s\tint32\t\n[statements]\nspeed = sped !\n", nullptr,
     "Correct the spelling (the suggestion is the editor's quick fix and `--fix`'s), or "
     "declare the name."},
    {4200, "division by zero", "A statement divides by the literal 0.",
     "[variables]\nx\tv_x\tint32\t\n[statements]\nx = x / 0 !\n", nullptr,
     "Divide by another value, or guard the division with a condition on a variable."},
    {4201, "arithmetic on operands that cannot meet",
     "An arithmetic operator has an operand that is not a number (a `string` or a `bool`).",
     "[variables]\nx\tv_x\tint32\t\ns\tv_s\tstring\t\n[statements]\nx = x + s !\n", nullptr,
     "Use numeric operands on both sides of `+`, `-`, `*` and `/`."},
    {4300, "comparison of operands that cannot meet",
     "A relational or equality operator compares values whose types may not be compared "
     "(a number with a string).",
     "[variables]\nx\tv_x\tint32\t\ns\tv_s\tstring\t\nb\tv_b\tbool\t\n[statements]\n"
     "b = x == s !\n",
     nullptr, "Compare values of compatible types."},
    {4400, "logical operator on a value that is not bool",
     "`&&` or `||` has an operand that is not a `bool`.",
     "[variables]\nx\tv_x\tint32\t\nb\tv_b\tbool\t\n[statements]\nb = x && b !\n", nullptr,
     "Make both operands conditions: `x > 0 && b`."},
    {4500, "assignment to a constant or an alias",
     "The name left of `=` is a constant or an alias, which cannot be assigned.",
     "[variables]\nx\tv_x\tint8\t\n[constants]\nK\tint8\t5\n[statements]\nK = x !\n", nullptr,
     "Assign to a variable; declare a variable if the value must change."},
    {4501, "assignment of an incompatible type",
     "The value assigned has a type the variable's type does not admit (`int32` into "
     "`int8`, a string into a number).",
     "[variables]\nx\tv_x\tint32\t\ny\tv_y\tint8\t\n[statements]\ny = x !\n", nullptr,
     "Assign a value of a type the variable admits, or declare the variable wider."},
    {4502, "assignment that may lose precision",
     "A warning: an `int32` is assigned to a `float`, or an `int64` to a `double`, which "
     "cannot hold every such value exactly.",
     "[variables]\nx\tv_x\tint32\t\nf\tv_f\tfloat\t\n[statements]\nf = x !\n", nullptr,
     "Declare the variable `double` (for an `int32`), or accept the rounding."},

    // 5000-5099: limits and packing of the trigger file.
    {5000, "event has too many trigger statements",
     "An event has more trigger statements than the configuration allows.", nullptr, kCompilerStage,
     "Split the event's rules, or raise the configured limit."},
    {5001, "statement longer than the limit",
     "A line of `[statements]` is longer than 1 MiB; it is refused unread.", nullptr,
     "Its smallest example is a line of over a mebibyte, too long to show here.",
     "Split the statement into several shorter ones."},
    {5002, "trigger file larger than the limit",
     "The packed trigger file is larger than the configuration allows.", nullptr, kPacking,
     "Split the rules into several files, or raise the configured limit."},
    {5003, "trigger condition lacks the event's variable",
     "A trigger condition does not use the variable of the event it belongs to.", nullptr,
     kCompilerStage, "Use the event's variable in the condition."},
    {5004, "variable table not packed", "The variable table could not be packed.", nullptr,
     kPacking, "Mend the faults reported before it; then report the failure."},
    {5005, "function table not packed", "The function table could not be packed.", nullptr,
     kPacking, "Mend the faults reported before it; then report the failure."},
    {5006, "event table not packed", "The event table could not be packed.", nullptr, kPacking,
     "Mend the faults reported before it; then report the failure."},
    {5007, "statement association table not packed",
     "The table that links statements to their events could not be packed.", nullptr, kPacking,
     "Mend the faults reported before it; then report the failure."},
    {5008, "logic data table not packed", "The logic data table could not be packed.", nullptr,
     kPacking, "Mend the faults reported before it; then report the failure."},
    {5009, "variable configuration table not packed",
     "The variable configuration table could not be packed.", nullptr, kPacking,
     "Mend the faults reported before it; then report the failure."},
    {5010, "function configuration table not packed",
     "The function configuration table could not be packed.", nullptr, kPacking,
     "Mend the faults reported before it; then report the failure."},
    {5011, "function index table not packed", "The function index table could not be packed.",
     nullptr, kPacking, "Mend the faults reported before it; then report the failure."},
    {5012, "event index table not packed", "The event index table could not be packed.", nullptr,
     kPacking, "Mend the faults reported before it; then report the failure."},
    {5013, "variable value description table not packed",
     "The table of the variables' value descriptions could not be packed.", nullptr, kPacking,
     "Mend the faults reported before it; then report the failure."},
    {5014, "function value description table not packed",
     "The table of the functions' value descriptions could not be packed.", nullptr, kPacking,
     "Mend the faults reported before it; then report the failure."},

    // 6000-6099: general.
    {6000, "other error", "A fault that no other code describes.", nullptr, kCompilerStage,
     "Read the message and its keywords for what went wrong."},
    {6001, "number out of range",
     "A number is one the library would read as another value or cannot hold: a decimal "
     "above 9223372036854775807 (read modulo 2^64), a negative number below -2147483648 "
     "(64-bit numbers are read without a sign), a hexadecimal number with the top bit set "
     "or of more than 64 bits. The keyword `rule` names the library's rule, `becomes` the "
     "value it would read, `write` how to spell the number instead.",
     "[variables]\nbig\tv_big\tint64\t\n[statements]\nbig = -2147483649 !\n", nullptr,
     "Write the number as the keyword `write` says (`(0 - 2147483649)`), or use a value "
     "within the library's reading."},
    {6002, "blank inside a description item",
     "An item or bound of a value description holds a blank (`{1 2}`).",
     "[variables]\na\tv_a\tint8\t{1 2}\n[statements]\na = 1 !\n", nullptr,
     "Separate the items with `,`: `{1, 2}`."},
    {6003, "unrecognised token",
     "A character starts no token (a lone `&` or `|`, a control byte), or a word is neither "
     "a name nor a literal (`3km`).",
     "[variables]\nb\tv_b\tbool\t\n[statements]\nb = b & b !\n", nullptr,
     "Write the operator whole (`&&`, `||`), or separate the number from the word."},

    // 7000-7099: langtool's own.
    {ToolCode::kAssignmentInCondition, "assignment in a trigger condition",
     "A warning: the condition before `?` is an assignment, which sets the variable instead "
     "of testing it; a comparison was most likely meant.",
     "[variables]\nx\tv_x\tint8\t\ny\tv_y\tint8\t\n[statements]\nx = 1 ? y = 0 !\n", nullptr,
     "Compare with `==`, as the keyword `write` says: `x == 1 ? y = 0 !`."},
    {ToolCode::kConditionNotBool, "trigger condition is not bool",
     "A warning: the condition before `?` is a number or a string, not a `bool`.",
     "[variables]\nx\tv_x\tint8\t\ny\tv_y\tint8\t\n[statements]\nx ? y = 0 !\n", nullptr,
     "Write a comparison as the condition: `x != 0 ? y = 0 !`."},
    {ToolCode::kStatementWithoutEffect, "statement has no effect",
     "A warning: an action assigns nothing, calls nothing and decides nothing (`x + 1 !`, "
     "or a comparison as a result of `?`).",
     "[variables]\nx\tv_x\tint8\t\n[statements]\nx + 1 !\n", nullptr,
     "Assign the value (`x = x + 1 !`), or delete the action."},
    {ToolCode::kComparisonAlwaysTrue, "comparison is always true",
     "A warning: every value the variable's description admits satisfies the comparison "
     "with the literal or alias, so it decides nothing.",
     "[variables]\nx\tv_x\tint32\t[0, 100]\nb\tv_b\tbool\t\n[statements]\nb = x <= 100 !\n",
     nullptr, "Compare with a value inside the description, or drop the comparison."},
    {ToolCode::kComparisonAlwaysFalse, "comparison is always false",
     "A warning: no value the variable's description admits satisfies the comparison with "
     "the literal or alias.",
     "[variables]\nx\tv_x\tint32\t[0, 100]\nb\tv_b\tbool\t\n[statements]\nb = x > 100 !\n", nullptr,
     "Compare with a value inside the description, or widen the description."},
    {ToolCode::kDeclarationUnused, "declared but never used",
     "A warning: a variable, constant or function overload that no statement uses.",
     "[variables]\nx\tv_x\tint8\t\nidle\tv_i\tint8\t\n[statements]\nx = 1 !\n", nullptr,
     "Delete the declaration, or use it; `--no-unused` turns the warning off."},
    {ToolCode::kRangeAdmitsNoValue, "value description admits no value",
     "A warning: a range holds no value of its type (`[5, 5)`, or `(1, 2)` for an integer "
     "type), so every value is outside it.",
     "[variables]\na\tv_a\tint32\t(1, 2)\nb\tv_b\tint32\t\n[statements]\nb = a !\n", nullptr,
     "Close a bound or widen the range: `[1, 2]`."},
    {ToolCode::kRangeBoundsReversed, "range bounds are the wrong way round",
     "A warning: the lower bound exceeds the upper one although the library accepted the "
     "range (it orders bounds in single precision); every value is outside it.",
     "[variables]\na\tv_a\tint32\t[16777217, 16777216]\nb\tv_b\tint32\t\n[statements]\nb = a !\n",
     nullptr, "Write the smaller bound first."},
    {ToolCode::kEnumerationItemRepeated, "enumeration lists a value twice",
     "A warning: an enumeration, aliased or not, gives one value twice.",
     "[variables]\na\tv_a\tint8\t{1, 2, 1}\n[statements]\na = 1 !\n", nullptr,
     "Delete the repeated value, or correct it."},
    {ToolCode::kDecimalNarrowed, "decimal number is held in single precision",
     "A warning: a fraction stands where a `double` is expected (a `double` constant, an "
     "operand beside a `double`, an argument for a `double` parameter), but the library "
     "holds every such literal as a `float`, so the compiled value differs from the text; "
     "the keyword `becomes` gives the value it holds.",
     "[variables]\nd\tv_d\tdouble\t\n[statements]\nd = 0.1 !\n", nullptr,
     "Accept the value it becomes, or use a value a `float` holds exactly (`0.5`, `0.25`)."},
    {ToolCode::kDirectiveMalformed, "suppression directive cannot be read",
     "A comment `# langtool:` whose verb is not `disable-next-line`, `disable`, `enable` or "
     "`disable-file`, that names no code, or names one that is not a number.",
     "[variables]\nx\tv_x\tint8\t\n[statements]\n# langtool: silence 7003\nx = 1 !\n", nullptr,
     "Spell it `# langtool: disable-next-line CODE`."},
    {ToolCode::kDirectiveNamesError, "only langtool's warnings can be silenced",
     "A directive names a library code or 7090. A library error means the compiler refuses "
     "the file, so it cannot be silenced: the error stays, and the directive is reported.",
     "[variables]\nx\tv_x\tint8\t\n[statements]\n# langtool: disable-next-line 4100\nx = 1 "
     "!\n",
     nullptr, "Mend the error, or take the code out of the directive."},
    {ToolCode::kDirectiveUnknownCode, "suppression directive names an unknown code",
     "A directive names a code that neither the library nor langtool has.",
     "[variables]\nx\tv_x\tint8\t\n[statements]\n# langtool: disable-next-line 7999\nx = 1 "
     "!\n",
     nullptr, "Correct the code."},
    {ToolCode::kDirectiveUnused, "suppression directive silences nothing",
     "A directive whose code silenced no warning (a stale directive, one above the wrong "
     "line), or an `enable` without its `disable`.",
     "[variables]\nx\tv_x\tint8\t\n[statements]\n# langtool: disable-next-line 7003\nx = 1 "
     "!\n",
     nullptr, "Delete the directive, or move it above the warning it is meant for."},
    {ToolCode::kFileUnreadable, "cannot read the file",
     "A path given to `langtool check` cannot be read (missing, a directory named with a "
     "trailing `/`, no permission); the keyword `reason` gives the system's text.",
     nullptr, "It is about a path, not about a rule file's text, so no rule file shows it.",
     "Check the path and its permissions."},
    {ToolCode::kLinkToNothing, "link leads to no file",
     "A warning: in a directory given to `langtool check`, a link named `*.rules` leads to "
     "no file (its target is missing, or the links form a loop); the keyword `target` says "
     "where it points. Named on the command line, such a link is 7090 instead.",
     nullptr,
     "It is about a directory's entries, not about a rule file's text, so no rule file "
     "shows it.",
     "Point the link at the rule file, or delete it."},
};

// The library's names of its codes, without the constant's `k`.
struct CodeNameEntry {
  // Both name tables fill this struct by position, code first and name second, so the order of the
  // two fields is part of how the tables are written.
  int32_t code;
  // The stored text still has the leading `k`, as in "kDirectiveUnused"; CodeName is what drops
  // it. A name must have at least that one character, since CodeName steps past it without
  // looking.
  const char* name;
};

// Filled by the preprocessor: the macro defined inside the braces turns each LANGUAGE_ERROR_CODE
// line of ErrorCodes.def into one `{number, "name"}` row and ignores the message. The names thus
// follow the library's list without being typed again here. The message is not lost, as
// CodeMessage asks the library for it at run time.
constexpr CodeNameEntry kLibraryNames[] = {
#define LANGUAGE_ERROR_CODE(number, name, message) {number, #name},
#include "ErrorCodes.def"
};

// Written by hand, unlike the library's table, because the names of the ToolCode constants are not
// available as text here. The string must be kept equal to the constant beside it: the compiler
// checks the constant but not the spelling in quotes. After renaming or adding a ToolCode
// constant, change this table together with kEntries.
constexpr CodeNameEntry kToolNames[] = {
    {ToolCode::kAssignmentInCondition, "kAssignmentInCondition"},
    {ToolCode::kConditionNotBool, "kConditionNotBool"},
    {ToolCode::kStatementWithoutEffect, "kStatementWithoutEffect"},
    {ToolCode::kComparisonAlwaysTrue, "kComparisonAlwaysTrue"},
    {ToolCode::kComparisonAlwaysFalse, "kComparisonAlwaysFalse"},
    {ToolCode::kDeclarationUnused, "kDeclarationUnused"},
    {ToolCode::kRangeAdmitsNoValue, "kRangeAdmitsNoValue"},
    {ToolCode::kRangeBoundsReversed, "kRangeBoundsReversed"},
    {ToolCode::kEnumerationItemRepeated, "kEnumerationItemRepeated"},
    {ToolCode::kDecimalNarrowed, "kDecimalNarrowed"},
    {ToolCode::kDirectiveMalformed, "kDirectiveMalformed"},
    {ToolCode::kDirectiveNamesError, "kDirectiveNamesError"},
    {ToolCode::kDirectiveUnknownCode, "kDirectiveUnknownCode"},
    {ToolCode::kDirectiveUnused, "kDirectiveUnused"},
    {ToolCode::kFileUnreadable, "kFileUnreadable"},
    {ToolCode::kLinkToNothing, "kLinkToNothing"},
};

// Gives the stored name of a code, with its leading `k`, or nullptr if neither table has the code.
// The result points into static data, so the caller neither frees it nor needs to copy it.
// CodeName is the caller that turns it into the printed form.
const char* FindName(int32_t code) {
  // A plain linear scan: the tables are small and asked only when help is printed, and so need not
  // be sorted. The library's table comes first, so its name would win if a number ever stood in
  // both tables.
  for (const CodeNameEntry& entry : kLibraryNames)
    if (entry.code == code) return entry.name;
  // Reached only when the library has no such number. The codes here are ToolCode constants, so a
  // changed number in that header needs no change in this loop or its table.
  for (const CodeNameEntry& entry : kToolNames)
    if (entry.code == code) return entry.name;
  // Null rather than an empty string marks an unknown code, so a caller must test the result
  // before it uses it, as CodeName does.
  return nullptr;
}

// The lines of `text`, each after `indent`; a last line break ends the last line.
void AppendIndentedLines(std::string& out, std::string_view text, std::string_view indent) {
  // `start` is the offset of the first character not yet copied. For the text "a\nb\n", of four
  // characters, it goes 0, 2, 4, and the loop stops at 4 with two lines written.
  size_t start = 0;
  // The test is "less than" and not "not equal" because `start` can pass the end by one: for
  // "a\nb", of three characters, the last line sets it to 4. The same test keeps a final line
  // break from adding an empty indented line, and makes empty text add nothing.
  while (start < text.size()) {
    // Searching from `start` finds the end of the current line. If a break stands at `start`
    // itself the line is empty, and what is written is the indent alone followed by a line break.
    size_t end = text.find('\n', start);
    // A last line without a line break ends where the text ends. Without this step the arithmetic
    // below would run on npos, and `npos + 1` wraps to 0, which would start the text over again
    // without end.
    if (end == std::string_view::npos) end = text.size();
    out += indent;
    // Copies the line without its break and leaves tabs as they are, so the cells of a rule-file
    // example stay separated by tabs behind the indent. `text` must not be a view into `out`,
    // because appending may move the buffer of `out`.
    out.append(text.substr(start, end - start));
    // Written for every line, also for a last one that had no break in the input, so that what the
    // caller adds next starts on a new line.
    out += '\n';
    // Steps over the line break at `end`. When the line ended with the text instead, this is one
    // past the size, which the loop condition allows for.
    start = end + 1;
  }
}

}  // namespace

// Looks a code up among the explanations, the library's and langtool's alike. The pointer leads
// into the static table, so it stays valid for the whole run and the caller does not own it. It is
// null for a code without an entry, which ExplainCodes reports as "no such code".
const CodeExplanation* FindExplanation(int32_t code) {
  // The scan returns the first match, so a second row with the same code would never be found
  // here, though the full listing, which walks the whole table, would still print it. The loop
  // variable must be a reference: the address returned has to be that of the table's row and not
  // of a local copy.
  for (const CodeExplanation& entry : kEntries)
    if (entry.code == code) return &entry;
  return nullptr;
}

// With ExplanationsEnd this gives the table as a half-open range, so that code outside this file
// can walk all entries while the array itself stays private to it. The order is that of the rows
// in kEntries.
const CodeExplanation* ExplanationsBegin() { return std::begin(kEntries); }

// One past the last row: a limit to compare with, not an entry to read. Both ends are taken from
// the array itself, so added or deleted rows need no count to be kept up to date.
const CodeExplanation* ExplanationsEnd() { return std::end(kEntries); }

// The name as it is printed, without the constant's `k`: kDirectiveUnused becomes
// "DirectiveUnused". A code that neither name table has gives an empty string and no error, so a
// forgotten row in kToolNames shows up only as a gap after the number in the headings.
std::string CodeName(int32_t code) {
  const char* name = FindName(code);
  // The null test has to come first, since both the step past the first character and the building
  // of a string from a null pointer would be undefined. The `+ 1` moves the pointer by one
  // character and does not check that the character is a `k`.
  return name == nullptr ? std::string() : std::string(name + 1);
}

// The one place that spells the anchor, so that links and their targets agree: 3801 gives
// "code-3801", which AppendExplanationMarkdown writes as the `id` above the section. It is built
// from the number alone, so a link still works after the name or summary of the code is reworded.
// A change to the prefix breaks links already written to these sections.
std::string CodeAnchor(int32_t code) { return "code-" + std::to_string(code); }

// The short message of a code, from whichever side defines it. It is fetched from the source of
// the messages and not kept in kEntries, so the help quotes the present wording even after a
// message has been changed.
std::string CodeMessage(int32_t code) {
  // langtool's own messages are asked for first, and a null result is what sends the question on
  // to the library. If a number had a message on both sides, langtool's would be the one shown.
  const char* own = ToolCodeMessage(code);
  // `own` may be turned into a string only after the null test. The library's function is called
  // only when langtool has no message for the code.
  return own != nullptr ? own : LanugageV4::CCommonMethod::errorString(code);
}

// Builds the body that both printed forms share: the meaning, then the example or the reason there
// is none, then the fix, with a blank line between the parts. The number, name and message are
// left to the callers, which write them differently as text and as Markdown. The result ends in
// exactly one line break, and the separators in ExplainCodes count on that.
std::string ExplanationHelp(const CodeExplanation& entry, HelpForm form) {
  // The conversion to std::string is needed because two character pointers cannot be added. The
  // first line break ends the paragraph and the second leaves the blank line that separates it
  // from the next part.
  std::string out = std::string(entry.meaning) + "\n\n";
  // This test comes before the one for the form, because a code without an example reads the same
  // in both: the reason is an ordinary paragraph, with no fence and no indent.
  if (entry.example == nullptr) {
    // Relies on the rule of the table that noExample is set wherever example is null; building the
    // string from a null pointer would be undefined.
    out += std::string(entry.noExample) + "\n\n";
  } else if (form == HelpForm::Markdown) {
    // No line break is added before the closing fence, because each example brings its own. An
    // example that did not end in one would have the fence glued to its last line, and the code
    // block would run on into the text below. The fence carries no language name.
    out += "```\n" + std::string(entry.example) + "```\n\n";
  } else {
    // Any form other than Markdown comes here. The text form has no fence to mark off the example,
    // so this lead-in line and the indent do that job.
    out += "A rule file that gets it:\n\n";
    // Four spaces go before each line. The example of 3501, "# nothing yet\n", comes out as one
    // indented line, and its final break does not produce a second one.
    AppendIndentedLines(out, entry.example, "    ");
    // The helper has already ended the last example line, so one more break makes the blank line
    // before "Fix:". The other two branches get the same blank line from the "\n\n" they end with.
    out += '\n';
  }
  // All three branches leave `out` after a blank line, so the fix begins a paragraph of its own.
  // The single break at the end leaves the spacing between entries to the caller.
  return out + "Fix: " + entry.fix + "\n";
}

// Appends one entry in the plain form: a heading line, an indented line with the message, a blank
// line and the shared body. It only adds to `out`, so a caller can collect many entries in one
// string, and it puts no separator before or after the entry.
void AppendExplanationText(std::string& out, const CodeExplanation& entry) {
  // Starting the sum with std::to_string makes all of it std::string addition, so the plain
  // character pointer `entry.summary` can be added without a conversion. For kDirectiveUnused the
  // part after the number reads "DirectiveUnused: suppression directive silences nothing".
  out += std::to_string(entry.code) + " " + CodeName(entry.code) + ": " + entry.summary + "\n";
  // Shows the message as it is defined for the code, so a reader can match it with what the tool
  // printed. It may be worded differently from the summary above it, which is written for this
  // help. The second break sets the heading lines off from the body.
  out += "  message: " + CodeMessage(entry.code) + "\n\n";
  out += ExplanationHelp(entry, HelpForm::Text);
}

// Appends one entry as a section of the rule-file page. The test that compares the page with these
// entries sees each character written here, so a change of layout, even of a blank line, means the
// page has to be brought up to date as well.
void AppendExplanationMarkdown(std::string& out, const CodeExplanation& entry) {
  // An anchor of its own is written because the heading holds the name too, and an anchor that a
  // Markdown renderer derives from the heading would change with the name and differ between
  // renderers. The blank line after it lets the `###` below be read as a heading and not as part
  // of an HTML block.
  out += "<a id=\"" + CodeAnchor(entry.code) + "\"></a>\n\n";
  out += "### " + std::to_string(entry.code) + " " + CodeName(entry.code) + "\n\n";
  // Here `entry.summary` does need the conversion to std::string, because the sum starts with a
  // string literal and two character pointers cannot be added.
  out += "**" + std::string(entry.summary) + "** (message: " + CodeMessage(entry.code) + ")\n\n";
  out += ExplanationHelp(entry, HelpForm::Markdown);
}

// Explains the codes given, or all of them if none is given, and returns a status: 0 if every code
// was found, 1 if some number has no entry, 2 if an argument is not a code at all. It first checks
// and looks up all arguments and only then renders, so a malformed one never leaves half the
// output behind. Entries come in the order asked for, and a code given twice is printed twice. On
// 0 and 1 the text is added to what `out` already holds.
int ExplainCodes(const std::vector<std::string>& codes, bool markdown, std::string& out) {
  // Holds pointers into the static table and no copies, which is sound because the table lives as
  // long as the program.
  std::vector<const CodeExplanation*> entries;
  int status = 0;
  // Lines about unknown codes are kept apart, so that they follow all the explanations instead of
  // standing between them.
  std::string unknown;
  for (const std::string& text : codes) {
    // These tests make the std::stoi below unable to throw. Nine digits give at most 999999999,
    // which fits an int of 32 bits, while ten could exceed 2147483647. The empty test is needed
    // because all_of is true for an empty range. Signs and blanks are refused, so "-1" and " 3000"
    // are not codes, but leading zeros pass and "03000" finds 3000.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      // Assigns instead of appending, so the error is all that `out` holds, whatever was in it
      // before. The argument can contain anything the user typed, control characters included, and
      // is therefore put through Printable before it is quoted.
      out = "langtool explain: not a code: '" + Printable(text) + "'\n";
      // Returns at once, so only the first malformed argument is named. It also overrides a status
      // of 1 from an earlier unknown code: "9999 abc" gives 2 and says nothing about 9999.
      return 2;
    }
    // Only digits reach this line, so the whole argument is converted and no trailing text is
    // silently dropped, as std::stoi would do with "3000x".
    const CodeExplanation* entry = FindExplanation(std::stoi(text));
    if (entry == nullptr) {
      // The argument is shown as typed, leading zeros included. It needs no Printable here,
      // because the check above has left nothing but digits in it.
      unknown += text + " (no such code)\n";
      // An unknown number does not end the loop: the remaining codes are still looked up and
      // explained, and the status only tells the caller that something was missing.
      status = 1;
    } else {
      entries.push_back(entry);
    }
  }
  // The test is on `codes` and not on `entries`. If every code asked for is unknown, `entries` is
  // empty too, and testing that would answer a mistyped number with the explanation of every code.
  if (codes.empty())
    for (const CodeExplanation* entry = ExplanationsBegin(); entry != ExplanationsEnd(); ++entry)
      entries.push_back(entry);
  // Runs by index because the separator depends on the position: it goes before each entry except
  // the first, so the output neither starts nor ends with stray blank lines.
  for (size_t i = 0; i < entries.size(); ++i) {
    // An entry ends in one line break, so one more gives Markdown the single blank line it needs
    // between sections. The text form gets two blank lines, because single ones already stand
    // between the parts of an entry and would not show where the next begins.
    if (i > 0) out += markdown ? "\n" : "\n\n";
    if (markdown)
      AppendExplanationMarkdown(out, *entries[i]);
    else
      AppendExplanationText(out, *entries[i]);
  }
  // A blank line sets the unknown codes off from the explanations, and is left out if there are
  // none. For "9999 3000" the output is the entry for 3000, a blank line and then "9999 (no such
  // code)", with status 1; for "9999" alone it is just that last line. The parentheses are needed,
  // as `+` would otherwise bind to the "\n" before the choice is made.
  if (!unknown.empty()) out += (entries.empty() ? "" : "\n") + unknown;
  return status;
}

}  // namespace langtool
