// The semantic checks of statement trees against the symbol table.
#include "frontend/StatementChecks.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "CommonMethod.h"
#include "ErrorCodes.h"
#include "Operator.h"
#include "Token.h"
#include "frontend/NumberRules.h"
#include "frontend/Text.h"
#include "frontend/ToolCodes.h"
#include "values/TypeFacts_p.h"

namespace LanguageFrontend {

// Literal spellings as views: a comparison then checks the length before any byte.
using namespace std::string_view_literals;

using namespace LanugageV4;

namespace {

using KeyMap = std::map<std::string, std::string>;

std::string Cut(const std::string& text) { return CutAtCharacter(text, kMaxKeywordBytes); }

constexpr size_t kMaxSuggestionWork = 10'000'000;

CSyntaxTreeNode* SiblingOf(CSyntaxTreeNode* node) {
  CSyntaxTreeNode* parent = node->GetParent();
  if (parent == nullptr || parent->GetChilds().size() != 2) return nullptr;
  return parent->GetChilds()[0] == node ? parent->GetChilds()[1] : parent->GetChilds()[0];
}

}  // namespace

// What the checks know of a checked subtree. The texts point into the tree's tokens or
// the symbol table, both alive while a statement is checked.
struct StatementChecker::Info {
  DataType type = DataType::Unknow;
  bool poisoned = false;  // a fault below was reported already
  const Symbol* variable = nullptr;
  const std::string* variableName = nullptr;
  bool literal = false;
  const std::string* literalText = nullptr;
  const CBasicData* literalValue = nullptr;  // the leaf's value, null when it has none
  bool effect = false;                       // holds an assignment, a call or a condition
  const CToken* first = nullptr;             // the leftmost token
};

StatementChecker::StatementChecker(SymbolTable& symbols, CLanguageLogger& logger,
                                   UseRecording recording)
    : symbols_(symbols), logger_(logger), recording_(recording) {}

StatementChecker::~StatementChecker() = default;

void StatementChecker::CheckTree(CSyntaxTreeNode* root) {
  std::vector<Info>& stack = infos_;
  stack.clear();
  order_.clear();
  vistor_.PostOrder(root, order_);
  for (CSyntaxTreeNode* node : order_) {
    const size_t children = node->GetChilds().size();
    const Info* below = stack.data() + stack.size() - children;
    Info info;
    CToken* token = node->GetToken();
    switch (token->GetTokenType()) {
      case TokenTypeE::Identifier:
        info = CheckNameLeaf(node);
        break;
      case TokenTypeE::Literal:
        info.type = node->GetReturnType();
        info.literal = true;
        info.literalText = &token->GetTokenValue();
        info.literalValue = node->GetBasicData();
        break;
      case TokenTypeE::Function:
        info = CheckCall(node, below);
        break;
      default:
        info = CheckOperator(node, below[0], below[1]);
        break;
    }
    node->SetReturnType(info.type);
    TrackEffect(token, below, children, info);
    stack.resize(stack.size() - children);
    stack.push_back(info);
  }
  CheckEffect(stack.back());
}

// Each action of a statement (the statement, each side of `;` and `@`, each result of
// `?` and `:`) should do something: assign, call, or decide between actions.
void StatementChecker::TrackEffect(const CToken* token, const Info* children, size_t count,
                                   Info& info) {
  info.first = token;
  for (size_t i = 0; i < count; ++i) {
    if (children[i].first->GetPos() < info.first->GetPos()) info.first = children[i].first;
    info.effect = info.effect || children[i].effect;
  }
  if (token->GetTokenType() == TokenTypeE::Function) info.effect = true;
  if (token->GetTokenType() != TokenTypeE::Unset || count != 2) return;
  const std::string& op = token->GetTokenValue();
  if (op == "="sv) info.effect = true;
  if (op == ";"sv || op == "@"sv) {
    CheckEffect(children[0]);
    CheckEffect(children[1]);
    info.effect = true;
  } else if (op == "?"sv || op == ":"sv) {
    CheckEffect(children[1]);
    info.effect = true;
  }
}

void StatementChecker::CheckEffect(const Info& action) {
  if (action.effect || action.poisoned || action.first == nullptr) return;
  logger_.Logout(CompileLogLevel::Warning, CompileModule::SemanticAnalyzer,
                 ToolCode::kStatementWithoutEffect, action.first->GetRowNo(),
                 action.first->GetPos(), {});
}

void StatementChecker::RecordUse(std::vector<SourcePlace>& uses, const SourcePlace& place) const {
  if (recording_ == UseRecording::EveryUse || uses.empty()) uses.push_back(place);
}

// The variable a name leaf stands for, or null.
const Symbol* StatementChecker::VariableOf(const CSyntaxTreeNode* node) const {
  if (node == nullptr || node->GetToken()->GetTokenType() != TokenTypeE::Identifier) return nullptr;
  const Symbol* symbol = symbols_.FindName(node->GetToken()->GetTokenValue());
  return symbol == nullptr || symbol->isConstant ? nullptr : symbol;
}

StatementChecker::Info StatementChecker::CheckNameLeaf(CSyntaxTreeNode* node) {
  Info info;
  CToken* token = node->GetToken();
  const std::string& name = token->GetTokenValue();
  const SourcePlace place{token->GetRowNo(), token->GetPos()};
  if (Symbol* symbol = symbols_.FindName(name)) {
    RecordUse(symbol->uses, place);
    info.type = symbol->type;
    info.poisoned = symbol->broken;
    if (!symbol->isConstant) {
      info.variable = symbol;
      info.variableName = &name;
    }
    token->SetTokenID(symbol->id);
    return info;
  }
  const Symbol* neighbour = VariableOf(SiblingOf(node));
  Alias* alias = symbols_.FindAlias(
      name, neighbour != nullptr ? std::string_view(SiblingOf(node)->GetToken()->GetTokenValue())
                                 : std::string_view());
  if (alias != nullptr) {
    RecordUse(alias->uses, place);
    // Its description's fault was reported; the alias has no value to check.
    if (alias->faulty) {
      info.poisoned = true;
      return info;
    }
    const std::string* aliasValue = &alias->value;
    DataType type = DataType::Unknow;
    CBasicData* data = CCommonMethod::ConvertToConstValue(*aliasValue, &type);
    if (type == DataType::Unknow) {
      delete data;
      data = nullptr;
    }
    // The alias stands for its value from here on, for the checks and for call binding.
    token->SetTokenType(TokenTypeE::Literal);
    node->SetReturnData(data);
    info.type = type;
    info.literal = true;
    info.literalText = aliasValue;
    info.literalValue = data;
    return info;
  }
  ReportUndeclared(token, false);
  info.poisoned = true;
  return info;
}

bool StatementChecker::SuggestionsCut() const { return suggestionWork_ >= kMaxSuggestionWork; }

void StatementChecker::ReportUndeclared(const CToken* token, bool function) {
  const std::string& name = token->GetTokenValue();
  KeyMap keywords{{"name", Cut(name)}};
  // A misspelt name tends to recur; each is looked up among the declarations once, and
  // only while the look-ups have compared fewer than kMaxSuggestionWork pairs of names, so
  // a file of many distinct misspellings costs no more than a few tenths of a second.
  auto& known = suggestions_[function ? 1 : 0];
  auto found = known.find(name);
  if (found == known.end()) {
    const size_t candidates = function ? symbols_.Overloads().size()
                                       : symbols_.Names().size() + symbols_.Aliases().size();
    std::string closest;
    if (suggestionWork_ < kMaxSuggestionWork) {
      // Every look-up counts, even among no candidates, so that what is kept of them stays
      // bounded however many names an editing session types.
      suggestionWork_ += std::max<size_t>(candidates, 1);
      closest = symbols_.ClosestName(name, function);
    }
    found = known.emplace(name, std::move(closest)).first;
  }
  const std::string& closest = found->second;
  if (!closest.empty()) keywords["did you mean"] = Cut(closest);
  logger_.Logout(CompileLogLevel::Error, CompileModule::SemanticAnalyzer,
                 ErrorCode::kUndeclaredIdentifier, token->GetRowNo(), token->GetPos(), keywords);
}

// Comparing a variable with a literal that its whole description lies on one side of
// decides nothing; the library takes such a comparison as it is.
void StatementChecker::CheckAlways(const Info& variable, const Info& literal, const std::string& op,
                                   const CToken* at) {
  if (variable.variable == nullptr || !literal.literal || variable.poisoned) return;
  const DataType type = variable.variable->type;
  const int always = variable.variable->admitted.Always(
      op, *literal.literalText, literal.type, literal.literalValue, typefacts::IsIntegerType(type));
  if (always < 0) return;
  logger_.Logout(CompileLogLevel::Warning, CompileModule::SemanticAnalyzer,
                 always == 1 ? ToolCode::kComparisonAlwaysTrue : ToolCode::kComparisonAlwaysFalse,
                 at->GetRowNo(), at->GetPos(),
                 {{"variable", Cut(*variable.variableName)},
                  {"operator", op},
                  {"value", Cut(*literal.literalText)}});
}

// The library holds a fraction that fits a float as a float, also where it meets a
// double, which then computes with another number than the one written.
void StatementChecker::CheckNarrowed(const Info& literal, DataType expected) {
  if (expected != DataType::Double || !literal.literal || literal.first == nullptr) return;
  const std::string becomes =
      NarrowedDecimal(*literal.literalText, literal.type, literal.literalValue);
  if (becomes.empty()) return;
  logger_.Logout(CompileLogLevel::Warning, CompileModule::SemanticAnalyzer,
                 ToolCode::kDecimalNarrowed, literal.first->GetRowNo(), literal.first->GetPos(),
                 {{"token", Cut(*literal.literalText)}, {"becomes", becomes}});
}

void StatementChecker::CheckCondition(CSyntaxTreeNode* condition, const Info& info) {
  if (info.poisoned) return;
  const CToken* token = condition->GetToken();
  if (token->GetTokenType() == TokenTypeE::Unset && token->GetTokenValue() == "="sv) {
    logger_.Logout(CompileLogLevel::Warning, CompileModule::SemanticAnalyzer,
                   ToolCode::kAssignmentInCondition, token->GetRowNo(), token->GetPos(),
                   {{"operator", "="}, {"write", "=="}});
    return;
  }
  if (info.type == DataType::Bool || info.type == DataType::Unknow) return;
  logger_.Logout(CompileLogLevel::Warning, CompileModule::SemanticAnalyzer,
                 ToolCode::kConditionNotBool, token->GetRowNo(), token->GetPos(),
                 {{"type", CCommonMethod::dataTypeToString(info.type)}});
}

void StatementChecker::CheckAdmitted(const Info& variable, const Info& literal,
                                     const CSyntaxTreeNode* at) {
  if (variable.variable == nullptr || !literal.literal || variable.poisoned) return;
  if (variable.variable->admitted.Admits(*literal.literalText, literal.type, literal.literalValue))
    return;
  logger_.Logout(CompileLogLevel::Error, CompileModule::SemanticAnalyzer,
                 ErrorCode::kOutsideValueDescriptionRange, at->GetToken()->GetRowNo(),
                 at->GetToken()->GetPos(),
                 {{"value", Cut(*literal.literalText)}, {"variable", *variable.variableName}});
}

StatementChecker::Info StatementChecker::CheckCall(CSyntaxTreeNode* node, const Info* arguments) {
  Info info;
  CToken* token = node->GetToken();
  const std::string& name = token->GetTokenValue();
  const size_t count = node->GetChilds().size();
  for (size_t i = 0; i < count; ++i)
    if (arguments[i].poisoned) info.poisoned = true;
  if (info.poisoned) return info;
  std::vector<Overload>* overloads = symbols_.FindOverloads(name);
  if (overloads == nullptr) {
    ReportUndeclared(token, true);
    info.poisoned = true;
    return info;
  }
  // The library chooses the overload; the front end keeps what it knows of each.
  std::vector<CFunction*>& candidates = candidates_;
  candidates.clear();
  for (const Overload& overload : *overloads) candidates.push_back(overload.function);
  const CFunction* chosen = CCommonMethod::ChooseOverload(node, candidates);
  Overload* best = nullptr;
  for (Overload& overload : *overloads)
    if (overload.function == chosen) best = &overload;
  if (best == nullptr) {
    std::string call = name + "(";
    for (size_t i = 0; i < count; ++i)
      call += (i ? ", " : "") + CCommonMethod::dataTypeToString(arguments[i].type);
    logger_.Logout(CompileLogLevel::Error, CompileModule::SemanticAnalyzer,
                   ErrorCode::kNoCompatibleFunctionDeclared, token->GetRowNo(), token->GetPos(),
                   {{"call", Cut(call + ")")}});
    info.poisoned = true;
    return info;
  }
  RecordUse(best->uses, {token->GetRowNo(), token->GetPos()});
  // The parameter list comes as a copy: only a call with a literal argument asks for it.
  if (std::any_of(arguments, arguments + count, [](const Info& arg) { return arg.literal; })) {
    const std::vector<DataType> params = best->function->GetParamsList();
    for (size_t i = 0; i < params.size() && i < count; ++i) CheckNarrowed(arguments[i], params[i]);
  }
  for (size_t i = 0; i < best->admitted.size() && i < count; ++i) {
    const Info& arg = arguments[i];
    if (arg.literal && !best->admitted[i].Admits(*arg.literalText, arg.type, arg.literalValue))
      logger_.Logout(CompileLogLevel::Error, CompileModule::SemanticAnalyzer,
                     ErrorCode::kOutsideValueDescriptionRange,
                     node->GetChilds()[i]->GetToken()->GetRowNo(),
                     node->GetChilds()[i]->GetToken()->GetPos(),
                     {{"value", Cut(*arg.literalText)}, {"function", name}});
  }
  try {
    CCommonMethod::InterFuncAnalyzer(node, {best->function});
  } catch (const std::exception&) {
    // Not reached: only functions with as many parameters as arguments are bound.
  }
  token->SetTokenID(best->function->GetFunctionKey());
  info.type = best->function->GetReturnDT();
  return info;
}

StatementChecker::Info StatementChecker::CheckOperator(CSyntaxTreeNode* node, const Info& left,
                                                       const Info& right) {
  Info info;
  CToken* token = node->GetToken();
  const std::string& op = token->GetTokenValue();
  if (op == "?"sv) CheckCondition(node->GetChilds()[0], left);
  // The library's type rules decide the result type and the fault, if any.
  DataType result = DataType::Unknow;
  const int32_t rule = CCommonMethod::BinaryOperatorResultType(op, left.type, right.type, &result);
  if (rule < 0) return info;  // a separator
  if (left.poisoned || right.poisoned) {
    info.poisoned = true;
    return info;
  }
  if (rule == 0) {
    CheckNarrowed(left, right.type);
    CheckNarrowed(right, left.type);
  }
  auto log = [&](CompileLogLevel level, int32_t code, const KeyMap& keywords) {
    logger_.Logout(level, CompileModule::SemanticAnalyzer, code, token->GetRowNo(), token->GetPos(),
                   keywords);
  };
  CSyntaxTreeNode* rightNode = node->GetChilds()[1];
  if (COperator::IsAssignOperator(op)) return CheckAssignment(node, left, right, rule);
  const bool relational = COperator::IsRelationalOperator(op);
  if (rule != 0) {
    // A comparison or a logical operation stays a bool even when its operands are faulty.
    info.type = COperator::IsArithmeticOperator(op) ? DataType::Unknow : DataType::Bool;
    log(CompileLogLevel::Error, rule,
        {{"left", CCommonMethod::dataTypeToString(left.type)},
         {"operator", op},
         {"right", CCommonMethod::dataTypeToString(right.type)}});
    info.poisoned = true;
    return info;
  }
  info.type = result;
  if (op == "/"sv && right.literal && rightNode->GetBasicData() != nullptr &&
      CCommonMethod::coverBasicDataDoubleData(rightNode->GetBasicData()) == 0.0)
    log(CompileLogLevel::Error, ErrorCode::kDivisionByZero, {{"divisor", Cut(*right.literalText)}});
  if (!relational) return info;
  if (op == "=="sv || op == "!="sv) {
    CheckAdmitted(left, right, rightNode);
    CheckAdmitted(right, left, node->GetChilds()[0]);
    return info;
  }
  // `5 < x` says `x > 5`.
  const std::string flipped = op[0] == '<' ? ">" + op.substr(1) : "<" + op.substr(1);
  CheckAlways(left, right, op, token);
  CheckAlways(right, left, flipped, token);
  return info;
}

// `rule` is what the library's type rules said of the assignment's operand types.
StatementChecker::Info StatementChecker::CheckAssignment(CSyntaxTreeNode* node, const Info& left,
                                                         const Info& right, int32_t rule) {
  Info info;
  const CToken* token = node->GetToken();
  // The parser has made sure that the left side is a name.
  const std::string& target = node->GetChilds()[0]->GetToken()->GetTokenValue();
  if (left.variable == nullptr) {
    logger_.Logout(CompileLogLevel::Error, CompileModule::SemanticAnalyzer,
                   ErrorCode::kAssignmentLeftNotVariable, token->GetRowNo(), token->GetPos(),
                   {{"name", Cut(target)}});
    info.poisoned = true;
    return info;
  }
  info.type = left.type;
  if (rule != 0)
    logger_.Logout(
        rule == ErrorCode::kAssignmentLosesData ? CompileLogLevel::Warning : CompileLogLevel::Error,
        CompileModule::SemanticAnalyzer, rule, token->GetRowNo(), token->GetPos(),
        {{"left", CCommonMethod::dataTypeToString(left.type)},
         {"right", CCommonMethod::dataTypeToString(right.type)},
         {"variable", Cut(target)}});
  if (rule != ErrorCode::kAssignmentTypesIncompatible)
    CheckAdmitted(left, right, node->GetChilds()[1]);
  return info;
}

}  // namespace LanguageFrontend
