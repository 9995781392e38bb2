/*
 * Checks what a single syntax tree node promises about ownership, links, copying, comparison and
 * its printed form. Most trees are built with Parse, Leaf and Op and held in a Tree, whose end of
 * scope deletes the root and with it the listed children and brackets. The child list can be
 * edited directly and a node does not notice when it sits in two lists, so several tests must take
 * an entry out again before their holders go, or it would be deleted twice. Deletion of return
 * data is counted through CountedData, and sharing between a tree and its copy is checked by
 * object address.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BasicData.h"
#include "SyntaxTreeNode.h"
#include "Token.h"
#include "TreeText.h"

namespace {

using LanugageV4::CBasicData;
using LanugageV4::DataType;
using namespace treetest;

// A value that counts its deletions, to see that a node releases its return data
// through the virtual destructor.
struct CountedData : CBasicData {
  // The base value 7 is what the clone test later reads back with GetInt32. The counter is only
  // pointed to, so it has to outlive the value.
  explicit CountedData(int* deletions) : CBasicData(7), deletions(deletions) {}
  ~CountedData() override { ++*deletions; }
  int* deletions;
};

TEST(SyntaxTreeNode, ConstructionOwnsTokenAndDataButDoesNotEnterTheParent) {
  Tree parent(Leaf("p"));
  // The parent argument only sets the link upwards. Entering the child list takes an Add or
  // Insert, so here the node stays the test's to delete.
  auto* node = new CSyntaxTreeNode(nullptr, parent.get(), nullptr);
  ASSERT_NE(node->GetToken(), nullptr);
  EXPECT_EQ(node->GetToken()->GetSrcValue(), "");
  EXPECT_EQ(node->GetToken()->GetTokenType(), TokenTypeE::Unset);
  EXPECT_EQ(node->GetParent(), parent.get());
  EXPECT_TRUE(parent->GetChilds().empty());
  EXPECT_EQ(node->GetReturnType(), DataType::Unknow);
  EXPECT_EQ(node->GetBasicData(), nullptr);
  EXPECT_FALSE(node->GetWithBracket());
  delete node;  // the default token goes with it (the leak checker watches)
}

TEST(SyntaxTreeNode, DeletingANodeReleasesItsWholeSubtreeAndBrackets) {
  int deletions = 0;
  auto* root = new CSyntaxTreeNode(new CToken("+"), nullptr, new CountedData(&deletions));
  auto* child = new CSyntaxTreeNode(new CToken("a"), nullptr, new CountedData(&deletions));
  // This value hangs on a bracket of a child, so it is released only if deletion follows the child
  // list and then the bracket list.
  auto* bracket = new CSyntaxTreeNode(new CToken("("), nullptr, new CountedData(&deletions));
  bracket->Add(Leaf("inside_bracket"));
  bracket->AddBracket(Leaf("bracket_of_bracket"), false);
  child->AddBracket(bracket, false);
  root->Add(child);
  root->GetChilds().push_back(nullptr);  // null entries are skipped
  root->GetBrackets().push_back(nullptr);
  delete root;
  // One deletion each for the root, the child and the bracket. The leaves made by Leaf carry no
  // counted value.
  EXPECT_EQ(deletions, 3);
}

TEST(SyntaxTreeNode, DeletingAChildLeavesItInTheParentsList) {
  Tree parent(Parse("(+ a b)"));
  CSyntaxTreeNode* a = parent->GetChilds()[0];
  delete a;
  ASSERT_EQ(parent->GetChilds().size(), 2u);
  EXPECT_EQ(parent->GetChilds()[0], a);  // a dangling entry, the caller's to clear
  // The stale entry has to go before the parent does, since the parent deletes what its list still
  // holds and would delete this child a second time.
  parent->GetChilds().erase(parent->GetChilds().begin());
}

TEST(SyntaxTreeNode, SetReturnDataTakesOwnershipWithoutReleasingThePrevious) {
  int deletions = 0;
  auto* first = new CountedData(&deletions);
  Tree node(new CSyntaxTreeNode(nullptr, nullptr, first));
  // The node now points to the second value only, so the first one has no owner left and the test
  // deletes it itself. That gives count 1, and the node's own end gives 2.
  node->SetReturnData(new CountedData(&deletions));
  EXPECT_EQ(deletions, 0);
  delete first;
  EXPECT_EQ(deletions, 1);
  node.reset();
  EXPECT_EQ(deletions, 2);
}

TEST(SyntaxTreeNode, AddRefusesNullDuplicatesAndItself) {
  Tree node(Leaf("n"));
  Tree other(Leaf("o"));
  CSyntaxTreeNode* x = Leaf("x");
  EXPECT_TRUE(node->Add(x));
  EXPECT_FALSE(node->Add(x));
  EXPECT_FALSE(node->Add(nullptr));
  EXPECT_FALSE(node->Add(node.get()));  // would make the node delete itself
  EXPECT_EQ(Values(node->GetChilds()), "x");
  EXPECT_EQ(x->GetParent(), node.get());
  // A node that is still in another list stays there: Add does not move it.
  EXPECT_TRUE(other->Add(x));
  EXPECT_EQ(x->GetParent(), other.get());
  EXPECT_EQ(node->GetChilds().size(), 1u);
  // x is in both lists at this point. Emptying this one leaves node as the only owner, so x is
  // deleted once.
  other->GetChilds().clear();
}

TEST(SyntaxTreeNode, InsertPlacesBeforeTheIndexAndRefusesIndicesOutsideTheList) {
  Tree node(Parse("(n x z)"));
  CSyntaxTreeNode* y = Leaf("y");
  // Index 0 puts y before x, which turns "x z" into "y x z". The list then has three entries, so
  // index 3 below is its end.
  EXPECT_TRUE(node->Insert(0, y));
  EXPECT_EQ(Values(node->GetChilds()), "y x z");
  EXPECT_EQ(y->GetParent(), node.get());
  EXPECT_FALSE(node->Insert(1, y));
  EXPECT_TRUE(node->Insert(3, Leaf("end")));  // the child count appends
  EXPECT_TRUE(node->Insert(2, Leaf("mid")));
  EXPECT_EQ(Values(node->GetChilds()), "y x mid z end");

  // A refused insert leaves ownership with the caller, so a Tree holds this node.
  Tree stray(Leaf("stray"));
  // The list has five entries here, so 5 would still append and 6 is the first index too large.
  // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
  for (int index : {-1, 6, 1000, -2147483647 - 1, 2147483647}) {
    EXPECT_FALSE(node->Insert(index, stray.get())) << index;
    EXPECT_EQ(stray->GetParent(), nullptr) << index;
  }
  EXPECT_FALSE(node->Insert(0, nullptr));
  EXPECT_FALSE(node->Insert(0, node.get()));
  EXPECT_EQ(Values(node->GetChilds()), "y x mid z end");
}

TEST(SyntaxTreeNode, AddBracketOrdersByTheFlagAndSetsNoParent) {
  Tree node(Leaf("n"));
  CSyntaxTreeNode* a = Leaf("a");
  CSyntaxTreeNode* b = Leaf("b");
  EXPECT_TRUE(node->AddBracket(a, false));
  EXPECT_TRUE(node->GetWithBracket());
  // With the flag set the bracket goes to the front, without it to the back: a is added first,
  // then b before it, giving "b a".
  EXPECT_TRUE(node->AddBracket(b, true));
  EXPECT_FALSE(node->AddBracket(a, true));
  EXPECT_FALSE(node->AddBracket(nullptr, false));
  EXPECT_FALSE(node->AddBracket(node.get(), false));
  EXPECT_EQ(Values(node->GetBrackets()), "b a");
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_EQ(b->GetParent(), nullptr);
  EXPECT_TRUE(node->GetChilds().empty());
}

// Past a few dozen brackets the node keeps a set of them; it must refuse exactly what a
// scan of the list refuses, also once the list was handed out and edited behind its back.
TEST(SyntaxTreeNode, AddBracketRefusesDuplicatesInALongListAsAScanWould) {
  Tree node(Leaf("f"));
  NodeList added;
  for (int i = 0; i < 100; ++i) {
    CSyntaxTreeNode* bracket = Leaf("b" + std::to_string(i));
    // Even numbers go to the front and odd ones to the back, so the list ends up as b98, b96, ...,
    // b0, b1, b3, ..., b99. That is why the last entry below is added[99].
    ASSERT_TRUE(node->AddBracket(bracket, i % 2 == 0));
    added.push_back(bracket);
  }
  for (CSyntaxTreeNode* bracket : added) EXPECT_FALSE(node->AddBracket(bracket, false));
  EXPECT_FALSE(node->AddBracket(node.get(), true));
  // Edited through the list: the removed bracket may come back, once.
  NodeList& list = node->GetBrackets();
  ASSERT_EQ(list.back(), added[99]);
  CSyntaxTreeNode* removed = list.back();
  // The node is not told of this removal. If it relied on an outdated set, it would refuse the
  // bracket in the next call.
  list.pop_back();
  EXPECT_TRUE(node->AddBracket(removed, true));
  EXPECT_FALSE(node->AddBracket(removed, false));
  EXPECT_EQ(node->GetBrackets().front(), removed);
  EXPECT_EQ(node->GetBrackets().size(), 100u);
}

TEST(SyntaxTreeNode, RemoveTakesOutTheFirstOccurrenceOnly) {
  Tree node(Parse("(n x y)"));
  CSyntaxTreeNode* x = node->GetChilds()[0];
  // Remove neither deletes the node nor clears its parent link. Ownership passes to the caller,
  // hence the delete below.
  EXPECT_TRUE(node->Remove(x));
  EXPECT_EQ(x->GetParent(), node.get());  // untouched, and still alive
  EXPECT_FALSE(node->Remove(x));
  EXPECT_FALSE(node->Remove(nullptr));
  delete x;

  // The list holds null entries and, after the push below, p twice. Removing null is refused even
  // though null is in the list, and removing p takes index 1 and leaves the one at the end.
  NodeList list{nullptr, Leaf("p"), Leaf("q"), nullptr};
  CSyntaxTreeNode* p = list[1];
  list.push_back(p);
  EXPECT_FALSE(CSyntaxTreeNode::Remove(list, nullptr));
  EXPECT_TRUE(CSyntaxTreeNode::Remove(list, p));
  EXPECT_EQ(Values(list), "null q null p");
  Tree outside(Leaf("outside"));
  EXPECT_FALSE(CSyntaxTreeNode::Remove(list, outside.get()));
  // The remaining p is taken off first, because releasing the list deletes what it holds and p is
  // deleted separately afterwards.
  list.pop_back();
  CSyntaxTreeNode::ReleaseSyntaxNode(list);
  delete p;
}

TEST(SyntaxTreeNode, LevelRootAndLeftestLeaf) {
  // Levels count the steps up to the root: r is 0, s is 1, t is 2 and u is 3. The leftmost leaf is
  // found along first children, r to s to t to u, and a leaf such as x is its own answer.
  Tree root(Parse("(r (s (t u v) w) x)"));
  CSyntaxTreeNode* s = root->GetChilds()[0];
  CSyntaxTreeNode* t = s->GetChilds()[0];
  CSyntaxTreeNode* u = t->GetChilds()[0];
  CSyntaxTreeNode* x = root->GetChilds()[1];
  EXPECT_EQ(root->GetLevel(), 0);
  EXPECT_EQ(t->GetLevel(), 2);
  EXPECT_EQ(u->GetLevel(), 3);
  EXPECT_EQ(u->GetRoot(), root.get());
  EXPECT_EQ(root->GetRoot(), root.get());
  EXPECT_EQ(root->GetLeftestLeafNode(), u);
  EXPECT_EQ(s->GetLeftestLeafNode(), u);
  EXPECT_EQ(x->GetLeftestLeafNode(), x);
}

TEST(SyntaxTreeNode, CloneCopiesTheNodeAloneWithDistinctObjects) {
  int deletions = 0;
  Tree parent(Leaf("p"));
  auto* node = new CSyntaxTreeNode(new CToken("+", 4, 2, 3, TokenTypeE::Unset, "id+"), parent.get(),
                                   new CountedData(&deletions));
  parent->Add(node);
  node->Add(Leaf("a"));
  node->Add(Leaf("b"));
  node->SetReturnType(DataType::Int32);
  CSyntaxTreeNode* bracket = Leaf("(", 3);
  // A bracket with a bracket of its own shows that Clone copies nested brackets, although it
  // leaves the node's children out.
  bracket->AddBracket(Leaf("[", 1), false);
  node->AddBracket(bracket, false);
  node->AddBracket(Leaf(")", 9), false);

  Tree clone(node->Clone());
  EXPECT_EQ(clone->GetParent(), nullptr);
  EXPECT_TRUE(clone->GetChilds().empty());
  ASSERT_NE(clone->GetToken(), node->GetToken());
  EXPECT_EQ(clone->GetToken()->ToString(), node->GetToken()->ToString());
  EXPECT_EQ(clone->GetToken()->GetTokenID(), "id+");
  EXPECT_EQ(clone->GetReturnType(), DataType::Int32);
  ASSERT_NE(clone->GetBasicData(), nullptr);
  EXPECT_NE(clone->GetBasicData(), node->GetBasicData());
  EXPECT_EQ(clone->GetBasicData()->GetInt32(), 7);
  ASSERT_EQ(Values(clone->GetBrackets()), "( )");
  CSyntaxTreeNode* bracketCopy = clone->GetBrackets()[0];
  EXPECT_NE(bracketCopy, bracket);
  EXPECT_EQ(bracketCopy->GetToken()->GetPos(), 3);
  EXPECT_EQ(Values(bracketCopy->GetBrackets()), "[");
  EXPECT_TRUE(bracketCopy->GetChilds().empty());

  Tree plain(Leaf("x"));
  Tree plainClone(plain->Clone());
  EXPECT_EQ(plainClone->GetBasicData(), nullptr);
  // The count could rise here only if the clone held the original value or another CountedData
  // tied to the same counter.
  clone.reset();
  EXPECT_EQ(deletions, 0);  // the clone released its own copy, not the original value
}

// Every node, token and value of a tree, to show that a copy shares none of them.
std::set<const void*> ObjectsOf(CSyntaxTreeNode* root) {
  std::set<const void*> objects;
  NodeList stack{root};
  while (!stack.empty()) {
    CSyntaxTreeNode* node = stack.back();
    stack.pop_back();
    objects.insert(node);
    objects.insert(node->GetToken());
    // Null is left out because two trees without values would otherwise seem to share an object.
    if (node->GetBasicData() != nullptr) objects.insert(node->GetBasicData());
    for (CSyntaxTreeNode* child : node->GetChilds()) stack.push_back(child);
    for (CSyntaxTreeNode* bracket : node->GetBrackets()) stack.push_back(bracket);
  }
  return objects;
}

TEST(SyntaxTreeNode, CopyRebuildsTheSubtreeWithNewObjectsAndLinks) {
  Tree holder(Leaf("holder"));
  CSyntaxTreeNode* source = Parse("(&& (== a 1) (f x (+ y 2)) b)");
  // The source gets a parent so that the null parent of the copy means something.
  holder->Add(source);
  source->GetChilds()[0]->SetReturnData(new CBasicData(true));
  source->GetChilds()[1]->AddBracket(Leaf("("), false);
  source->GetChilds()[1]->GetChilds()[1]->SetReturnType(DataType::Double);

  Tree copy(source->Copy());
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_EQ(Show(copy.get()), Show(source));
  EXPECT_TRUE(copy->IsEquals(source));
  ExpectLinked(copy.get());
  EXPECT_EQ(copy->GetChilds()[1]->GetToken()->GetTokenType(), TokenTypeE::Function);
  EXPECT_EQ(copy->GetChilds()[1]->GetToken()->GetTokenID(), "id_f");
  EXPECT_EQ(Values(copy->GetChilds()[1]->GetBrackets()), "(");
  EXPECT_EQ(copy->GetChilds()[1]->GetChilds()[1]->GetReturnType(), DataType::Double);
  ASSERT_NE(copy->GetChilds()[0]->GetBasicData(), nullptr);
  EXPECT_TRUE(copy->GetChilds()[0]->GetBasicData()->GetBool());

  // Both trees are alive while their addresses are compared, so an equal address can only mean a
  // shared object.
  const std::set<const void*> mine = ObjectsOf(source);
  for (const void* object : ObjectsOf(copy.get())) EXPECT_EQ(mine.count(object), 0u);
}

TEST(SyntaxTreeNode, IsEqualsComparesTokenValuesAndShapeOnly) {
  // For "(r (a x) b)" and "(r a (b x))" a level-by-level walk gives r, a, b, x both times. Only
  // the child counts of a and b tell them apart.
  struct Case {
    const char* left;
    const char* right;
    bool equal;
  } cases[] = {
      {"(+ a (* b 1))", "(+ a (* b 1))", true},
      {"(+ a b)", "(+ a c)", false},
      {"(+ a b)", "(+ a b c)", false},
      {"(+ a b)", "(- a b)", false},
      // The same values level by level, but hung differently.
      {"(r (a x) b)", "(r a (b x))", false},
      // A name and a call of the same spelling differ only in token type.
      {"(+ f 1)", "(+ (f) 1)", true},
      {"x", "x", true},
  };
  // Each pair is compared in both directions, so an answer that depends on which side is the
  // receiver would show.
  for (const Case& c : cases) {
    Tree left(Parse(c.left));
    Tree right(Parse(c.right));
    EXPECT_EQ(left->IsEquals(right.get()), c.equal) << c.left << " vs " << c.right;
    EXPECT_EQ(right->IsEquals(left.get()), c.equal) << c.right << " vs " << c.left;
  }

  Tree left(Parse("(+ a b)"));
  Tree right(Parse("(+ a b)"));
  // Brackets, return type, return data and position are made to differ one after another, and none
  // of them may affect the answer.
  right->AddBracket(Leaf("("), false);
  right->SetReturnType(DataType::Int8);
  right->GetChilds()[0]->SetReturnData(new CBasicData(3));
  right->GetChilds()[1]->GetToken()->SetPos(99);
  EXPECT_TRUE(left->IsEquals(right.get()));
  // Rewritten token values count, source values do not.
  right->GetChilds()[1]->GetToken()->SetTokenValue("c");
  EXPECT_FALSE(left->IsEquals(right.get()));
  EXPECT_FALSE(left->IsEquals(nullptr));
}

TEST(SyntaxTreeNode, ToInfoStringListsTheLevels) {
  // Each level is one line, and each node is written as its value with its parent's value in
  // brackets, followed by two spaces. In the last case x belongs to f, so level 2 starts with
  // "x(f)".
  struct Case {
    const char* tree;
    const char* text;
  } cases[] = {
      {"x", "树层序0:  x(Parent:NULL)  \n"},
      {"(+ a b)", "树层序0:  +(Parent:NULL)  \n树层序1:  a(+)  b(+)  \n"},
      {"(&& (f x) (== y 1))",
       "树层序0:  &&(Parent:NULL)  \n树层序1:  f(&&)  ==(&&)  \n树层序2:  x(f)  y(==)  1(==)  \n"},
  };
  for (const Case& c : cases) {
    Tree tree(Parse(c.tree));
    EXPECT_EQ(tree->ToInfoString(), c.text) << c.tree;
  }

  // A subtree shows its own parent in the first level.
  Tree tree(Parse("(+ (* a b) c)"));
  // Levels are counted from the node asked, so "*" is level 0 here although it is level 1 in the
  // whole tree.
  EXPECT_EQ(tree->GetChilds()[0]->ToInfoString(), "树层序0:  *(+)  \n树层序1:  a(*)  b(*)  \n");

  // Eleven levels: the level number is written in full.
  CSyntaxTreeNode* chain = Leaf("z");
  // Ten wraps around z give levels 0 to 10, with z alone on the last one.
  for (int i = 0; i < 10; ++i) chain = Op("-", {chain});
  Tree deep(chain);
  const std::string text = deep->ToInfoString();
  EXPECT_NE(text.find("\n树层序10:  z(-)  \n"), std::string::npos) << text;
}

TEST(SyntaxTreeNode, ReleaseSyntaxNodeDeletesAndEmpties) {
  NodeList list{Leaf("a"), nullptr, Parse("(+ b c)")};
  CSyntaxTreeNode::ReleaseSyntaxNode(list);
  EXPECT_TRUE(list.empty());
  // A list that is already empty is accepted, so releasing twice does no harm.
  CSyntaxTreeNode::ReleaseSyntaxNode(list);
  CSyntaxTreeNode::ReleaseSyntaxNode(static_cast<CSyntaxTreeNode*>(nullptr));
  CSyntaxTreeNode::ReleaseSyntaxNode(Parse("(* d e)"));
}

TEST(SyntaxTreeNode, ClassificationAnswersFalseForEveryNode) {
  for (const char* spelling : {"&&", "||", "==", "<", "=", "+"}) {
    // None of these spellings starts with a letter or a digit, so Leaf makes childless nodes with
    // token type Unset.
    Tree node(Leaf(spelling));
    EXPECT_FALSE(node->IsLogicalOperation()) << spelling;
    EXPECT_FALSE(node->IsRelationalOperation()) << spelling;
    EXPECT_FALSE(node->IsAssignOperation()) << spelling;
  }
}

}  // namespace
