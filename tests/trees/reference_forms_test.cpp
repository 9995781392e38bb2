// The node's copying, comparing, printing and child bookkeeping, and the visitor's
// walks, against the straightforward forms they replaced: breadth-first copies through
// Clone and Add, queue-based comparison, scans for duplicate children, and the
// recursive definitions of the walks. Random trees hold calls, null entries, brackets
// within brackets, return data and repeated spellings, so equal and unequal pairs both
// occur.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BasicData.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "TreeText.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::CSyntaxTreeVistor;
using LanugageV4::DataType;
using namespace treetest;

// ---- Random trees ----

CSyntaxTreeNode* RandomNode(std::mt19937& random) {
  static const char* const kValues[] = {"a", "b", "+", "*", "f", "1"};
  const std::string value = kValues[random() % 6];
  // The type is drawn independently of the spelling, so a "+" can be a call and an "f" can be
  // walked like an operator.
  const TokenTypeE types[] = {TokenTypeE::Identifier, TokenTypeE::Function, TokenTypeE::Unset,
                              TokenTypeE::Literal};
  const TokenTypeE type = types[random() % 4];
  // The two row numbers differ, so a copy that swapped them would show in Dump.
  auto* token = new CToken(value, static_cast<int32_t>(random() % 50), 3, 4, type, "id_" + value);
  // One token in five gets a value other than its source value, such as "a'" for "a", so a copy
  // must carry both.
  if (random() % 5 == 0) token->SetTokenValue(value + "'");
  if (random() % 7 == 0) token->SetSkip();
  CBasicData* data = random() % 4 == 0 ? new CBasicData(static_cast<int>(random() % 9)) : nullptr;
  auto* node = new CSyntaxTreeNode(token, nullptr, data);
  if (random() % 3 == 0) node->SetReturnType(DataType::Int32);
  return node;
}

// A tree of at most `budget` nodes; null entries stand in some child and bracket lists.
CSyntaxTreeNode* RandomTree(std::mt19937& random, int budget) {
  CSyntaxTreeNode* root = RandomNode(random);
  // Nodes that may still get children. None leaves the list, so a node can collect many children;
  // brackets are not entered and so have no children here.
  std::vector<CSyntaxTreeNode*> open{root};
  int made = 1;
  while (!open.empty() && made < budget) {
    CSyntaxTreeNode* node = open[random() % open.size()];
    // Of ten rolls, one adds a null child, one a bracket and eight a real child. Nulls do not
    // count towards the budget.
    const int roll = static_cast<int>(random() % 10);
    if (roll == 0) {
      node->GetChilds().push_back(nullptr);
    } else if (roll == 1) {
      CSyntaxTreeNode* bracket = RandomNode(random);
      if (random() % 2 == 0) bracket->AddBracket(RandomNode(random), false);
      if (random() % 4 == 0) bracket->GetBrackets().push_back(nullptr);
      node->AddBracket(bracket, random() % 2 == 0);
      // A bracket counts once even when it brings a nested one, so the budget bounds the root, the
      // children and the direct brackets.
      ++made;
    } else {
      CSyntaxTreeNode* child = RandomNode(random);
      node->Add(child);
      open.push_back(child);
      ++made;
    }
  }
  return root;
}

// ---- The forms replaced ----

CToken* ReferenceTokenCopy(const CToken* token) {
  // SetSkip is not called on the copy, and Dump prints the flag, so Copy and Clone are expected to
  // treat a skipped token in the same way.
  auto* copy = new CToken(token->GetSrcValue(), token->GetPos(), token->GetSrcRowNo(),
                          token->GetRowNo(), token->GetTokenType(), token->GetTokenID());
  copy->SetTokenValue(token->GetTokenValue());
  return copy;
}

// Recursion goes through brackets alone; the children are left to ReferenceCopy. Appending with
// false keeps the brackets in their order.
CSyntaxTreeNode* ReferenceClone(CSyntaxTreeNode* node) {
  CBasicData* data = node->GetBasicData();
  auto* copy = new CSyntaxTreeNode(ReferenceTokenCopy(node->GetToken()), nullptr,
                                   data != nullptr ? data->Copy() : nullptr);
  copy->SetReturnType(node->GetReturnType());
  for (CSyntaxTreeNode* bracket : node->GetBrackets()) {
    // Null brackets are dropped, so a clone's bracket list can be shorter than the source's.
    if (bracket != nullptr) copy->AddBracket(ReferenceClone(bracket), false);
  }
  return copy;
}

