// Tree walks, rendering, copying, comparison, child appends and distribution, each
// against a plain form of the same work on the same trees in the same run:
// Trees/<job>/lib is the library, Trees/<job>/base_<name> a baseline. The library's
// walks use explicit stacks so that they work at any depth; the recursive baselines
// stay on trees shallow enough for them (ten thousand levels at most), and the
// million-node chain is measured against an explicit-stack copy.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "alloc_counter.h"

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

// x + y + y + ... as a parser builds it: one level per operator, 2 * levels + 1 nodes.
CSyntaxTreeNode* Chain(int levels) {
  CSyntaxTreeNode* chain = Name("x", 0);
  for (int i = 1; i <= levels; ++i) chain = Operator("+", chain, Name("y", i));
  return chain;
}

// A complete binary tree of "*" over names, 2^(depth + 1) - 1 nodes.
CSyntaxTreeNode* Balanced(int depth, int& pos) {
  if (depth == 0) return Name("n", pos++);
  CSyntaxTreeNode* left = Balanced(depth - 1, pos);
  return Operator("*", left, Balanced(depth - 1, pos));
}

CSyntaxTreeNode* Balanced(int depth) {
  int pos = 0;
  return Balanced(depth, pos);
}

constexpr int kBalancedDepth = 11;        // 4,095 nodes
constexpr int64_t kBalancedNodes = 4095;  // 2^12 - 1
constexpr int kChainLevels = 10000;       // 20,001 nodes
constexpr int64_t kChainNodes = 2 * kChainLevels + 1;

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

// ---- Baselines: the recursive definitions, explicit-stack copies, search-again ----

// The recursive definitions of the walks, output for output (the bench checks that
// each writes what the library writes before timing it).
bool IsCall(const CSyntaxTreeNode* node) {
  return node->GetToken()->GetTokenType() == TokenTypeE::Function;
}

void RecursivePreOrder(CSyntaxTreeNode* node, NodeList& out) {
  if (node == nullptr) return;
  out.push_back(node);
  for (CSyntaxTreeNode* child : node->GetChilds()) RecursivePreOrder(child, out);
}

void RecursivePostOrder(CSyntaxTreeNode* node, NodeList& out) {
  if (node == nullptr) return;
  for (CSyntaxTreeNode* child : node->GetChilds()) RecursivePostOrder(child, out);
  out.push_back(node);
}

void RecursiveInOrder(CSyntaxTreeNode* node, NodeList& out) {
  if (node == nullptr) return;
  NodeList& childs = node->GetChilds();
  if (IsCall(node)) {
    for (CSyntaxTreeNode* child : childs) RecursiveInOrder(child, out);
    return;
  }
  if (!childs.empty()) RecursiveInOrder(childs[0], out);
  out.push_back(node);
  for (size_t i = 1; i < childs.size(); ++i) RecursiveInOrder(childs[i], out);
}

void RecursiveLevelOrder(CSyntaxTreeNode* node, size_t depth, std::vector<NodeList>& out) {
  if (node == nullptr) return;
  if (out.size() <= depth) out.resize(depth + 1);
  out[depth].push_back(node);
  for (CSyntaxTreeNode* child : node->GetChilds()) RecursiveLevelOrder(child, depth + 1, out);
}

void QueueAllNodes(CSyntaxTreeNode* root, NodeList& out) {
  std::deque<CSyntaxTreeNode*> queue{root};
  while (!queue.empty()) {
    CSyntaxTreeNode* node = queue.front();
    queue.pop_front();
    out.push_back(node);
    for (CSyntaxTreeNode* child : node->GetChilds()) {
      if (child != nullptr) queue.push_back(child);
    }
  }
}

