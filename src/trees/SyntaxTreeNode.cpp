// CSyntaxTreeNode: a node of a syntax tree with its token, parent and ordered children,
// built, copied and released without recursion.
#include "SyntaxTreeNode.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BasicData.h"
#include "Token.h"

namespace LanugageV4 {

namespace {

// A set of the nodes of one child or bracket list, so that Add and AddBracket can refuse a
// duplicate without scanning a long list. Open addressing with linear probing over a power-of-two
// array kept at most half full; a null slot is free (the lists it mirrors hold no null).
class ChildIndex {
 public:
  explicit ChildIndex(const NodeList& nodes) {
    Grow(nodes.size() + 1);
    for (CSyntaxTreeNode* node : nodes) Put(node);
  }

  [[nodiscard]] bool Contains(const CSyntaxTreeNode* node) const {
    for (std::size_t i = Home(node);; i = Next(i)) {
      if (slots_[i] == node) return true;
      if (slots_[i] == nullptr) return false;
    }
  }

  // The node must not be in the set yet. Strong guarantee: a failed growth leaves the
  // set as it was.
  void Insert(const CSyntaxTreeNode* node) {
    if (2 * (count_ + 1) > slots_.size()) Grow(count_ + 1);
    Put(node);
  }

  void Erase(const CSyntaxTreeNode* node) {
    std::size_t hole = Home(node);
    while (slots_[hole] != node) {
      if (slots_[hole] == nullptr) return;
      hole = Next(hole);
    }
    // Backward-shift deletion: pull later entries of the probe run into the hole so
    // that no search stops early at it.
    for (std::size_t i = Next(hole); slots_[i] != nullptr; i = Next(i)) {
      const std::size_t home = Home(slots_[i]);
      // Move the entry when its home does not lie cyclically in (hole, i].
      const bool stays = hole < i ? (hole < home && home <= i) : (hole < home || home <= i);
      if (!stays) {
        slots_[hole] = slots_[i];
        hole = i;
      }
    }
    slots_[hole] = nullptr;
    --count_;
  }

 private:
  std::size_t Home(const CSyntaxTreeNode* node) const {
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(node));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  std::size_t Next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

  void Put(const CSyntaxTreeNode* node) {
    std::size_t i = Home(node);
    while (slots_[i] != nullptr) i = Next(i);
    slots_[i] = node;
    ++count_;
  }

  void Grow(std::size_t entries) {
    std::size_t size = 16;
    unsigned shift = 60;
    while (size < 2 * entries) {
      size *= 2;
      --shift;
    }
    std::vector<const CSyntaxTreeNode*> old(size, nullptr);
    old.swap(slots_);
    shift_ = shift;
    count_ = 0;
    for (const CSyntaxTreeNode* node : old) {
      if (node != nullptr) Put(node);
    }
  }

  std::vector<const CSyntaxTreeNode*> slots_;
  std::size_t count_ = 0;
  unsigned shift_ = 60;
};

// Below this many children a scan is as quick as the set and costs no memory.
constexpr std::size_t kIndexFrom = 32;

}  // namespace

// Trees built by the callers' parsers are left-leaning chains that may be a million
// levels deep, so nothing here recurses along the tree: copying, comparing and printing
// keep their pending nodes in heap containers, and releasing chains them through the
// nodes themselves.
//
// The operations that visit other nodes are templates over `Impl`, a function from a
// handle to its implementation that only the handle's own members can write. They read
// the other nodes' fields directly: no call per field, and the child lists they read
// are not marked as handed out (see childsHandedOut).
class CSyntaxTreeNodePrivate {
 public:
  CSyntaxTreeNodePrivate(CToken* token, CSyntaxTreeNode* parent, CBasicData* data)
      : parent(parent), token(token != nullptr ? token : new CToken()), returnData(data) {}
  CSyntaxTreeNodePrivate(const CSyntaxTreeNodePrivate&) = delete;
  CSyntaxTreeNodePrivate& operator=(const CSyntaxTreeNodePrivate&) = delete;
  // Releases the token, the return data and the indexes; the handle has released the
  // subtree and the bracket nodes before.
  ~CSyntaxTreeNodePrivate() {
    delete token;
    delete returnData;
    delete index;
    delete bracketIndex;
  }

  template <typename Impl>
  void ReleaseOwned(Impl impl);

