// Trees under failing allocations: building, copying, walking, printing, splitting,
// distributing one operator over another, and editing a child or bracket list long enough to
// have a set.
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

TEST(TreesUnderFailingAllocations, DistributionBelowAWideConjunction) {
  // Each rewrite puts its result in the place of its outer node in the wide list; past
  // 16 operands the places are looked up in an index that the rewrites keep up to date,
  // and that allocates as they go.
  const int operands = 17;
  std::string finished;
  {
    CSyntaxTreeVistor vistor;
    Tree root(Parse(WideConjunctionOfDisjunctions(operands)));
    vistor.DownHighLevelOperator(root.get(), "||", "&&");
    finished = Show(root.get());
  }
  ForEveryFailingAllocation([&](Injection& injection) {
    CSyntaxTreeVistor vistor;
    Tree root(Parse(WideConjunctionOfDisjunctions(operands)));
    const bool done = injection.Run([&] { vistor.DownHighLevelOperator(root.get(), "||", "&&"); });
    ExpectSameWideCondition(root.get(), operands, injection.N());
    if (done) {
      EXPECT_EQ(Show(root.get()), finished);
    }
  });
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

// ---- a node long enough to keep a set of its children ----

// The token values of the node's children, read from a copy: GetChilds would hand the
// node's list out, and from then on the node scans the list instead of asking its set.
std::string ChildValues(const CSyntaxTreeNode* node) {
  const Tree copy(node->Copy());
  return Values(copy->GetChilds());
}

// A node with the children n0 .. n<count - 1>, added one by one; `listed` receives them
// in list order. Adding doubles the list, and the set is made once the list holds 32
// and doubles with it: so with 32 children the next Add or Insert makes the set and
// grows the list, with 64 it grows both.
Tree WideNode(int count, NodeList* listed) {
  Tree root(MakeNode("@", TokenTypeE::Unset));
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CSyntaxTreeNode> child(Leaf("n" + std::to_string(i), i));
    EXPECT_TRUE(root->Add(child.get()));
    listed->push_back(child.release());
  }
  return root;
}

// Every listed child is refused as a duplicate, as a scan of the list would refuse it.
// A set that lost an entry accepts that child once more; the second entry is taken out
// again so that the tree can still be deleted.
void ExpectEachRefused(CSyntaxTreeNode* root, const NodeList& listed, long long n) {
  for (CSyntaxTreeNode* child : listed) {
    if (root->Add(child)) {
      root->Remove(child);
      ADD_FAILURE() << child->GetToken()->GetTokenValue()
                    << " was taken a second time after allocation " << n << " failed";
      return;
    }
  }
}

struct Placing {
  const char* call;
  bool add;
  // Where Insert puts the child, as a share of the list: 0 the front, 1 the end.
  double at;
};

TEST(TreesUnderFailingAllocations, PlacingAChildInAListThatHasASet) {
  const std::vector<Placing> placings = {
      {"Add", true, 1},
      {"Insert at the front", false, 0},
      {"Insert in the middle", false, 0.5},
      {"Insert at the end", false, 1},
  };
  for (const int count : {32, 64}) {
    for (const Placing& placing : placings) {
      SCOPED_TRACE(std::string(placing.call) + " with " + std::to_string(count) + " children");
      const int at = static_cast<int>(placing.at * count);
      int failed = 0;
      ForEveryFailingAllocation([&](Injection& injection) {
        NodeList listed;
        Tree root(WideNode(count, &listed));
        std::unique_ptr<CSyntaxTreeNode> child(Leaf("new", count));
        NodeList after = listed;
        after.insert(after.begin() + at, child.get());
        const auto place = [&] {
          return placing.add ? root->Add(child.get()) : root->Insert(at, child.get());
        };
        bool placed = false;
        if (!injection.Run([&] { placed = place(); })) {
          ++failed;
          EXPECT_EQ(ChildValues(root.get()), Values(listed))
              << "the list changed although allocation " << injection.N() << " failed";
          EXPECT_EQ(child->GetParent(), nullptr);
          ExpectEachRefused(root.get(), listed, injection.N());
          placed = place();
          ASSERT_TRUE(placed) << "the same call was refused after allocation " << injection.N()
                              << " failed";
        }
        ASSERT_TRUE(placed);
        child.release();
        EXPECT_EQ(ChildValues(root.get()), Values(after));
        ExpectEachRefused(root.get(), after, injection.N());
      });
      // Without a failing allocation the sweep would show nothing about the set.
      if (FailuresCanBeInjected()) {
        EXPECT_GT(failed, 0) << "the call allocated nothing: the list no longer grows in it";
      }
    }
  }
}

