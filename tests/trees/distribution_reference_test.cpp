// DownHighLevelOperator keeps its matches in breadth-first order instead of searching
// the tree again after every rewrite. This suite compares it with the rewrite loop
// written out step by step (search from the start node, rewrite the first match,
// search again) on generated trees.

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "Operator.h"
#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "TreeText.h"

namespace {

using LanugageV4::COperator;
using LanugageV4::COperatorData;
using LanugageV4::CSyntaxTreeVistor;
using namespace treetest;

bool IsOperandType(const CSyntaxTreeNode* node) {
  const TokenTypeE type = node->GetToken()->GetTokenType();
  return type == TokenTypeE::Function || type == TokenTypeE::Identifier ||
         type == TokenTypeE::Literal;
}

bool HasTwoOperands(CSyntaxTreeNode* node) {
  const NodeList& childs = node->GetChilds();
  return childs.size() == 2 && childs[0] != nullptr && childs[1] != nullptr &&
         childs[0] != childs[1];
}

// One search: the first inner node below an outer node, breadth first from the start.
CSyntaxTreeNode* SearchOnce(CSyntaxTreeNode* start, const std::string& inner,
                            const std::string& outer, int outerPriority,
                            const COperatorData& table) {
  std::deque<CSyntaxTreeNode*> queue{start};
  while (!queue.empty()) {
    CSyntaxTreeNode* node = queue.front();
    queue.pop_front();
    if (IsOperandType(node)) continue;
    const COperator* op = table.GetOperator(node->GetToken()->GetSrcValue());
    if (op != nullptr && op->GetPriority() > outerPriority) continue;
    CSyntaxTreeNode* parent = node->GetParent();
    if (node != start && node->GetToken()->GetTokenValue() == inner && parent != nullptr &&
        parent->GetToken()->GetTokenValue() == outer && HasTwoOperands(node) &&
        HasTwoOperands(parent) && (parent != start || parent->GetParent() != nullptr)) {
      return node;
    }
    for (CSyntaxTreeNode* child : node->GetChilds()) queue.push_back(child);
  }
  return nullptr;
}

// Building an operator table parses its definition lines; one serves every call.
const COperatorData& Table() {
  static const COperatorData table;
  return table;
}

void ReferenceDistribute(CSyntaxTreeNode* start, const std::string& inner,
                         const std::string& outer) {
  const COperatorData& table = Table();
  const COperator* outerOp = table.GetOperator(outer);
  if (inner == outer || outerOp == nullptr) return;
  static CSyntaxTreeVistor lists;
  while (CSyntaxTreeNode* i = SearchOnce(start, inner, outer, outerOp->GetPriority(), table)) {
    CSyntaxTreeNode* p = i->GetParent();
    CSyntaxTreeNode* g = p->GetParent();
    CSyntaxTreeNode* i0 = i->GetChilds()[0];
    CSyntaxTreeNode* i1 = i->GetChilds()[1];
    const bool first = p->GetChilds()[0] == i;
    CSyntaxTreeNode* o = first ? p->GetChilds()[1] : p->GetChilds()[0];
    CSyntaxTreeNode* lifted = i->Clone();
    CSyntaxTreeNode* p1 = p->Clone();
    const int index = lists.GetIndex(g->GetChilds(), p);
    lists.Remove(g->GetChilds(), p);
    g->Insert(index, lifted);
    if (p == start) start = lifted;
    CSyntaxTreeNode* p2 = p1->Clone();
    lifted->Insert(0, p1);
    lifted->Insert(1, p2);
    if (first) {
      p1->Add(i0);
      p1->Add(o);
      p2->Add(i1);
      p2->Add(o->Copy());
    } else {
      p1->Add(o);
      p1->Add(i0);
      p2->Add(o->Copy());
      p2->Add(i1);
    }
    p->GetChilds().clear();
    delete p;
    i->GetChilds().clear();
    delete i;
  }
}

// A random small tree: operators of several priorities around "&&" and "||", names,
// literals and calls, mostly two operands and sometimes one or three, and now and
// then a bracket node.
class TreeMaker {
 public:
  explicit TreeMaker(unsigned seed) : random_(seed) {}

