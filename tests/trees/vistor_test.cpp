/*
 * Checks the traversals, renderings and list helpers of CSyntaxTreeVistor on small trees written
 * as prefix text. Parse turns such text into a tree, a vistor method appends node pointers or text
 * to the caller's outputs, and Values or Levels flattens node lists into strings to compare with
 * literals. Several outputs are seeded beforehand, so a method that cleared them would fail. The
 * tests share no state: each builds its own trees and vistor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "TreeText.h"

namespace {

using LanugageV4::CSyntaxTreeVistor;
using namespace treetest;

// Brackets keep the level boundaries visible: the levels of (f 1 2) become "[f] [1 2]", which a
// flat list of values could not tell from "[f 1] [2]".
std::string Levels(const std::vector<NodeList>& levels) {
  std::string text;
  for (const NodeList& level : levels) {
    if (!text.empty()) text += ' ';
    text += "[" + Values(level) + "]";
  }
  return text;
}

// In-order here means first child, node, then the remaining children, so (- a) gives "a -".
// Function nodes are left out of that walk and only their arguments appear: (f 1 2) gives "1 2",
// and (f) gives nothing.
TEST(SyntaxTreeVistor, WalksVisitInTheirOrders) {
  struct Case {
    const char* tree;
    const char* pre;
    const char* post;
    const char* in;
    const char* levels;
  } cases[] = {
      {"(+ a b)", "+ a b", "a b +", "a + b", "[+] [a b]"},
      {"(f 1 2)", "f 1 2", "1 2 f", "1 2", "[f] [1 2]"},
      {"(f)", "f", "f", "", "[f]"},
      {"(- a)", "- a", "a -", "a -", "[-] [a]"},
      {"(? c (: t e) 1)", "? c : t e 1", "c t e : 1 ?", "c ? t : e 1", "[?] [c : 1] [t e]"},
      {"(&& (== a (g 1 b)) (- (h)))", "&& == a g 1 b - h", "a 1 b g == h - &&", "a == 1 b && -",
       "[&&] [== -] [a g h] [1 b]"},
  };
  CSyntaxTreeVistor vistor;
  Tree earlier(Leaf("earlier"));
  const std::string kept = "earlier ";
  for (const Case& c : cases) {
    Tree tree(Parse(c.tree));
    // The walks append to what the lists already hold.
    NodeList pre{earlier.get()}, post{earlier.get()}, in{earlier.get()};
    vistor.PreOrder(tree.get(), pre);
    vistor.PostOrder(tree.get(), post);
    vistor.InOrder(tree.get(), in);
    EXPECT_EQ(Values(pre), kept + c.pre) << c.tree;
    EXPECT_EQ(Values(post), kept + c.post) << c.tree;
    // When the walk adds nothing, Values returns "earlier" without the trailing space that kept
    // carries, so this case needs its own expected text.
    EXPECT_EQ(Values(in), *c.in == 0 ? "earlier" : kept + c.in) << c.tree;
    std::vector<NodeList> levels{{earlier.get()}};
    vistor.LevelOrder(tree.get(), levels);
    EXPECT_EQ(Levels(levels), std::string("[earlier] ") + c.levels) << c.tree;
    NodeList flat;
    // Index 0 is the seeded level, which is not part of the tree. The levels joined in order must
    // equal GetAllNodes, which pins that method to breadth-first order.
    for (size_t i = 1; i < levels.size(); ++i) {
      flat.insert(flat.end(), levels[i].begin(), levels[i].end());
    }
    EXPECT_EQ(vistor.GetAllNodes(tree.get()), flat) << c.tree;
  }
}

// Each piece of text gets a space on both sides, hence the double spaces between neighbours.
// Unlike InOrder, the renderings also record function nodes in the node list, ahead of their
// arguments.
TEST(SyntaxTreeVistor, RenderingsWriteValuesOrIdsBetweenSpaces) {
  struct Case {
    const char* tree;
    const char* values;
    const char* ids;
    const char* nodes;
  } cases[] = {
      {"(+ a b)", " a  +  b ", " id_a  +  id_b ", "a + b"},
      {"(f 1 2)", " f  (  1  ,  2  ) ", " id_f  (  1  ,  2  ) ", "f 1 2"},
      {"(f)", " f  (  ) ", " id_f  (  ) ", "f"},
      {"(- a)", " a  - ", " id_a  - ", "a -"},
      // No parentheses for the grouping: a product of a sum reads like a sum.
      {"(* (+ a b) c)", " a  +  b  *  c ", " id_a  +  id_b  *  id_c ", "a + b * c"},
      {"(+ a (g (h) 2 b))", " a  +  g  (  h  (  )  ,  2  ,  b  ) ",
       " id_a  +  id_g  (  id_h  (  )  ,  2  ,  id_b  ) ", "a + g h 2 b"},
      {"(? c (: t e) 1)", " c  ?  t  :  e  1 ", " id_c  ?  id_t  :  id_e  1 ", "c ? t : e 1"},
  };
  CSyntaxTreeVistor vistor;
  for (const Case& c : cases) {
    Tree tree(Parse(c.tree));
    Tree sentinel(Leaf("before"));
    NodeList nodes{sentinel.get()};
    std::string text = "<";
    vistor.InOrderStr(tree.get(), nodes, text);
    EXPECT_EQ(text, std::string("<") + c.values) << c.tree;
    EXPECT_EQ(Values(nodes), std::string("before ") + c.nodes) << c.tree;

    NodeList idNodes;
    std::string ids;
    vistor.InOrderIDStr(tree.get(), idNodes, ids);
    EXPECT_EQ(ids, c.ids) << c.tree;
    // Both renderings must visit the same nodes in the same order; begin() + 1 skips the sentinel,
    // which only the first list was given.
    EXPECT_EQ(idNodes, NodeList(nodes.begin() + 1, nodes.end())) << c.tree;
  }
}

// Value and ID are independent: the first operand's new value leaves id_a in the ID text, and the
// second operand's new ID leaves b in the value text.
TEST(SyntaxTreeVistor, RenderingUsesTheRewrittenTokenValueAndId) {
  Tree tree(Parse("(+ a b)"));
  tree->GetChilds()[0]->GetToken()->SetTokenValue("A");
  tree->GetChilds()[1]->GetToken()->SetTokenID("17");
  tree->GetToken()->SetTokenID("never");  // no ID form for an operator
  CSyntaxTreeVistor vistor;
  NodeList nodes;
  std::string values, ids;
  vistor.InOrderStr(tree.get(), nodes, values);
  vistor.InOrderIDStr(tree.get(), nodes, ids);
  EXPECT_EQ(values, " A  +  b ");
  EXPECT_EQ(ids, " id_a  +  17 ");
}

TEST(SyntaxTreeVistor, NullStartLeavesEveryOutputAlone) {
  CSyntaxTreeVistor vistor;
  Tree sentinel(Leaf("s"));
  NodeList nodes{sentinel.get()};
  std::vector<NodeList> levels{{sentinel.get()}};
  std::string text = "kept";
  vistor.PreOrder(nullptr, nodes);
  vistor.PostOrder(nullptr, nodes);
  vistor.InOrder(nullptr, nodes);
  vistor.LevelOrder(nullptr, levels);
  vistor.InOrderStr(nullptr, nodes, text);
  vistor.InOrderIDStr(nullptr, nodes, text);
  // Compares pointers, so the list must still hold exactly the sentinel after five calls that
  // could have appended to it.
  EXPECT_EQ(nodes, NodeList{sentinel.get()});
  EXPECT_EQ(levels.size(), 1u);
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(vistor.GetAllNodes(nullptr).empty());
}

TEST(SyntaxTreeVistor, NullEntriesInChildListsAreEmptySubtrees) {
  Tree tree(Parse("(+ (f 1 2) b)"));
  tree->GetChilds().insert(tree->GetChilds().begin(), nullptr);
  // The null inserted at the front moved f from index 0 to index 1.
  NodeList& args = tree->GetChilds()[1]->GetChilds();
  args.insert(args.begin() + 1, nullptr);
  CSyntaxTreeVistor vistor;
  NodeList pre, in, rendered;
  std::string text;
  vistor.PreOrder(tree.get(), pre);
  vistor.InOrder(tree.get(), in);
  vistor.InOrderStr(tree.get(), rendered, text);
  EXPECT_EQ(Values(pre), "+ f 1 2 b");
  EXPECT_EQ(Values(in), "+ 1 2 b");  // the empty first operand puts "+" first
  // A null argument writes no text but keeps its place between commas, so 1, null, 2 yields two
  // commas in a row.
  EXPECT_EQ(text, " +  f  (  1  ,  ,  2  )  b ");
  EXPECT_EQ(Values(vistor.GetAllNodes(tree.get())), "+ f b 1 2");
  tree->GetChilds().erase(tree->GetChilds().begin());
}

TEST(SyntaxTreeVistor, GetIndexAndRemoveCompareByPointer) {
  Tree a(Leaf("a"));
  Tree b(Leaf("b"));
  Tree other(Leaf("a"));  // same value, another node
  CSyntaxTreeVistor vistor;
  NodeList list{a.get(), b.get(), a.get(), nullptr};
  EXPECT_EQ(vistor.GetIndex(list, a.get()), 0);
  EXPECT_EQ(vistor.GetIndex(list, b.get()), 1);
  // Null is an ordinary value to search for, found at index 3, while a node not in the list gives
  // -1.
  EXPECT_EQ(vistor.GetIndex(list, nullptr), 3);
  EXPECT_EQ(vistor.GetIndex(list, other.get()), -1);
  EXPECT_EQ(vistor.GetIndex(NodeList{}, a.get()), -1);

  vistor.Remove(list, other.get());
  EXPECT_EQ(Values(list), "a b a null");
  // Only the first match goes: "a b a null" becomes "b a null", with the second a kept.
  vistor.Remove(list, a.get());
  EXPECT_EQ(Values(list), "b a null");
  vistor.Remove(list, nullptr);
  EXPECT_EQ(Values(list), "b a");
  NodeList empty;
  vistor.Remove(empty, a.get());
  EXPECT_TRUE(empty.empty());
}

}  // namespace
