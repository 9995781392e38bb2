// Hostile input for `langtool check`: it must end with a clean result or a clear
// diagnostic, never a crash. And the front end checked from several threads at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Langtool.h"
#include "run_tool.h"

namespace {

using langtool_test::Lines;
using langtool_test::RunTool;

const std::string kHead = "[variables]\nx\tv_x\tint32\t\nb\tv_b\tbool\t\n[statements]\n";

// Every line of the text form starts with FILE:ROW:POS: and a level word.
void ExpectDiagnosticLines(const std::string& out) {
  for (const std::string& line : Lines(out)) {
    const size_t level = line.find(": error: ");
    EXPECT_TRUE(line.rfind("<stdin>:", 0) == 0 &&
                (level != std::string::npos || line.find(": warning: ") != std::string::npos))
        << line.substr(0, 200);
  }
}

TEST(LangtoolRobustness, BinaryJunk) {
  std::mt19937 random(20261225);
  for (int round = 0; round < 20; ++round) {
    std::string junk(4096 + round * 997, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    // Half the rounds put the junk where statements are read.
    const std::string file = round % 2 ? kHead + junk : junk;
    const auto outcome = RunTool({"check", "-"}, file);
    EXPECT_EQ(outcome.status, 1) << round;
    ExpectDiagnosticLines(outcome.out);
    const auto json = RunTool({"check", "--format", "json", "-"}, file);
    EXPECT_EQ(json.status, 1);
    for (const std::string& line : Lines(json.out)) {
      EXPECT_EQ(line.front(), '{');
      for (unsigned char c : line) EXPECT_GE(c, 0x20) << round;
    }
  }
}

TEST(LangtoolRobustness, HundredMegabyteLine) {
  const std::string line(100u << 20, 'a');
  struct Case {
    std::string file;
    std::string expected;
  };
  for (const Case& c : {
           Case{kHead + "x = " + line + " !\n", "<stdin>:5:1: error: 5001 "},
           Case{"[variables]\n" + line + "\n[statements]\nx = 1 !\n", "<stdin>:2:1: error: 3500 "},
           // Refused unread like any other line, although it starts as a comment.
           Case{"#" + line + "\n" + kHead + "x = 1 !\n", "<stdin>:1:1: error: 3500 "},
       }) {
    const auto outcome = RunTool({"check", "-"}, c.file);
    EXPECT_EQ(outcome.status, 1);
    ExpectDiagnosticLines(outcome.out);
    EXPECT_EQ(outcome.out.rfind(c.expected, 0), 0u) << outcome.out.substr(0, 400);
  }
}

TEST(LangtoolRobustness, DeepNesting) {
  const int depth = 100000;
  // Parentheses around one name: one node with 2 * 10^5 bracket nodes.
  const std::string parens = std::string(depth, '(') + "1" + std::string(depth, ')');
  const auto flat = RunTool({"check", "--explain", "-"}, kHead + "x = " + parens + " !\n");
  EXPECT_EQ(flat.status, 0) << flat.out.substr(0, 400);
  EXPECT_NE(flat.out.find("span: 1..200005"), std::string::npos);
  // A chain x + (x + (x + ...)): a tree 10^5 levels deep.
  std::string chain;
  for (int i = 0; i < depth; ++i) chain += "x + (";
  chain += "x" + std::string(depth, ')');
  const auto deep = RunTool({"check", "--explain", "-"}, kHead + "x = " + chain + " !\n");
  EXPECT_EQ(deep.status, 0) << deep.out.substr(0, 400);
  EXPECT_NE(deep.out.find("树层序100001:"), std::string::npos);
  // Unbalanced: one clear syntax fault at the innermost open parenthesis.
  const auto open = RunTool({"check", "-"}, kHead + "x = " + std::string(depth, '(') + "1 !\n");
  EXPECT_EQ(open.status, 1);
  EXPECT_EQ(open.out, "<stdin>:5:" + std::to_string(4 + depth) +
                          ": error: 3801 附近出现语法错误 (token: ()\n");
  // A long condition whose distribution would explode is left as it is.
  std::string product = "(b || b)";
  for (int i = 0; i < 20; ++i) product += " && (b || b)";
  const auto wide = RunTool({"check", "--explain", "-"}, kHead + product + " ? x = 1 !\n");
  EXPECT_EQ(wide.status, 0);
  EXPECT_NE(wide.out.find("(not distributed: more than 256 terms)"), std::string::npos);
}

TEST(LangtoolRobustness, HundredThousandStatements) {
  std::string file = kHead;
  for (int i = 0; i < 100000; ++i) file += i % 1000 == 999 ? "x = b !\n" : "x = x + 1 !\n";
  const auto outcome = RunTool({"check", "-"}, file);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(Lines(outcome.out).size(), 100u);
  EXPECT_EQ(Lines(outcome.out).back().rfind("<stdin>:100004:3: error: 4501 ", 0), 0u);
}

// The front end shares nothing between calls: threads checking the same file at once
// must each get the report a single thread gets.
TEST(LangtoolConcurrency, ThreadsCheckingOneFileAgree) {
  std::string file =
      "[variables]\nx\tv_x\tint32\t[0, 100]\nm\tv_m\tint8\t{low = 1, high = 2}\n"
      "[functions]\nadd\tf_add\tint32,int32\tint32\t{1, 2};[0, 9]\n[statements]\n";
  for (int i = 0; i < 200; ++i)
    file += "x > 1 && (m == low || m == 3) ? x = add(1, " + std::to_string(i % 12) +
            ") ; m = high : x = nothing / 0 !\n";
  langtool::CheckOptions options;
  options.explain = true;
  const std::string expected =
      langtool::FormatReport("f", langtool::CheckRules(file, options), langtool::Format::Json);
  ASSERT_NE(expected.find("\"code\":3040"), std::string::npos);
  std::vector<std::string> results(8);
  std::vector<std::thread> threads;
  for (std::string& result : results)
    threads.emplace_back([&file, &options, &result] {
      for (int round = 0; round < 3; ++round)
        result = langtool::FormatReport("f", langtool::CheckRules(file, options),
                                        langtool::Format::Json);
    });
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, expected);
}

}  // namespace
