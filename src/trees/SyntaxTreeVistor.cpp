#include "SyntaxTreeVistor.h"

#include <cstddef>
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
  const TokenTypeE type = token->GetTokenType();
  const bool byId =
      form == InOrderForm::Ids && (type == TokenTypeE::Identifier || type == TokenTypeE::Function);
  text += ' ';
  text += byId ? token->GetTokenID() : token->GetTokenValue();
  text += ' ';
}

// One engine for the three in-order forms. A frame stands for one pending call of
// the recursive definition; `next` is the child it descends into next.
void WalkInOrder(CSyntaxTreeNode* root, NodeList& out, std::string* text, InOrderForm form) {
  if (root == nullptr) return;
  struct Frame {
    CSyntaxTreeNode* node;
    std::size_t next;
    bool call;
    bool written;
  };
  std::vector<Frame> stack{{root, 0, IsCall(root), false}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const NodeList& childs = frame.node->GetChilds();
    const std::size_t count = childs.size();
    if (frame.call) {
      if (form != InOrderForm::Nodes) {
        if (!frame.written) {
          out.push_back(frame.node);
          WriteItem(frame.node, form, *text);
          *text += " ( ";
          frame.written = true;
        } else if (frame.next > 0 && frame.next < count) {
          *text += " , ";
        }
        if (frame.next == count) *text += " ) ";
      }
    } else if (!frame.written && frame.next == (count == 0 ? 0 : 1)) {
      // An operator lands after its first operand, a leaf alone.
      out.push_back(frame.node);
      if (form != InOrderForm::Nodes) WriteItem(frame.node, form, *text);
      frame.written = true;
    }
    if (frame.next < count) {
      CSyntaxTreeNode* child = childs[frame.next++];
      if (child != nullptr) stack.push_back({child, 0, IsCall(child), false});
    } else {
      stack.pop_back();
    }
  }
}

}  // namespace

CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::CSyntaxTreeVistorPrivate() = default;

CSyntaxTreeVistor::CSyntaxTreeVistorPrivate::~CSyntaxTreeVistorPrivate() { delete operators; }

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
  struct Frame {
    CSyntaxTreeNode* node;
    std::size_t next;
  };
  std::vector<Frame> stack{{root, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const NodeList& childs = frame.node->GetChilds();
    if (frame.next < childs.size()) {
      CSyntaxTreeNode* child = childs[frame.next++];
      if (child != nullptr) stack.push_back({child, 0});
    } else {
      out.push_back(frame.node);
      stack.pop_back();
    }
  }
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