  CSyntaxTreeNode* Make(int depth) {
    CSyntaxTreeNode* node;
    if (depth == 0 || Pick(10) < 2) {
      static const char* const kLeaves[] = {"a", "b", "c", "d", "1", "2"};
      node = Leaf(kLeaves[Pick(6)], position_++);
    } else if (Pick(12) == 0) {
      node = MakeNode("f", TokenTypeE::Function, position_++);
      for (int i = Pick(3); i > 0; --i) node->Add(Make(depth - 1));
    } else {
      static const char* const kOps[] = {"&&", "||", "&&", "||", "&&", "||", "&&",
                                         "||", "==", "+",  "=",  ";",  "@"};
      node = MakeNode(kOps[Pick(13)], TokenTypeE::Unset, position_++);
      const int roll = Pick(20);
      const int count = roll == 0 ? 1 : roll == 1 ? 3 : 2;
      for (int i = 0; i < count; ++i) node->Add(Make(depth - 1));
    }
    if (Pick(8) == 0) node->AddBracket(Leaf("(", position_++), false);
    return node;
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

 private:
  std::mt19937 random_;
  int position_ = 0;
};

// Marks the nodes a tree starts with. The mark is the token's skip flag, which a token
// copy does not take over, so a node keeps it only if it is the node itself and not a
// copy (addresses would not do: a deleted node's address may be handed out again).
void MarkOriginals(CSyntaxTreeNode* root) {
  static CSyntaxTreeVistor vistor;
  for (CSyntaxTreeNode* node : vistor.GetAllNodes(root)) node->GetToken()->SetSkip();
}

// The tree in pre-order: each node's token value and position (distinct for the nodes
// a tree starts with), whether it is one of those nodes or a copy, and its brackets.
std::string Fingerprint(CSyntaxTreeNode* root) {
  std::string text;
  std::vector<CSyntaxTreeNode*> stack{root};
  while (!stack.empty()) {
    CSyntaxTreeNode* node = stack.back();
    stack.pop_back();
    const CToken* token = node->GetToken();
    text += token->GetTokenValue() + "@" + std::to_string(token->GetPos());
    text += token->IsSkip() ? "" : "'";
    text += "[" + Values(node->GetBrackets()) + "]/" + std::to_string(node->GetChilds().size());
    text += ' ';
    for (auto it = node->GetChilds().rbegin(); it != node->GetChilds().rend(); ++it) {
      stack.push_back(*it);
    }
  }
  return text;
}

TEST(DownHighLevelOperatorReference, AgreesWithTheStepByStepLoopOnGeneratedTrees) {
  struct Pair {
    const char* inner;
    const char* outer;
  } pairs[] = {{"||", "&&"}, {"||", "&&"}, {"||", "&&"}, {"||", "&&"},
               {"||", "&&"}, {"&&", "||"}, {"=", "||"},  {"@", ";"}};
  TreeMaker maker(20261222);
  CSyntaxTreeVistor vistor;
  int rewritten = 0;
  for (int round = 0; round < 4000; ++round) {
    Tree mine(Op("@", {maker.Make(3 + maker.Pick(4))}));
    Tree theirs(mine->Copy());
    MarkOriginals(mine.get());
    MarkOriginals(theirs.get());
    // Start at the statement node mostly, else at a node chosen by its place.
    const NodeList myNodes = vistor.GetAllNodes(mine.get());
    const NodeList theirNodes = vistor.GetAllNodes(theirs.get());
    const size_t at = maker.Pick(3) == 0 ? maker.Pick(static_cast<int>(myNodes.size())) : 0;
    const Pair& pair = pairs[maker.Pick(8)];
    const std::string before = Fingerprint(mine.get());

    vistor.DownHighLevelOperator(myNodes[at], pair.inner, pair.outer);
    ReferenceDistribute(theirNodes[at], pair.inner, pair.outer);

    const std::string after = Fingerprint(mine.get());
    ASSERT_EQ(after, Fingerprint(theirs.get()))
        << "round " << round << " from node " << at << " with " << pair.inner << " below "
        << pair.outer << "\nbefore: " << before;
    ExpectLinked(mine.get());
    rewritten += after != before;
  }
  // The generated trees must exercise the rewrite, not only the search.
  EXPECT_GT(rewritten, 300);
}

TEST(DownHighLevelOperatorReference, AgreesOnConjunctionsOfDisjunctions) {
  CSyntaxTreeVistor vistor;
  for (int k = 1; k <= 7; ++k) {
    for (bool leftLeaning : {true, false}) {
      // (a1 || b1) && (a2 || b2) && ..., chained to the left or to the right.
      CSyntaxTreeNode* chain = nullptr;
      for (int j = 1; j <= k; ++j) {
        const std::string n = std::to_string(j);
        CSyntaxTreeNode* disjunction =
            Op("||", {Leaf("a" + n, 4 * j), Leaf("b" + n, 4 * j + 1)}, 4 * j + 2);
        chain = chain == nullptr ? disjunction
                : leftLeaning    ? Op("&&", {chain, disjunction}, 4 * j + 3)
                                 : Op("&&", {disjunction, chain}, 4 * j + 3);
      }
      Tree mine(Op("@", {chain}));
      Tree theirs(mine->Copy());
      MarkOriginals(mine.get());
      MarkOriginals(theirs.get());
      vistor.DownHighLevelOperator(mine.get(), "||", "&&");
      ReferenceDistribute(theirs.get(), "||", "&&");
      ASSERT_EQ(Fingerprint(mine.get()), Fingerprint(theirs.get()))
          << "k " << k << (leftLeaning ? " left" : " right");
    }
  }
}

// Matches below a node with many operands are ordered through an index of the
// operands' places instead of a scan of its list.
TEST(DownHighLevelOperatorReference, AgreesBelowWideNodes) {
  TreeMaker maker(7);
  CSyntaxTreeVistor vistor;
  for (int round = 0; round < 60; ++round) {
    CSyntaxTreeNode* wide = MakeNode(round % 2 == 0 ? ";" : "&&", TokenTypeE::Unset, 100000);
    for (int i = 17 + maker.Pick(30); i > 0; --i) wide->Add(maker.Make(1 + maker.Pick(3)));
    Tree mine(Op("@", {wide}));
    Tree theirs(mine->Copy());
    MarkOriginals(mine.get());
    MarkOriginals(theirs.get());
    vistor.DownHighLevelOperator(mine.get(), "||", "&&");
    ReferenceDistribute(theirs.get(), "||", "&&");
    ASSERT_EQ(Fingerprint(mine.get()), Fingerprint(theirs.get())) << "round " << round;
    ExpectLinked(mine.get());
  }
}

}  // namespace