// Each queue entry pairs a source node with its finished copy. The children of the first are
// cloned, hung under the second by Add, which also sets the back link, and queued in turn.
CSyntaxTreeNode* ReferenceCopy(CSyntaxTreeNode* source) {
  CSyntaxTreeNode* root = ReferenceClone(source);
  std::deque<std::pair<CSyntaxTreeNode*, CSyntaxTreeNode*>> queue{{source, root}};
  while (!queue.empty()) {
    // The pair is copied out, because a reference into the queue would dangle after pop_front.
    auto [from, to] = queue.front();
    queue.pop_front();
    for (CSyntaxTreeNode* child : from->GetChilds()) {
      // Null children vanish from the copy as null brackets do.
      if (child == nullptr) continue;
      CSyntaxTreeNode* copy = ReferenceClone(child);
      to->Add(copy);
      queue.emplace_back(child, copy);
    }
  }
  return root;
}

// Two nulls at the same place match, a null against a node does not. Null entries count in the
// sizes, so a node with one null child differs from a leaf of the same spelling.
bool ReferenceIsEquals(CSyntaxTreeNode* a, CSyntaxTreeNode* b) {
  if (b == nullptr) return false;
  std::deque<std::pair<CSyntaxTreeNode*, CSyntaxTreeNode*>> queue{{a, b}};
  while (!queue.empty()) {
    auto [x, y] = queue.front();
    queue.pop_front();
    if (x == nullptr || y == nullptr) {
      if (x != y) return false;
      continue;
    }
    if (x->GetToken()->GetTokenValue() != y->GetToken()->GetTokenValue()) return false;
    // This check also keeps the index into y's children in range in the loop below.
    if (x->GetChilds().size() != y->GetChilds().size()) return false;
    for (size_t i = 0; i < x->GetChilds().size(); ++i) {
      queue.emplace_back(x->GetChilds()[i], y->GetChilds()[i]);
    }
  }
  return true;
}

// Collects the next level while writing the current one. The first level asks the root for its
// real parent, so a subtree names the node above it.
std::string ReferenceInfo(CSyntaxTreeNode* root) {
  std::string text;
  NodeList level{root};
  for (unsigned long depth = 0; !level.empty(); ++depth) {
    text += "树层序" + std::to_string(depth) + ":  ";
    NodeList next;
    for (CSyntaxTreeNode* node : level) {
      text += node->GetToken()->GetTokenValue();
      CSyntaxTreeNode* up = node->GetParent();
      text += up != nullptr ? "(" + up->GetToken()->GetTokenValue() + ")" : "(Parent:NULL)";
      text += "  ";
      for (CSyntaxTreeNode* child : node->GetChilds()) {
        if (child != nullptr) next.push_back(child);
      }
    }
    text += '\n';
    level = next;
  }
  return text;
}

// Everything a copy must reproduce, brackets and parent links included. `parent` is
// the node the entry is expected to name as parent.
std::string Dump(CSyntaxTreeNode* node, const CSyntaxTreeNode* parent) {
  // Null entries are spelled out, so a lost or added null changes the text. No addresses are
  // printed, which lets two separate trees with equal contents dump alike.
  if (node == nullptr) return "null";
  const CToken* t = node->GetToken();
  std::string text = "{" + t->GetSrcValue() + "|" + t->GetTokenValue() + "|" + t->GetTokenID() +
                     "|" + std::to_string(t->GetPos()) + "," + std::to_string(t->GetSrcRowNo()) +
                     "," + std::to_string(t->GetRowNo()) + "," +
                     std::to_string(static_cast<int>(t->GetTokenType())) +
                     (t->IsSkip() ? ",skip" : "") + " rt" +
                     std::to_string(static_cast<int>(node->GetReturnType())) + " data" +
                     (node->GetBasicData() != nullptr ? node->GetBasicData()->ToString() : "-") +
                     (node->GetParent() == parent ? "" : " WRONG-PARENT") + " [";
  // Brackets are expected to have no parent, while the children below are expected to name this
  // node.
  for (CSyntaxTreeNode* bracket : node->GetBrackets()) text += Dump(bracket, nullptr) + " ";
  text += "] (";
  for (CSyntaxTreeNode* child : node->GetChilds()) text += Dump(child, node) + " ";
  return text + ")}";
}

