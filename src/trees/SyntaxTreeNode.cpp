#include "SyntaxTreeNode.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "BasicData.h"
#include "Token.h"

namespace LanugageV4 {

// Trees built by the callers' parsers are left-leaning chains that may be a million
// levels deep, so nothing here recurses along the tree: releasing, copying, comparing
// and printing all keep their pending nodes in heap containers.
class CSyntaxTreeNodePrivate {
 public:
  CSyntaxTreeNodePrivate(CSyntaxTreeNode* owner, CToken* token, CSyntaxTreeNode* parent,
                         CBasicData* data);
  CSyntaxTreeNodePrivate(const CSyntaxTreeNodePrivate&) = delete;
  CSyntaxTreeNodePrivate& operator=(const CSyntaxTreeNodePrivate&) = delete;
  ~CSyntaxTreeNodePrivate();

  int32_t GetLevel() const;
  CSyntaxTreeNode* GetRoot();
  CSyntaxTreeNode* GetLeftestLeafNode();

  bool Add(CSyntaxTreeNode* child);
  bool Insert(int index, CSyntaxTreeNode* child);
  bool AddBracket(CSyntaxTreeNode* bracket, bool atFront);
  bool Remove(CSyntaxTreeNode* child);

  CSyntaxTreeNode* Clone() const;
  CSyntaxTreeNode* Copy() const;
  bool IsEquals(const CSyntaxTreeNode* other) const;
  std::string ToInfoString() const;