// Names and calls by ID when `ids`, every other node by its token value.
void RecursiveInOrderStr(CSyntaxTreeNode* node, NodeList& out, std::string& text, bool ids) {
  if (node == nullptr) return;
  const auto write = [&] {
    out.push_back(node);
    const CToken* token = node->GetToken();
    const TokenTypeE type = token->GetTokenType();
    text += ' ';
    text += ids && (type == TokenTypeE::Identifier || type == TokenTypeE::Function)
                ? token->GetTokenID()
                : token->GetTokenValue();
    text += ' ';
  };
  NodeList& childs = node->GetChilds();
  if (IsCall(node)) {
    write();
    text += " ( ";
    for (size_t i = 0; i < childs.size(); ++i) {
      RecursiveInOrderStr(childs[i], out, text, ids);
      if (i + 1 < childs.size()) text += " , ";
    }
    text += " ) ";
    return;
  }
  if (!childs.empty()) RecursiveInOrderStr(childs[0], out, text, ids);
  write();
  for (size_t i = 1; i < childs.size(); ++i) RecursiveInOrderStr(childs[i], out, text, ids);
}

bool RecursiveEquals(CSyntaxTreeNode* a, CSyntaxTreeNode* b) {
  if (a->GetToken()->GetTokenValue() != b->GetToken()->GetTokenValue()) return false;
  NodeList& left = a->GetChilds();
  NodeList& right = b->GetChilds();
  if (left.size() != right.size()) return false;
  for (size_t i = 0; i < left.size(); ++i) {
    if (!RecursiveEquals(left[i], right[i])) return false;
  }
  return true;
}

// The node alone through the public operations (the bench trees have no brackets).
CSyntaxTreeNode* PlainClone(CSyntaxTreeNode* node) {
  CBasicData* data = node->GetBasicData();
  auto* copy = new CSyntaxTreeNode(node->GetToken()->Copy(), nullptr,
                                   data != nullptr ? data->Copy() : nullptr);
  copy->SetReturnType(node->GetReturnType());
  return copy;
}

// A copy with an explicit stack through the public operations: appended to the child
// list directly, parent set by hand.
CSyntaxTreeNode* StackCopy(CSyntaxTreeNode* source) {
  CSyntaxTreeNode* root = PlainClone(source);
  std::vector<std::pair<CSyntaxTreeNode*, CSyntaxTreeNode*>> stack{{source, root}};
  while (!stack.empty()) {
    auto [from, to] = stack.back();
    stack.pop_back();
    for (CSyntaxTreeNode* child : from->GetChilds()) {
      CSyntaxTreeNode* copy = PlainClone(child);
      copy->SetParent(to);
      to->GetChilds().push_back(copy);
      stack.emplace_back(child, copy);
    }
  }
  return root;
}