// What the breadth-first form made of the tree.
std::string DumpOfReferenceCopy(CSyntaxTreeNode* node) {
  std::unique_ptr<CSyntaxTreeNode> reference(ReferenceCopy(node));
  return Dump(reference.get(), nullptr);
}

TEST(ReferenceForms, CopyCloneAndInfoMatchTheBreadthFirstForms) {
  // A fixed seed makes each run draw the same trees, so the round number in a failure message
  // leads back to the same case.
  std::mt19937 random(20261225);
  for (int round = 0; round < 300; ++round) {
    Tree holder(Leaf("holder"));
    CSyntaxTreeNode* source = RandomTree(random, 1 + round % 40);
    holder->Add(source);  // a copy's root has no parent even when the source has one
    Tree copy(source->Copy());
    // The copy is held against the reference copy rather than the source, since both forms drop
    // the null entries that the source may hold.
    ASSERT_EQ(Dump(copy.get(), nullptr), DumpOfReferenceCopy(source)) << round;
    Tree clone(source->Clone());
    Tree referenceClone(ReferenceClone(source));
    ASSERT_EQ(Dump(clone.get(), nullptr), Dump(referenceClone.get(), nullptr)) << round;
    ASSERT_EQ(source->ToInfoString(), ReferenceInfo(source)) << round;
    ASSERT_EQ(copy->ToInfoString(), ReferenceInfo(copy.get())) << round;
  }
}

TEST(ReferenceForms, IsEqualsMatchesTheQueueForm) {
  std::mt19937 random(7);
  int equal = 0;
  for (int round = 0; round < 2000; ++round) {
    Tree left(RandomTree(random, 1 + round % 6));
    // A third of the right trees are copies of the left one. Such a copy still differs when the
    // left tree holds a null child, because Copy leaves that out.
    Tree right(random() % 3 == 0 ? left->Copy() : RandomTree(random, 1 + round % 6));
    // An extra null child changes the size of the root's list without adding a node.
    if (random() % 4 == 0) right->GetChilds().push_back(nullptr);
    const bool want = ReferenceIsEquals(left.get(), right.get());
    equal += want ? 1 : 0;
    ASSERT_EQ(left->IsEquals(right.get()), want) << Show(left.get()) << " vs " << Show(right.get());
    ASSERT_EQ(right->IsEquals(left.get()), ReferenceIsEquals(right.get(), left.get()));
  }
  EXPECT_GT(equal, 100);  // both answers were exercised
  EXPECT_LT(equal, 1900);
}

// A null first entry ends the descent even when real children follow it: for a node with the
// children null and x the answer is the node itself.
TEST(ReferenceForms, LeftestLeafFollowsTheFirstEntries) {
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    Tree tree(RandomTree(random, 1 + round % 30));
    CSyntaxTreeNode* want = tree.get();
    while (!want->GetChilds().empty() && want->GetChilds().front() != nullptr) {
      want = want->GetChilds().front();
    }
    ASSERT_EQ(tree->GetLeftestLeafNode(), want);
  }
}

// ---- Walks against their recursive definitions ----

bool IsCall(const CSyntaxTreeNode* node) {
  return node->GetToken()->GetTokenType() == TokenTypeE::Function;
}

void Pre(CSyntaxTreeNode* n, NodeList& out) {
  if (n == nullptr) return;
  out.push_back(n);
  for (CSyntaxTreeNode* c : n->GetChilds()) Pre(c, out);
}

void Post(CSyntaxTreeNode* n, NodeList& out) {
  if (n == nullptr) return;
  for (CSyntaxTreeNode* c : n->GetChilds()) Post(c, out);
  out.push_back(n);
}