  CSyntaxTreeNode* owner = nullptr;
  CSyntaxTreeNode* parent = nullptr;
  NodeList childs;
  NodeList brackets;
  CToken* token = nullptr;
  DataType returnType = DataType::Unknow;
  CBasicData* returnData = nullptr;
};

namespace {

bool Contains(const NodeList& nodes, const CSyntaxTreeNode* node) {
  for (const CSyntaxTreeNode* entry : nodes) {
    if (entry == node) return true;
  }
  return false;
}

// The node alone: a copy of its token and return data, no brackets, no links.
CSyntaxTreeNode* CloneBare(const CSyntaxTreeNode* source) {
  CBasicData* data = source->GetBasicData();
  auto* copy = new CSyntaxTreeNode(source->GetToken()->Copy(), nullptr,
                                   data != nullptr ? data->Copy() : nullptr);
  copy->SetReturnType(source->GetReturnType());
  return copy;
}

}  // namespace

CSyntaxTreeNodePrivate::CSyntaxTreeNodePrivate(CSyntaxTreeNode* owner, CToken* token,
                                               CSyntaxTreeNode* parent, CBasicData* data)
    : owner(owner),
      parent(parent),
      token(token != nullptr ? token : new CToken()),
      returnData(data) {}

CSyntaxTreeNodePrivate::~CSyntaxTreeNodePrivate() {
  delete token;
  delete returnData;
  if (childs.empty() && brackets.empty()) return;
  // Every owned node is emptied before it is deleted, so each delete below releases
  // one node only and the loop, not the call stack, carries the depth.
  NodeList pending;
  pending.swap(childs);
  for (CSyntaxTreeNode* bracket : brackets) pending.push_back(bracket);
  brackets.clear();
  while (!pending.empty()) {
    CSyntaxTreeNode* node = pending.back();
    pending.pop_back();
    if (node == nullptr) continue;
    for (NodeList* owned : {&node->GetChilds(), &node->GetBrackets()}) {
      for (CSyntaxTreeNode* entry : *owned) pending.push_back(entry);
      owned->clear();
    }
    delete node;
  }
}

int32_t CSyntaxTreeNodePrivate::GetLevel() const {
  int32_t level = 0;
  for (const CSyntaxTreeNode* up = parent; up != nullptr; up = up->GetParent()) ++level;
  return level;
}

CSyntaxTreeNode* CSyntaxTreeNodePrivate::GetRoot() {
  CSyntaxTreeNode* node = owner;
  while (node->GetParent() != nullptr) node = node->GetParent();
  return node;
}

CSyntaxTreeNode* CSyntaxTreeNodePrivate::GetLeftestLeafNode() {
  CSyntaxTreeNode* node = owner;
  // A null first child ends the descent like a missing one: there is nothing below.
  while (!node->GetChilds().empty() && node->GetChilds().front() != nullptr) {
    node = node->GetChilds().front();
  }
  return node;
}

bool CSyntaxTreeNodePrivate::Add(CSyntaxTreeNode* child) {
  // A node that owned itself would be deleted from inside its own destructor.
  if (child == nullptr || child == owner || Contains(childs, child)) return false;
  childs.push_back(child);
  child->SetParent(owner);
  return true;
}

bool CSyntaxTreeNodePrivate::Insert(int index, CSyntaxTreeNode* child) {
  if (child == nullptr || child == owner || Contains(childs, child)) return false;
  if (index < 0 || static_cast<std::size_t>(index) > childs.size()) return false;
  childs.insert(childs.begin() + index, child);
  child->SetParent(owner);
  return true;
}

bool CSyntaxTreeNodePrivate::AddBracket(CSyntaxTreeNode* bracket, bool atFront) {
  if (bracket == nullptr || bracket == owner || Contains(brackets, bracket)) return false;
  if (atFront) {
    brackets.insert(brackets.begin(), bracket);
  } else {
    brackets.push_back(bracket);
  }
  return true;
}

bool CSyntaxTreeNodePrivate::Remove(CSyntaxTreeNode* child) {
  return CSyntaxTreeNode::Remove(childs, child);
}

CSyntaxTreeNode* CSyntaxTreeNodePrivate::Clone() const {
  CSyntaxTreeNode* root = CloneBare(owner);
  if (brackets.empty()) return root;
  // Bracket nodes are cloned with their own bracket nodes, to any nesting depth.
  std::vector<std::pair<const CSyntaxTreeNode*, CSyntaxTreeNode*>> pending{{owner, root}};
  while (!pending.empty()) {
    auto [source, copy] = pending.back();
    pending.pop_back();
    for (CSyntaxTreeNode* bracket : const_cast<CSyntaxTreeNode*>(source)->GetBrackets()) {
      if (bracket == nullptr) continue;
      CSyntaxTreeNode* bracketCopy = CloneBare(bracket);
      copy->AddBracket(bracketCopy, false);
      pending.emplace_back(bracket, bracketCopy);
    }
  }
  return root;
}

CSyntaxTreeNode* CSyntaxTreeNodePrivate::Copy() const {
  CSyntaxTreeNode* root = Clone();
  // Breadth first: the queue pairs each source node with its copy, which is all the
  // source-to-copy map is needed for.
  std::vector<std::pair<CSyntaxTreeNode*, CSyntaxTreeNode*>> queue{{owner, root}};
  for (std::size_t head = 0; head < queue.size(); ++head) {
    auto [source, copy] = queue[head];
    for (CSyntaxTreeNode* child : source->GetChilds()) {
      if (child == nullptr) continue;
      CSyntaxTreeNode* childCopy = child->Clone();
      copy->Add(childCopy);
      queue.emplace_back(child, childCopy);
    }
  }
  return root;
}

bool CSyntaxTreeNodePrivate::IsEquals(const CSyntaxTreeNode* other) const {
  if (other == nullptr) return false;
  std::vector<std::pair<CSyntaxTreeNode*, CSyntaxTreeNode*>> queue{
      {owner, const_cast<CSyntaxTreeNode*>(other)}};
  for (std::size_t head = 0; head < queue.size(); ++head) {
    auto [a, b] = queue[head];
    // A null entry in a child list matches only a null entry.
    if (a == nullptr || b == nullptr) {
      if (a != b) return false;
      continue;
    }
    if (a->GetToken()->GetTokenValue() != b->GetToken()->GetTokenValue()) return false;
    const NodeList& left = a->GetChilds();
    const NodeList& right = b->GetChilds();
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) queue.emplace_back(left[i], right[i]);
  }
  return true;
}