TEST(TreesUnderFailingAllocations, RemovingAChildFromAListThatHasASet) {
  const int count = 64;
  for (const int at : {0, count / 2, count - 1}) {
    SCOPED_TRACE("removing child " + std::to_string(at));
    ForEveryFailingAllocation([&](Injection& injection) {
      NodeList listed;
      Tree root(WideNode(count, &listed));
      CSyntaxTreeNode* const child = listed[at];
      NodeList after = listed;
      after.erase(after.begin() + at);
      bool removed = false;
      if (!injection.Run([&] { removed = root->Remove(child); })) {
        EXPECT_EQ(ChildValues(root.get()), Values(listed));
        removed = root->Remove(child);
      }
      ASSERT_TRUE(removed);
      // The node no longer owns it.
      std::unique_ptr<CSyntaxTreeNode> owned(child);
      EXPECT_EQ(ChildValues(root.get()), Values(after));
      ExpectEachRefused(root.get(), after, injection.N());
      // Gone from the set as well: it can come back, once.
      ASSERT_TRUE(root->Add(owned.get())) << "the removed child is still in the set";
      owned.release();
      after.push_back(child);
      EXPECT_EQ(ChildValues(root.get()), Values(after));
      ExpectEachRefused(root.get(), after, injection.N());
    });
  }
}

// ---- a node with brackets enough to keep a set of them ----

// The token values of the node's brackets, read from a clone, which copies them in order:
// GetBrackets would hand the list out, and from then on the node scans it.
std::string BracketValues(const CSyntaxTreeNode* node) {
  const Tree clone(node->Clone());
  return Values(clone->GetBrackets());
}

Tree NodeWithBrackets(int count, NodeList* listed) {
  Tree root(MakeNode("f", TokenTypeE::Function));
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CSyntaxTreeNode> bracket(Leaf("b" + std::to_string(i), i));
    EXPECT_TRUE(root->AddBracket(bracket.get(), false));
    listed->push_back(bracket.release());
  }
  return root;
}

// Every listed bracket is refused as a duplicate; one taken twice is taken out again so
// that the tree can still be deleted.
void ExpectEachBracketRefused(CSyntaxTreeNode* root, const NodeList& listed, long long n) {
  for (CSyntaxTreeNode* bracket : listed) {
    if (root->AddBracket(bracket, false)) {
      root->GetBrackets().pop_back();
      ADD_FAILURE() << bracket->GetToken()->GetTokenValue()
                    << " was taken a second time after allocation " << n << " failed";
      return;
    }
  }
}

TEST(TreesUnderFailingAllocations, AddingABracketToAListThatHasASet) {
  for (const int count : {32, 64}) {
    for (const bool atFront : {false, true}) {
      SCOPED_TRACE(std::string(atFront ? "at the front" : "at the end") + " of " +
                   std::to_string(count) + " brackets");
      int failed = 0;
      ForEveryFailingAllocation([&](Injection& injection) {
        NodeList listed;
        Tree root(NodeWithBrackets(count, &listed));
        std::unique_ptr<CSyntaxTreeNode> bracket(Leaf("new", count));
        NodeList after = listed;
        after.insert(atFront ? after.begin() : after.end(), bracket.get());
        bool added = false;
        if (!injection.Run([&] { added = root->AddBracket(bracket.get(), atFront); })) {
          ++failed;
          EXPECT_EQ(BracketValues(root.get()), Values(listed))
              << "the list changed although allocation " << injection.N() << " failed";
          ExpectEachBracketRefused(root.get(), listed, injection.N());
          added = root->AddBracket(bracket.get(), atFront);
        }
        ASSERT_TRUE(added);
        bracket.release();
        EXPECT_EQ(BracketValues(root.get()), Values(after));
        ExpectEachBracketRefused(root.get(), after, injection.N());
      });
      if (FailuresCanBeInjected()) {
        EXPECT_GT(failed, 0) << "the call allocated nothing: the list no longer grows in it";
      }
    }
  }
}

}  // namespace
