// Not part of the public interface: shared by the walking and the restructuring
// sources of CSyntaxTreeVistor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SyntaxTreeVistor.h"

namespace LanugageV4 {

// Hidden explicitly: a nested class takes the visibility of the exported handle.
class LANGUAGE_NO_EXPORT CSyntaxTreeVistor::CSyntaxTreeVistorPrivate {
 public:
  CSyntaxTreeVistorPrivate() = default;
  CSyntaxTreeVistorPrivate(const CSyntaxTreeVistorPrivate&) = delete;
  CSyntaxTreeVistorPrivate& operator=(const CSyntaxTreeVistorPrivate&) = delete;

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
};

}  // namespace LanugageV4
