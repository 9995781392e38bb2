// The walks of CSyntaxTreeVistor (pre-, in-, post- and level order), its renderings of
// a tree and the look-up and removal of nodes, all without recursion.
#include "SyntaxTreeVistor.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SyntaxTreeVistor_p.h"
#include "Token.h"

namespace LanugageV4 {

// The walks keep their own stacks on the heap: a parser's left-leaning chain may be a
// million levels deep, and each walk writes nodes in exactly the order its recursive
// definition would.

namespace {

enum class InOrderForm {
  Nodes,   // InOrder: calls are left out, nothing is written
  Values,  // InOrderStr: every node by its token value
  Ids,     // InOrderIDStr: names and calls by their token ID
};

bool IsCall(const CSyntaxTreeNode* node) {
  return node->GetToken()->GetTokenType() == TokenTypeE::Function;
}

void WriteItem(const CSyntaxTreeNode* node, InOrderForm form, std::string& text) {
  const CToken* token = node->GetToken();
  bool byId = false;
  if (form == InOrderForm::Ids) {
    const TokenTypeE type = token->GetTokenType();
    byId = type == TokenTypeE::Identifier || type == TokenTypeE::Function;
  }
  text += ' ';
  text += byId ? token->GetTokenID() : token->GetTokenValue();
  text += ' ';
}

// The work still to do in an in-order walk, one pointer-sized item each: enter a
// subtree, write a node whose first child is done, or write the " , " or " ) " of a call.
// The kind sits in the low bits of the node pointer, which nodes, made by new, leave
// free. A node pushes its later children and its own write before it descends into
// its first child, so a left-leaning chain costs two items per level and no item is
// visited twice.
class WorkItem {
 public:
  enum Kind : uintptr_t { kEnter = 0, kWrite = 1, kComma = 2, kClose = 3 };
  static_assert(alignof(CSyntaxTreeNode) >= 4, "two low bits of a node pointer are free");

  WorkItem(Kind kind, CSyntaxTreeNode* node)
      : bits_(reinterpret_cast<uintptr_t>(node) | static_cast<uintptr_t>(kind)) {}

  [[nodiscard]] Kind kind() const { return static_cast<Kind>(bits_ & 3u); }
  [[nodiscard]] CSyntaxTreeNode* node() const {
    return reinterpret_cast<CSyntaxTreeNode*>(bits_ & ~static_cast<uintptr_t>(3u));
  }

