// Trees under failing allocations: building, copying, walking, printing, splitting
// and distributing one operator over another.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "alloc_failure/condition_tree.h"
#include "alloc_failure/failure_harness.h"
#include "trees/TreeText.h"

namespace {

using LanugageV4::CSyntaxTreeVistor;
using namespace treetest;
using namespace allocfail;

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

TEST(TreesUnderFailingAllocations, DistributionOfManyTermsFailingAnywhere) {
  // Too many allocations to fail each one: the failures are spread over the run.
  const int terms = 8;
  ForSpreadFailingAllocations([&](Injection& injection) { DistributeFailingAt(terms, injection); },
                              DistributionAllocations(terms), 24);
}

// ---- the other tree operations ----

const char kSmallTree[] = "(@ (|| (&& a (== b 1)) (&& (f c 2) (|| d e))))";

TEST(TreesUnderFailingAllocations, BuildingByAddingChildren) {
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
