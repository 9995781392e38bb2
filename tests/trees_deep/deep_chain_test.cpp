// Trees as deep as the callers' parsers make them: a left-leaning chain
// x && y && y && ... is one level per operator, here a million levels. Every
// operation must work through such a tree without using the call stack for its depth
// (the default 8 MiB stack holds far fewer frames than a million).

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "trees/TreeText.h"

namespace {

using LanugageV4::CSyntaxTreeVistor;
using namespace treetest;

constexpr int kDepth = 1000000;

// ops[j] is the operator j levels above the bottom (ops[0] is the leaf x); its token
// position is j, and so is that of its right operand y.
struct Chain {
  CSyntaxTreeNode* root = nullptr;
  std::vector<CSyntaxTreeNode*> ops;
  std::vector<CSyntaxTreeNode*> ys;  // ys[j] is the right operand of ops[j]; ys[0] unused
};

Chain MakeChain(int depth, const std::string& op, CSyntaxTreeNode* bottom) {
  Chain chain;
  chain.ops.reserve(depth + 1);
  chain.ys.reserve(depth + 1);
  chain.ops.push_back(bottom);
  chain.ys.push_back(nullptr);
  for (int j = 1; j <= depth; ++j) {
    CSyntaxTreeNode* y = MakeNode("y", TokenTypeE::Identifier, j);
    CSyntaxTreeNode* node = MakeNode(op, TokenTypeE::Unset, j);
    node->Add(chain.ops.back());
    node->Add(y);
    chain.ops.push_back(node);
    chain.ys.push_back(y);
  }
  chain.root = chain.ops.back();
  return chain;
}

class DeepChain : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    chain_ = new Chain(MakeChain(kDepth, "&&", MakeNode("x", TokenTypeE::Identifier, 0)));
  }
  static void TearDownTestSuite() {
    delete chain_->root;
    delete chain_;
  }

  static CSyntaxTreeNode* OpAt(int j) { return chain_->ops[j]; }
  static CSyntaxTreeNode* YAt(int j) { return chain_->ys[j]; }
  static CSyntaxTreeNode* Root() { return chain_->root; }

  static Chain* chain_;
};

Chain* DeepChain::chain_ = nullptr;

// Each test of this suite builds the chain once (ctest runs every test in a process of
// its own), so the checks are grouped into few tests to keep time and memory down.

TEST_F(DeepChain, WalksAndRenderingsKeepTheirOrders) {
  CSyntaxTreeVistor vistor;
  NodeList pre, post, in;
  vistor.PreOrder(Root(), pre);
  vistor.PostOrder(Root(), post);
  vistor.InOrder(Root(), in);
  ASSERT_EQ(pre.size(), 2u * kDepth + 1);
  ASSERT_EQ(post.size(), pre.size());
  ASSERT_EQ(in.size(), pre.size());
  // pre: ops top-down, x, then the y's bottom-up; post: x, then y_j before op_j;
  // in: x, then op_j before y_j.
  bool preOk = pre[kDepth] == OpAt(0), postOk = post[0] == OpAt(0), inOk = in[0] == OpAt(0);
  for (int j = 1; j <= kDepth; ++j) {
    preOk = preOk && pre[kDepth - j] == OpAt(j) && pre[kDepth + j] == YAt(j);
    postOk = postOk && post[2 * j - 1] == YAt(j) && post[2 * j] == OpAt(j);
    inOk = inOk && in[2 * j - 1] == OpAt(j) && in[2 * j] == YAt(j);
  }
  EXPECT_TRUE(preOk);
  EXPECT_TRUE(postOk);
  EXPECT_TRUE(inOk);

  std::vector<NodeList> levels;
  vistor.LevelOrder(Root(), levels);
  ASSERT_EQ(levels.size(), kDepth + 1u);
  bool levelsOk = levels[0].size() == 1 && levels[0][0] == Root();
  for (int k = 1; k <= kDepth; ++k) {
    const NodeList& level = levels[k];
    levelsOk = levelsOk && level.size() == 2 && level[0] == OpAt(kDepth - k) &&
               level[1] == YAt(kDepth - k + 1);
  }
  EXPECT_TRUE(levelsOk);
  const NodeList all = vistor.GetAllNodes(Root());
  ASSERT_EQ(all.size(), pre.size());
  EXPECT_EQ(all[2 * kDepth - 1], OpAt(0));
  EXPECT_EQ(all[2 * kDepth], YAt(1));

  NodeList nodes;
  std::string text;
  vistor.InOrderStr(Root(), nodes, text);
  EXPECT_EQ(text.size(), 3u + 7u * kDepth);
  EXPECT_EQ(text.substr(0, 17), " x  &&  y  &&  y ");
  EXPECT_EQ(text.substr(text.size() - 7), " &&  y ");
  ASSERT_EQ(nodes.size(), 2u * kDepth + 1);
  EXPECT_EQ(nodes[0], OpAt(0));
  EXPECT_EQ(nodes[1], OpAt(1));
  EXPECT_EQ(nodes.back(), YAt(kDepth));

  NodeList idNodes;
  std::string ids;
  vistor.InOrderIDStr(Root(), idNodes, ids);
  EXPECT_EQ(ids.size(), 6u + 10u * kDepth);
  EXPECT_EQ(ids.substr(0, 20), " id_x  &&  id_y  && ");
}