  template <typename Impl>
  int32_t GetLevel(Impl impl) const;
  template <typename Impl>
  CSyntaxTreeNode* GetRoot(CSyntaxTreeNode* self, Impl impl) const;
  template <typename Impl>
  CSyntaxTreeNode* GetLeftestLeafNode(CSyntaxTreeNode* self, Impl impl) const;

  NodeList& GetChilds();
  template <typename Impl>
  bool Add(CSyntaxTreeNode* self, CSyntaxTreeNode* child, Impl impl);
  template <typename Impl>
  bool Insert(CSyntaxTreeNode* self, int position, CSyntaxTreeNode* child, Impl impl);
  bool AddBracket(CSyntaxTreeNode* self, CSyntaxTreeNode* bracket, bool atFront);
  bool Remove(CSyntaxTreeNode* child);

  template <typename Impl>
  static CSyntaxTreeNode* Clone(const CSyntaxTreeNode* self, Impl impl);
  template <typename Impl>
  CSyntaxTreeNode* Copy(const CSyntaxTreeNode* self, Impl impl) const;
  template <typename Impl>
  bool IsEquals(const CSyntaxTreeNode* other, Impl impl) const;
  template <typename Impl>
  std::string ToInfoString(const CSyntaxTreeNode* self, Impl impl) const;

  CSyntaxTreeNode* parent = nullptr;
  NodeList childs;
  NodeList brackets;
  CToken* token = nullptr;
  CBasicData* returnData = nullptr;
  // The set of the children, made once the list is long; only while the list has never
  // been handed out.
  ChildIndex* index = nullptr;
  DataType returnType = DataType::Unknow;
  // Set once GetChilds has given the list away. From then on a caller may hold the
  // reference and edit the list at any time, even between two calls of Add, so no set of
  // the children can be trusted and the look-up scans the list itself.
  std::atomic<bool> childsHandedOut{false};
  // The same for the bracket list and GetBrackets.
  ChildIndex* bracketIndex = nullptr;
  std::atomic<bool> bracketsHandedOut{false};

