// The semantic checks of statements: names and calls resolved in the symbol table, the
// type rules of the operators, division by zero, literals against value descriptions,
// and the warnings of conditions that assign or are no bool, comparisons that decide
// nothing, statements without effect and fractions held in single precision where a
// double is expected.
// Resolving a name records its use in the symbol table.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "Log.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "frontend/SymbolTable.h"
#include "frontend/frontend_export.h"

namespace LanguageFrontend {

// What resolving a name records in the symbol table: every place (what the language
// server and the symbol listings show), or only the first, which is all the warning of
// unused declarations needs and keeps a check's memory independent of how often a name
// is used.
enum class UseRecording { EveryUse, FirstUse };

class LANGUAGE_FRONTEND_EXPORT StatementChecker {
 public:
  StatementChecker(SymbolTable& symbols, LanugageV4::CLanguageLogger& logger,
                   UseRecording recording = UseRecording::EveryUse);
  ~StatementChecker();
  StatementChecker(const StatementChecker&) = delete;
  StatementChecker& operator=(const StatementChecker&) = delete;

  // Checks one parsed statement, logging each fault once: an operator above a faulty
  // operand is not reported again. Sets each node's return type, binds calls and names
  // identifiers by their declared ids (which the explanation's rendering shows).
  void CheckTree(LanugageV4::CSyntaxTreeNode* root);

  // Whether the look-ups of suggestions for undeclared names have reached their bound, so
  // that names looked up from now on get none: what a checker suggests then depends on
  // every statement it has checked before, not on the statement alone.
  [[nodiscard]] bool SuggestionsCut() const;

 private:
  struct Info;
  Info CheckNameLeaf(LanugageV4::CSyntaxTreeNode* node);
  Info CheckCall(LanugageV4::CSyntaxTreeNode* node, const Info* arguments);
  Info CheckOperator(LanugageV4::CSyntaxTreeNode* node, const Info& left, const Info& right);
  Info CheckAssignment(LanugageV4::CSyntaxTreeNode* node, const Info& left, const Info& right,
                       int32_t rule);
  void CheckAdmitted(const Info& variable, const Info& literal,
                     const LanugageV4::CSyntaxTreeNode* at);
  void CheckAlways(const Info& variable, const Info& literal, const std::string& op,
                   const LanugageV4::CToken* at);
  void CheckCondition(LanugageV4::CSyntaxTreeNode* condition, const Info& info);
  void CheckNarrowed(const Info& literal, LanugageV4::DataType expected);
  void ReportUndeclared(const LanugageV4::CToken* token, bool function);
  void TrackEffect(const LanugageV4::CToken* token, const Info* children, size_t count, Info& info);
  void CheckEffect(const Info& action);
  const Symbol* VariableOf(const LanugageV4::CSyntaxTreeNode* node) const;
  void RecordUse(std::vector<SourcePlace>& uses, const SourcePlace& place) const;

  SymbolTable& symbols_;
  LanugageV4::CLanguageLogger& logger_;
  UseRecording recording_;
  // The post-order walk, its list kept from statement to statement so walking allocates
  // little.
  LanugageV4::CSyntaxTreeVistor vistor_;
  LanugageV4::NodeList order_;
  // The infos of the subtrees checked so far whose parent is not: in post-order a node's
  // children are the last entries.
  std::vector<Info> infos_;
  // The suggestions for undeclared names [0] and functions [1] made so far.
  std::unordered_map<std::string, std::string> suggestions_[2];
  size_t suggestionWork_ = 0;                       // pairs of names compared for suggestions
  std::vector<LanugageV4::CFunction*> candidates_;  // the current call's overloads
};

}  // namespace LanguageFrontend
