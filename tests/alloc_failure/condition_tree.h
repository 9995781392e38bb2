// Conditions (x1 || y1) && ... && (xn || yn) as trees, and the checks that a tree
// still has their shape and meaning after DownHighLevelOperator, finished or not.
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

// Every operator has two children that name it as parent, and only names are leaves:
// the shape every rewrite must keep. Walks with a stack, as the trees may be large.
inline ::testing::AssertionResult WellFormed(CSyntaxTreeNode* root) {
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
inline void ExpectSameCondition(CSyntaxTreeNode* root, int terms, long long n) {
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