std::string CSyntaxTreeNodePrivate::ToInfoString() const {
  std::string text;
  NodeList level{owner};
  NodeList next;
  for (unsigned long depth = 0; !level.empty(); ++depth) {
    text += "树层序";
    text += std::to_string(depth);
    text += ":  ";
    for (CSyntaxTreeNode* node : level) {
      text += node->GetToken()->GetTokenValue();
      if (CSyntaxTreeNode* up = node->GetParent(); up != nullptr) {
        text += '(';
        text += up->GetToken()->GetTokenValue();
        text += ')';
      } else {
        text += "(Parent:NULL)";
      }
      text += "  ";
      for (CSyntaxTreeNode* child : node->GetChilds()) {
        if (child != nullptr) next.push_back(child);
      }
    }
    text += '\n';
    level.swap(next);
    next.clear();
  }
  return text;
}

// ---------------------------------------------------------------------------
// The handle.

CSyntaxTreeNode::CSyntaxTreeNode(CToken* token, CSyntaxTreeNode* parent, CBasicData* data)
    : d(new CSyntaxTreeNodePrivate(this, token, parent, data)) {}

CSyntaxTreeNode::~CSyntaxTreeNode() { delete d; }

void CSyntaxTreeNode::ReleaseSyntaxNode(NodeList& nodes) {
  for (CSyntaxTreeNode*& node : nodes) {
    delete node;
    node = nullptr;
  }
  nodes.clear();
}

void CSyntaxTreeNode::ReleaseSyntaxNode(CSyntaxTreeNode* node) { delete node; }

NodeList& CSyntaxTreeNode::GetChilds() { return d->childs; }

NodeList& CSyntaxTreeNode::GetBrackets() { return d->brackets; }

bool CSyntaxTreeNode::GetWithBracket() const { return !d->brackets.empty(); }

CSyntaxTreeNode* CSyntaxTreeNode::GetParent() const { return d->parent; }

int32_t CSyntaxTreeNode::GetLevel() const { return d->GetLevel(); }

CSyntaxTreeNode* CSyntaxTreeNode::GetRoot() { return d->GetRoot(); }

CSyntaxTreeNode* CSyntaxTreeNode::GetLeftestLeafNode() { return d->GetLeftestLeafNode(); }

CToken* CSyntaxTreeNode::GetToken() const { return d->token; }

DataType CSyntaxTreeNode::GetReturnType() const { return d->returnType; }

CBasicData* CSyntaxTreeNode::GetBasicData() const { return d->returnData; }

void CSyntaxTreeNode::SetParent(CSyntaxTreeNode* parent) { d->parent = parent; }

void CSyntaxTreeNode::SetReturnType(DataType type) { d->returnType = type; }

void CSyntaxTreeNode::SetReturnData(CBasicData* data) { d->returnData = data; }

bool CSyntaxTreeNode::Add(CSyntaxTreeNode* child) { return d->Add(child); }

bool CSyntaxTreeNode::Insert(int index, CSyntaxTreeNode* child) { return d->Insert(index, child); }

bool CSyntaxTreeNode::AddBracket(CSyntaxTreeNode* bracket, bool atFront) {
  return d->AddBracket(bracket, atFront);
}

bool CSyntaxTreeNode::Remove(CSyntaxTreeNode* child) { return d->Remove(child); }

bool CSyntaxTreeNode::Remove(NodeList& nodes, CSyntaxTreeNode* node) {
  if (node == nullptr) return false;
  for (auto it = nodes.begin(); it != nodes.end(); ++it) {
    if (*it == node) {
      nodes.erase(it);
      return true;
    }
  }
  return false;
}

bool CSyntaxTreeNode::IsLogicalOperation() const { return false; }

bool CSyntaxTreeNode::IsRelationalOperation() const { return false; }

bool CSyntaxTreeNode::IsAssignOperation() const { return false; }

CSyntaxTreeNode* CSyntaxTreeNode::Clone() const { return d->Clone(); }

CSyntaxTreeNode* CSyntaxTreeNode::Copy() const { return d->Copy(); }

bool CSyntaxTreeNode::IsEquals(const CSyntaxTreeNode* other) const { return d->IsEquals(other); }

std::string CSyntaxTreeNode::ToInfoString() const { return d->ToInfoString(); }

}  // namespace LanugageV4
