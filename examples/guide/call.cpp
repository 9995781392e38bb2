#include <iostream>
#include <string>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "LanguageObject.h"
#include "SyntaxTreeNode.h"
#include "Token.h"

using namespace LanugageV4;

// An argument node holding a literal's value, as the parser makes it.
CSyntaxTreeNode* Literal(const std::string& text) {
  DataType type = DataType::Unknow;
  CBasicData* value = CCommonMethod::ConvertToConstValue(text, &type);  // new, ours
  auto* node = new CSyntaxTreeNode(new CToken(text, 0, 1, 1, TokenTypeE::Literal), nullptr, value);
  node->SetReturnType(type);
  return node;  // owns its token and its value
}

int main() {
  // limit(5, 2.5): a call node whose children are its arguments.
  auto* call = new CSyntaxTreeNode(new CToken("limit", 0, 1, 1, TokenTypeE::Function, "F_limit"));
  call->Add(Literal("5"));
  call->Add(Literal("2.5"));
  for (CSyntaxTreeNode* arg : call->GetChilds()) {
    std::cout << arg->GetToken()->GetTokenValue() << " is "
              << CCommonMethod::dataTypeToString(arg->GetReturnType()) << '\n';
  }

  // The declared function; without a function description (null).
  const std::vector<DataType> params = {DataType::Int32, DataType::Double};
  std::cout << "widenings needed: "
            << CCommonMethod::GetFunctionDifference({DataType::Int8, DataType::Float}, params)
            << '\n';
  CFunction limit("limit", "F_limit", 3, DataType::Int64, params, nullptr);

  // Types every argument by its parameter (widening the held values) and gives the call
  // the function's return type. The functions stay the caller's.
  CCommonMethod::InterFuncAnalyzer(call, {&limit});
  for (CSyntaxTreeNode* arg : call->GetChilds()) {
    std::cout << arg->GetToken()->GetTokenValue() << " now "
              << CCommonMethod::dataTypeToString(arg->GetBasicData()->GetDataType()) << " "
              << arg->GetBasicData()->ToString() << '\n';
  }
  std::cout << "call returns " << CCommonMethod::dataTypeToString(call->GetReturnType()) << '\n';
  delete call;
}