// A call is not listed itself, just its arguments: (f x y) gives x y. Any other node comes after
// its first child and before the rest, so (+ a b c) gives a + b c. A null first child adds
// nothing, and the node still precedes the others.
void In(CSyntaxTreeNode* n, NodeList& out) {
  if (n == nullptr) return;
  NodeList& childs = n->GetChilds();
  if (IsCall(n)) {
    for (CSyntaxTreeNode* c : childs) In(c, out);
    return;
  }
  if (!childs.empty()) In(childs[0], out);
  out.push_back(n);
  for (size_t i = 1; i < childs.size(); ++i) In(childs[i], out);
}

// Unlike In, this lists the call node too, ahead of its arguments. The call (f x y) becomes " f  (
// x  ,  y  ) ", with doubled spaces because each piece brings its own on both sides.
void InStr(CSyntaxTreeNode* n, NodeList& out, std::string& text, bool ids) {
  if (n == nullptr) return;
  const auto write = [&] {
    out.push_back(n);
    const CToken* t = n->GetToken();
    // With ids set, names and calls are written by token id; operators and literals keep their
    // token value.
    const bool byId = ids && (t->GetTokenType() == TokenTypeE::Identifier || IsCall(n));
    text += " " + (byId ? t->GetTokenID() : t->GetTokenValue()) + " ";
  };
  NodeList& childs = n->GetChilds();
  if (IsCall(n)) {
    write();
    text += " ( ";
    for (size_t i = 0; i < childs.size(); ++i) {
      InStr(childs[i], out, text, ids);
      // The comma depends on the position, not on the entry, so the arguments null and x give " f
      // (  ,  x  ) ".
      if (i + 1 < childs.size()) text += " , ";
    }
    text += " ) ";
    return;
  }
  if (!childs.empty()) InStr(childs[0], out, text, ids);
  write();
  for (size_t i = 1; i < childs.size(); ++i) InStr(childs[i], out, text, ids);
}

TEST(ReferenceForms, WalksMatchTheirRecursiveDefinitions) {
  std::mt19937 random(99);
  // One visitor serves all rounds, so anything left over from an earlier walk would show in a
  // later one.
  CSyntaxTreeVistor vistor;
  Tree earlier(Leaf("earlier"));
  for (int round = 0; round < 500; ++round) {
    Tree tree(RandomTree(random, 1 + round % 50));
    CSyntaxTreeNode* start = tree.get();
    if (round % 5 == 0 && !start->GetChilds().empty() && start->GetChilds()[0] != nullptr) {
      start = start->GetChilds()[0];  // a subtree: the walks stay below it
    }
    // Lists and texts start out non-empty, because the walks must append to what they are given
    // and not clear it.
    const NodeList before{earlier.get()};
    NodeList got = before, want = before;
    vistor.PreOrder(start, got);
    Pre(start, want);
    ASSERT_EQ(got, want) << "pre " << round;
    got = want = before;
    vistor.PostOrder(start, got);
    Post(start, want);
    ASSERT_EQ(got, want) << "post " << round;
    got = want = before;
    vistor.InOrder(start, got);
    In(start, want);
    ASSERT_EQ(got, want) << "in " << round;
    for (const bool ids : {false, true}) {
      got = want = before;
      std::string gotText = "x", wantText = "x";
      if (ids) {
        vistor.InOrderIDStr(start, got, gotText);
      } else {
        vistor.InOrderStr(start, got, gotText);
      }
      InStr(start, want, wantText, ids);
      ASSERT_EQ(got, want) << "str " << ids << " " << round;
      ASSERT_EQ(gotText, wantText) << ids << " " << round;
    }
  }
}

// ---- Child bookkeeping against the scan ----

// The list as the scanning Add, Insert and Remove kept it.
struct ScanModel {
  // Borrowed pointers; the test's pool owns the nodes.
  NodeList childs;
  bool Contains(CSyntaxTreeNode* n) const {
    for (CSyntaxTreeNode* c : childs) {
      if (c == n) return true;
    }
    return false;
  }
  bool Add(CSyntaxTreeNode* self, CSyntaxTreeNode* n) {
    if (n == nullptr || n == self || Contains(n)) return false;
    childs.push_back(n);
    return true;
  }
  bool Insert(CSyntaxTreeNode* self, int at, CSyntaxTreeNode* n) {
    // Null, the node itself and a node already listed are refused whatever the index is.
    if (n == nullptr || n == self || Contains(n)) return false;
    // An index equal to the size appends. The sign is tested before the cast to an unsigned type.
    if (at < 0 || static_cast<size_t>(at) > childs.size()) return false;
    childs.insert(childs.begin() + at, n);
    return true;
  }
  bool Remove(CSyntaxTreeNode* n) {
    for (auto it = childs.begin(); it != childs.end(); ++it) {
      if (*it == n) {
        // erase invalidates the iterator, so the method returns without touching it again.
        childs.erase(it);
        return true;
      }
    }
    return false;
  }
};