// Deletes a tree one node at a time, emptying each child list first.
void StackDelete(CSyntaxTreeNode* root) {
  NodeList stack{root};
  while (!stack.empty()) {
    CSyntaxTreeNode* node = stack.back();
    stack.pop_back();
    NodeList& childs = node->GetChilds();
    stack.insert(stack.end(), childs.begin(), childs.end());
    childs.clear();
    delete node;
  }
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

// One visitor for every run, so building its operator table stays out of the timings.
CSyntaxTreeVistor& Vistor() {
  static CSyntaxTreeVistor vistor;
  return vistor;
}

// Times one walk of a tree built once, then deletes the tree. `walk(tree, out, text)`
// fills the node list and, for renderings, the text.
template <typename Walk>
void TimeWalk(benchmark::State& state, CSyntaxTreeNode* tree, int64_t nodes, Walk walk) {
  for (auto _ : state) {
    NodeList out;
    std::string text;
    walk(tree, out, text);
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations() * nodes);
  delete tree;
}

struct WalkRow {
  const char* job;
  void (*lib)(CSyntaxTreeNode*, NodeList&, std::string&);
  const char* baseName;
  void (*base)(CSyntaxTreeNode*, NodeList&, std::string&);
};

const WalkRow kWalks[] = {
    {"PreOrder", [](CSyntaxTreeNode* t, NodeList& o, std::string&) { Vistor().PreOrder(t, o); },
     "base_recursive",
     [](CSyntaxTreeNode* t, NodeList& o, std::string&) { RecursivePreOrder(t, o); }},
    {"PostOrder", [](CSyntaxTreeNode* t, NodeList& o, std::string&) { Vistor().PostOrder(t, o); },
     "base_recursive",
     [](CSyntaxTreeNode* t, NodeList& o, std::string&) { RecursivePostOrder(t, o); }},
    {"InOrder", [](CSyntaxTreeNode* t, NodeList& o, std::string&) { Vistor().InOrder(t, o); },
     "base_recursive",
     [](CSyntaxTreeNode* t, NodeList& o, std::string&) { RecursiveInOrder(t, o); }},
    {"LevelOrder",
     [](CSyntaxTreeNode* t, NodeList& o, std::string&) {
       std::vector<NodeList> levels;
       Vistor().LevelOrder(t, levels);
       o.push_back(levels.back().back());
     },
     "base_recursive",
     [](CSyntaxTreeNode* t, NodeList& o, std::string&) {
       std::vector<NodeList> levels;
       RecursiveLevelOrder(t, 0, levels);
       o.push_back(levels.back().back());
     }},
    {"GetAllNodes",
     [](CSyntaxTreeNode* t, NodeList& o, std::string&) { o = Vistor().GetAllNodes(t); },
     "base_queue", [](CSyntaxTreeNode* t, NodeList& o, std::string&) { QueueAllNodes(t, o); }},
    {"InOrderStr",
     [](CSyntaxTreeNode* t, NodeList& o, std::string& s) { Vistor().InOrderStr(t, o, s); },
     "base_recursive",
     [](CSyntaxTreeNode* t, NodeList& o, std::string& s) { RecursiveInOrderStr(t, o, s, false); }},
    {"InOrderIDStr",
     [](CSyntaxTreeNode* t, NodeList& o, std::string& s) { Vistor().InOrderIDStr(t, o, s); },
     "base_recursive",
     [](CSyntaxTreeNode* t, NodeList& o, std::string& s) { RecursiveInOrderStr(t, o, s, true); }},
};

// Aborts the run when the library and its baseline disagree on a tree, so that no
// ratio compares different work.
void CheckSameWalk(const WalkRow& walk, CSyntaxTreeNode* tree) {
  NodeList libNodes;
  NodeList baseNodes;
  std::string libText;
  std::string baseText;
  walk.lib(tree, libNodes, libText);
  walk.base(tree, baseNodes, baseText);
  if (libNodes != baseNodes || libText != baseText) {
    std::fprintf(stderr, "%s: the baseline does other work than the library\n", walk.job);
    std::abort();
  }
}

// ---- Copy, comparison, appends, distribution ----

// Heap bytes in use, malloc's own overhead and rounding included.
std::size_t HeapInUse() { return mallinfo2().uordblks; }

// Both copy rows make and delete one untimed copy first and then hand the free memory
// back, so that each starts timing from the same state of the heap.
void SettleHeap() { malloc_trim(0); }

void CopyAndDeleteLib(benchmark::State& state, CSyntaxTreeNode* (*build)(), int64_t nodes) {
  CSyntaxTreeNode* tree = build();
  const std::size_t before = HeapInUse();
  CSyntaxTreeNode* sized = tree->Copy();
  const std::size_t bytes = HeapInUse() - before;
  delete sized;
  SettleHeap();
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    CSyntaxTreeNode* copy = tree->Copy();
    benchmark::DoNotOptimize(copy);
    delete copy;
  }
  bench::ReportAllocationsPerCall(state, start);
  state.counters["allocs/node"] = state.counters["allocs/call"] / static_cast<double>(nodes);
  state.counters["bytes/node"] = static_cast<double>(bytes) / static_cast<double>(nodes);
  state.SetItemsProcessed(state.iterations() * nodes);
  delete tree;
}

void CopyAndDeleteBase(benchmark::State& state, CSyntaxTreeNode* (*build)(), int64_t nodes) {
  CSyntaxTreeNode* tree = build();
  StackDelete(StackCopy(tree));
  SettleHeap();
  const std::uint64_t start = bench::AllocationCount();
  for (auto _ : state) {
    CSyntaxTreeNode* copy = StackCopy(tree);
    benchmark::DoNotOptimize(copy);
    StackDelete(copy);
  }
  bench::ReportAllocationsPerCall(state, start);
  state.SetItemsProcessed(state.iterations() * nodes);
  StackDelete(tree);
}

CSyntaxTreeNode* BalancedTree() { return Balanced(kBalancedDepth); }
CSyntaxTreeNode* MillionChain() { return Chain(500000); }  // 1,000,001 nodes

