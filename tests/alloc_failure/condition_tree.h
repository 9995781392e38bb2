// Conditions (x1 || y1) && ... && (xn || yn) as trees, narrow or with one wide
// conjunction, and the checks that a tree still has their shape and meaning after
// DownHighLevelOperator, finished or not.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "SyntaxTreeNode.h"
#include "SyntaxTreeVistor.h"
#include "Token.h"
#include "alloc_failure/failure_harness.h"
#include "trees/TreeText.h"

namespace allocfail {

using LanugageV4::CSyntaxTreeVistor;
using treetest::CSyntaxTreeNode;
using treetest::NodeList;
using treetest::Parse;
using treetest::TokenTypeE;
using treetest::Tree;

// "(@ (&& (&& (|| x1 y1) (|| x2 y2)) (|| x3 y3)))" for three terms.
inline std::string ConjunctionOfDisjunctions(int terms) {
  std::string text = "(|| x1 y1)";
  for (int i = 2; i <= terms; ++i) {
    text = "(&& " + text + " (|| x" + std::to_string(i) + " y" + std::to_string(i) + "))";
  }
  return "(@ " + text + ")";
}

// Every operator from `top` down has two children that name it as parent, and only
// names are leaves: the shape every rewrite must keep. Walks with a stack, as the trees
// may be large.
inline ::testing::AssertionResult WellFormedFrom(CSyntaxTreeNode* top) {
  NodeList stack{top};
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

inline ::testing::AssertionResult WellFormed(CSyntaxTreeNode* root) {
  if (root->GetChilds().size() != 1) {
    return ::testing::AssertionFailure() << "the root lost its child";
  }
  return WellFormedFrom(root->GetChilds()[0]);
}

// "(@ (&& (&& (|| x1 y1) (|| x2 y2)) (&& (|| x2 y2) (|| x3 y3)) ...))": one conjunction
// of `operands` operands, each the conjunction of two neighbouring disjunctions, so that
// every rewrite takes place in a list of that length. It means what
// ConjunctionOfDisjunctions(operands + 1) means.
inline std::string WideConjunctionOfDisjunctions(int operands) {
  const auto disjunction = [](int i) {
    return "(|| x" + std::to_string(i) + " y" + std::to_string(i) + ")";
  };
  std::string text = "(@ (&&";
  for (int i = 1; i <= operands; ++i) {
    text += " (&& " + disjunction(i) + " " + disjunction(i + 1) + ")";
  }
  return text + "))";
}

// The shape of WideConjunctionOfDisjunctions after any of its rewrites: the wide
// conjunction keeps all its operands, and each is well formed and names it as parent.
inline ::testing::AssertionResult WideWellFormed(CSyntaxTreeNode* root, int operands) {
  if (root->GetChilds().size() != 1) {
    return ::testing::AssertionFailure() << "the root lost its child";
  }
  CSyntaxTreeNode* wide = root->GetChilds()[0];
  const NodeList& childs = wide->GetChilds();
  if (wide->GetToken()->GetTokenValue() != "&&" ||
      childs.size() != static_cast<std::size_t>(operands)) {
    return ::testing::AssertionFailure()
           << "the wide conjunction has " << childs.size() << " operands";
  }
  for (CSyntaxTreeNode* child : childs) {
    if (child == nullptr || child->GetParent() != wide) {
      return ::testing::AssertionFailure() << "broken back-link below the wide conjunction";
    }
    const ::testing::AssertionResult below = WellFormedFrom(child);
    if (!below) return below;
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
inline unsigned long long Evaluate(CSyntaxTreeNode* root, const Assignments& assignments) {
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
      // Only the wide conjunction has more than two operands.
      unsigned long long folded = values.back();
      values.pop_back();
      for (std::size_t k = 1; k < frame.node->GetChilds().size(); ++k) {
        folded = value == "&&" ? (folded & values.back()) : (folded | values.back());
        values.pop_back();
      }
      values.push_back(folded);
    }
  }
  return values.back();
}

// Every assignment for up to three terms, a fixed sample of 64 for more.
inline Assignments SampleAssignments(int terms) {
  Assignments assignments;
  const int bits = 2 * terms;
  std::mt19937_64 random(7);
  for (unsigned long long j = 0; j < 64; ++j) {
    assignments.bits.push_back(bits <= 6 ? j : random() & ((1ULL << bits) - 1));
  }
  return assignments;
}

// Checks shape and meaning after an interrupted or a finished distribution.
inline void ExpectSameCondition(CSyntaxTreeNode* root, int terms, long long n) {
  ASSERT_TRUE(WellFormed(root)) << "after allocation " << n << " failed";
  const Assignments assignments = SampleAssignments(terms);
  EXPECT_EQ(Evaluate(root, assignments), assignments.Reference(terms))
      << "after allocation " << n << " failed";
}

// The same for WideConjunctionOfDisjunctions(operands).
inline void ExpectSameWideCondition(CSyntaxTreeNode* root, int operands, long long n) {
  ASSERT_TRUE(WideWellFormed(root, operands)) << "after allocation " << n << " failed";
  const Assignments assignments = SampleAssignments(operands + 1);
  EXPECT_EQ(Evaluate(root, assignments), assignments.Reference(operands + 1))
      << "after allocation " << n << " failed";
}

inline long long DistributionAllocations(int terms) {
  CSyntaxTreeVistor vistor;
  Tree root(Parse(ConjunctionOfDisjunctions(terms)));
  return CountAllocations([&] { vistor.DownHighLevelOperator(root.get(), "||", "&&"); });
}

inline void DistributeFailingAt(int terms, Injection& injection) {
  CSyntaxTreeVistor vistor;
  Tree root(Parse(ConjunctionOfDisjunctions(terms)));
  injection.Run([&] { vistor.DownHighLevelOperator(root.get(), "||", "&&"); });
  ExpectSameCondition(root.get(), terms, injection.N());
}

}  // namespace allocfail
