// The explanations of `check --explain` and `expr`: a parsed statement's tree, its
// renderings, its span and, for a statement with a condition, the condition distributed
// and split at its alternatives.
#pragma once

#include <cstdint>

#include "Frontend.h"
#include "Operator.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "TreeWalk.h"

namespace langtool {

class StatementExplainer {
 public:
  // `operators` must outlive the explainer.
  explicit StatementExplainer(const LanugageV4::COperatorData& operators);
  StatementExplainer(const StatementExplainer&) = delete;
  StatementExplainer& operator=(const StatementExplainer&) = delete;

  // Fills the parsed parts of `explanation` from `root`, which stays the caller's and is
  // not changed (the distribution works on a copy of the condition).
  void ExplainTree(LanugageV4::CSyntaxTreeNode* root, Explanation& explanation);

 private:
  uint64_t CountDistributedTerms(LanugageV4::CSyntaxTreeNode* condition);

  const LanugageV4::COperatorData& operators_;
  LanugageV4::CSyntaxTreeVistor vistor_;
  PostOrderWalk walk_;
};

}  // namespace langtool