void IsEqualsLib(benchmark::State& state) {
  CSyntaxTreeNode* left = Balanced(kBalancedDepth);
  CSyntaxTreeNode* right = left->Copy();
  for (auto _ : state) benchmark::DoNotOptimize(left->IsEquals(right));
  state.SetItemsProcessed(state.iterations() * kBalancedNodes);
  delete left;
  delete right;
}

void IsEqualsBase(benchmark::State& state) {
  CSyntaxTreeNode* left = Balanced(kBalancedDepth);
  CSyntaxTreeNode* right = left->Copy();
  for (auto _ : state) benchmark::DoNotOptimize(RecursiveEquals(left, right));
  state.SetItemsProcessed(state.iterations() * kBalancedNodes);
  delete left;
  delete right;
}

// Appends `count` new distinct leaves to a new node; only the appends are timed.
// `append` is one of the ways below; every append must succeed. `list` is the list they
// go to: the children or the brackets.
template <typename Append>
void TimeAppends(benchmark::State& state, int64_t count, Append append,
                 NodeList& (CSyntaxTreeNode::*list)() = &CSyntaxTreeNode::GetChilds) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* parent = new CSyntaxTreeNode(new CToken("@"));
    NodeList leaves;
    leaves.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) leaves.push_back(new CSyntaxTreeNode(new CToken("s")));
    state.ResumeTiming();
    for (CSyntaxTreeNode* leaf : leaves) benchmark::DoNotOptimize(append(parent, leaf));
    state.PauseTiming();
    if ((parent->*list)().size() != leaves.size()) state.SkipWithError("an append was refused");
    delete parent;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

bool AddLib(CSyntaxTreeNode* parent, CSyntaxTreeNode* child) { return parent->Add(child); }

// The floor: append and link with no duplicate check at all.
bool AddPushBack(CSyntaxTreeNode* parent, CSyntaxTreeNode* child) {
  parent->GetChilds().push_back(child);
  child->SetParent(parent);
  return true;
}

// The way Add worked before: a scan of the whole list for the duplicate check.
bool AddScan(CSyntaxTreeNode* parent, CSyntaxTreeNode* child) {
  NodeList& childs = parent->GetChilds();
  if (child == nullptr || child == parent) return false;
  for (CSyntaxTreeNode* entry : childs) {
    if (entry == child) return false;
  }
  childs.push_back(child);
  child->SetParent(parent);
  return true;
}

bool AddBracketLib(CSyntaxTreeNode* node, CSyntaxTreeNode* bracket) {
  return node->AddBracket(bracket, false);
}

// The floor for brackets: append with no duplicate check.
bool AddBracketPushBack(CSyntaxTreeNode* node, CSyntaxTreeNode* bracket) {
  node->GetBrackets().push_back(bracket);
  return true;
}

void DistributeLib(benchmark::State& state, int k) {
  CSyntaxTreeVistor vistor;
  for (auto _ : state) {
    CSyntaxTreeNode* tree = Conjunction(k);
    vistor.DownHighLevelOperator(tree, "||", "&&");
    benchmark::DoNotOptimize(tree);
    delete tree;
  }
}

void DistributeBase(benchmark::State& state, int k) {
  for (auto _ : state) {
    CSyntaxTreeNode* tree = Conjunction(k);
    SearchAgainDistribute(tree);
    benchmark::DoNotOptimize(tree);
    delete tree;
  }
}

