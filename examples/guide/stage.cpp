/*
 * Checks a rule text, the built-in sample or a file named on the command line, and prints
 * three-address operations for its clean statements. CheckRules drives the work: it hands the
 * visit callback one statement tree at a time, and the callback walks the nodes with operands
 * before their operators. Diagnostics are printed after the check returns, so they follow the
 * operations.
 */
#include <iostream>
#include <map>
#include <string>

#include "CommonMethod.h"
#include "Operator.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "frontend/Check.h"

using namespace LanugageV4;
namespace fe = LanguageFrontend;

const char* const kSample =
    "[variables]\nspeed\tv_speed\tint32\t[0, 300]\nlamp\tv_lamp\tint32\t\n"
    "[functions]\nmax\tf_max\tint32,int32\tint32\t\n"
    "[statements]\nspeed = max(speed, 5) * 2 ; lamp = speed - 1 !\n"
    "speed > 100 ? lamp = 1 : lamp = 0 !\n";

int main(int argc, char** argv) {
  std::string text = kSample;
  // Cleared first so that nothing of the sample can mix with the file's rules; an unreadable file
  // exits with 2, faults in the rules with 1.
  if (argc > 1 && (text.clear(), !fe::ReadWhole(argv[1], text))) return 2;
  fe::CheckOptions options;
  // Supplies the text for the code that the callback logs below, so the two numbers must stay
  // equal.
  options.ownMessages = {{8001, "conditions are not emitted by this stage"}};
  // Lives outside the callback so that numbering runs on across statements and no temporary name
  // repeats.
  int temporaries = 0;
  options.visit = [&](const fe::CheckedStatement& statement) {
    if (!statement.clean) return;
    NodeList nodes;
    CSyntaxTreeVistor().PostOrder(statement.root, nodes);
    const CToken* top = statement.root->GetToken();
    if (top->GetTokenValue() == ":" || top->GetTokenValue() == "?") {
      statement.logger->Logout(CompileLogLevel::Warning, CompileModule::TargetCodeGenerator, 8001,
                               statement.row, top->GetPos(), {});
      return;
    }
    std::map<CSyntaxTreeNode*, std::string> names;  // the operand each node stands for
    for (CSyntaxTreeNode* node : nodes) {
      const CToken* token = node->GetToken();
      const NodeList& children = node->GetChilds();
      // Later insertions into a std::map leave this reference valid, so looking up children below
      // is harmless.
      std::string& name = names[node];
      if (token->GetTokenType() == TokenTypeE::Identifier) {
        name = token->GetTokenID();
      } else if (token->GetTokenType() == TokenTypeE::Literal) {
        name = token->GetTokenValue();
      } else if (token->GetTokenValue() == "=") {
        std::cout << names[children[0]] << " = " << names[children[1]] << "\n";
      } else if (token->GetTokenType() == TokenTypeE::Function ||
                 COperator::IsBinaryOperator(token->GetTokenValue())) {
        // For max(speed, 5) * 2 the call becomes t1, and the product then reads t1 * 2 into t2.
        name = "t" + std::to_string(++temporaries);
        std::cout << name << " = ";
        if (token->GetTokenType() == TokenTypeE::Function) {
          std::cout << "call " << token->GetTokenID();
          for (CSyntaxTreeNode* argument : children) std::cout << " " << names[argument];
        } else {
          std::cout << names[children[0]] << " " << token->GetTokenValue() << " "
                    << names[children[1]];
        }
        std::cout << "  ; " << CCommonMethod::dataTypeToString(node->GetReturnType()) << "\n";
      }
    }
  };
  const fe::CheckReport report = fe::CheckRules(text, options);
  for (const fe::Diagnostic& d : report.diagnostics)
    std::cout << d.row << ":" << d.pos << ": " << fe::LevelWord(d.level) << ": " << d.code << " "
              << d.message << "\n";
  return report.errors > 0 ? 1 : 0;
}
