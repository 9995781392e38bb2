// Private header: not part of the public interface of the library.
#pragma once

#include <cstddef>

// The spellings of the operators and separators and the lines that define their
// attributes. They are constant-initialised character arrays, so they exist before any
// dynamic initialisation of the library runs and every source sees the same objects.
// The symbols stay hidden because the library is built with hidden visibility.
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

// Number of definition lines, and of operators in every operator table.
inline constexpr std::size_t kOpLineCount = 22;

// One line per operator: spelling, code value, priority, mesh number, condition flag and
// a description, separated by single spaces. The line order is the table order, and it
// decides prefix lookup: each two-character operator stands before the one-character
// operator it begins with.
inline constexpr const char* opLinesStr[kOpLineCount] = {
    "@ 1 1 2 0 分隔符",
    ": 2 2 2 0 真假结果分隔符",
    "? 3 2 2 1 触发条件、参与条件分隔符",
    ", 4 3 2 0 函数参数分隔符",
    "; 5 4 2 0 动作表达式分隔符",
    "|| 7 6 2 0 逻辑或",
    "&& 8 7 2 0 逻辑与",
    "== 9 8 2 0 等于",
    "!= 10 8 2 0 不等于",
    "<= 13 9 2 0 不大于|小于等于",
    ">= 14 9 2 0 不小于|大于等于",
    "< 11 9 2 0 小于",
    "> 12 9 2 0 大于",
    "= 6 5 2 0 赋值",
    "+ 15 10 0 1 加",
    "- 16 10 0 1 减",
    "* 17 11 0 1 乘",
    "/ 18 11 0 1 除",
    "( 19 12 0 1 左括号",
    ") 20 12 0 1 右括号",
    "\" 21 -1 0 0 双引号",
    "! 22 -1 2 0 结束符",
};

}  // namespace OperatorDefine
}  // namespace LanugageV4
