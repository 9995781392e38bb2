// Not part of the public interface: shared by the walking and the restructuring
// sources of CSyntaxTreeVistor.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Operator.h"
#include "SyntaxTreeVistor.h"

namespace LanugageV4 {

// Exact-name priority lookup over an operator table, answering what
// COperatorData::GetOperator(name)->GetPriority() answers (first entry wins) without
// a string comparison per entry. The restructuring searches ask it once per visited
// node, and they revisit the tree after every rewrite.
class OperatorPriorityIndex {
 public:
  explicit OperatorPriorityIndex(const COperatorData& table);

  // The priority of the operator named exactly `name`, or nullopt for a non-operator.
  [[nodiscard]] std::optional<int8_t> Find(const std::string& name) const;

 private:
  static constexpr int16_t kNone = INT16_MIN;
  std::array<int16_t, 256> oneByte_{};
  std::vector<std::pair<std::string, int8_t>> others_;
};

// One index for every visitor: every operator table is made from the same definition
// lines, and the index keeps copies of the names and priorities, not pointers into the
// table it was made from. Made from the first table asked with, once per process.
const OperatorPriorityIndex& SharedOperatorPriorityIndex(const COperatorData& table);

// Hidden explicitly: a nested class takes the visibility of the exported handle.
class LANGUAGE_NO_EXPORT CSyntaxTreeVistor::CSyntaxTreeVistorPrivate {
 public:
  CSyntaxTreeVistorPrivate();
  CSyntaxTreeVistorPrivate(const CSyntaxTreeVistorPrivate&) = delete;
  CSyntaxTreeVistorPrivate& operator=(const CSyntaxTreeVistorPrivate&) = delete;
  ~CSyntaxTreeVistorPrivate();

  void PreOrder(CSyntaxTreeNode* root, NodeList& out) const;
  void PostOrder(CSyntaxTreeNode* root, NodeList& out) const;
  void InOrder(CSyntaxTreeNode* root, NodeList& out) const;
  void LevelOrder(CSyntaxTreeNode* root, std::vector<NodeList>& out) const;
  NodeList GetAllNodes(CSyntaxTreeNode* root) const;
  void InOrderStr(CSyntaxTreeNode* root, NodeList& out, std::string& text) const;
  void InOrderIDStr(CSyntaxTreeNode* root, NodeList& out, std::string& text) const;
  int32_t GetIndex(const NodeList& nodes, CSyntaxTreeNode* node) const;
  void Remove(NodeList& nodes, CSyntaxTreeNode* node) const;

  // Defined in TreeRestructure.cpp.
  void InOrder(CSyntaxTreeNode* root, int32_t* smallest, int32_t* largest) const;
  void DownHighLevelOperator(CSyntaxTreeNode* start, const std::string& inner,
                             const std::string& outer) const;
  NodeList SplitNode(CSyntaxTreeNode* root, const std::string& separator) const;
  NodeList Split(CSyntaxTreeNode* root) const;

  COperatorData* operators = new COperatorData();
  const OperatorPriorityIndex& priorities = SharedOperatorPriorityIndex(*operators);
};

}  // namespace LanugageV4