 private:
  uintptr_t bits_;
};

// One engine for the three in-order forms; it writes exactly what the recursive
// definition writes, in the same order. A call is written on entry with " ( ", gets
// " , " after each argument but the last and " ) " at the end; any other node is written
// once its first child is done (at once for a leaf).
void WalkInOrder(CSyntaxTreeNode* root, NodeList& out, std::string* text, InOrderForm form) {
  if (root == nullptr) return;
  const bool writing = form != InOrderForm::Nodes;
  std::vector<WorkItem> stack{{WorkItem::kEnter, root}};
  while (!stack.empty()) {
    const WorkItem item = stack.back();
    stack.pop_back();
    CSyntaxTreeNode* node = item.node();
    switch (item.kind()) {
      case WorkItem::kComma:
        *text += " , ";
        continue;
      case WorkItem::kClose:
        *text += " ) ";
        continue;
      case WorkItem::kWrite:
        out.push_back(node);
        if (writing) WriteItem(node, form, *text);
        continue;
      case WorkItem::kEnter:
        break;
    }
    // Down the first children without pushing them.
    while (node != nullptr) {
      const NodeList& childs = node->GetChilds();
      const std::size_t count = childs.size();
      if (IsCall(node)) {
        if (writing) {
          out.push_back(node);
          WriteItem(node, form, *text);
          *text += " ( ";
          stack.push_back({WorkItem::kClose, nullptr});
        }
        for (std::size_t i = count; i-- > 0;) {
          stack.push_back({WorkItem::kEnter, childs[i]});
          if (writing && i > 0) stack.push_back({WorkItem::kComma, nullptr});
        }
        break;  // the arguments are all on the stack
      }
      if (count == 0) {
        out.push_back(node);
        if (writing) WriteItem(node, form, *text);
        break;
      }
      for (std::size_t i = count; i-- > 1;) stack.push_back({WorkItem::kEnter, childs[i]});
      stack.push_back({WorkItem::kWrite, node});
      node = childs[0];
    }
  }
}

}  // namespace

void CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::PreOrder(CSyntaxTreeNode* root,
                                                           NodeList& out) const {
  if (root == nullptr) return;
  // The first child is visited next, so only the later ones wait on the stack; a
  // left-leaning chain then keeps one entry there.
  NodeList stack{root};
  while (!stack.empty()) {
    CSyntaxTreeNode* node = stack.back();
    stack.pop_back();
    while (node != nullptr) {
      out.push_back(node);
      const NodeList& childs = node->GetChilds();
      CSyntaxTreeNode* next = nullptr;
      for (auto it = childs.rbegin(); it != childs.rend(); ++it) {
        if (*it == nullptr) continue;
        if (next != nullptr) stack.push_back(next);
        next = *it;
      }
      node = next;
    }
  }
}

void CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::PostOrder(CSyntaxTreeNode* root,
                                                            NodeList& out) const {
  if (root == nullptr) return;
  // Post-order read backwards is a pre-order that takes the children last to first, and
  // that walk only keeps not yet visited siblings waiting: on a left-leaning chain one
  // entry, where a stack of pending ancestors would be as deep as the tree.
  const std::size_t start = out.size();
  NodeList stack{root};
  while (!stack.empty()) {
    CSyntaxTreeNode* node = stack.back();
    stack.pop_back();
    out.push_back(node);
    for (CSyntaxTreeNode* child : node->GetChilds()) {
      if (child != nullptr) stack.push_back(child);
    }
  }
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
}

void CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::InOrder(CSyntaxTreeNode* root,
                                                          NodeList& out) const {
  WalkInOrder(root, out, nullptr, InOrderForm::Nodes);
}

void CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::LevelOrder(CSyntaxTreeNode* root,
                                                             std::vector<NodeList>& out) const {
  if (root == nullptr) return;
  NodeList level{root};
  while (!level.empty()) {
    NodeList next;
    for (CSyntaxTreeNode* node : level) {
      for (CSyntaxTreeNode* child : node->GetChilds()) {
        if (child != nullptr) next.push_back(child);
      }
    }
    out.push_back(std::move(level));
    level = std::move(next);
  }
}

NodeList CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::GetAllNodes(CSyntaxTreeNode* root) const {
  NodeList nodes;
  if (root == nullptr) return nodes;
  // The result doubles as the breadth-first queue.
  nodes.push_back(root);
  for (std::size_t head = 0; head < nodes.size(); ++head) {
    for (CSyntaxTreeNode* child : nodes[head]->GetChilds()) {
      if (child != nullptr) nodes.push_back(child);
    }
  }
  return nodes;
}

void CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::InOrderStr(CSyntaxTreeNode* root, NodeList& out,
                                                             std::string& text) const {
  WalkInOrder(root, out, &text, InOrderForm::Values);
}

void CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::InOrderIDStr(CSyntaxTreeNode* root, NodeList& out,
                                                               std::string& text) const {
  WalkInOrder(root, out, &text, InOrderForm::Ids);
}

int32_t CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::GetIndex(const NodeList& nodes,
                                                              CSyntaxTreeNode* node) const {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i] == node) return static_cast<int32_t>(i);
  }
  return -1;
}

void CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::Remove(NodeList& nodes,
                                                         CSyntaxTreeNode* node) const {
  for (auto it = nodes.begin(); it != nodes.end(); ++it) {
    if (*it == node) {
      nodes.erase(it);
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// The handle.

CSyntaxTreeVistor::CSyntaxTreeVistor() : d(new CSyntaxTreeVistorPrivate()) {}

CSyntaxTreeVistor::~CSyntaxTreeVistor() { delete d; }

void CSyntaxTreeVistor::PreOrder(CSyntaxTreeNode* root, NodeList& out) { d->PreOrder(root, out); }

void CSyntaxTreeVistor::PostOrder(CSyntaxTreeNode* root, NodeList& out) { d->PostOrder(root, out); }

void CSyntaxTreeVistor::InOrder(CSyntaxTreeNode* root, NodeList& out) { d->InOrder(root, out); }

void CSyntaxTreeVistor::LevelOrder(CSyntaxTreeNode* root, std::vector<NodeList>& out) {
  d->LevelOrder(root, out);
}

NodeList CSyntaxTreeVistor::GetAllNodes(CSyntaxTreeNode* root) { return d->GetAllNodes(root); }

void CSyntaxTreeVistor::InOrderStr(CSyntaxTreeNode* root, NodeList& out, std::string& text) {
  d->InOrderStr(root, out, text);
}

void CSyntaxTreeVistor::InOrderIDStr(CSyntaxTreeNode* root, NodeList& out, std::string& text) {
  d->InOrderIDStr(root, out, text);
}

int32_t CSyntaxTreeVistor::GetIndex(const NodeList& nodes, CSyntaxTreeNode* node) {
  return d->GetIndex(nodes, node);
}

void CSyntaxTreeVistor::Remove(NodeList& nodes, CSyntaxTreeNode* node) { d->Remove(nodes, node); }

}  // namespace LanugageV4
