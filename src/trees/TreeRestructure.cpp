// The operations of CSyntaxTreeVistor that read source positions and operator
// priorities: the source span of a subtree, the lifting of one two-operand operator
// over another, and the splitting of a condition at its loose separators.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "BasicData.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "SyntaxTreeVistor_p.h"
#include "Token.h"
#include "tokens/OperatorDefine.h"

namespace LanugageV4 {

namespace {

bool IsOperand(const CToken* token) {
  const TokenTypeE type = token->GetTokenType();
  return type == TokenTypeE::Function || type == TokenTypeE::Identifier ||
         type == TokenTypeE::Literal;
}

int IndexOf(const NodeList& nodes, const CSyntaxTreeNode* node) {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i] == node) return static_cast<int>(i);
  }
  return -1;
}

// Two children, both present and distinct: the only shape a two-operand rewrite can
// take apart without losing or sharing a subtree.
bool HasTwoOperands(CSyntaxTreeNode* node) {
  const NodeList& childs = node->GetChilds();
  return childs.size() == 2 && childs[0] != nullptr && childs[1] != nullptr &&
         childs[0] != childs[1];
}

// What one DownHighLevelOperator call searches for.
struct Distribution {
  const std::string& inner;
  const std::string& outer;
  int8_t outerPriority;
  CSyntaxTreeNode* start;

  // The search looks into the node's children: it is neither an operand nor an
  // operator binding tighter than the outer one.
  [[nodiscard]] bool Enters(const CSyntaxTreeNode* node) const {
    const CToken* token = node->GetToken();
    if (IsOperand(token)) return false;
    const std::optional<int8_t> priority = OperatorDefine::PriorityOf(token->GetSrcValue());
    return !priority || *priority <= outerPriority;
  }

  // An inner node directly below an outer node, for a node that the search reaches.
  // Besides the token values it asks for what the rewrite needs to be carried out
  // safely: I and P have two operands each; the start node is never the inner node
  // (its parent lies outside the subtree handed over), and it is the outer node only
  // when its parent holds it and can take the replacement.
  [[nodiscard]] bool IsMatch(CSyntaxTreeNode* node) const {
    if (node == start || !Enters(node) || node->GetToken()->GetTokenValue() != inner) {
      return false;
    }
    CSyntaxTreeNode* parent = node->GetParent();
    if (parent == nullptr || parent->GetToken()->GetTokenValue() != outer ||
        !HasTwoOperands(node) || !HasTwoOperands(parent)) {
      return false;
    }
    if (parent != start) return true;
    CSyntaxTreeNode* grand = parent->GetParent();
    return grand != nullptr && IndexOf(grand->GetChilds(), parent) >= 0;
  }
};

// A match and its depth below the start node.
struct Candidate {
  int depth;
  CSyntaxTreeNode* node;
};

// The index of a node in its parent's child list. Short lists are scanned; a long
// one is indexed once, so that ordering many matches below a wide node does not cost
// a scan of its list per comparison. Within one DownHighLevelOperator call the lists
// of surviving nodes keep their order; the one edit, I' taking P's place, is passed on
// through Replace.
class SiblingIndex {
 public:
  int Of(const CSyntaxTreeNode* parent, const CSyntaxTreeNode* node) {
    const NodeList& childs = const_cast<CSyntaxTreeNode*>(parent)->GetChilds();
    if (childs.size() <= kShortList) return IndexOf(childs, node);
    if (const auto found = index_.find(node); found != index_.end()) return found->second;
    if (indexed_.insert(parent).second) {
      for (std::size_t i = childs.size(); i-- > 0;) index_[childs[i]] = static_cast<int>(i);
      if (const auto found = index_.find(node); found != index_.end()) return found->second;
    }
    return IndexOf(childs, node);
  }

  void Replace(const CSyntaxTreeNode* parent, const CSyntaxTreeNode* old,
               const CSyntaxTreeNode* now, int index) {
    if (indexed_.count(parent) == 0) return;
    index_.erase(old);
    index_[now] = index;
  }

  static constexpr std::size_t kShortList = 16;

 private:
  std::unordered_set<const CSyntaxTreeNode*> indexed_;
  std::unordered_map<const CSyntaxTreeNode*, int> index_;
};