// Random Add, Insert and Remove calls on a long list, first without the list ever
// being handed out, then with direct edits through a kept reference between them.
TEST(ReferenceForms, AddInsertAndRemoveAnswerAsTheScanDid) {
  std::mt19937 random(5);
  for (int round = 0; round < 20; ++round) {
    Tree parent(Leaf("p"));
    ScanModel model;
    // The pool owns the nodes and is destroyed before the parent, being declared after it. The
    // parent's list must be empty by then.
    std::vector<std::unique_ptr<CSyntaxTreeNode>> pool;
    for (int i = 0; i < 400; ++i) pool.emplace_back(Leaf("n" + std::to_string(i)));
    // About two picks in a hundred are the refused kinds: null and the parent itself.
    const auto pick = [&]() -> CSyntaxTreeNode* {
      const auto roll = random() % 100;
      if (roll == 0) return nullptr;
      if (roll == 1) return parent.get();
      return pool[random() % pool.size()].get();
    };
    // A failed ASSERT returns from the lambda alone, so it ends this step and not the test.
    const auto step = [&](int i) {
      CSyntaxTreeNode* n = pick();
      // Half of the steps add, a sixth insert and a third remove, so the list grows long and many
      // calls meet a node that is already in it.
      switch (random() % 6) {
        case 0:
        case 1:
        case 2: {
          const bool added = model.Add(parent.get(), n);
          ASSERT_EQ(parent->Add(n), added) << i;
          if (added) {
            ASSERT_EQ(n->GetParent(), parent.get());
          }
          break;
        }
        case 3: {
          // Ranges from -1 to one past the size. With four children that is -1 to 5, of which 0 to
          // 4 are accepted.
          const int at = static_cast<int>(random() % (model.childs.size() + 3)) - 1;
          ASSERT_EQ(parent->Insert(at, n), model.Insert(parent.get(), at, n)) << i;
          break;
        }
        default:
          ASSERT_EQ(parent->Remove(n), model.Remove(n)) << i;
      }
    };
    // step must not call GetChilds, or this first phase would no longer run with a list that has
    // not been handed out.
    for (int i = 0; i < 3000; ++i) step(i);
    NodeList& kept = parent->GetChilds();
    ASSERT_EQ(kept, model.childs);
    for (int i = 0; i < 1000; ++i) {
      // Edits that bypass the bookkeeping: overwrite a slot, append, erase, clear.
      const auto edit = random() % 20;
      if (edit == 0 && !kept.empty()) {
        const size_t slot = random() % kept.size();
        CSyntaxTreeNode* n = pool[random() % pool.size()].get();
        // Each edit is made to both lists, and just with a node the model does not hold, so no
        // duplicates arise. The node overwritten in the slot stays with the pool.
        if (!model.Contains(n)) kept[slot] = model.childs[slot] = n;
      } else if (edit == 1) {
        CSyntaxTreeNode* n = pool[random() % pool.size()].get();
        if (!model.Contains(n)) {
          kept.push_back(n);
          model.childs.push_back(n);
        }
      } else if (edit == 2 && !kept.empty()) {
        kept.erase(kept.begin());
        // Erasing from the front shifts the remaining entries, so their old positions are no
        // longer valid.
        model.childs.erase(model.childs.begin());
      } else if (edit == 3 && random() % 10 == 0) {
        kept.clear();
        model.childs.clear();
      }
      step(i);
    }
    ASSERT_EQ(parent->GetChilds(), model.childs);
    parent->GetChilds().clear();  // the pool owns the nodes
  }
}

