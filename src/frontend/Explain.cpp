// The explanations of statements: tree, renderings, distributed condition, parts.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Token.h"
#include "frontend/Explain_p.h"
#include "frontend/Text.h"

namespace LanguageFrontend {

// Literal spellings as views: a comparison then checks the length before any byte.
using namespace std::string_view_literals;

using namespace LanugageV4;

StatementExplainer::StatementExplainer(const COperatorData& operators, ExplainForms forms)
    : operators_(operators), forms_(forms) {}

std::string StatementExplainer::RenderInOrder(CSyntaxTreeNode* node, bool ids) {
  // Both buffers still hold the previous rendering, so they are emptied before the visitor fills
  // them again.
  rendered_.clear();
  text_.clear();
  if (ids)
    vistor_.InOrderIDStr(node, rendered_, text_);
  else
    vistor_.InOrderStr(node, rendered_, text_);
  // Returned as a string of its own, because the next call clears text_; AddRenderings keeps
  // several of these results side by side.
  return std::string(TrimmedView(text_));
}

// *priority is written only when the result is true, so callers start from a value of their own
// and must test the result before using it.
bool StatementExplainer::BinaryPriority(CSyntaxTreeNode* node, int* priority) const {
  const CToken* token = node->GetToken();
  if (token->GetTokenType() != TokenTypeE::Unset || node->GetChilds().size() != 2) return false;
  const COperator* op = operators_.GetOperator(token->GetTokenValue());
  if (op == nullptr) return false;
  *priority = op->GetPriority();
  return true;
}

// Every operator binds from the left: a left operand needs parentheses when it binds
// looser than its parent, a right one also when it binds as tightly. A call's arguments
// are bounded by its own parentheses and commas.
std::string StatementExplainer::RenderParenthesised(CSyntaxTreeNode* root) {
  std::string out;
  frames_.clear();
  // A node's frame is met once before its first child and once after each child; next tells which
  // visit this is. For a call f(a, b) the visits append "f(", then ", " between the arguments,
  // then ")".
  frames_.push_back({root, 0, false});
  while (!frames_.empty()) {
    RenderFrame& frame = frames_.back();
    CSyntaxTreeNode* node = frame.node;
    const std::vector<CSyntaxTreeNode*>& children = node->GetChilds();
    const bool call = node->GetToken()->GetTokenType() == TokenTypeE::Function;
    int priority = 0;
    const bool binary = !call && BinaryPriority(node, &priority);
    if (frame.next == 0) {
      if (frame.parenthesised) out += '(';
      if (!binary) out += node->GetToken()->GetTokenValue();
      if (call) out += '(';
    } else if (frame.next < children.size()) {
      // After the last child next equals the child count, so no separator trails the final operand
      // or argument.
      out += binary ? " " + node->GetToken()->GetTokenValue() + " " : std::string(", ");
    }
    if ((binary || call) && frame.next < children.size()) {
      CSyntaxTreeNode* child = children[frame.next];
      int childPriority = 0;
      // With && as parent, a left child that is also && stays bare, giving a && b && c, while a
      // right one is wrapped, giving a && (b && c).
      const bool parenthesised =
          binary && BinaryPriority(child, &childPriority) &&
          (frame.next == 0 ? childPriority < priority : childPriority <= priority);
      // Must come before the push: push_back may move the frames, after which the frame reference
      // is no longer valid.
      ++frame.next;
      frames_.push_back({child, 0, parenthesised});
      continue;
    }
    if (call) out += ')';
    if (frame.parenthesised) out += ')';
    frames_.pop_back();
  }
  return out;
}

// Terms of the condition once && is distributed over ||, saturating at the cap, so the
// cost of a distribution is known before it is made.
uint64_t StatementExplainer::CountDistributedTerms(CSyntaxTreeNode* condition) {
  const int andPriority = operators_.GetOperator("&&")->GetPriority();
  // One above the limit, so a saturated count still differs from a condition with exactly the
  // permitted number of terms.
  const uint64_t cap = kMaxDistributedTerms + 1;
  // In post-order a node's children are the last subtrees done: their counts are the
  // top of the stack, in their order.
  terms_.clear();
  order_.clear();
  vistor_.PostOrder(condition, order_);
  for (CSyntaxTreeNode* node : order_) {
    const CToken* token = node->GetToken();
    const COperator* op = operators_.GetOperator(token->GetSrcValue());
    const size_t children = node->GetChilds().size();
    const auto first = terms_.end() - static_cast<std::ptrdiff_t>(children);
    uint64_t count = 1;
    // Operators that bind tighter than &&, as well as leaves and calls, count as a single term
    // whatever lies below them. Of the rest, && multiplies its children's counts and the others
    // add them: a || b gives 2, so (a || b) && (c || d) gives 2 * 2 = 4.
    if (token->GetTokenType() == TokenTypeE::Unset && op != nullptr &&
        op->GetPriority() <= andPriority && children != 0) {
      const bool product = token->GetTokenValue() == "&&"sv;
      count = product ? 1 : 0;
      for (auto part = first; part != terms_.end(); ++part)
        count = product ? std::min(cap, count * *part) : std::min(cap, count + *part);
    }
    terms_.erase(first, terms_.end());
    terms_.push_back(count);
  }
  return terms_.back();
}

void StatementExplainer::ExplainTree(CSyntaxTreeNode* root, Explanation& explanation) {
  explanation.parsed = true;
  if (forms_ != ExplainForms::Renderings) AddGraph(root, explanation);
  if (forms_ != ExplainForms::Graph) AddRenderings(root, explanation);
}

void StatementExplainer::AddGraph(CSyntaxTreeNode* root, Explanation& explanation) {
  order_.clear();
  vistor_.PostOrder(root, order_);
  const NodeList& order = order_;
  explanation.nodes.reserve(order.size());
  // A tree of n nodes has n - 1 edges. The walk must yield at least the root, or this unsigned
  // subtraction would wrap.
  explanation.edges.reserve(order.size() - 1);
  // As in CountDistributedTerms, the top of the stack holds the indexes of the children.
  subtrees_.clear();
  for (CSyntaxTreeNode* node : order) {
    const CToken* token = node->GetToken();
    // A node's index is its place in post-order, so children are numbered before their parent and
    // the root comes last. For a && b the nodes are a = 0, b = 1, && = 2, with edges (2, 0) and
    // (2, 1).
    const size_t index = explanation.nodes.size();
    explanation.nodes.push_back(token->GetSrcValue().empty() ? token->GetTokenValue()
                                                             : token->GetSrcValue());
    const auto children = subtrees_.end() - static_cast<std::ptrdiff_t>(node->GetChilds().size());
    for (auto child = children; child != subtrees_.end(); ++child)
      explanation.edges.emplace_back(index, *child);
    subtrees_.erase(children, subtrees_.end());
    subtrees_.push_back(index);
  }
}

void StatementExplainer::AddRenderings(CSyntaxTreeNode* root, Explanation& explanation) {
  explanation.tree = root->ToInfoString();
  explanation.inOrder = RenderInOrder(root, false);
  explanation.inOrderIds = RenderInOrder(root, true);
  explanation.parenthesised = RenderParenthesised(root);
  CSyntaxTreeNode* node = root;
  // Steps down through first children past any ":" and "@" nodes, to reach the "?" that may hold
  // the condition.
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
  explanation.condition = RenderInOrder(condition, false);
  const uint64_t terms = CountDistributedTerms(condition);
  // Past the limit the condition itself stays in the explanation, but the note takes the place of
  // the distributed form and its parts.
  if (terms > kMaxDistributedTerms) {
    explanation.distributeNote = "more than " + std::to_string(kMaxDistributedTerms) + " terms";
    return;
  }
  // The holder gives the condition a parent, so the rewrite can put another node at its top, as
  // when an && gives way to an ||. That is why the child is fetched again afterwards.
  auto* statement = new CSyntaxTreeNode(new CToken("@"));
  statement->Add(condition->Copy());
  vistor_.DownHighLevelOperator(statement, "||", "&&");
  CSyntaxTreeNode* distributed = statement->GetChilds()[0];
  explanation.distributed = RenderInOrder(distributed, false);
  // Each part is rendered to a string before the holder is deleted, so the explanation keeps no
  // pointer into the copied tree.
  for (CSyntaxTreeNode* part : vistor_.SplitNode(distributed, "||"))
    explanation.parts.push_back(RenderInOrder(part, false));
  delete statement;
}

}  // namespace LanguageFrontend
