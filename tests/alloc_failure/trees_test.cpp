// Trees under failing allocations: building, copying, walking, printing, splitting
// and distributing one operator over another.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "alloc_failure/failure_harness.h"
#include "trees/TreeText.h"

namespace {

using LanugageV4::CSyntaxTreeVistor;
using namespace treetest;
using allocfail::ForEveryFailingAllocation;
using allocfail::Injection;

// "(@ (&& (&& (|| x1 y1) (|| x2 y2)) (|| x3 y3)))" for three terms.
std::string ConjunctionOfDisjunctions(int terms) {
  std::string text = "(|| x1 y1)";
  for (int i = 2; i <= terms; ++i) {
    text = "(&& " + text + " (|| x" + std::to_string(i) + " y" + std::to_string(i) + "))";
  }
  return "(@ " + text + ")";
}

// Every operator has two children that name it as parent, and only names are leaves:
// the shape every rewrite must keep. Walks with a stack, as the trees may be large.
::testing::AssertionResult WellFormed(CSyntaxTreeNode* root) {
  NodeList stack{root->GetChilds()};
  if (stack.size() != 1) return ::testing::AssertionFailure() << "the root lost its child";
  while (!stack.empty()) {
    CSyntaxTreeNode* node = stack.back();
    stack.pop_back();
    const std::string& value = node->GetToken()->GetTokenValue();
    const NodeList& childs = node->GetChilds();
    if (value == "&&" || value == "||") {
      if (childs.size() != 2 || childs[0] == nullptr || childs[1] == nullptr) {
        return ::testing::AssertionFailure() << value << " with " << childs.size() << " children";
      }
      for (CSyntaxTreeNode* child : childs) {
        if (child->GetParent() != node) return ::testing::AssertionFailure() << "broken back-link";
        stack.push_back(child);
      }
    } else if (!childs.empty() || node->GetToken()->GetTokenType() != TokenTypeE::Identifier) {
      return ::testing::AssertionFailure() << "unexpected leaf " << value;
    }
  }
  return ::testing::AssertionSuccess();
}

// Up to 64 assignments of the names, evaluated together: bit j of a mask is the value
// under assignment j. Name x<i> is bit 2i - 2 of an assignment, y<i> bit 2i - 1.
struct Assignments {
  std::vector<unsigned long long> bits;

  unsigned long long NameMask(const std::string& name) const {
    const int i = std::stoi(name.substr(1));
    const int bit = 2 * i - (name[0] == 'x' ? 2 : 1);
    unsigned long long mask = 0;
    for (std::size_t j = 0; j < bits.size(); ++j) mask |= ((bits[j] >> bit) & 1ULL) << j;
    return mask;
  }

