#include <cctype>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "LanguageObject.h"
#include "Operator.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"

using namespace LanugageV4;

// A lexer: names, calls (a name before "("), integer literals and the operators of the
// table, two-character spellings first. The tokens are new; the caller releases them.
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
      type = std::isdigit(c)                             ? TokenTypeE::Literal
             : i + n < text.size() && text[i + n] == '(' ? TokenTypeE::Function
                                                         : TokenTypeE::Identifier;
    } else if (ops.GetOperator(text.substr(i, 2)) != nullptr) {
      n = 2;
    }
    const std::string spelling = text.substr(i, n);
    tokens.push_back(new CToken(spelling, static_cast<int32_t>(i) + 1, 1, 1, type));
    i += n;
  }
  return tokens;
}

// A statement parser without recursion, so a deeply nested statement cannot overflow the
// stack: operands and pending operators wait on two stacks. An operator first applies
// every waiting one of at least its priority (all operators are left-associative), so
// "c ? a : b" becomes ":" over "?" and b. Parentheses and calls wait as markers; a
// group keeps its parentheses as bracket nodes, a call's arguments become its children.
// No error handling: the statement is assumed well-formed and ends with "!".
CSyntaxTreeNode* Parse(const std::vector<CToken*>& tokens, const COperatorData& ops) {
  struct Pending {
    const CToken* token;
    CSyntaxTreeNode* call;  // for the "(" of a call, the call node; else null
  };
  std::vector<CSyntaxTreeNode*> operands;
  std::vector<Pending> pending;
  auto apply = [&] {
    auto* node = new CSyntaxTreeNode(pending.back().token->Copy());
    pending.pop_back();
    CSyntaxTreeNode* right = operands.back();
    operands.pop_back();
    node->Add(operands.back());  // the node owns its children
    node->Add(right);
    operands.back() = node;
  };
  auto waitingBinds = [&](int priority) {
    if (pending.empty() || pending.back().token->GetTokenValue() == "(") return false;
    return ops.GetOperator(pending.back().token->GetTokenValue())->GetPriority() >= priority;
  };
  std::vector<size_t> firstArgument;  // per open call, where its arguments start
  for (size_t at = 0; at < tokens.size(); ++at) {
    const CToken* token = tokens[at];
    const std::string& text = token->GetTokenValue();
    if (token->GetTokenType() == TokenTypeE::Function) {
      auto* call = new CSyntaxTreeNode(token->Copy());
      call->AddBracket(new CSyntaxTreeNode(tokens[++at]->Copy()), true);
      pending.push_back({tokens[at], call});
      firstArgument.push_back(operands.size());
    } else if (text == "(") {
      pending.push_back({token, nullptr});
    } else if (text == ")" || text == "," || text == "!") {
      while (waitingBinds(-1)) apply();  // everything up to the marker
      if (text == ")") {
        CSyntaxTreeNode* call = pending.back().call;
        const CToken* open = pending.back().token;
        pending.pop_back();
        if (call == nullptr) {
          operands.back()->AddBracket(new CSyntaxTreeNode(open->Copy()), true);
          operands.back()->AddBracket(new CSyntaxTreeNode(token->Copy()), false);
        } else {
          for (size_t i = firstArgument.back(); i < operands.size(); ++i) call->Add(operands[i]);
          operands.resize(firstArgument.back());
          firstArgument.pop_back();
          call->AddBracket(new CSyntaxTreeNode(token->Copy()), false);
          operands.push_back(call);
        }
      }
    } else if (const COperator* op = ops.GetOperator(text)) {
      while (waitingBinds(op->GetPriority())) apply();
      pending.push_back({token, nullptr});
    } else {
      operands.push_back(new CSyntaxTreeNode(token->Copy()));
    }
  }
  return operands.back();
}

