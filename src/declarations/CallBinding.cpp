// The binding of a call's arguments to parameter types: InterFuncAnalyzer converts each
// argument node to its parameter's type, CBasicDataSameType compares two values.
#include <string>
#include <utility>
#include <vector>

#include "BasicData.h"
#include "CommonMethod.h"
#include "DeclarationPatterns_p.h"
#include "LanguageObject.h"
#include "SyntaxTreeNode.h"
#include "Token.h"

namespace LanugageV4 {

namespace {

bool IsNullLiteralNode(const CSyntaxTreeNode* node) {
  return node->GetToken()->GetTokenValue() == "null";
}

// Replaces the node's value by `replacement`; the node takes the new value, the
// old one is deleted here because the node does not delete what it replaces.
void ReplaceValue(CSyntaxTreeNode* node, CBasicData* replacement) {
  delete node->GetBasicData();
  node->SetReturnData(replacement);
}

}  // namespace

bool CCommonMethod::CBasicDataSameType(DataType type, CSyntaxTreeNode* arg) {
  const CBasicData* value = arg->GetBasicData();
  bool compatible = false;
  if (value != nullptr) {
    const DataType source = value->GetDataType();
    compatible = CheckDataTypeCompatibility(type, source);
    if (compatible) {
      switch (type) {
        case DataType::Bool: {
          const bool truth = source == DataType::Bool && value->GetBool();
          ReplaceValue(arg, new CBasicData(truth));
          break;
        }
        case DataType::Int8:
          ReplaceValue(arg, new CBasicData(static_cast<signed char>(coverBasicDataIntData(value))));
          break;
        case DataType::Int16:
          ReplaceValue(arg, new CBasicData(static_cast<short>(coverBasicDataIntData(value))));
          break;
        case DataType::Int32:
          ReplaceValue(arg, new CBasicData(static_cast<int>(coverBasicDataIntData(value))));
          break;
        case DataType::Int64:
          ReplaceValue(arg, new CBasicData(static_cast<long>(coverBasicDataIntData(value))));
          break;
        case DataType::Float:
          ReplaceValue(
              arg, new CBasicData(declpattern::NarrowToSingle(coverBasicDataDoubleData(value))));
          break;
        case DataType::Double:
          ReplaceValue(arg, new CBasicData(coverBasicDataDoubleData(value)));
          break;
        case DataType::String:
          // A value of unknown type is admitted by the type rule but is no text.
          compatible = source == DataType::String;
          break;
        default:
          compatible = false;
          break;
      }
    }
  } else if (IsNullLiteralNode(arg)) {
    compatible = CheckDataTypeCompatibility(type, type);
  } else {
    compatible = CheckDataTypeCompatibility(type, arg->GetReturnType());
  }
  arg->SetReturnType(type);
  return compatible;
}

void CCommonMethod::InterFuncAnalyzer(CSyntaxTreeNode* call, std::vector<CFunction*> functions) {
  for (const CFunction* function : functions) {
    const std::vector<DataType> params = function->GetParamsList();
    NodeList& args = call->GetChilds();
    for (size_t j = 0; j < params.size(); ++j) {
      // at(): a function with more parameters than the call has arguments ends the
      // binding with std::out_of_range.
      CSyntaxTreeNode* arg = args.at(j);
      if (params[j] == DataType::String && !IsNullLiteralNode(arg) &&
          arg->GetReturnType() != DataType::String) {
        break;
      }
      CBasicDataSameType(params[j], arg);
    }
    call->SetReturnType(function->GetReturnDT());
  }
}

CFunction* CCommonMethod::ChooseOverload(CSyntaxTreeNode* call,
                                         const std::vector<CFunction*>& candidates) {
  if (call == nullptr) return nullptr;
  std::vector<DataType> args;
  args.reserve(call->GetChilds().size());
  for (const CSyntaxTreeNode* arg : call->GetChilds()) {
    // InterFuncAnalyzer could not bind a missing argument to anything.
    if (arg == nullptr) return nullptr;
    const CBasicData* value = arg->GetBasicData();
    args.push_back(value != nullptr ? value->GetDataType() : arg->GetReturnType());
  }
  CFunction* best = nullptr;
  int32_t bestDifference = 0;
  for (CFunction* candidate : candidates) {
    if (candidate == nullptr) continue;
    std::vector<DataType> params = candidate->GetParamsList();
    // The difference alone does not look at parameters beyond the arguments.
    if (params.size() != args.size()) continue;
    const int32_t difference = GetFunctionDifference(args, std::move(params));
    if (difference < 0 || (best != nullptr && difference >= bestDifference)) continue;
    best = candidate;
    bestDifference = difference;
  }
  return best;
}

}  // namespace LanugageV4