TEST_F(DeepChain, QueriesAndRestructuringReachThroughTheWholeLine) {
  EXPECT_EQ(OpAt(0)->GetLevel(), kDepth);
  EXPECT_EQ(YAt(1)->GetLevel(), kDepth);
  EXPECT_EQ(OpAt(0)->GetRoot(), Root());
  EXPECT_EQ(Root()->GetLeftestLeafNode(), OpAt(0));
  EXPECT_EQ(OpAt(kDepth / 2)->GetLeftestLeafNode(), OpAt(0));

  CSyntaxTreeVistor vistor;
  int32_t smallest = INT32_MAX;
  int32_t largest = INT32_MIN;
  vistor.InOrder(Root(), &smallest, &largest);
  EXPECT_EQ(smallest, 0);
  EXPECT_EQ(largest, kDepth);

  // Split at "&&" and looser: every leaf, breadth first.
  const NodeList parts = vistor.SplitNode(Root(), "&&");
  ASSERT_EQ(parts.size(), kDepth + 1u);
  bool ok = parts[kDepth - 1] == OpAt(0) && parts[kDepth] == YAt(1);
  for (int k = 0; k + 1 < kDepth; ++k) ok = ok && parts[k] == YAt(kDepth - k);
  EXPECT_TRUE(ok);
  // At "||", the chain is one part.
  EXPECT_EQ(vistor.SplitNode(Root(), "||"), NodeList{Root()});

  // The statement's "||" is lifted, the chain is moved (not copied), and the search
  // goes on through all of it afterwards.
  Tree statement(Op("@", {}));
  struct Borrow {  // hands the shared chain back whatever happens
    CSyntaxTreeNode* chain;
    ~Borrow() {
      if (CSyntaxTreeNode* holder = chain->GetParent(); holder != nullptr) {
        holder->Remove(chain);
        chain->SetParent(nullptr);
      }
    }
  } borrow{Root()};
  statement->Add(Op("&&", {Op("||", {Root(), Leaf("b")}), Leaf("c")}));

  vistor.DownHighLevelOperator(statement.get(), "||", "&&");
  CSyntaxTreeNode* lifted = statement->GetChilds()[0];
  EXPECT_EQ(lifted->GetToken()->GetTokenValue(), "||");
  ASSERT_EQ(lifted->GetChilds().size(), 2u);
  EXPECT_EQ(Show(lifted->GetChilds()[1]), "(&& b c)");
  CSyntaxTreeNode* left = lifted->GetChilds()[0];
  ASSERT_EQ(left->GetChilds().size(), 2u);
  EXPECT_EQ(left->GetChilds()[0], Root());
  EXPECT_EQ(Root()->GetParent(), left);
  EXPECT_EQ(Show(left->GetChilds()[1]), "c");
  EXPECT_EQ(Root()->GetChilds()[0], OpAt(kDepth - 1));  // the chain itself is untouched
}