 private:
  bool ContainsChild(const CSyntaxTreeNode* node);
  void DropIndex() {
    delete index;
    index = nullptr;
  }
  void MakeRoomForOneChild();
};

namespace {

bool Contains(const NodeList& nodes, const CSyntaxTreeNode* node) {
  for (const CSyntaxTreeNode* entry : nodes) {
    if (entry == node) return true;
  }
  return false;
}

// Whether `node` is in `nodes`, asking the list's set, made once the list is long. A list
// that has been handed out may have been edited behind the set's back: it is scanned and
// its set dropped. Otherwise only the node's own operations have changed the list so far,
// and they keep it free of null and duplicate entries, so a set of it answers exactly as a
// scan would.
bool ListContains(const NodeList& nodes, ChildIndex*& index, const std::atomic<bool>& handedOut,
                  const CSyntaxTreeNode* node) {
  if (handedOut.load(std::memory_order_relaxed)) {
    delete index;
    index = nullptr;
    return Contains(nodes, node);
  }
  if (index != nullptr) return index->Contains(node);
  if (nodes.size() < kIndexFrom) return Contains(nodes, node);
  index = new ChildIndex(nodes);
  return index->Contains(node);
}

// Room for one more entry, so that placing it after its set has taken it cannot fail.
void MakeRoomForOne(NodeList& nodes) {
  constexpr std::size_t kFirstRoom = 3;
  if (nodes.size() == nodes.capacity())
    nodes.reserve(nodes.empty() ? kFirstRoom : 2 * nodes.size());
}

// The node alone: a copy of its token and return data, no brackets, no links. The node
// takes both copies even when it cannot be made; until then they are held here.
CSyntaxTreeNode* CloneBare(const CSyntaxTreeNodePrivate& source) {
  std::unique_ptr<CToken> token(source.token->Copy());
  std::unique_ptr<CBasicData> data(source.returnData != nullptr ? source.returnData->Copy()
                                                                : nullptr);
  auto* copy = new CSyntaxTreeNode(token.release(), nullptr, data.release());
  copy->SetReturnType(source.returnType);
  return copy;
}

}  // namespace

template <typename Impl>
void CSyntaxTreeNodePrivate::ReleaseOwned(Impl impl) {
  if (childs.empty() && brackets.empty()) return;
  // A destructor may run while an allocation failure unwinds, so releasing allocates
  // nothing: the nodes still to delete form a stack linked through their parent
  // fields, which no longer matter. Every node is emptied before it is deleted, so each
  // delete below releases one node only and the loop, not the call stack, carries the
  // depth. Nodes are deleted in the same order as with a stack of the lists' entries.
  CSyntaxTreeNode* pending = nullptr;
  const auto push = [&pending, impl](const NodeList& nodes) {
    for (CSyntaxTreeNode* node : nodes) {
      if (node == nullptr) continue;
      impl(node)->parent = pending;
      pending = node;
    }
  };
  push(childs);
  push(brackets);
  childs.clear();
  brackets.clear();
  while (pending != nullptr) {
    CSyntaxTreeNode* node = pending;
    CSyntaxTreeNodePrivate* p = impl(node);
    pending = p->parent;
    push(p->childs);
    push(p->brackets);
    p->childs.clear();
    p->brackets.clear();
    delete node;
  }
}

template <typename Impl>
int32_t CSyntaxTreeNodePrivate::GetLevel(Impl impl) const {
  int32_t level = 0;
  for (const CSyntaxTreeNode* up = parent; up != nullptr; up = impl(up)->parent) ++level;
  return level;
}

template <typename Impl>
CSyntaxTreeNode* CSyntaxTreeNodePrivate::GetRoot(CSyntaxTreeNode* self, Impl impl) const {
  CSyntaxTreeNode* node = self;
  while (impl(node)->parent != nullptr) node = impl(node)->parent;
  return node;
}

template <typename Impl>
CSyntaxTreeNode* CSyntaxTreeNodePrivate::GetLeftestLeafNode(CSyntaxTreeNode* self,
                                                            Impl impl) const {
  CSyntaxTreeNode* node = self;
  // A null first child ends the descent like a missing one: there is nothing below.
  for (const NodeList* below = &childs; !below->empty() && below->front() != nullptr;
       below = &impl(node)->childs) {
    node = below->front();
  }
  return node;
}

NodeList& CSyntaxTreeNodePrivate::GetChilds() {
  // Only the mark is written, and only once: walks that run on one tree from several
  // threads at a time all come through here. The set is released by the next change of
  // the list, which has the node to itself.
  if (!childsHandedOut.load(std::memory_order_relaxed)) {
    childsHandedOut.store(true, std::memory_order_relaxed);
  }
  return childs;
}

bool CSyntaxTreeNodePrivate::ContainsChild(const CSyntaxTreeNode* node) {
  return ListContains(childs, index, childsHandedOut, node);
}

// Grows the list the way push_back would, before anything else changes, so that a
// failed allocation leaves the list and its set as they were. The first block has room
// for three children: malloc's smallest block holds three pointers anyway, and most
// nodes are binary operators, whose second child would otherwise move the list.
void CSyntaxTreeNodePrivate::MakeRoomForOneChild() { MakeRoomForOne(childs); }

template <typename Impl>
bool CSyntaxTreeNodePrivate::Add(CSyntaxTreeNode* self, CSyntaxTreeNode* child, Impl impl) {
  // A node that owned itself would be deleted from inside its own destructor.
  if (child == nullptr || child == self || ContainsChild(child)) return false;
  MakeRoomForOneChild();
  if (index != nullptr) index->Insert(child);
  childs.push_back(child);
  impl(child)->parent = self;
  return true;
}

template <typename Impl>
bool CSyntaxTreeNodePrivate::Insert(CSyntaxTreeNode* self, int position, CSyntaxTreeNode* child,
                                    Impl impl) {
  if (child == nullptr || child == self || ContainsChild(child)) return false;
  if (position < 0 || static_cast<std::size_t>(position) > childs.size()) return false;
  MakeRoomForOneChild();
  if (index != nullptr) index->Insert(child);
  childs.insert(childs.begin() + position, child);
  impl(child)->parent = self;
  return true;
}

bool CSyntaxTreeNodePrivate::AddBracket(CSyntaxTreeNode* self, CSyntaxTreeNode* bracket,
                                        bool atFront) {
  if (bracket == nullptr || bracket == self ||
      ListContains(brackets, bracketIndex, bracketsHandedOut, bracket))
    return false;
  MakeRoomForOne(brackets);
  if (bracketIndex != nullptr) bracketIndex->Insert(bracket);
  // With the room made, neither placing allocates: the set and the list stay alike. At the
  // front the entries move up by one, a copy of pointers.
  if (atFront) {
    brackets.insert(brackets.begin(), bracket);
  } else {
    brackets.push_back(bracket);
  }
  return true;
}

bool CSyntaxTreeNodePrivate::Remove(CSyntaxTreeNode* child) {
  if (!CSyntaxTreeNode::Remove(childs, child)) return false;
  if (childsHandedOut.load(std::memory_order_relaxed)) {
    DropIndex();
  } else if (index != nullptr) {
    // The indexed list holds no duplicates, so the child is gone from it altogether.
    index->Erase(child);
  }
  return true;
}

template <typename Impl>
CSyntaxTreeNode* CSyntaxTreeNodePrivate::Clone(const CSyntaxTreeNode* source, Impl impl) {
  const CSyntaxTreeNodePrivate* from = impl(source);
  // Held until returned: on a failure it releases the bracket clones made so far.
  std::unique_ptr<CSyntaxTreeNode> root(CloneBare(*from));
  if (from->brackets.empty()) return root.release();
  // Bracket nodes are cloned with their own bracket nodes, to any nesting depth. Each
  // clone is new, so appending it is what AddBracket(clone, false) would do.
  std::vector<std::pair<const CSyntaxTreeNodePrivate*, CSyntaxTreeNodePrivate*>> pending{
      {from, impl(root.get())}};
  while (!pending.empty()) {
    auto [original, copy] = pending.back();
    pending.pop_back();
    for (const CSyntaxTreeNode* bracket : original->brackets) {
      if (bracket == nullptr) continue;
      const CSyntaxTreeNodePrivate* bracketFrom = impl(bracket);
      std::unique_ptr<CSyntaxTreeNode> bracketCopy(CloneBare(*bracketFrom));
      copy->brackets.push_back(bracketCopy.get());
      CSyntaxTreeNode* const owned = bracketCopy.release();
      pending.emplace_back(bracketFrom, impl(owned));
    }
  }
  return root.release();
}

template <typename Impl>
CSyntaxTreeNode* CSyntaxTreeNodePrivate::Copy(const CSyntaxTreeNode* self, Impl impl) const {
  // Held until returned: on a failure it releases the part of the copy made so far.
  std::unique_ptr<CSyntaxTreeNode> root(Clone(self, impl));
  // Depth first: the resulting tree does not depend on the order the copies are made
  // in. Each clone is new and distinct, so appending it and setting its parent is what
  // Add would do; the list is sized once.
  struct Pending {
    const CSyntaxTreeNodePrivate* source;
    CSyntaxTreeNode* copy;
  };
  std::vector<Pending> stack;
  stack.reserve(64);
  stack.push_back({this, root.get()});
  while (!stack.empty()) {
    const Pending top = stack.back();
    stack.pop_back();
    std::size_t count = 0;
    for (const CSyntaxTreeNode* child : top.source->childs) count += child != nullptr ? 1 : 0;
    if (count == 0) continue;
    NodeList& copies = impl(top.copy)->childs;
    copies.reserve(count);
    for (const CSyntaxTreeNode* child : top.source->childs) {
      if (child == nullptr) continue;
      CSyntaxTreeNode* childCopy = Clone(child, impl);
      impl(childCopy)->parent = top.copy;
      copies.push_back(childCopy);  // within the reserved room, so it cannot fail
      stack.push_back({impl(child), childCopy});
    }
  }
  return root.release();
}

template <typename Impl>
bool CSyntaxTreeNodePrivate::IsEquals(const CSyntaxTreeNode* other, Impl impl) const {
  if (other == nullptr) return false;
  // The answer does not depend on the order the pairs are compared in, so a stack does.
  std::vector<std::pair<const CSyntaxTreeNodePrivate*, const CSyntaxTreeNodePrivate*>> stack;
  stack.reserve(64);
  stack.emplace_back(this, impl(other));
  while (!stack.empty()) {
    const auto [a, b] = stack.back();
    stack.pop_back();
    if (a->token->GetTokenValue() != b->token->GetTokenValue()) return false;
    const NodeList& left = a->childs;
    const NodeList& right = b->childs;
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      // A null entry in a child list matches only a null entry.
      if (left[i] == nullptr || right[i] == nullptr) {
        if (left[i] != right[i]) return false;
        continue;
      }
      stack.emplace_back(impl(left[i]), impl(right[i]));
    }
  }
  return true;
}

