// The tree walks, rendering, copy and distribution against plain recursive or
// search-again forms of the same work, on the same trees in the same run
// (Trees/<operation>/library and Trees/<operation>/baseline); the ratio of the two
// times is the cost, or the saving, of the library's form. The walks use explicit
// stacks so that they work at any depth; the baselines recurse, so the deep chains
// here stay shallow enough for them (ten thousand levels).
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"

namespace {

using namespace LanugageV4;

CSyntaxTreeNode* Name(const std::string& text, int pos) {
  return new CSyntaxTreeNode(new CToken(text, pos, 1, 1, TokenTypeE::Identifier, "id_" + text));
}

CSyntaxTreeNode* Operator(const std::string& text, CSyntaxTreeNode* left, CSyntaxTreeNode* right) {
  auto* node = new CSyntaxTreeNode(new CToken(text));
  node->Add(left);
  node->Add(right);
  return node;
}

// x + y + y + ... as a parser builds it: one level per operator.
CSyntaxTreeNode* Chain(int levels) {
  CSyntaxTreeNode* chain = Name("x", 0);
  for (int i = 1; i <= levels; ++i) chain = Operator("+", chain, Name("y", i));
  return chain;
}

// A complete binary tree of "*" over names.
CSyntaxTreeNode* Balanced(int depth, int& pos) {
  if (depth == 0) return Name("n", pos++);
  CSyntaxTreeNode* left = Balanced(depth - 1, pos);
  return Operator("*", left, Balanced(depth - 1, pos));
}

CSyntaxTreeNode* Balanced(int depth) {
  int pos = 0;
  return Balanced(depth, pos);
}

// (a1 || b1) && (a2 || b2) && ... below a statement node.
CSyntaxTreeNode* Conjunction(int k) {
  CSyntaxTreeNode* chain = nullptr;
  for (int j = 1; j <= k; ++j) {
    const std::string n = std::to_string(j);
    CSyntaxTreeNode* disjunction = Operator("||", Name("a" + n, 2 * j), Name("b" + n, 2 * j + 1));
    chain = chain == nullptr ? disjunction : Operator("&&", chain, disjunction);
  }
  auto* statement = new CSyntaxTreeNode(new CToken("@"));
  statement->Add(chain);
  return statement;
}

// ---- Baselines: the recursive definitions, and the search-again distribution ----

void RecursivePreOrder(CSyntaxTreeNode* node, NodeList& out) {
  out.push_back(node);
  for (CSyntaxTreeNode* child : node->GetChilds()) RecursivePreOrder(child, out);
}

void RecursiveInOrderStr(CSyntaxTreeNode* node, NodeList& out, std::string& text) {
  NodeList& childs = node->GetChilds();
  if (!childs.empty()) RecursiveInOrderStr(childs[0], out, text);
  out.push_back(node);
  text += ' ';
  text += node->GetToken()->GetTokenValue();
  text += ' ';
  for (size_t i = 1; i < childs.size(); ++i) RecursiveInOrderStr(childs[i], out, text);
}

CSyntaxTreeNode* RecursiveCopy(const CSyntaxTreeNode* node) {
  CSyntaxTreeNode* copy = node->Clone();
  for (CSyntaxTreeNode* child : const_cast<CSyntaxTreeNode*>(node)->GetChilds()) {
    copy->Add(RecursiveCopy(child));
  }
  return copy;
}

// The distribution of "&&" over "||" searching the tree again from the statement node
// after every rewrite (operands are names only, so no priority test is needed here).
void SearchAgainDistribute(CSyntaxTreeNode* start) {
  while (true) {
    CSyntaxTreeNode* match = nullptr;
    std::deque<CSyntaxTreeNode*> queue{start};
    while (!queue.empty() && match == nullptr) {
      CSyntaxTreeNode* node = queue.front();
      queue.pop_front();
      if (node->GetToken()->GetTokenType() == TokenTypeE::Identifier) continue;
      CSyntaxTreeNode* parent = node->GetParent();
      if (node != start && node->GetToken()->GetTokenValue() == "||" &&
          parent->GetToken()->GetTokenValue() == "&&") {
        match = node;
      }
      for (CSyntaxTreeNode* child : node->GetChilds()) queue.push_back(child);
    }
    if (match == nullptr) return;
    CSyntaxTreeNode* outer = match->GetParent();
    CSyntaxTreeNode* grand = outer->GetParent();
    const bool first = outer->GetChilds()[0] == match;
    CSyntaxTreeNode* other = outer->GetChilds()[first ? 1 : 0];
    CSyntaxTreeNode* lifted = match->Clone();
    CSyntaxTreeNode* left = outer->Clone();
    CSyntaxTreeNode* right = outer->Clone();
    for (CSyntaxTreeNode*& slot : grand->GetChilds()) {
      if (slot == outer) slot = lifted;
    }
    lifted->SetParent(grand);
    lifted->Add(left);
    lifted->Add(right);
    CSyntaxTreeNode* copy = other->Copy();
    left->Add(first ? match->GetChilds()[0] : other);
    left->Add(first ? other : match->GetChilds()[0]);
    right->Add(first ? match->GetChilds()[1] : copy);
    right->Add(first ? copy : match->GetChilds()[1]);
    outer->GetChilds().clear();
    delete outer;
    match->GetChilds().clear();
    delete match;
  }
}

// ---- Walks and rendering ----

// Times one walk of a tree built once, then deletes the tree. `walk(tree, out, text)`
// fills the node list and, for renderings, the text.
template <typename Walk>
void TimeWalk(benchmark::State& state, CSyntaxTreeNode* tree, Walk walk) {
  for (auto _ : state) {
    NodeList out;
    std::string text;
    walk(tree, out, text);
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(text.data());
  }
  delete tree;
}

// One visitor for every run, so building its operator table stays out of the timings.
CSyntaxTreeVistor& Vistor() {
  static CSyntaxTreeVistor vistor;
  return vistor;
}

void LibraryPreOrder(CSyntaxTreeNode* tree, NodeList& out, std::string&) {
  Vistor().PreOrder(tree, out);
}
void BaselinePreOrder(CSyntaxTreeNode* tree, NodeList& out, std::string&) {
  RecursivePreOrder(tree, out);
}
void LibraryInOrderStr(CSyntaxTreeNode* tree, NodeList& out, std::string& text) {
  Vistor().InOrderStr(tree, out, text);
}

void BM_Trees_PreOrderChain_Library(benchmark::State& state) {
  TimeWalk(state, Chain(10000), LibraryPreOrder);
}
BENCHMARK(BM_Trees_PreOrderChain_Library)->Name("Trees/PreOrderChain/library");

void BM_Trees_PreOrderChain_Baseline(benchmark::State& state) {
  TimeWalk(state, Chain(10000), BaselinePreOrder);
}
BENCHMARK(BM_Trees_PreOrderChain_Baseline)->Name("Trees/PreOrderChain/baseline");

void BM_Trees_PreOrderBalanced_Library(benchmark::State& state) {
  TimeWalk(state, Balanced(14), LibraryPreOrder);
}
BENCHMARK(BM_Trees_PreOrderBalanced_Library)->Name("Trees/PreOrderBalanced/library");

void BM_Trees_PreOrderBalanced_Baseline(benchmark::State& state) {
  TimeWalk(state, Balanced(14), BaselinePreOrder);
}
BENCHMARK(BM_Trees_PreOrderBalanced_Baseline)->Name("Trees/PreOrderBalanced/baseline");

void BM_Trees_InOrderStrChain_Library(benchmark::State& state) {
  TimeWalk(state, Chain(10000), LibraryInOrderStr);
}
BENCHMARK(BM_Trees_InOrderStrChain_Library)->Name("Trees/InOrderStrChain/library");

void BM_Trees_InOrderStrChain_Baseline(benchmark::State& state) {
  TimeWalk(state, Chain(10000), RecursiveInOrderStr);
}
BENCHMARK(BM_Trees_InOrderStrChain_Baseline)->Name("Trees/InOrderStrChain/baseline");

// ---- Copy ----

void BM_Trees_CopyChain_Library(benchmark::State& state) {
  CSyntaxTreeNode* tree = Chain(10000);
  for (auto _ : state) {
    CSyntaxTreeNode* copy = tree->Copy();
    benchmark::DoNotOptimize(copy);
    delete copy;
  }
  delete tree;
}
BENCHMARK(BM_Trees_CopyChain_Library)->Name("Trees/CopyAndDeleteChain/library");

void BM_Trees_CopyChain_Baseline(benchmark::State& state) {
  CSyntaxTreeNode* tree = Chain(10000);
  for (auto _ : state) {
    CSyntaxTreeNode* copy = RecursiveCopy(tree);
    benchmark::DoNotOptimize(copy);
    delete copy;
  }
  delete tree;
}
BENCHMARK(BM_Trees_CopyChain_Baseline)->Name("Trees/CopyAndDeleteChain/baseline");

// ---- Distribution of k disjunctions (2^k terms); building and deleting included ----

void BM_Trees_Distribute_Library(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  CSyntaxTreeVistor vistor;
  for (auto _ : state) {
    CSyntaxTreeNode* tree = Conjunction(k);
    vistor.DownHighLevelOperator(tree, "||", "&&");
    benchmark::DoNotOptimize(tree);
    delete tree;
  }
}
BENCHMARK(BM_Trees_Distribute_Library)
    ->Name("Trees/Distribute/library")
    ->Arg(6)
    ->Arg(9)
    ->Unit(benchmark::kMicrosecond);

void BM_Trees_Distribute_Baseline(benchmark::State& state) {
  const int k = static_cast<int>(state.range(0));
  for (auto _ : state) {
    CSyntaxTreeNode* tree = Conjunction(k);
    SearchAgainDistribute(tree);
    benchmark::DoNotOptimize(tree);
    delete tree;
  }
}
BENCHMARK(BM_Trees_Distribute_Baseline)
    ->Name("Trees/Distribute/baseline")
    ->Arg(6)
    ->Arg(9)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