// Breadth-first order: by depth, then by the child indices on the path from the start
// node, which is the order in which a queue-driven walk meets the nodes. Two nodes of
// one depth are told apart where their ancestor lines join.
struct BreadthFirstOrder {
  SiblingIndex* siblings;

  bool operator()(const Candidate& a, const Candidate& b) const {
    if (a.depth != b.depth) return a.depth < b.depth;
    const CSyntaxTreeNode* left = a.node;
    const CSyntaxTreeNode* right = b.node;
    if (left == right) return false;
    while (left->GetParent() != right->GetParent()) {
      left = left->GetParent();
      right = right->GetParent();
      if (left == nullptr || right == nullptr) break;
    }
    // Only reached if the depths were wrong; any fixed order keeps the set sound.
    if (left == nullptr || right == nullptr || left->GetParent() == nullptr) {
      return std::less<>()(a.node, b.node);
    }
    const CSyntaxTreeNode* parent = left->GetParent();
    return siblings->Of(parent, left) < siblings->Of(parent, right);
  }
};

// A child list that names one node twice.
bool HasRepeats(const NodeList& childs) {
  if (childs.size() <= SiblingIndex::kShortList) {
    for (std::size_t i = 0; i < childs.size(); ++i) {
      if (childs[i] != nullptr && IndexOf(childs, childs[i]) != static_cast<int>(i)) return true;
    }
    return false;
  }
  NodeList sorted(childs);
  std::sort(sorted.begin(), sorted.end(), std::less<>());
  for (std::size_t i = 1; i < sorted.size(); ++i) {
    if (sorted[i] != nullptr && sorted[i] == sorted[i - 1]) return true;
  }
  return false;
}

using Candidates = std::set<Candidate, BreadthFirstOrder>;

// Visits, breadth first, every node below `root` that the search reaches, with its
// depth. False when the back-link of an operator that the search goes into disagrees
// with a child list, a list holds a node twice, or the start node is met again: then
// the region is not a tree that the rewrites can keep consistent.
template <class Visit>
bool Reach(const Distribution& rules, CSyntaxTreeNode* root, int rootDepth, Visit visit) {
  std::vector<Candidate> queue{{rootDepth, root}};
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const Candidate entry = queue[head];
    visit(entry);
    if (!rules.Enters(entry.node)) continue;
    const NodeList& childs = entry.node->GetChilds();
    if (HasRepeats(childs)) return false;
    for (CSyntaxTreeNode* child : childs) {
      if (child == nullptr) continue;
      if (child == rules.start) return false;
      // Operands are never matched and the rewrite links the ones it moves, so only
      // the operators the search goes into must name their node as parent.
      if (rules.Enters(child) && child->GetParent() != entry.node) return false;
      queue.push_back({entry.depth + 1, child});
    }
  }
  return true;
}

// Deletes a subtree without allocating anything. A node's destructor keeps a list of
// the nodes it still owns, and that list may fail to grow while an allocation failure
// unwinds. Here each node is emptied before it is deleted: leaves first, going down
// through the last entry of each list (children, then brackets) and back up through
// the parent links, which are set on the way down.
struct DeleteWithoutAllocating {
  void operator()(CSyntaxTreeNode* root) const noexcept {
    CSyntaxTreeNode* node = root;
    while (node != nullptr) {
      NodeList& childs = node->GetChilds();
      NodeList& list = childs.empty() ? node->GetBrackets() : childs;
      if (!list.empty()) {
        CSyntaxTreeNode* last = list.back();
        list.pop_back();
        if (last != nullptr) {
          last->SetParent(node);
          node = last;
        }
        continue;
      }
      CSyntaxTreeNode* up = node == root ? nullptr : node->GetParent();
      delete node;
      node = up;
    }
  }
};

using OwnedNode = std::unique_ptr<CSyntaxTreeNode, DeleteWithoutAllocating>;