// The edits a kept reference makes must count at once, also for a list that was long
// and indexed before the reference was taken.
TEST(ReferenceForms, AnEditThroughAKeptReferenceCountsAtOnce) {
  Tree parent(Leaf("p"));
  std::vector<std::unique_ptr<CSyntaxTreeNode>> pool;
  for (int i = 0; i < 200; ++i) pool.emplace_back(Leaf("n" + std::to_string(i)));
  // Nodes 0 to 99 become children, and the refusal of node 50 shows that the duplicate check
  // covers them before the reference is taken.
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(parent->Add(pool[i].get()));
  ASSERT_FALSE(parent->Add(pool[50].get()));
  NodeList& kept = parent->GetChilds();
  kept[10] = pool[150].get();  // 10 leaves the list, 150 joins it
  EXPECT_FALSE(parent->Add(pool[150].get()));
  EXPECT_TRUE(parent->Add(pool[10].get()));
  kept.push_back(pool[160].get());
  EXPECT_FALSE(parent->Insert(0, pool[160].get()));
  kept.pop_back();
  // Accepted again because the pop above took the node out.
  EXPECT_TRUE(parent->Insert(0, pool[160].get()));
  EXPECT_TRUE(parent->Remove(pool[160].get()));
  EXPECT_FALSE(parent->Remove(pool[160].get()));
  // The overwritten slot keeps the count at 100, and adding node 10 back makes 101. Node 160 came
  // and went twice.
  EXPECT_EQ(kept.size(), 101u);
  // The pool dies first, so the parent must not be left with entries to delete.
  kept.clear();
}

// Removing from a long list and adding the same nodes again: the set of children
// follows both.
TEST(ReferenceForms, ALongListTakesBackWhatWasRemoved) {
  Tree parent(Leaf("p"));
  std::vector<std::unique_ptr<CSyntaxTreeNode>> pool;
  // All the nodes share one spelling, so children have to be told apart by address and not by
  // token value.
  for (int i = 0; i < 5000; ++i) pool.emplace_back(Leaf("n"));
  for (auto& node : pool) ASSERT_TRUE(parent->Add(node.get()));
  for (auto& node : pool) ASSERT_FALSE(parent->Add(node.get()));
  for (size_t i = 0; i < pool.size(); i += 3) ASSERT_TRUE(parent->Remove(pool[i].get()));
  for (size_t i = 0; i < pool.size(); ++i) {
    // Insertion succeeds for the nodes removed just before, those with an index divisible by 3,
    // and is refused for the ones still listed.
    ASSERT_EQ(parent->Insert(0, pool[i].get()), i % 3 == 0) << i;
  }
  for (size_t i = 0; i < pool.size(); i += 2) ASSERT_TRUE(parent->Remove(pool[i].get()));
  for (size_t i = 0; i < pool.size(); ++i) ASSERT_EQ(parent->Add(pool[i].get()), i % 2 == 0);
  NodeList& childs = parent->GetChilds();
  // The even-numbered nodes were removed and then added back, so all 5000 are children again.
  EXPECT_EQ(childs.size(), pool.size());
  childs.clear();
}

// Walks only read the tree, so several threads may walk one tree at once, also when
// a long list of children had its set made before.
TEST(ReferenceForms, SeveralThreadsWalkOneTreeWithALongList) {
  Tree root(Leaf("root"));
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(root->Add(Parse("(+ a b)")));
  ASSERT_FALSE(root->Add(nullptr));
  CSyntaxTreeVistor vistor;
  // Sized before the threads start, since each thread keeps a reference to its element and a
  // resize would invalidate it.
  std::vector<NodeList> walks(6);
  std::vector<std::thread> threads;
  for (NodeList& walk : walks) {
    threads.emplace_back([&vistor, &root, &walk] { vistor.PreOrder(root.get(), walk); });
  }
  // All threads must have finished before the lists are read.
  for (std::thread& thread : threads) thread.join();
  for (const NodeList& walk : walks) EXPECT_EQ(walk, walks[0]);
  // The root plus 300 subtrees of three nodes each.
  EXPECT_EQ(walks[0].size(), 901u);
  EXPECT_FALSE(root->Add(root->GetChilds()[7]));
  Tree extra(Leaf("extra"));
  EXPECT_TRUE(root->Add(extra.get()));
  // extra has an owner of its own, so it must leave the list again or it would be deleted twice.
  EXPECT_TRUE(root->Remove(extra.get()));
}

}  // namespace
