// The explanations of statements: tree, renderings, span, distributed condition, parts.
#include "Explain.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TextHelpers.h"
#include "Token.h"

namespace langtool {

// Literal spellings as views: a comparison then checks the length before any byte.
using namespace std::string_view_literals;

using namespace LanugageV4;

namespace {

// Fills an Explanation from a statement's syntax tree: renderings, token span, a flat list of
// nodes with edges, and the condition with && distributed over ||. ExplainTree does this in order
// and stops early when the statement has no condition or the distribution would be too large.
// CountDistributedTerms gives it that size beforehand, without changing the tree. The distribution
// itself runs on a copy, so the caller's tree keeps its shape.
std::string RenderInOrder(CSyntaxTreeVistor& vistor, CSyntaxTreeNode* node, bool ids) {
  std::string text;
  std::vector<CSyntaxTreeNode*> nodes;
  if (ids)
    vistor.InOrderIDStr(node, nodes, text);
  else
    vistor.InOrderStr(node, nodes, text);
  return Trimmed(text);
}

}  // namespace

StatementExplainer::StatementExplainer(const COperatorData& operators) : operators_(operators) {}

// Terms of the condition once && is distributed over ||, saturating at the cap, so the
// cost of a distribution is known before it is made.
uint64_t StatementExplainer::CountDistributedTerms(CSyntaxTreeNode* condition) {
  const int andPriority = operators_.GetOperator("&&")->GetPriority();
  std::unordered_map<const CSyntaxTreeNode*, uint64_t> terms;
  const uint64_t cap = kMaxDistributedTerms + 1;
  // The walk must yield children before their parent, since terms.at(child) throws for a node not
  // yet counted.
  for (CSyntaxTreeNode* node : walk_.Walk(condition)) {
    const CToken* token = node->GetToken();
    const COperator* op = operators_.GetOperator(token->GetSrcValue());
    // Anything that is not an operator at or below the priority value of && stays whole in the
    // distribution, so it counts as one term.
    uint64_t count = 1;
    if (token->GetTokenType() == TokenTypeE::Unset && op != nullptr &&
        op->GetPriority() <= andPriority && !node->GetChilds().empty()) {
      const bool product = token->GetTokenValue() == "&&"sv;
      count = product ? 1 : 0;
      for (CSyntaxTreeNode* child : node->GetChilds()) {
        const uint64_t part = terms.at(child);
        // A product multiplies and a sum adds: (a || b) && (c || d) gives 2 * 2 = 4, while a || (b
        // && c) gives 1 + 1 = 2. Capping at each step keeps the product from growing without
        // bound, and a capped count still exceeds the limit.
        count = product ? std::min(cap, count * part) : std::min(cap, count + part);
      }
    }
    terms.emplace(node, count);
  }
  return terms.at(condition);
}

void StatementExplainer::ExplainTree(CSyntaxTreeNode* root, Explanation& explanation) {
  explanation.parsed = true;
  explanation.tree = root->ToInfoString();
  explanation.inOrder = RenderInOrder(vistor_, root, false);
  explanation.inOrderIds = RenderInOrder(vistor_, root, true);
  // The opposite extremes let the first position seen replace both; if none is seen, the span
  // stays reversed, with first above last.
  int32_t first = INT32_MAX;
  int32_t last = INT32_MIN;
  vistor_.InOrder(root, &first, &last);
  explanation.spanFirst = first;
  explanation.spanLast = last;
  std::unordered_map<const CSyntaxTreeNode*, size_t> index;
  for (CSyntaxTreeNode* node : walk_.Walk(root)) {
    const CToken* token = node->GetToken();
    index.emplace(node, explanation.nodes.size());
    explanation.nodes.push_back(token->GetSrcValue().empty() ? token->GetTokenValue()
                                                             : token->GetSrcValue());
    // Children already have their index here. If a and b are walked before their parent, they are
    // 0 and 1, the parent is 2, and the edges are (2,0) and (2,1).
    for (CSyntaxTreeNode* child : node->GetChilds())
      explanation.edges.emplace_back(explanation.nodes.size() - 1, index.at(child));
  }
  // Steps down first children through ":" and "@" nodes to reach the "?" whose first child is the
  // condition.
  CSyntaxTreeNode* node = root;
  while (
      node->GetToken()->GetTokenType() == TokenTypeE::Unset &&
      (node->GetToken()->GetTokenValue() == ":"sv || node->GetToken()->GetTokenValue() == "@"sv) &&
      !node->GetChilds().empty())
    node = node->GetChilds()[0];
  if (node->GetToken()->GetTokenType() != TokenTypeE::Unset ||
      node->GetToken()->GetTokenValue() != "?"sv || node->GetChilds().size() != 2)
    return;
  CSyntaxTreeNode* condition = node->GetChilds()[0];
  explanation.hasCondition = true;
  explanation.condition = RenderInOrder(vistor_, condition, false);
  // Counted first because terms can double with each factor: twenty factors of the form (a || b)
  // would give 1,048,576 terms.
  const uint64_t terms = CountDistributedTerms(condition);
  if (terms > kMaxDistributedTerms) {
    explanation.distributeNote = "more than " + std::to_string(kMaxDistributedTerms) + " terms";
    return;
  }
  // The temporary parent gives the rewrite a place to put a new top node, which is why the result
  // is read back from child 0 afterwards.
  auto* statement = new CSyntaxTreeNode(new CToken("@"));
  statement->Add(condition->Copy());
  vistor_.DownHighLevelOperator(statement, "||", "&&");
  CSyntaxTreeNode* distributed = statement->GetChilds()[0];
  explanation.distributed = RenderInOrder(vistor_, distributed, false);
  for (CSyntaxTreeNode* part : vistor_.SplitNode(distributed, "||"))
    explanation.parts.push_back(RenderInOrder(vistor_, part, false));
  // Deleted only after the parts are rendered; the explanation holds strings, so nothing in it
  // refers to the copy.
  delete statement;
}

}  // namespace langtool