std::string Render(CSyntaxTreeVistor& visitor, CSyntaxTreeNode* node) {
  NodeList written;  // points into the tree: owns nothing
  std::string text;
  visitor.InOrderStr(node, written, text);
  return text;
}

int main() {
  const COperatorData ops;
  std::vector<CToken*> tokens =
      Lex("speed > LIMIT && (door == 1 || window == 1) ? alarm = 1 ; lamp = level(2, speed) : "
          "alarm = lamp !",
          ops);
  CSyntaxTreeNode* root = Parse(tokens, ops);
  CToken::ReleaseTokens(tokens);  // the tree holds copies
  CSyntaxTreeVistor visitor;
  std::cout << "statement:" << Render(visitor, root) << '\n' << root->ToInfoString();

  // The declarations a semantic analyser would have read: the names' types, and two
  // functions named level.
  const std::map<std::string, DataType> types = {
      {"speed", DataType::Int16}, {"LIMIT", DataType::Int16}, {"door", DataType::Int8},
      {"window", DataType::Int8}, {"alarm", DataType::Int8},  {"lamp", DataType::Int32}};
  CFunction level1("level", "F_level1", 1, DataType::Int8, {DataType::Int32}, nullptr);
  CFunction level2("level", "F_level2", 2, DataType::Int32, {DataType::Int32, DataType::Int32},
                   nullptr);

  // Types bottom-up, children before their parents: names from the declarations,
  // literals from their values, calls by the overload chosen for them, operators by
  // the type rules.
  NodeList order;
  visitor.PostOrder(root, order);
  for (CSyntaxTreeNode* node : order) {
    const CToken* token = node->GetToken();
    if (token->GetTokenType() == TokenTypeE::Identifier) {
      node->SetReturnType(types.at(token->GetTokenValue()));
    } else if (token->GetTokenType() == TokenTypeE::Literal) {
      DataType type = DataType::Unknow;
      node->SetReturnData(CCommonMethod::ConvertToConstValue(token->GetTokenValue(), &type));
      node->SetReturnType(type);
    } else if (token->GetTokenType() == TokenTypeE::Function) {
      // GetFunctionDifference alone would let level1 "fit" with its first parameter,
      // and binding it would throw: the choice checks the count.
      CFunction* chosen = CCommonMethod::ChooseOverload(node, {&level1, &level2});
      if (chosen == nullptr) {
        std::cout << "no function fits " << token->GetTokenValue() << '\n';
        continue;
      }
      CCommonMethod::InterFuncAnalyzer(node, {chosen});
      std::cout << "call " << token->GetTokenValue() << " binds " << chosen->GetFunctionKey()
                << ", returns " << CCommonMethod::dataTypeToString(node->GetReturnType()) << '\n';
    } else if (COperator::IsBinaryOperator(token->GetTokenValue())) {
      const NodeList& operands = node->GetChilds();
      DataType result = DataType::Unknow;
      const int32_t code = CCommonMethod::BinaryOperatorResultType(
          token->GetTokenValue(), operands[0]->GetReturnType(), operands[1]->GetReturnType(),
          &result);
      if (code != 0) {
        std::cout << "at " << token->GetPos() << ": " << code << ' '
                  << CCommonMethod::errorString(code) << '\n';
      }
      node->SetReturnType(result);
    }
  }

  // The condition is the first operand of "?", itself the first operand of ":". Split
  // the condition alone: a split of the whole statement would go through ":" and "?".
  CSyntaxTreeNode* question = root->GetChilds()[0];
  visitor.DownHighLevelOperator(question, "||", "&&");  // deletes the old condition
  CSyntaxTreeNode* condition = question->GetChilds()[0];
  std::cout << "condition:" << Render(visitor, condition) << '\n';
  for (CSyntaxTreeNode* part : visitor.SplitNode(condition, "||")) {
    std::cout << "part:" << Render(visitor, part) << '\n';
  }
  delete root;  // the whole tree, tokens, values and bracket nodes included
}
