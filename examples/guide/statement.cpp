#include <cctype>
#include <iostream>
#include <string>
#include <vector>

#include "Operator.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"

using namespace LanugageV4;

// A lexer: names, integer literals and the operators of the table. The tokens are new;
// the caller releases them with CToken::ReleaseTokens.
std::vector<CToken*> Lex(const std::string& text, const COperatorData& ops) {
  std::vector<CToken*> tokens;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t n = 1;
    TokenTypeE type = TokenTypeE::Unset;
    if (c == ' ') {
      ++i;
      continue;
    }
    if (std::isalnum(c)) {
      while (i + n < text.size() && std::isalnum(static_cast<unsigned char>(text[i + n]))) ++n;
      type = std::isdigit(c) ? TokenTypeE::Literal : TokenTypeE::Identifier;
    } else if (ops.GetOperator(text.substr(i, 2)) != nullptr) {
      n = 2;  // "&&", "||", "==", ...
    }
    const std::string spelling = text.substr(i, n);
    const std::string id = type == TokenTypeE::Identifier ? "v_" + spelling : "-1";
    tokens.push_back(new CToken(spelling, static_cast<int32_t>(i), 1, 1, type, id));
    i += n;
  }
  return tokens;
}

// A parser by operator priority (no error handling). Every node gets a copy of its token,
// and a parenthesised part keeps its parentheses as bracket nodes.
struct Parser {
  const std::vector<CToken*>& tokens;
  const COperatorData& ops;
  size_t at = 0;

  CSyntaxTreeNode* Operand() {
    const CToken* token = tokens[at++];
    if (token->GetTokenValue() != "(") return new CSyntaxTreeNode(token->Copy());
    CSyntaxTreeNode* inner = Expression(0);
    inner->AddBracket(new CSyntaxTreeNode(token->Copy()), true);
    inner->AddBracket(new CSyntaxTreeNode(tokens[at++]->Copy()), false);
    return inner;
  }
  CSyntaxTreeNode* Expression(int lowest) {
    CSyntaxTreeNode* left = Operand();
    while (at < tokens.size()) {
      const COperator* op = ops.GetOperator(tokens[at]->GetTokenValue());
      if (op == nullptr || op->GetPriority() < lowest ||
          !COperator::IsBinaryOperator(op->GetName())) {
        break;
      }
      auto* node = new CSyntaxTreeNode(tokens[at++]->Copy());
      node->Add(left);  // the node owns its children
      node->Add(Expression(op->GetPriority() + 1));
      left = node;
    }
    return left;
  }
};

std::string Render(CSyntaxTreeVistor& visitor, CSyntaxTreeNode* node) {
  NodeList written;  // points into the tree: owns nothing
  std::string text;
  visitor.InOrderStr(node, written, text);
  return text;
}

int main() {
  const COperatorData ops;
  std::vector<CToken*> tokens = Lex("a > 1 && (b == 2 || c == 3)", ops);
  Parser parser{tokens, ops};
  // The statement node "@" holds the condition.
  auto* statement = new CSyntaxTreeNode(new CToken("@"));
  statement->Add(parser.Expression(0));
  CToken::ReleaseTokens(tokens);  // the tree holds copies

  CSyntaxTreeVistor visitor;
  CSyntaxTreeNode* condition = statement->GetChilds()[0];
  std::cout << "tokens:" << Render(visitor, condition) << '\n';
  std::string ids;
  NodeList written;
  visitor.InOrderIDStr(condition, written, ids);
  std::cout << "by id: " << ids << '\n';
  std::cout << condition->ToInfoString();

  // Distribute "&&" over "||". The old condition node is deleted: read it again.
  visitor.DownHighLevelOperator(statement, "||", "&&");
  condition = statement->GetChilds()[0];
  std::cout << "restructured:" << Render(visitor, condition) << '\n';

  // The parts joined by "||"; they point into the tree.
  for (CSyntaxTreeNode* part : visitor.Split(statement)) {
    std::cout << "part:" << Render(visitor, part) << '\n';
  }
  delete statement;  // the whole tree, tokens and bracket nodes included
}
