// The rule file the langtool benches check: 700 variables of four kinds, 200 constants,
// 100 functions, then statements of three shapes over them, every one of them clean.
// One generator, so that the check and the language server time the same text.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct GeneratedRuleFile {
  std::string text;
  int firstStatementLine = 0;  // counted from 0
  std::vector<std::string> statements;
};

inline GeneratedRuleFile GenerateRuleFile(int statements) {
  constexpr int kVariables = 700;
  constexpr int kConstants = 200;
  constexpr int kFunctions = 100;
  GeneratedRuleFile g;
  std::string& text = g.text;
  text = "[variables]\n";
  // Variables of each kind: v4k int32, v4k+1 int8 with aliases, v4k+2 double, v4k+3 bool.
  const char* const kinds[] = {"int32\t[0, 1000]", "int8\t{off = 0, on = 1}", "double\t", "bool\t"};
  for (int i = 0; i < kVariables; ++i) {
    const std::string n = std::to_string(i);
    text += "v" + n + "\tid_v" + n + "\t" + kinds[i % 4] + "\n";
  }
  text += "[constants]\n";
  for (int i = 0; i < kConstants; ++i)
    text += "C" + std::to_string(i) + "\tint32\t" + std::to_string(i * 3) + "\n";
  text += "[functions]\n";
  for (int i = 0; i < kFunctions; ++i) {
    const std::string n = std::to_string(i);
    text += "f" + n + "\tid_f" + n + "\tint32,int32\tint32\t[0, 100];\n";
  }
  text += "[statements]\n";
  g.firstStatementLine = 1 + kVariables + 1 + kConstants + 1 + kFunctions + 1;
  g.statements.reserve(static_cast<size_t>(statements));
  for (int i = 0; i < statements; ++i) {
    const int k = 4 * (i % (kVariables / 4));
    const std::string a = "v" + std::to_string(k);
    const std::string e = "v" + std::to_string(k + 1);
    const std::string d = "v" + std::to_string(k + 2);
    const std::string b = "v" + std::to_string(k + 3);
    const std::string c = "C" + std::to_string(i % kConstants);
    const std::string f = "f" + std::to_string(i % kFunctions);
    switch (i % 3) {
      case 0:
        g.statements.push_back(a + " > " + c + " && (" + e + " == on || " + b + ") ? " + a + " = " +
                               f + "(" + a + ", 7) ; " + e + " = off : " + d + " = " + d +
                               " * 2.5 !");
        break;
      case 1:
        g.statements.push_back(d + " = (" + a + " + " + c + ") / 4 - " + d + " !");
        break;
      default:
        g.statements.push_back(b + " = " + a + " <= 500 || " + e + " != 1 !");
        break;
    }
    text += g.statements.back() + "\n";
  }
  return g;
}

}  // namespace bench