TEST_F(DeepChain, CopyCompareAndPrint) {
  Tree copy(Root()->Copy());
  EXPECT_TRUE(copy->IsEquals(Root()));
  CSyntaxTreeNode* bottom = copy->GetLeftestLeafNode();
  ASSERT_NE(bottom, OpAt(0));
  EXPECT_EQ(bottom->GetLevel(), kDepth);
  EXPECT_EQ(bottom->GetParent()->GetParent()->GetToken()->GetPos(), 2);

  const std::string info = copy->ToInfoString();
  EXPECT_EQ(info.substr(0, info.find('\n') + 1), "树层序0:  &&(Parent:NULL)  \n");
  const std::string lastLine = "树层序1000000:  x(&&)  y(&&)  \n";
  ASSERT_GE(info.size(), lastLine.size());
  EXPECT_EQ(info.substr(info.size() - lastLine.size()), lastLine);
  size_t lines = 0;
  for (char c : info) lines += c == '\n';
  EXPECT_EQ(lines, kDepth + 1u);

  // A difference at the very bottom is found.
  bottom->GetToken()->SetTokenValue("z");
  EXPECT_FALSE(Root()->IsEquals(copy.get()));
}

// A "||" at the bottom of a chain of "&&" is lifted one level per rewrite, each
// rewrite finding the next match without a new search of the tree: a hundred thousand
// rewrites in one call (searching the tree again each time would be quadratic).
TEST(DeepDistribution, LiftsADisjunctionFromTheBottomOfTheChain) {
  constexpr int kLevels = kDepth / 10;
  Chain chain = MakeChain(kLevels, "&&", Op("||", {Leaf("p"), Leaf("q")}));
  Tree statement(Op("@", {chain.root}));
  CSyntaxTreeVistor vistor;
  vistor.DownHighLevelOperator(statement.get(), "||", "&&");

  CSyntaxTreeNode* lifted = statement->GetChilds()[0];
  ASSERT_EQ(lifted->GetToken()->GetTokenValue(), "||");
  ASSERT_EQ(lifted->GetChilds().size(), 2u);
  // Both terms are chains (p && y_1) && y_2 ...; the left one holds the original y's.
  for (int side = 0; side < 2; ++side) {
    CSyntaxTreeNode* node = lifted->GetChilds()[side];
    bool ok = true;
    for (int j = kLevels; j >= 1 && ok; --j) {
      const NodeList& childs = node->GetChilds();
      ok = node->GetToken()->GetTokenValue() == "&&" && childs.size() == 2 &&
           childs[1]->GetToken()->GetPos() == j && (side == 1 || childs[1] == chain.ys[j]) &&
           (side == 0 || childs[1] != chain.ys[j]);
      node = childs[0];
    }
    EXPECT_TRUE(ok) << side;
    EXPECT_EQ(node->GetToken()->GetTokenValue(), side == 0 ? "p" : "q");
  }
}

// Bracket nodes may carry bracket nodes of their own, to any nesting.
TEST(DeepBrackets, CloneAndDeleteNestedBrackets) {
  Tree node(Leaf("n"));
  CSyntaxTreeNode* holder = node.get();
  for (int j = 0; j < kDepth; ++j) {
    CSyntaxTreeNode* bracket = Leaf("(", j);
    holder->AddBracket(bracket, false);
    holder = bracket;
  }
  Tree clone(node->Clone());
  CSyntaxTreeNode* inner = clone.get();
  int nesting = 0;
  while (!inner->GetBrackets().empty()) {
    inner = inner->GetBrackets()[0];
    ++nesting;
  }
  EXPECT_EQ(nesting, kDepth);
  EXPECT_EQ(inner->GetToken()->GetPos(), kDepth - 1);
}