// One node with its token and its return data, and, if asked, its bracket nodes (to
// any nesting depth), unlinked. Whatever was built is released if an allocation
// fails on the way, so the caller sees either the whole clone or std::bad_alloc.
OwnedNode CloneNode(const CSyntaxTreeNode* source, bool brackets = true) {
  std::unique_ptr<CToken> token(source->GetToken()->Copy());
  const CBasicData* data = source->GetBasicData();
  std::unique_ptr<CBasicData> dataCopy(data != nullptr ? data->Copy() : nullptr);
  // The node takes both from the call on, also when it cannot be made.
  OwnedNode root(new CSyntaxTreeNode(token.release(), nullptr, dataCopy.release()));
  root->SetReturnType(source->GetReturnType());
  if (!brackets) return root;
  std::vector<std::pair<const CSyntaxTreeNode*, CSyntaxTreeNode*>> pending{{source, root.get()}};
  while (!pending.empty()) {
    const auto [from, to] = pending.back();
    pending.pop_back();
    for (CSyntaxTreeNode* bracket : const_cast<CSyntaxTreeNode*>(from)->GetBrackets()) {
      if (bracket == nullptr) continue;
      OwnedNode copy = CloneNode(bracket, false);
      if (!to->AddBracket(copy.get(), false)) continue;
      pending.emplace_back(bracket, copy.release());
    }
  }
  return root;
}

// The subtree below `source`, copied node by node the way CSyntaxTreeNode::Copy does,
// but owned by the returned pointer at every step.
OwnedNode CopySubtree(const CSyntaxTreeNode* source) {
  OwnedNode root = CloneNode(source);
  std::vector<std::pair<CSyntaxTreeNode*, CSyntaxTreeNode*>> queue{
      {const_cast<CSyntaxTreeNode*>(source), root.get()}};
  for (std::size_t head = 0; head < queue.size(); ++head) {
    const auto [from, to] = queue[head];
    for (CSyntaxTreeNode* child : from->GetChilds()) {
      if (child == nullptr) continue;
      OwnedNode copy = CloneNode(child);
      if (!to->Add(copy.get())) continue;
      queue.emplace_back(child, copy.release());
    }
  }
  return root;
}

struct Rewritten {
  CSyntaxTreeNode* lifted;  // I', in P's place
  CSyntaxTreeNode* inner0;  // I's first child, now below P1
  CSyntaxTreeNode* inner1;  // I's second child, now below P2
  CSyntaxTreeNode* other;   // O, P's other child, now below P1
  CSyntaxTreeNode* copy;    // the copy of O below P2
};

// Distributes the outer node P over its inner child I: P (I O) becomes
// I' (P1 (I0 O), P2 (I1 O')), where I', P1 and P2 are new nodes and O' a copy of O;
// P and I are deleted. Every node that the rewrite needs is built before the first
// link changes, and what follows allocates nothing: if an allocation fails, the tree
// is exactly as it was. I' and P1 take over the bracket nodes of I and P, so that
// deleting those allocates nothing either. False, with nothing changed, when P is
// missing from G's list (the search never matches such a P).
bool Rewrite(CSyntaxTreeNode* inner, SiblingIndex& siblings, Rewritten* result) {
  CSyntaxTreeNode* outer = inner->GetParent();
  CSyntaxTreeNode* grand = outer->GetParent();
  NodeList& outerChilds = outer->GetChilds();
  NodeList& innerChilds = inner->GetChilds();
  const bool innerFirst = outerChilds[0] == inner;
  const int index = siblings.Of(grand, outer);
  if (index < 0) return false;

  OwnedNode lifted = CloneNode(inner, false);
  OwnedNode left = CloneNode(outer, false);
  OwnedNode right = CloneNode(outer);
  for (CSyntaxTreeNode* node : {lifted.get(), left.get(), right.get()}) {
    node->GetChilds().reserve(2);
  }
  result->other = innerFirst ? outerChilds[1] : outerChilds[0];
  OwnedNode copy = CopySubtree(result->other);

  // From here on nothing allocates.
  result->inner0 = innerChilds[0];
  result->inner1 = innerChilds[1];
  result->copy = copy.get();
  lifted->GetBrackets().swap(inner->GetBrackets());
  left->GetBrackets().swap(outer->GetBrackets());
  auto link = [](CSyntaxTreeNode* parent, CSyntaxTreeNode* first, CSyntaxTreeNode* second) {
    parent->GetChilds().push_back(first);
    parent->GetChilds().push_back(second);
    first->SetParent(parent);
    second->SetParent(parent);
  };
  if (innerFirst) {
    link(left.get(), result->inner0, result->other);
    link(right.get(), result->inner1, copy.release());
  } else {
    link(left.get(), result->other, result->inner0);
    link(right.get(), copy.release(), result->inner1);
  }
  link(lifted.get(), left.release(), right.release());
  result->lifted = lifted.release();
  // Putting I' into P's slot of G's list is the same as taking P out and inserting I'
  // at its index, and costs nothing even in a long list.
  grand->GetChilds()[static_cast<std::size_t>(index)] = result->lifted;
  result->lifted->SetParent(grand);
  outerChilds.clear();
  innerChilds.clear();
  const OwnedNode oldOuter(outer);
  const OwnedNode oldInner(inner);
  // The tree is whole again; the index is only the search's own bookkeeping, and P
  // and I go when it is done, however it ends.
  siblings.Replace(grand, outer, result->lifted, index);
  return true;
}