// Rows are registered by hand so that every name ends in /lib or /base_<name>.
const bool kRegistered = [] {
  for (const WalkRow& walk : kWalks) {
    for (const bool chain : {false, true}) {
      const std::string group =
          std::string("Trees/") + walk.job + (chain ? "/chain20001" : "/balanced4095");
      const int64_t nodes = chain ? kChainNodes : kBalancedNodes;
      auto lib = walk.lib;
      auto base = walk.base;
      {
        CSyntaxTreeNode* sample = chain ? Chain(100) : Balanced(4);
        CheckSameWalk(walk, sample);
        delete sample;
        // A call with arguments, a null argument and a one-child operator as well.
        CSyntaxTreeNode* call =
            new CSyntaxTreeNode(new CToken("f", 0, 1, 1, TokenTypeE::Function, "id_f"));
        call->Add(Operator("-", Name("a", 1), Name("b", 2)));
        call->GetChilds().push_back(nullptr);
        auto* unary = new CSyntaxTreeNode(new CToken("!"));
        unary->Add(Name("c", 3));
        call->Add(unary);
        CSyntaxTreeNode* mixed = Operator("+", call, Balanced(2));
        CheckSameWalk(walk, mixed);
        delete mixed;
      }
      benchmark::RegisterBenchmark((group + "/lib").c_str(), [=](benchmark::State& state) {
        state.SetLabel("target lib <= 1.5x " + std::string(walk.baseName));
        TimeWalk(state, chain ? Chain(kChainLevels) : Balanced(kBalancedDepth), nodes, lib);
      });
      benchmark::RegisterBenchmark(
          (group + "/" + walk.baseName).c_str(), [=](benchmark::State& state) {
            TimeWalk(state, chain ? Chain(kChainLevels) : Balanced(kBalancedDepth), nodes, base);
          });
    }
  }

  benchmark::RegisterBenchmark("Trees/CopyAndDelete/balanced4095/lib", [](benchmark::State& s) {
    s.SetLabel("target <= 60 ns/node, <= 200 bytes/node");
    CopyAndDeleteLib(s, BalancedTree, kBalancedNodes);
  });
  benchmark::RegisterBenchmark(
      "Trees/CopyAndDelete/balanced4095/base_explicitStack",
      [](benchmark::State& s) { CopyAndDeleteBase(s, BalancedTree, kBalancedNodes); });
  benchmark::RegisterBenchmark("Trees/CopyAndDelete/chain1M/lib", [](benchmark::State& s) {
    s.SetLabel("target lib <= 1.5x base_explicitStack");
    CopyAndDeleteLib(s, MillionChain, 1000001);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(
      "Trees/CopyAndDelete/chain1M/base_explicitStack",
      [](benchmark::State& s) { CopyAndDeleteBase(s, MillionChain, 1000001); })
      ->Unit(benchmark::kMillisecond);

  benchmark::RegisterBenchmark("Trees/IsEquals/balanced4095/lib", [](benchmark::State& s) {
    s.SetLabel("target <= 20 ns/node");
    IsEqualsLib(s);
  });
  benchmark::RegisterBenchmark("Trees/IsEquals/balanced4095/base_recursive", IsEqualsBase);

  for (const int64_t count : {int64_t{1000}, int64_t{100000}}) {
    const std::string group = "Trees/Add/" + std::to_string(count);
    benchmark::RegisterBenchmark((group + "/lib").c_str(), [=](benchmark::State& s) {
      if (count == 100000) s.SetLabel("target <= 20 ms in all");
      TimeAppends(s, count, AddLib);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((group + "/base_pushBack").c_str(), [=](benchmark::State& s) {
      TimeAppends(s, count, AddPushBack);
    })->Unit(benchmark::kMillisecond);
  }
  // The scan costs seconds at 10^5 children; its quadratic growth shows at 10^3 already.
  benchmark::RegisterBenchmark("Trees/Add/1000/base_scan", [](benchmark::State& s) {
    TimeAppends(s, 1000, AddScan);
  })->Unit(benchmark::kMillisecond);

  // A node with many bracket pairs, as nested groups give a stage's parser: the duplicate
  // check is a set look-up, as for children, where a scan made this quadratic.
  benchmark::RegisterBenchmark("Trees/AddBracket/100000/lib", [](benchmark::State& s) {
    s.SetLabel("target <= 20 ms in all");
    TimeAppends(s, 100000, AddBracketLib, &CSyntaxTreeNode::GetBrackets);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Trees/AddBracket/100000/base_pushBack", [](benchmark::State& s) {
    TimeAppends(s, 100000, AddBracketPushBack, &CSyntaxTreeNode::GetBrackets);
  })->Unit(benchmark::kMillisecond);

  for (const int k : {6, 9}) {
    const std::string group = "Trees/Distribute/k" + std::to_string(k);
    benchmark::RegisterBenchmark((group + "/lib").c_str(), [=](benchmark::State& s) {
      DistributeLib(s, k);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((group + "/base_searchAgain").c_str(), [=](benchmark::State& s) {
      DistributeBase(s, k);
    })->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
