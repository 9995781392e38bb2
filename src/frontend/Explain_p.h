// The explanations of `check --explain` and `expr`: a parsed statement's tree, its
// renderings and, for a statement with a condition, the condition distributed and split
// at its alternatives. The span comes from the lexemes (SetSpan in the check driver).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Operator.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "frontend/Check.h"

namespace LanguageFrontend {

class StatementExplainer {
 public:
  // `operators` must outlive the explainer.
  explicit StatementExplainer(const LanugageV4::COperatorData& operators,
                              ExplainForms forms = ExplainForms::All);
  StatementExplainer(const StatementExplainer&) = delete;
  StatementExplainer& operator=(const StatementExplainer&) = delete;

  // Fills the parsed parts of `explanation` that belong to its forms from `root`, which
  // stays the caller's and is not changed (the distribution works on a copy of the
  // condition).
  void ExplainTree(LanugageV4::CSyntaxTreeNode* root, Explanation& explanation);

 private:
  void AddRenderings(LanugageV4::CSyntaxTreeNode* root, Explanation& explanation);
  void AddGraph(LanugageV4::CSyntaxTreeNode* root, Explanation& explanation);
  uint64_t CountDistributedTerms(LanugageV4::CSyntaxTreeNode* condition);
  // The in-order rendering of `node`, by token values or with declared identifiers,
  // without the blanks around it.
  std::string RenderInOrder(LanugageV4::CSyntaxTreeNode* node, bool ids);
  // The rendering with the parentheses that make it read back as the same tree, and no
  // others. Iterative, so nesting depth costs no stack.
  std::string RenderParenthesised(LanugageV4::CSyntaxTreeNode* root);
  // The priority of the binary operator `node` holds, or none (a leaf or a call).
  bool BinaryPriority(LanugageV4::CSyntaxTreeNode* node, int* priority) const;

  const LanugageV4::COperatorData& operators_;
  const ExplainForms forms_;
  LanugageV4::CSyntaxTreeVistor vistor_;
  LanugageV4::NodeList order_;  // the post-order walk of the tree at hand
  // Room the renderings and walks reuse from statement to statement, so that explaining
  // allocates little more than the explanation keeps.
  std::vector<LanugageV4::CSyntaxTreeNode*> rendered_;
  std::string text_;
  std::vector<uint64_t> terms_;
  std::vector<size_t> subtrees_;
  struct RenderFrame {
    LanugageV4::CSyntaxTreeNode* node;
    size_t next;  // the next child to render
    bool parenthesised;
  };
  std::vector<RenderFrame> frames_;
};

}  // namespace LanguageFrontend