// Every search restarts at the start node and takes the first match in breadth-first
// order. Rather than walking the whole tree again after each rewrite, the matches are
// kept in that order; a rewrite changes the standing of few nodes only:
//  - I goes; I' (in P's place, so at P's depth) may match with G; P1 and P2 carry the
//    outer spelling and never match;
//  - I0 and I1 now hang below an outer node and may match; their own subtrees keep
//    their depths and their order relative to every other node;
//  - O's subtree moves one level down, so its matches are taken out before and put
//    back after; the copy of O brings copies of them.
// Nothing else changes its depth, its order or its standing, so the first entry of the
// set is always what a fresh search would find. A rewrite costs O(|O| + log m · depth)
// on top of the copy it makes, instead of a walk of the whole tree.
void Distribute(Distribution& rules) {
  SiblingIndex siblings;
  Candidates matches(BreadthFirstOrder{&siblings});
  // The walk meets the matches in order, so each goes to the end of the set.
  const bool tree = Reach(rules, rules.start, 0, [&](const Candidate& entry) {
    if (rules.IsMatch(entry.node)) matches.insert(matches.end(), entry);
  });
  if (!tree) return;

  std::vector<Candidate> lowered;
  while (!matches.empty()) {
    const Candidate match = *matches.begin();
    matches.erase(matches.begin());
    CSyntaxTreeNode* outer = match.node->GetParent();
    const NodeList& outerChilds = outer->GetChilds();
    CSyntaxTreeNode* other = outerChilds[0] == match.node ? outerChilds[1] : outerChilds[0];
    const int outerDepth = match.depth - 1;

    lowered.clear();
    Reach(rules, other, outerDepth + 1, [&](const Candidate& entry) {
      if (rules.IsMatch(entry.node) && matches.erase(entry) != 0) {
        lowered.push_back({entry.depth + 1, entry.node});
      }
    });

    const bool replacesStart = outer == rules.start;
    Rewritten rewritten{};
    if (!Rewrite(match.node, siblings, &rewritten)) continue;
    if (replacesStart) rules.start = rewritten.lifted;

    auto consider = [&](const Candidate& entry) {
      if (rules.IsMatch(entry.node)) matches.insert(entry);
    };
    consider({outerDepth, rewritten.lifted});
    consider({outerDepth + 2, rewritten.inner0});
    consider({outerDepth + 2, rewritten.inner1});
    for (const Candidate& entry : lowered) consider(entry);
    Reach(rules, rewritten.copy, outerDepth + 2, consider);
  }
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
  const std::optional<int8_t> outerPriority = OperatorDefine::PriorityOf(outer);
  if (!outerPriority) return;
  Distribution rules{inner, outer, *outerPriority, start};
  Distribute(rules);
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
  std::optional<int8_t> bound = OperatorDefine::PriorityOf(separator);
  if (!bound) bound = OperatorDefine::PriorityOf(OperatorDefine::Or);
  NodeList parts;
  NodeList queue{root};
  for (std::size_t head = 0; head < queue.size(); ++head) {
    CSyntaxTreeNode* node = queue[head];
    const std::optional<int8_t> priority =
        OperatorDefine::PriorityOf(node->GetToken()->GetSrcValue());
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