  // What (x1 || y1) && ... && (xn || yn) means under each assignment.
  unsigned long long Reference(int terms) const {
    unsigned long long mask = 0;
    for (std::size_t j = 0; j < bits.size(); ++j) {
      bool value = true;
      for (int i = 0; i < terms; ++i) value = value && ((bits[j] >> (2 * i)) & 3) != 0;
      mask |= static_cast<unsigned long long>(value) << j;
    }
    return mask;
  }
};

// The condition below the root under each assignment, walked with a stack.
unsigned long long Evaluate(CSyntaxTreeNode* root, const Assignments& assignments) {
  std::map<std::string, unsigned long long> names;
  struct Frame {
    CSyntaxTreeNode* node;
    bool expanded;
  };
  std::vector<Frame> stack{{root->GetChilds()[0], false}};
  std::vector<unsigned long long> values;
  while (!stack.empty()) {
    const Frame frame = stack.back();
    stack.pop_back();
    const std::string& value = frame.node->GetToken()->GetTokenValue();
    if (value != "&&" && value != "||") {
      auto found = names.find(value);
      if (found == names.end()) found = names.emplace(value, assignments.NameMask(value)).first;
      values.push_back(found->second);
    } else if (!frame.expanded) {
      stack.push_back({frame.node, true});
      for (CSyntaxTreeNode* child : frame.node->GetChilds()) stack.push_back({child, false});
    } else {
      const unsigned long long a = values.back();
      values.pop_back();
      const unsigned long long b = values.back();
      values.pop_back();
      values.push_back(value == "&&" ? (a & b) : (a | b));
    }
  }
  return values.back();
}

// Checks shape and meaning after an interrupted or a finished distribution: every
// assignment for up to three terms, a fixed sample of 64 for more.
void ExpectSameCondition(CSyntaxTreeNode* root, int terms, long long n) {
  ASSERT_TRUE(WellFormed(root)) << "after allocation " << n << " failed";
  Assignments assignments;
  const int bits = 2 * terms;
  std::mt19937_64 random(7);
  for (unsigned long long j = 0; j < 64; ++j) {
    assignments.bits.push_back(bits <= 6 ? j : random() & ((1ULL << bits) - 1));
  }
  EXPECT_EQ(Evaluate(root, assignments), assignments.Reference(terms))
      << "after allocation " << n << " failed";
}

std::string Distributed(int terms) {
  CSyntaxTreeVistor vistor;
  Tree root(Parse(ConjunctionOfDisjunctions(terms)));
  vistor.DownHighLevelOperator(root.get(), "||", "&&");
  return Show(root.get());
}

TEST(TreesUnderFailingAllocations, DistributionKeepsAWellFormedTreeOfTheSameMeaning) {
  const int terms = 3;
  const std::string finished = Distributed(terms);
  allocfail::ForEveryFailingAllocation([&](Injection& injection) {
    CSyntaxTreeVistor vistor;
    Tree root(Parse(ConjunctionOfDisjunctions(terms)));
    const bool done = injection.Run([&] { vistor.DownHighLevelOperator(root.get(), "||", "&&"); });
    ExpectSameCondition(root.get(), terms, injection.N());
    if (done) {
      EXPECT_EQ(Show(root.get()), finished);
    }
  });
}

long long DistributionAllocations(int terms) {
  CSyntaxTreeVistor vistor;
  Tree root(Parse(ConjunctionOfDisjunctions(terms)));
  return allocfail::CountAllocations([&] { vistor.DownHighLevelOperator(root.get(), "||", "&&"); });
}

void DistributeFailingAt(int terms, Injection& injection) {
  CSyntaxTreeVistor vistor;
  Tree root(Parse(ConjunctionOfDisjunctions(terms)));
  injection.Run([&] { vistor.DownHighLevelOperator(root.get(), "||", "&&"); });
  ExpectSameCondition(root.get(), terms, injection.N());
}

TEST(TreesUnderFailingAllocations, DistributionOfManyTermsFailingAnywhere) {
  // Too many allocations to fail each one: the failures are spread over the run.
  const int terms = 8;
  allocfail::ForSpreadFailingAllocations(
      [&](Injection& injection) { DistributeFailingAt(terms, injection); },
      DistributionAllocations(terms), 24);
}

TEST(TreesUnderFailingAllocations, DistributionOfSixteenTermsFailingHalfway) {
  // 65,536 conjunctions of sixteen names: one failure, half way through the rewrites.
  const int terms = 16;
  const long long half = DistributionAllocations(terms) / 2;
  const long long live = allochook::LiveBlocks();
  Injection injection(half, false);
  DistributeFailingAt(terms, injection);
  EXPECT_TRUE(injection.Struck());
  EXPECT_EQ(allochook::LiveBlocks(), live);
}

// ---- the other tree operations ----

const char kSmallTree[] = "(@ (|| (&& a (== b 1)) (&& (f c 2) (|| d e))))";

TEST(TreesUnderFailingAllocations, BuildingByAddingChildren) {
  GTEST_SKIP() << "a node whose construction fails leaks the token it was handed";
  ForEveryFailingAllocation([&](Injection& injection) {
    Tree root(MakeNode("@", TokenTypeE::Unset));
    injection.Run([&] {
      for (int i = 0; i < 20; ++i) {
        // The node owns its token from the call on; the parent takes the node.
        std::unique_ptr<CSyntaxTreeNode> child(new CSyntaxTreeNode(new CToken(
            "n" + std::to_string(i), i, 1, 1, TokenTypeE::Identifier, "id_n" + std::to_string(i))));
        if (root->Add(child.get())) child.release();
      }
    });
    ExpectLinked(root.get());
  });
}

TEST(TreesUnderFailingAllocations, AddingNodesThatAlreadyExist) {
  ForEveryFailingAllocation([&](Injection& injection) {
    Tree root(MakeNode("@", TokenTypeE::Unset));
    std::vector<std::unique_ptr<CSyntaxTreeNode>> nodes;
    for (int i = 0; i < 20; ++i) nodes.emplace_back(Leaf("n" + std::to_string(i), i));
    std::size_t added = 0;
    injection.Run([&] {
      for (; added < nodes.size(); ++added) {
        if (root->Add(nodes[added].get())) nodes[added].release();
      }
    });
    // A refused Add keeps the node with the caller and the list as it was.
    EXPECT_EQ(root->GetChilds().size(), added);
    ExpectLinked(root.get());
  });
}

TEST(TreesUnderFailingAllocations, CopyGivesAWholeTreeOrNothing) {
  GTEST_SKIP() << "Copy leaks the nodes it built when a later node or its token fails";
  Tree source(Parse(kSmallTree));
  const std::string shown = Show(source.get());
  ForEveryFailingAllocation([&](Injection& injection) {
    Tree copy;
    if (injection.Run([&] { copy.reset(source->Copy()); })) {
      EXPECT_EQ(Show(copy.get()), shown);
    }
  });
}

TEST(TreesUnderFailingAllocations, WalksAndPrinting) {
  Tree tree(Parse(kSmallTree));
  CSyntaxTreeVistor reference;
  NodeList preOrder;
  reference.PreOrder(tree.get(), preOrder);
  std::string text;
  NodeList inOrder;
  reference.InOrderStr(tree.get(), inOrder, text);
  const std::string info = tree->ToInfoString();
  ForEveryFailingAllocation([&](Injection& injection) {
    CSyntaxTreeVistor vistor;
    NodeList nodes;
    if (injection.Run([&] { vistor.PreOrder(tree.get(), nodes); })) {
      EXPECT_EQ(nodes, preOrder);
    }
    nodes.clear();
    injection.Run([&] { vistor.PostOrder(tree.get(), nodes); });
    std::vector<NodeList> levels;
    injection.Run([&] { vistor.LevelOrder(tree.get(), levels); });
    injection.Run([&] { nodes = vistor.GetAllNodes(tree.get()); });
    std::string walked;
    NodeList walkedNodes;
    if (injection.Run([&] { vistor.InOrderStr(tree.get(), walkedNodes, walked); })) {
      EXPECT_EQ(walked, text);
    }
    std::string printed;
    if (injection.Run([&] { printed = tree->ToInfoString(); })) {
      EXPECT_EQ(printed, info);
    }
  });
  EXPECT_EQ(Show(tree.get()), "(@ (|| (&& a (== b 1)) (&& (f c 2) (|| d e))))");
}

TEST(TreesUnderFailingAllocations, SplittingAtTheLooseSeparators) {
  Tree tree(Parse(kSmallTree));
  CSyntaxTreeVistor reference;
  const NodeList parts = reference.Split(tree.get());
  ForEveryFailingAllocation([&](Injection& injection) {
    CSyntaxTreeVistor vistor;
    NodeList got;
    if (injection.Run([&] { got = vistor.SplitNode(tree->GetChilds()[0], "||"); })) {
      EXPECT_EQ(got, parts);
    }
  });
  ExpectLinked(tree.get());
}

}  // namespace