template <typename Impl>
std::string CSyntaxTreeNodePrivate::ToInfoString(const CSyntaxTreeNode* self, Impl impl) const {
  std::string text;
  std::vector<const CSyntaxTreeNode*> level{self};
  std::vector<const CSyntaxTreeNode*> next;
  for (unsigned long depth = 0; !level.empty(); ++depth) {
    text += "树层序";
    text += std::to_string(depth);
    text += ":  ";
    for (const CSyntaxTreeNode* node : level) {
      const CSyntaxTreeNodePrivate* p = impl(node);
      text += p->token->GetTokenValue();
      if (p->parent != nullptr) {
        text += '(';
        text += impl(p->parent)->token->GetTokenValue();
        text += ')';
      } else {
        text += "(Parent:NULL)";
      }
      text += "  ";
      for (const CSyntaxTreeNode* child : p->childs) {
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

// Only members of the handle may name d; each one that reaches other nodes passes this
// lambda down (a lambda written in a member has the member's access).
#define LANGUAGE_NODE_IMPL [](const CSyntaxTreeNode* node) { return node->d; }

// The node owns the token and the data from the call on, so a node that cannot be made
// releases them: its caller cannot tell how far the construction got.
CSyntaxTreeNode::CSyntaxTreeNode(CToken* token, CSyntaxTreeNode* parent, CBasicData* data)
    : d([&] {
        try {
          return new CSyntaxTreeNodePrivate(token, parent, data);
        } catch (...) {
          delete token;
          delete data;
          throw;
        }
      }()) {}

CSyntaxTreeNode::~CSyntaxTreeNode() {
  d->ReleaseOwned(LANGUAGE_NODE_IMPL);
  delete d;
}

void CSyntaxTreeNode::ReleaseSyntaxNode(NodeList& nodes) {
  for (CSyntaxTreeNode*& node : nodes) {
    delete node;
    node = nullptr;
  }
  nodes.clear();
}

void CSyntaxTreeNode::ReleaseSyntaxNode(CSyntaxTreeNode* node) { delete node; }

NodeList& CSyntaxTreeNode::GetChilds() { return d->GetChilds(); }

NodeList& CSyntaxTreeNode::GetBrackets() {
  // As GetChilds: only the mark is written, and only once.
  if (!d->bracketsHandedOut.load(std::memory_order_relaxed)) {
    d->bracketsHandedOut.store(true, std::memory_order_relaxed);
  }
  return d->brackets;
}

bool CSyntaxTreeNode::GetWithBracket() const { return !d->brackets.empty(); }

CSyntaxTreeNode* CSyntaxTreeNode::GetParent() const { return d->parent; }

int32_t CSyntaxTreeNode::GetLevel() const { return d->GetLevel(LANGUAGE_NODE_IMPL); }

CSyntaxTreeNode* CSyntaxTreeNode::GetRoot() { return d->GetRoot(this, LANGUAGE_NODE_IMPL); }

CSyntaxTreeNode* CSyntaxTreeNode::GetLeftestLeafNode() {
  return d->GetLeftestLeafNode(this, LANGUAGE_NODE_IMPL);
}

CToken* CSyntaxTreeNode::GetToken() const { return d->token; }

DataType CSyntaxTreeNode::GetReturnType() const { return d->returnType; }

CBasicData* CSyntaxTreeNode::GetBasicData() const { return d->returnData; }

void CSyntaxTreeNode::SetParent(CSyntaxTreeNode* parent) { d->parent = parent; }

void CSyntaxTreeNode::SetReturnType(DataType type) { d->returnType = type; }

void CSyntaxTreeNode::SetReturnData(CBasicData* data) { d->returnData = data; }

bool CSyntaxTreeNode::Add(CSyntaxTreeNode* child) {
  return d->Add(this, child, LANGUAGE_NODE_IMPL);
}

bool CSyntaxTreeNode::Insert(int index, CSyntaxTreeNode* child) {
  return d->Insert(this, index, child, LANGUAGE_NODE_IMPL);
}

bool CSyntaxTreeNode::AddBracket(CSyntaxTreeNode* bracket, bool atFront) {
  return d->AddBracket(this, bracket, atFront);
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

CSyntaxTreeNode* CSyntaxTreeNode::Clone() const {
  return CSyntaxTreeNodePrivate::Clone(this, LANGUAGE_NODE_IMPL);
}

CSyntaxTreeNode* CSyntaxTreeNode::Copy() const { return d->Copy(this, LANGUAGE_NODE_IMPL); }

bool CSyntaxTreeNode::IsEquals(const CSyntaxTreeNode* other) const {
  return d->IsEquals(other, LANGUAGE_NODE_IMPL);
}

std::string CSyntaxTreeNode::ToInfoString() const {
  return d->ToInfoString(this, LANGUAGE_NODE_IMPL);
}

#undef LANGUAGE_NODE_IMPL

}  // namespace LanugageV4
