// The operations of CSyntaxTreeVistor that read source positions and operator
// priorities: the source span of a subtree, the lifting of one two-operand operator
// over another, and the splitting of a condition at its loose separators.

#include <cstddef>
#include <string>
#include <vector>

#include "OperatorDefine.h"
#include "SyntaxTreeVistor.h"
#include "SyntaxTreeVistor_p.h"
#include "Token.h"

namespace LanugageV4 {

OperatorPriorityIndex::OperatorPriorityIndex(const COperatorData& table) {
  oneByte_.fill(kNone);
  for (const COperator* op : table.GetOperators()) {
    const std::string& name = op->GetName();
    if (name.size() == 1) {
      int16_t& slot = oneByte_[static_cast<unsigned char>(name[0])];
      if (slot == kNone) slot = op->GetPriority();
      continue;
    }
    bool known = false;
    for (const auto& entry : others_) known = known || entry.first == name;
    if (!known) others_.emplace_back(name, op->GetPriority());
  }
}

std::optional<int8_t> OperatorPriorityIndex::Find(const std::string& name) const {
  if (name.size() == 1) {
    const int16_t slot = oneByte_[static_cast<unsigned char>(name[0])];
    if (slot == kNone) return std::nullopt;
    return static_cast<int8_t>(slot);
  }
  for (const auto& [spelling, priority] : others_) {
    if (spelling == name) return priority;
  }
  return std::nullopt;
}

namespace {

bool IsOperand(const CToken* token) {
  const TokenTypeE type = token->GetTokenType();
  return type == TokenTypeE::Function || type == TokenTypeE::Identifier ||
         type == TokenTypeE::Literal;
}

// Two children, both present and distinct: the only shape a two-operand rewrite can
// take apart without losing or sharing a subtree.
bool HasTwoOperands(CSyntaxTreeNode* node) {
  const NodeList& childs = node->GetChilds();
  return childs.size() == 2 && childs[0] != nullptr && childs[1] != nullptr &&
         childs[0] != childs[1];
}

int IndexOf(const NodeList& nodes, const CSyntaxTreeNode* node) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i] == node) return static_cast<int>(i);
  }
  return -1;
}

struct SearchEntry {
  CSyntaxTreeNode* node;
  std::size_t via;  // index of the entry it was queued from; kNoEntry for the start
};
constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

// The breadth-first search for an inner node directly below an outer node. Besides
// the token values it checks that the rewrite can be carried out safely: I and P have
// two operands each; the back-links agree with the lists the search went through, so
// every node the rewrite touches is one the search reached (or the start's parent);
// the start node is never the inner node, and it is the outer node only when it has a
// parent that can take the replacement.
CSyntaxTreeNode* FindMatch(CSyntaxTreeNode* start, const std::string& inner,
                           const std::string& outer, int8_t outerPriority,
                           const OperatorPriorityIndex& priorities,
                           std::vector<SearchEntry>& queue) {
  queue.clear();
  queue.push_back({start, kNoEntry});
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const SearchEntry entry = queue[head];
    CSyntaxTreeNode* node = entry.node;
    const CToken* token = node->GetToken();
    if (IsOperand(token)) continue;
    if (auto priority = priorities.Find(token->GetSrcValue());
        priority && *priority > outerPriority) {
      continue;
    }
    if (entry.via != kNoEntry && token->GetTokenValue() == inner) {
      const SearchEntry& outerEntry = queue[entry.via];
      CSyntaxTreeNode* parent = outerEntry.node;
      CSyntaxTreeNode* grand = parent->GetParent();
      const bool grandConsistent =
          outerEntry.via == kNoEntry ? grand != nullptr && IndexOf(grand->GetChilds(), parent) >= 0
                                     : grand == queue[outerEntry.via].node;
      if (node->GetParent() == parent && parent->GetToken()->GetTokenValue() == outer &&
          HasTwoOperands(node) && HasTwoOperands(parent) && grandConsistent) {
        return node;
      }
    }
    for (CSyntaxTreeNode* child : node->GetChilds()) {
      if (child != nullptr) queue.push_back({child, head});
    }
  }
  return nullptr;
}

// Distributes the outer node P over its inner child I; returns the start node, which
// changes when P was the start.
CSyntaxTreeNode* Rewrite(CSyntaxTreeNode* start, CSyntaxTreeNode* inner) {
  CSyntaxTreeNode* outer = inner->GetParent();
  CSyntaxTreeNode* grand = outer->GetParent();
  NodeList& outerChilds = outer->GetChilds();
  const bool innerFirst = outerChilds[0] == inner;
  CSyntaxTreeNode* other = innerFirst ? outerChilds[1] : outerChilds[0];
  CSyntaxTreeNode* inner0 = inner->GetChilds()[0];
  CSyntaxTreeNode* inner1 = inner->GetChilds()[1];

  CSyntaxTreeNode* lifted = inner->Clone();
  CSyntaxTreeNode* left = outer->Clone();
  NodeList& grandChilds = grand->GetChilds();
  const int index = IndexOf(grandChilds, outer);
  CSyntaxTreeNode::Remove(grandChilds, outer);
  grand->Insert(index, lifted);
  if (outer == start) start = lifted;

  CSyntaxTreeNode* right = left->Clone();
  lifted->Insert(0, left);
  lifted->Insert(1, right);
  if (innerFirst) {
    left->Insert(0, inner0);
    left->Insert(1, other);
    right->Insert(0, inner1);
    right->Insert(1, other->Copy());
  } else {
    left->Insert(0, other);
    left->Insert(1, inner0);
    right->Insert(0, other->Copy());
    right->Insert(1, inner1);
  }

  outerChilds.clear();
  delete outer;
  inner->GetChilds().clear();
  delete inner;
  return start;
}

}  // namespace

void CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::InOrder(CSyntaxTreeNode* root, int32_t* smallest,
                                                          int32_t* largest) const {
  if (root == nullptr) return;
  auto take = [smallest, largest](const CSyntaxTreeNode* node) {
    const int32_t pos = node->GetToken()->GetPos();
    if (smallest != nullptr && *smallest >= pos) *smallest = pos;
    if (largest != nullptr && *largest <= pos) *largest = pos;
  };
  // The span is a minimum and a maximum, so the visiting order does not matter and a
  // plain stack serves.
  NodeList stack{root};
  while (!stack.empty()) {
    CSyntaxTreeNode* node = stack.back();
    stack.pop_back();
    for (CSyntaxTreeNode* bracket : node->GetBrackets()) {
      if (bracket != nullptr) take(bracket);
    }
    if (node->GetToken()->GetTokenType() == TokenTypeE::Function) continue;
    take(node);
    for (CSyntaxTreeNode* child : node->GetChilds()) {
      if (child != nullptr) stack.push_back(child);
    }
  }
}

void CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::DownHighLevelOperator(
    CSyntaxTreeNode* start, const std::string& inner, const std::string& outer) const {
  // Equal spellings would make every rewrite create a new match below itself.
  if (start == nullptr || inner == outer) return;
  const std::optional<int8_t> outerPriority = priorities.Find(outer);
  if (!outerPriority) return;
  std::vector<SearchEntry> queue;
  while (CSyntaxTreeNode* match =
             FindMatch(start, inner, outer, *outerPriority, priorities, queue)) {
    start = Rewrite(start, match);
  }
}

NodeList CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::SplitNode(
    CSyntaxTreeNode* root, const std::string& separator) const {
  if (root == nullptr) return NodeList{root};
  // Two distinct names are enough to decide; the order of the walk does not matter.
  const std::string* firstName = nullptr;
  bool twoNames = false;
  NodeList stack{root};
  while (!stack.empty() && !twoNames) {
    CSyntaxTreeNode* node = stack.back();
    stack.pop_back();
    const CToken* token = node->GetToken();
    if (token->GetTokenType() == TokenTypeE::Identifier) {
      if (firstName == nullptr) {
        firstName = &token->GetTokenValue();
      } else if (*firstName != token->GetTokenValue()) {
        twoNames = true;
      }
    }
    for (CSyntaxTreeNode* child : node->GetChilds()) {
      if (child != nullptr) stack.push_back(child);
    }
  }
  if (!twoNames) return NodeList{root};

  // A separator of the table sets the bound by its own priority; any other text
  // falls back to the bound of "||", the separator the library itself splits at.
  std::optional<int8_t> bound = priorities.Find(separator);
  if (!bound) bound = priorities.Find(OperatorDefine::Or);
  NodeList parts;
  NodeList queue{root};
  for (std::size_t head = 0; head < queue.size(); ++head) {
    CSyntaxTreeNode* node = queue[head];
    const std::optional<int8_t> priority = priorities.Find(node->GetToken()->GetSrcValue());
    if (priority && bound && *priority <= *bound) {
      for (CSyntaxTreeNode* child : node->GetChilds()) {
        if (child != nullptr) queue.push_back(child);
      }
    } else {
      parts.push_back(node);
    }
  }
  return parts;
}

NodeList CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::Split(CSyntaxTreeNode* root) const {
  if (root == nullptr) return {};
  const CToken* token = root->GetToken();
  const bool statement =
      token->GetTokenValue() == OperatorDefine::At || token->GetSrcValue() == OperatorDefine::At;
  if (!statement || root->GetChilds().empty()) return {};
  return SplitNode(root->GetChilds().front(), OperatorDefine::Or);
}

// ---------------------------------------------------------------------------
// The handle.

void CSyntaxTreeVistor::InOrder(CSyntaxTreeNode* root, int32_t* smallest, int32_t* largest) {
  d->InOrder(root, smallest, largest);
}

void CSyntaxTreeVistor::DownHighLevelOperator(CSyntaxTreeNode* start, const std::string& inner,
                                              const std::string& outer) {
  d->DownHighLevelOperator(start, inner, outer);
}

NodeList CSyntaxTreeVistor::SplitNode(CSyntaxTreeNode* root, const std::string& separator) {
  return d->SplitNode(root, separator);
}

NodeList CSyntaxTreeVistor::Split(CSyntaxTreeNode* root) { return d->Split(root); }

}  // namespace LanugageV4