// A parser's conjunction of twelve two-way disjunctions distributes into 2^12 terms,
// one for each choice of a name from every disjunction.
TEST(DeepDistribution, ConjunctionOfTwelveDisjunctions) {
  constexpr int kTerms = 12;
  CSyntaxTreeNode* chain = nullptr;
  for (int j = 0; j < kTerms; ++j) {
    const std::string n = std::to_string(j);
    CSyntaxTreeNode* disjunction = Op("||", {Leaf("a" + n, 2 * j), Leaf("b" + n, 2 * j + 1)});
    chain = chain == nullptr ? disjunction : Op("&&", {chain, disjunction});
  }
  Tree statement(Op("@", {chain}));
  CSyntaxTreeVistor vistor;
  vistor.DownHighLevelOperator(statement.get(), "||", "&&");
  ExpectLinked(statement.get());

  // Above the terms only "||" nodes; each term is a tree of "&&" over one name of each
  // disjunction, in the order of the disjunctions.
  std::vector<bool> seen(1u << kTerms, false);
  size_t terms = 0;
  NodeList pending{statement->GetChilds()[0]};
  while (!pending.empty()) {
    CSyntaxTreeNode* node = pending.back();
    pending.pop_back();
    if (node->GetToken()->GetTokenValue() == "||") {
      ASSERT_EQ(node->GetChilds().size(), 2u);
      pending.push_back(node->GetChilds()[1]);
      pending.push_back(node->GetChilds()[0]);
      continue;
    }
    ++terms;
    NodeList leaves;
    vistor.InOrder(node, leaves);
    ASSERT_EQ(leaves.size(), 2u * kTerms - 1);
    unsigned choice = 0;
    for (int j = 0; j < kTerms; ++j) {
      const int pos = leaves[2 * j]->GetToken()->GetPos();
      ASSERT_EQ(pos / 2, j);
      choice |= static_cast<unsigned>(pos % 2) << j;
      if (j > 0) {
        ASSERT_EQ(leaves[2 * j - 1]->GetToken()->GetTokenValue(), "&&");
      }
    }
    EXPECT_FALSE(seen[choice]) << choice;
    seen[choice] = true;
  }
  EXPECT_EQ(terms, 1u << kTerms);
}

// One action list with fifty thousand conditions, each rewritten in its own slot:
// the rewrite finds and fills the slot of its outer node without scanning the list.
TEST(DeepDistribution, RewritesBelowAWideNode) {
  constexpr int kOperands = 50000;
  CSyntaxTreeNode* actions = MakeNode(";", TokenTypeE::Unset, 0);
  actions->GetChilds().reserve(kOperands);
  for (int i = 0; i < kOperands; ++i) {  // Add would look for each in the list first
    CSyntaxTreeNode* condition = Op("&&", {Leaf("a", i), Op("||", {Leaf("b", i), Leaf("c", i)})});
    actions->GetChilds().push_back(condition);
    condition->SetParent(actions);
  }
  Tree statement(Op("@", {actions}));
  CSyntaxTreeVistor vistor;
  vistor.DownHighLevelOperator(statement.get(), "||", "&&");
  ASSERT_EQ(actions->GetChilds().size(), static_cast<size_t>(kOperands));
  bool ok = true;
  for (int i = 0; i < kOperands && ok; ++i) {
    CSyntaxTreeNode* part = actions->GetChilds()[i];
    ok = part->GetParent() == actions && Show(part) == "(|| (&& a b) (&& a c))" &&
         part->GetChilds()[1]->GetChilds()[1]->GetToken()->GetPos() == i;
  }
  EXPECT_TRUE(ok);
}

}  // namespace
